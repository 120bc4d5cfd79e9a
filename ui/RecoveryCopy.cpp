#include "ui/RecoveryCopy.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "document/FontDocument.h"
#include "formats/fileio.h"
#include "formats/fonttext.h"
#include "formats/messages.h"
#include "platform/application.h"
#include "platform/modal.h"

namespace {

// A stroke or a burst of commands is one write: the first change starts the wait, later ones join it.
constexpr int kWriteDelayMs = 1000;

// The user is told once per session that unsaved work is not being kept.
bool faultTold = false;

// Room a copy needs: its font text (every dot clear, the longest), its information file and its lock.
constexpr qint64 kCopyBytes = 8960 * formats::fonttext::kClearLineBytes + 2 * 4096;

// Why nothing can be made in a folder (or in the nearest folder above it that exists, when it is not
// there yet), in the system's words; empty when that cannot be told. The lock and the folder give no
// reason of their own when they cannot be made.
QString whyNotWritable(const QString& folder) {
    QFileInfo info(QDir::cleanPath(folder));
    while (!info.exists() && !info.isRoot())
        info = QFileInfo(info.path());
    int error = 0;
    const QStorageInfo disk(info.absoluteFilePath());
    if (!info.isDir())
        error = ENOTDIR;
    else if (disk.isValid() && disk.isReadOnly())
        error = EROFS;
    else if (!info.isWritable())
        error = EACCES;
    else if (disk.isValid() && disk.bytesAvailable() < kCopyBytes)
        error = ENOSPC;
    return error == 0 ? QString() : QString::fromLocal8Bit(std::strerror(error));
}

// "what failed: the reason." or "what failed."
QString failure(const QString& what, const QString& reason) {
    return formats::messages::withReason(what, reason, QStringLiteral(": ")) + QLatin1Char('.');
}

QString newBase() {
    static int windows = 0;
    return RecoveryCopy::folder() + QStringLiteral("/%1-%2-%3")
                                        .arg(QCoreApplication::applicationPid())
                                        .arg(QDateTime::currentMSecsSinceEpoch())
                                        .arg(++windows);
}

// The information file: one "key=value" line each, UTF-8. "fromdots" is the font of the file the work
// came from, its row bytes in hexadecimal, so that a restored work goes on being compared with it.
struct Info {
    QDateTime time;
    QString from;
    int current = 0;
    int dotSize = 4;
    int differing = 0;
    std::optional<model::FontDots> fromDots;
};

QByteArray encodeRows(const model::FontDots& dots) {
    QByteArray rows;
    rows.reserve(model::kGlyphCount * model::kGlyphHeight);
    for (const model::GlyphDots& glyph : dots)
        for (const std::uint8_t row : model::toRowBytes(glyph))
            rows.append(char(row));
    return rows.toHex();
}

std::optional<model::FontDots> decodeRows(const QString& hex) {
    const QByteArray rows = QByteArray::fromHex(hex.toLatin1());
    if (rows.size() != model::kGlyphCount * model::kGlyphHeight ||
        hex.size() != 2 * model::kGlyphCount * model::kGlyphHeight)
        return std::nullopt;
    model::FontDots dots{};
    for (int g = 0; g < model::kGlyphCount; ++g) {
        model::RowBytes glyph{};
        for (int r = 0; r < model::kGlyphHeight; ++r)
            glyph[std::size_t(r)] = std::uint8_t(rows[g * model::kGlyphHeight + r]);
        dots[std::size_t(g)] = model::fromRowBytes(glyph);
    }
    return dots;
}

QByteArray encodeInfo(const Info& info) {
    QString text;
    text += QStringLiteral("time=") + info.time.toString(Qt::ISODate) + QLatin1Char('\n');
    text += QStringLiteral("from=") + info.from + QLatin1Char('\n');
    text += QStringLiteral("current=%1\n").arg(info.current);
    text += QStringLiteral("dotsize=%1\n").arg(info.dotSize);
    text += QStringLiteral("differing=%1\n").arg(info.differing);
    if (info.fromDots)
        text +=
            QStringLiteral("fromdots=") + QString::fromLatin1(encodeRows(*info.fromDots)) + QLatin1Char('\n');
    return text.toUtf8();
}

Info decodeInfo(const QByteArray& bytes, const QDateTime& fallbackTime) {
    Info info;
    info.time = fallbackTime;
    for (QString line : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) // written with CR LF line ends
            line.chop(1);
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.left(equals);
        const QString value = line.mid(equals + 1);
        bool ok = false;
        const int number = value.toInt(&ok);
        if (key == QLatin1String("time")) {
            const QDateTime time = QDateTime::fromString(value, Qt::ISODate);
            if (time.isValid())
                info.time = time;
        } else if (key == QLatin1String("from")) {
            info.from = value;
        } else if (key == QLatin1String("current") && ok && number >= 0 && number < model::kGlyphCount) {
            info.current = number;
        } else if (key == QLatin1String("dotsize") && ok) {
            info.dotSize = number;
        } else if (key == QLatin1String("differing") && ok) {
            info.differing = number;
        } else if (key == QLatin1String("fromdots")) {
            info.fromDots = decodeRows(value);
        }
    }
    return info;
}

void removeCopyFiles(const QString& base) {
    QFile::remove(base + QStringLiteral(".8xfont"));
    QFile::remove(base + QStringLiteral(".info"));
}

} // namespace

RecoveryCopy::RecoveryCopy(FontDocument& document, QWidget* window, std::function<View()> view)
    : QObject(window), m_document(document), m_window(window), m_view(std::move(view)), m_base(newBase()) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(kWriteDelayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { write(); });
    connect(&document, &FontDocument::glyphsChanged, this, &RecoveryCopy::fontChanged);
    connect(&document, &FontDocument::fileFontChanged, this, &RecoveryCopy::fontChanged);
}

RecoveryCopy::~RecoveryCopy() {
    flush();
}

QString RecoveryCopy::folder() {
    // Deliberately not the application's data folder, which Qt names after the program file: an editor
    // started through a link or under another file name would not find the copies of the others.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/fontedit/recovery");
}

void RecoveryCopy::fontChanged() {
    if (!m_document.modified()) {
        m_timer.stop();
        remove();
    } else if (!m_timer.isActive()) {
        m_timer.start();
    }
}

void RecoveryCopy::flush() {
    if (m_timer.isActive()) {
        m_timer.stop();
        write();
    }
}

void RecoveryCopy::write() {
    if (!m_document.modified()) {
        remove();
        return;
    }
    const QString where = folder();
    if (!QDir().mkpath(where)) {
        tellFault(
            failure(QStringLiteral("the folder \"%1\" cannot be made").arg(QDir::toNativeSeparators(where)),
                    whyNotWritable(where)));
        return;
    }
    if (!m_lock) {
        auto lock = std::make_unique<QLockFile>(m_base + QStringLiteral(".lock"));
        lock->setStaleLockTime(0); // stale only when its editor no longer runs
        if (!lock->tryLock(0)) {
            tellFault(
                failure(QStringLiteral("\"%1\" cannot be locked")
                            .arg(QDir::toNativeSeparators(m_base + QStringLiteral(".lock"))),
                        lock->error() == QLockFile::LockFailedError ? QString() : whyNotWritable(where)));
            return;
        }
        m_lock = std::move(lock);
    }
    formats::WriteResult result = formats::fonttext::write(copyPath(), model::dotsOf(m_document.glyphs()));
    if (result.ok()) {
        const View view = m_view();
        const Info info{QDateTime::currentDateTime(), m_document.fileName(), view.current, view.dotSize,
                        m_document.glyphsDiffering(), m_document.fileFont()};
        result = formats::writeFile(infoPath(), encodeInfo(info));
    }
    if (!result.ok()) {
        tellFault(formats::messages::failure(result, formats::messages::Shown::OneLine));
        return;
    }
    m_written = true;
}

void RecoveryCopy::remove() {
    if (!m_written && !m_lock)
        return;
    removeCopyFiles(m_base);
    m_written = false;
    m_lock.reset(); // unlocks and removes the lock file
}

void RecoveryCopy::tellFault(const QString& reason) {
    if (faultTold)
        return; // tried again after later changes, told once
    faultTold = true;
    platform::modal().messageBox(
        {m_window,
         formats::messages::withReason(QStringLiteral("Unsaved work is not being kept"), reason,
                                       QStringLiteral(": ")),
         platform::applicationTitle(), platform::Buttons::Ok, platform::Icon::Warning});
}

namespace {

// Takes the lock of a copy whose editor no longer runs; nothing while one runs (or another start is
// asking about the copy). A lock whose process is gone, on this machine, Qt finds stale by itself.
// Any other lock that no running process holds (the system's lock on the file is free: a lock naming
// another machine, or this one under an earlier name, an empty or unreadable one, one whose process ID
// now belongs to another editor) is stale too; a lock a moment old is left alone, its editor may be
// making it.
std::unique_ptr<QLockFile> staleLock(const QString& base) {
    auto lock = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
    lock->setStaleLockTime(0); // stale only when its editor no longer runs
    if (lock->tryLock(0))
        return lock;
    const QFileInfo file(base + QStringLiteral(".lock"));
    if (lock->error() != QLockFile::LockFailedError ||
        file.lastModified().secsTo(QDateTime::currentDateTime()) < 2)
        return nullptr;
    if (!lock->removeStaleLockFile() || !lock->tryLock(0))
        return nullptr;
    return lock;
}

// Moves an unreadable copy and its information file into the folder "unreadable" beside the copies,
// under a name no file there has; the copy's path afterwards, or its path where it is and why it stays.
struct SetAside {
    QString path;
    QString why; // empty when it was moved
};

SetAside setAside(const QString& base) {
    const QString copy = base + QStringLiteral(".8xfont");
    const QString where = QFileInfo(base).path() + QStringLiteral("/unreadable");
    if (!QDir().mkpath(where))
        return {copy, whyNotWritable(where)};
    const QString name = QFileInfo(base).fileName();
    QString target = where + QLatin1Char('/') + name;
    for (int n = 2; QFileInfo::exists(target + QStringLiteral(".8xfont")) ||
                    QFileInfo::exists(target + QStringLiteral(".info"));
         ++n)
        target = where + QLatin1Char('/') + name + QStringLiteral("-%1").arg(n);
    QFile file(copy);
    if (!file.rename(target + QStringLiteral(".8xfont")))
        return {copy, file.errorString()};
    QFile::rename(base + QStringLiteral(".info"), target + QStringLiteral(".info"));
    return {target + QStringLiteral(".8xfont"), {}};
}

// "1 of its glyphs differs", "3 of its glyphs differ".
QString glyphsDiffer(int count) {
    return QStringLiteral("%1 of its glyphs %2")
        .arg(count)
        .arg(count == 1 ? QStringLiteral("differs") : QStringLiteral("differ"));
}

} // namespace

void RecoveryCopy::offerStaleCopies() {
    struct Stale {
        QString base;
        Info info;
        model::FontDots dots;
        std::unique_ptr<QLockFile> lock; // held while it is asked about
    };
    std::vector<Stale> stale;
    QStringList unreadable; // what the start says of the copies set aside
    const QDir dir(folder());
    for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.8xfont")}, QDir::Files)) {
        const QString base = file.absolutePath() + QLatin1Char('/') + file.completeBaseName();
        if (base == m_base)
            continue;
        std::unique_ptr<QLockFile> lock = staleLock(base);
        if (!lock)
            continue;
        const formats::ReadResult read = formats::fonttext::read(file.absoluteFilePath());
        if (!read.ok()) {
            // Not offered: set aside, never deleted, and said once.
            const SetAside moved = setAside(base);
            const QString reason = formats::messages::failure(read, formats::messages::Shown::OneLine);
            unreadable += moved.why.isEmpty()
                              ? QStringLiteral("It was set aside as \"%1\": %2")
                                    .arg(QDir::toNativeSeparators(moved.path), reason)
                              : formats::messages::withReason(
                                    QStringLiteral("It stays as \"%1\", since it cannot be set aside")
                                        .arg(QDir::toNativeSeparators(moved.path)),
                                    moved.why, QStringLiteral(": ")) +
                                    QStringLiteral(". ") + reason;
            continue;
        }
        const formats::FileBytes infoBytes = formats::readAtMost(base + QStringLiteral(".info"), 64 * 1024);
        Info info = decodeInfo(infoBytes.ok() ? infoBytes.bytes : QByteArray(), file.lastModified());
        if (info.fromDots) {
            info.differing = 0;
            for (std::size_t g = 0; g < read.dots.size(); ++g)
                info.differing += read.dots[g] != (*info.fromDots)[g] ? 1 : 0;
        }
        stale.push_back({base, info, read.dots, std::move(lock)});
    }
    if (!unreadable.isEmpty())
        platform::modal().messageBox(
            {m_window,
             formats::messages::withReason(
                 unreadable.size() == 1 ? QStringLiteral("A copy of unsaved work cannot be read as a font, "
                                                         "so it is not offered.")
                                        : QStringLiteral("%1 copies of unsaved work cannot be read as fonts, "
                                                         "so they are not offered.")
                                              .arg(unreadable.size()),
                 unreadable.join(QStringLiteral("\n")), QStringLiteral("\n")),
             platform::applicationTitle(), platform::Buttons::Ok, platform::Icon::Warning});

    std::sort(stale.begin(), stale.end(),
              [](const Stale& a, const Stale& b) { return a.info.time > b.info.time; });
    Stale* lastRestored = nullptr; // the copy restored last: its work is the window's
    for (Stale& copy : stale) {
        const QString from = copy.info.from.isEmpty()
                                 ? QStringLiteral("a new font (no file)")
                                 : QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(copy.info.from));
        const QString text =
            QStringLiteral("Unsaved work from %1 was kept.\nIt was made on %2; %3 from that font.\n\n"
                           "Yes makes it the working font, as one step that Undo takes back.\n"
                           "Discard deletes it.\n"
                           "Escape or the close button keeps it for the next start.\n\nRestore it?")
                .arg(from, QLocale::system().toString(copy.info.time, QLocale::ShortFormat),
                     glyphsDiffer(copy.info.differing));
        platform::MessageRequest request{m_window, text, QStringLiteral("Restore"),
                                         platform::Buttons::YesDiscard, platform::Icon::None};
        request.defaultYes = true;
        const platform::Answer answer = platform::modal().messageBox(request);
        if (answer == platform::Answer::Yes) {
            m_document.replaceFont(copy.dots);
            // The work goes on from the file it came from: the next copy names it and counts against it
            // (a copy written without that file's font counts against the blank font).
            m_document.setFileFont(copy.info.fromDots.value_or(model::FontDots{}), copy.info.from);
            Q_EMIT restored(copy.info.current);
            // A copy restored before this one is no longer the window's work: it stays, and is offered
            // again at the next start.
            if (lastRestored)
                lastRestored->lock.reset();
            lastRestored = &copy;
            continue;
        }
        if (answer == platform::Answer::Discard)
            removeCopyFiles(copy.base);
        // Escape and the close button keep the copy: it is offered again at the next start.
        copy.lock.reset();
    }
    if (lastRestored) {
        // The work is in this window's own copy before the kept one goes.
        flush();
        if (!m_document.modified() || m_written)
            removeCopyFiles(lastRestored->base);
        lastRestored->lock.reset();
    }
}
