/*
 * Holds the working and the default font and turns changes of their dots into steps that can be
 * undone. A change runs through openStep, keepGlyph or changeGlyph, and commitStep: the rows from
 * before it gather in the open step, which then moves into an EditStep on the undo stack. Undo and
 * redo bypass that path and swap rows through exchangeGlyphs, so they record nothing new. Both
 * routes mark slots in m_unannounced, which announceChanges empties into one signal.
 */
#include "document/FontDocument.h"

#include <QFileInfo>
#include <QUndoStack>

#include "model/charnames.h"

namespace {

// One step of the history. It is pushed after its change has been made and announced, so its first
// redo does nothing; from then on undo and redo each exchange the kept rows with the font's.
class EditStep final : public QUndoCommand {
public:
    EditStep(FontDocument& document, FontDocument::KeptGlyphs kept)
        : m_document(document), m_kept(std::move(kept)) {}
    void undo() override { m_document.exchangeGlyphs(m_kept); }
    void redo() override {
        // QUndoStack::push calls redo at once, when the font already holds the new dots; a swap at
        // that moment would put the old ones back.
        if (m_pushed)
            m_document.exchangeGlyphs(m_kept);
        m_pushed = true;
    }

private:
    FontDocument& m_document;
    FontDocument::KeptGlyphs m_kept;
    bool m_pushed = false;
};

} // namespace

FontDocument::FontDocument(QObject* parent) : QObject(parent), m_history(new QUndoStack(this)) {
    for (model::Font& font : m_fonts)
        for (int i = 0; i < model::kGlyphCount; ++i)
            font[static_cast<std::size_t>(i)].Name = model::kCharNames[static_cast<std::size_t>(i)];
    connect(m_history, &QUndoStack::canUndoChanged, this, &FontDocument::undoStateChanged);
    connect(m_history, &QUndoStack::canRedoChanged, this, &FontDocument::undoStateChanged);
}

// The stack is a child object, deleted by the QObject base after this class's own members are
// gone, so its signals must be cut off here.
FontDocument::~FontDocument() {
    // The history clears itself when it goes: nobody is told any more.
    m_history->disconnect(this);
}

// The file font, the file name and the selection stay as they were. The step is emptied before the
// history, because clearing the history can emit undoStateChanged, and canUndo() must not count
// the old step by then.
void FontDocument::reset() {
    for (model::Font& font : m_fonts)
        for (int i = 0; i < model::kGlyphCount; ++i)
            font[static_cast<std::size_t>(i)] = {model::kCharNames[static_cast<std::size_t>(i)], {}};
    m_clipboard = {};
    m_step = Step();
    m_unannounced.reset();
    m_history->clear();
}

// The signal goes out before the test, so a listener may commit the open step and a fresh one
// starts here. Otherwise the caller joins the open step; opens are not counted, and the first
// commitStep ends it for everyone.
void FontDocument::openStep() {
    Q_EMIT stepOpening();
    if (m_step.open)
        return;
    m_step = Step();
    m_step.open = true;
}

// Only the first call for a slot in a step stores rows, so undo returns to the state before the
// whole step. A second entry would break that: with old and middle rows both kept, the swap would
// put back old, then middle, and leave middle in the font.
void FontDocument::keepGlyph(Table table, int index) {
    Q_ASSERT(m_step.open && index >= 0 && index < model::kGlyphCount);
    const std::size_t slot = slotOf(table, index);
    if (m_step.keptSlots.test(slot))
        return;
    m_step.keptSlots.set(slot);
    m_step.kept.push_back({table, static_cast<std::uint8_t>(index),
                           model::toRowBytes(font(table)[static_cast<std::size_t>(index)].Dots)});
    if (m_step.kept.size() == 1)
        Q_EMIT undoStateChanged(); // the open step can be taken back
}

void FontDocument::changeGlyph(Table table, int index, const model::GlyphDots& dots) {
    model::GlyphDots& now = font(table)[static_cast<std::size_t>(index)].Dots;
    if (now == dots)
        return;
    // The old rows must be kept before the assignment below overwrites them.
    keepGlyph(table, index);
    now = dots;
    m_unannounced.set(slotOf(table, index));
}

void FontDocument::changeDot(int glyph, int r, int c, std::uint8_t value) {
    Q_ASSERT(r >= 0 && r < model::kGlyphHeight && c >= 0 && c < model::kGlyphWidth);
    model::GlyphDots dots = glyphs()[static_cast<std::size_t>(glyph)].Dots;
    dots[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = value;
    changeGlyph(Table::Working, glyph, dots);
}

// The step is emptied before the push, so listeners called during it find no step open. A step
// that kept nothing is not pushed, which leaves the steps that can be redone in place. The last
// signal is needed because the stack tells only of a change in canUndo, not of a further step on a
// history that has some.
void FontDocument::commitStep() {
    if (!m_step.open)
        return;
    announceChanges();
    KeptGlyphs kept = std::move(m_step.kept);
    m_step = Step();
    if (!kept.empty()) {
        kept.shrink_to_fit();
        m_history->push(new EditStep(*this, std::move(kept)));
    }
    Q_EMIT undoStateChanged();
}

void FontDocument::announceChanges() {
    if (m_unannounced.none())
        return;
    const GlyphSet changed = m_unannounced;
    // Emptied before the signal, so a listener that changes glyphs or announces again starts from
    // a clear set and nothing is told twice.
    m_unannounced.reset();
    Q_EMIT glyphsChanged(changed);
}

void FontDocument::replaceFont(const model::FontDots& glyphs, const model::FontDots* defaults) {
    openStep();
    for (int g = 0; g < model::kGlyphCount; ++g)
        changeGlyph(Table::Working, g, glyphs[static_cast<std::size_t>(g)]);
    if (defaults)
        for (int g = 0; g < model::kGlyphCount; ++g)
            changeGlyph(Table::Default, g, (*defaults)[static_cast<std::size_t>(g)]);
    commitStep();
}

// Each kept entry trades rows with the font, so the same call serves undo and redo in turn. The
// dots are written directly, since changeGlyph would open the way to a new step.
void FontDocument::exchangeGlyphs(KeptGlyphs& kept) {
    int workingGlyphs = 0;
    int glyph = -1;
    for (KeptGlyph& k : kept) {
        model::GlyphDots& dots = font(k.table)[k.index].Dots;
        const model::RowBytes now = model::toRowBytes(dots);
        dots = model::fromRowBytes(k.rows);
        k.rows = now;
        m_unannounced.set(slotOf(k.table, k.index));
        if (k.table == Table::Working) {
            ++workingGlyphs;
            glyph = k.index;
        }
    }
    announceChanges();
    // Both counts matter: one working and one default glyph give workingGlyphs 1 but a size of 2,
    // and no signal.
    if (workingGlyphs == 1 && kept.size() == 1)
        Q_EMIT glyphReturned(glyph);
}

bool FontDocument::canUndo() const {
    return m_history->canUndo() || !m_step.kept.empty();
}

bool FontDocument::canRedo() const {
    return m_history->canRedo();
}

void FontDocument::setFileFont(const model::FontDots& dots, const QString& fileName) {
    m_fileFont = dots;
    m_fileName = fileName.isEmpty() ? QString() : QFileInfo(fileName).absoluteFilePath();
    Q_EMIT fileFontChanged();
}

void FontDocument::matchFile(const QString& fileName) {
    setFileFont(model::dotsOf(glyphs()), fileName);
}

// Compares dots alone, so undoing back to the file's dots counts as unmodified. The default font
// plays no part.
bool FontDocument::modified() const {
    for (std::size_t g = 0; g < m_fileFont.size(); ++g)
        if (glyphs()[g].Dots != m_fileFont[g])
            return true;
    return false;
}

int FontDocument::glyphsDiffering() const {
    int count = 0;
    for (std::size_t g = 0; g < m_fileFont.size(); ++g)
        count += glyphs()[g].Dots != m_fileFont[g] ? 1 : 0;
    return count;
}
