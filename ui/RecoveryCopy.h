#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

#include "model/glyph.h"

class QLockFile;
class TForm1;

// A copy of the unsaved work of one editor window, so that nothing is lost between sessions.
//
// Whenever the working font differs from the font last read from or written to a font file, a copy
// of it in the font text format stands in the per-user data folder (recovery/ under
// QStandardPaths::AppLocalDataLocation), written at most a second after the change that made it
// differ; beside it an information file (the time, the file the font came from, the current
// character, the dot size, how many glyphs differ from that file) and a lock held while the window
// lives. When the font matches that file's again, the copy is removed. A copy whose lock is no longer
// held (its editor ended, was killed or crashed) is offered back at the next start.
class RecoveryCopy : public QObject {
    Q_OBJECT
public:
    explicit RecoveryCopy(TForm1& form);
    // Brings the copy up to date: work kept is still kept when the window goes.
    ~RecoveryCopy() override;

    // The folder of the copies.
    static QString folder();

    // The font now read from or written to a font file (fileName empty: none, the blank font).
    void setFileFont(const model::FontDots& dots, const QString& fileName);
    // After every change of the working font's dots.
    void fontChanged();
    // Writes a pending copy now.
    void flush();
    // Asks, newest first, about each copy whose editor no longer runs: Yes restores it as one step,
    // No deletes it.
    void offerStaleCopies();

    // This window's copy (it exists only while there is unsaved work).
    QString copyPath() const { return m_base + QStringLiteral(".8xfont"); }
    QString infoPath() const { return m_base + QStringLiteral(".info"); }
    bool pending() const { return m_timer.isActive(); }

private:
    bool differs() const;
    void write();
    void remove();
    void tellFault(const QString& reason);

    TForm1& m_form;
    model::FontDots m_fileFont{};
    QString m_fileName;
    QString m_base; // the folder and this window's name, without an extension
    QTimer m_timer;
    std::unique_ptr<QLockFile> m_lock;
    bool m_written = false;
};
