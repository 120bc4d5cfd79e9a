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
#include <vector>

#include "formats/fileio.h"
#include "formats/fonttext.h"
#include "formats/messages.h"
#include "platform/application.h"
#include "platform/modal.h"
#include "ui/FontDocument.h"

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

// The information file: one "key=value" line each, UTF-8.
struct Info {
    QDateTime time;
    QString from;
    int current = 0;
    int dotSize = 4;
    int differing = 0;
};

QByteArray encodeInfo(const Info& info) {
    QString text;
    text += QStringLiteral("time=") + info.time.toString(Qt::ISODate) + QLatin1Char('\n');
    text += QStringLiteral("from=") + info.from + QLatin1Char('\n');
    text += QStringLiteral("current=%1\n").arg(info.current);
    text += QStringLiteral("dotsize=%1\n").arg(info.dotSize);
    text += QStringLiteral("differing=%1\n").arg(info.differing);
    return text.toUtf8();
}

Info decodeInfo(const QByteArray& bytes, const QDateTime& fallbackTime) {
    Info info;
    info.time = fallbackTime;
    for (const QString& line : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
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
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/recovery");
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
                        m_document.glyphsDiffering()};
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

void RecoveryCopy::offerStaleCopies() {
    struct Stale {
        QString base;
        Info info;
        std::unique_ptr<QLockFile> lock; // held while it is asked about
    };
    std::vector<Stale> stale;
    const QDir dir(folder());
    for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.8xfont")}, QDir::Files)) {
        const QString base = file.absolutePath() + QLatin1Char('/') + file.completeBaseName();
        if (base == m_base)
            continue;
        auto lock = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0)) // its editor still runs (or another start is asking about it)
            continue;
        const formats::FileBytes infoBytes = formats::readAtMost(base + QStringLiteral(".info"), 64 * 1024);
        const Info info = decodeInfo(infoBytes.ok() ? infoBytes.bytes : QByteArray(), file.lastModified());
        stale.push_back({base, info, std::move(lock)});
    }
    std::sort(stale.begin(), stale.end(),
              [](const Stale& a, const Stale& b) { return a.info.time > b.info.time; });
    for (Stale& copy : stale) {
        const QString from = copy.info.from.isEmpty()
                                 ? QStringLiteral("a new font (no file)")
                                 : QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(copy.info.from));
        const QString text =
            QStringLiteral("Unsaved work from %1 was kept.\nIt was made on %2; %3 of its glyphs "
                           "differ from that font.\n\nRestore it?")
                .arg(from, QLocale::system().toString(copy.info.time, QLocale::ShortFormat))
                .arg(copy.info.differing);
        platform::MessageRequest request{m_window, text, QStringLiteral("Restore"), platform::Buttons::YesNo,
                                         platform::Icon::None};
        request.defaultYes = true;
        if (platform::modal().messageBox(request) == platform::Answer::Yes) {
            const formats::ReadResult read = formats::fonttext::read(copy.base + QStringLiteral(".8xfont"));
            if (read.ok()) {
                m_document.replaceFont(read.dots);
                Q_EMIT restored(copy.info.current);
            } else {
                platform::modal().messageBox(
                    {m_window, formats::messages::failure(read, formats::messages::Shown::Box),
                     platform::applicationTitle(), platform::Buttons::Ok, platform::Icon::Error});
            }
        }
        removeCopyFiles(copy.base);
        copy.lock.reset();
    }
}
