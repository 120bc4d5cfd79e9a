#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class FontDocument;
class QLockFile;
class QWidget;

// A copy of the unsaved work of one editor window, so that nothing is lost between sessions.
//
// Whenever the document's working font differs from its file font (the font last read from or
// written to a font file), a copy of it in the font text format stands in the per-user data folder
// (fontedit/recovery/ under QStandardPaths::GenericDataLocation), written at most a second after the
// change that made it differ; beside it an information file (the time, the file the font came from and
// that file's font, the current character, the dot size, how many glyphs differ from that file) and a
// lock held while the window lives. When the font matches that file's again, the copy is removed. A
// copy whose lock no running editor holds (its editor ended, was killed or crashed) is offered back at
// the next start.
class RecoveryCopy : public QObject {
    Q_OBJECT
public:
    // Where the window stands, kept in the information file.
    struct View {
        int current = 0; // the current character
        int dotSize = 4;
    };
    // The copy of the document's work; its boxes are owned by the window, whose view is asked for at
    // each write. It follows every change of the document's dots and of its file font.
    RecoveryCopy(FontDocument& document, QWidget* window, std::function<View()> view);
    // Brings the copy up to date: work kept is still kept when the window goes.
    ~RecoveryCopy() override;

    // The folder of the copies.
    static QString folder();

    // After every change of the working font's dots or of the file font.
    void fontChanged();
    // Writes a pending copy now.
    void flush();
    // Asks, newest first, about each copy whose editor no longer runs: Yes restores it as one step and
    // the work goes on from the file it came from; Discard deletes it; Escape and the close button keep
    // it for the next start. A copy that does not read as a font is not offered: it is moved into the
    // folder "unreadable" beside the copies, and one box says so, with the reason and where it is.
    void offerStaleCopies();

    // This window's copy (it exists only while there is unsaved work).
    QString copyPath() const { return m_base + QStringLiteral(".8xfont"); }
    QString infoPath() const { return m_base + QStringLiteral(".info"); }
    bool pending() const { return m_timer.isActive(); }

Q_SIGNALS:
    // A copy was restored into the document: its character is to be made current.
    void restored(int current);

private:
    void write();
    void remove();
    void tellFault(const QString& reason);

    FontDocument& m_document;
    QWidget* m_window;
    std::function<View()> m_view;
    QString m_base; // the folder and this window's name, without an extension
    QTimer m_timer;
    std::unique_ptr<QLockFile> m_lock;
    bool m_written = false;
};
