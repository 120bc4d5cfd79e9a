#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "document/glyphclipboard.h"
#include "document/selection.h"
#include "model/glyph.h"
#include "model/transforms.h"

class QUndoStack;

// The font being edited, beside the window that shows it: the working and the default font, the one
// edit path that changes them, the history of its steps, and the font of the file the work came from
// (what "modified" and the copy of unsaved work compare against). It announces what changed and knows
// nothing of how the fonts are shown.
//
// Every change of the dots opens a step, changes glyphs through it and commits it; a committed step
// that kept no glyph is not recorded. The glyphs changed are announced (glyphsChanged) when the step is
// committed, when an undo or a redo has exchanged them, and whenever announceChanges() is called in
// between (a stroke shows each of its dots as it goes).
class FontDocument : public QObject {
    Q_OBJECT
public:
    enum class Table : std::uint8_t { Working, Default };
    // A glyph of either font: the working font's are 0 to 255, the default font's 256 to 511.
    static constexpr std::size_t kSlots = 2 * model::kGlyphCount;
    using GlyphSet = std::bitset<kSlots>;
    static std::size_t slotOf(Table table, int index) {
        return (table == Table::Working ? 0 : model::kGlyphCount) + static_cast<std::size_t>(index);
    }

    // A step of the history stores the row bytes of the glyphs it changed; undoing or redoing it
    // exchanges them with the font's.
    struct KeptGlyph {
        Table table;
        std::uint8_t index;
        model::RowBytes rows;
    };
    using KeptGlyphs = std::vector<KeptGlyph>;

    // Both fonts start blank, their glyphs named; the file font is the blank font of no file.
    explicit FontDocument(QObject* parent = nullptr);
    ~FontDocument() override;

    model::Font& glyphs() { return m_fonts[0]; }
    const model::Font& glyphs() const { return m_fonts[0]; }
    model::Font& defaultGlyphs() { return m_fonts[1]; }
    const model::Font& defaultGlyphs() const { return m_fonts[1]; }
    model::Font& font(Table table) { return m_fonts[table == Table::Working ? 0 : 1]; }
    // The history; steps are small (row bytes of the glyphs they changed), so it has no limit.
    QUndoStack* undoStack() const { return m_history; }
    // The characters the commands act on, and the glyph clipboard of Cut, Copy and Paste.
    document::Selection& selection() { return m_selection; }
    const document::Selection& selection() const { return m_selection; }
    document::GlyphClipboard& clipboard() { return m_clipboard; }
    const document::GlyphClipboard& clipboard() const { return m_clipboard; }

    // A new work: both fonts blank with their characters' names, the clipboard one blank glyph, no history
    // and no step open. Nothing is announced: whoever shows the fonts draws them whole afterwards.
    void reset();

    // ---- The edit path ----
    // Opens a step, or goes on with the one open. stepOpening() is announced first, so that a step
    // kept open across events (a stroke) can end before a new one begins.
    void openStep();
    bool stepOpen() const { return m_step.open; }
    // Keeps a glyph in the open step as it is now, so that it is recorded even when no dot of it
    // changes (a command on the current glyph is a step of that glyph).
    void keepGlyph(Table table, int index);
    void changeGlyph(Table table, int index, const model::GlyphDots& dots);
    void changeDot(int glyph, int r, int c, std::uint8_t value);
    // Announces the changes and records the step when it kept a glyph.
    void commitStep();
    // Announces the glyphs changed since the last announcement, if any.
    void announceChanges();
    // Replaces the working font's dots, and the default font's when defaults is given, as one step.
    // Names stay as they are.
    void replaceFont(const model::FontDots& glyphs, const model::FontDots* defaults = nullptr);
    // Undo and redo: exchanges the kept rows with the font's and announces them; when one glyph of the
    // working font alone came back, glyphReturned() names it.
    void exchangeGlyphs(KeptGlyphs& kept);

    // Whether a step can be taken back (a recorded one, or the open step once it keeps a glyph) or
    // done again.
    bool canUndo() const;
    bool canRedo() const;

    // ---- The file the work came from ----
    // The font of the file last read or written, by its name (empty: none, the blank font of a new
    // work) and its dots.
    void setFileFont(const model::FontDots& dots, const QString& fileName);
    // The working font has just been read from or written to this file.
    void matchFile(const QString& fileName);
    const model::FontDots& fileFont() const { return m_fileFont; }
    const QString& fileName() const { return m_fileName; }
    // Whether the working font differs from the file's, and in how many glyphs.
    bool modified() const;
    int glyphsDiffering() const;

Q_SIGNALS:
    // The glyphs of either font whose dots changed since the last announcement.
    void glyphsChanged(const FontDocument::GlyphSet& changed);
    // An undo or a redo brought back one glyph of the working font alone.
    void glyphReturned(int glyph);
    // canUndo() or canRedo() may have changed.
    void undoStateChanged();
    // The file font (setFileFont, matchFile).
    void fileFontChanged();
    // openStep() is about to open a step or go on with the open one.
    void stepOpening();

private:
    struct Step {
        bool open = false;
        KeptGlyphs kept;
        GlyphSet keptSlots;
    };

    std::array<model::Font, 2> m_fonts; // the working font, then the default font
    QUndoStack* m_history;
    Step m_step;
    GlyphSet m_unannounced; // glyphs changed and not yet announced
    model::FontDots m_fileFont{};
    QString m_fileName;
    document::Selection m_selection;
    document::GlyphClipboard m_clipboard;
};
