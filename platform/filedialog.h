#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace platform {

// Turns a filter of "Description|*.a;*.b|All|*.*" pairs into Qt's form: "Description (*.a *.b)";
// "*.*" becomes "*", every file.
QStringList qtNameFilters(const QString& filter);

// The name a dialog offers from the one it remembers: kept when its extension is one of the kinds
// the filter's first entry lists, else with the default extension in place of its own
// ("mine.8xfont" offered to a "z80" dialog becomes "mine.z80").
QString offeredName(const QString& remembered, const QString& filter, const QString& defaultExt);

// A file dialog component, created once and reused by several commands: it keeps the title,
// filter and default extension that the last command set, and the file name and filter entry last
// chosen, which it offers again as the starting point.
class FileDialog {
public:
    enum class Kind { Open, Save };

    FileDialog(QWidget* owner, Kind kind);

    QString Title;
    QString Filter;     // "Desc|*.a;*.b|All Files(*.*)|*.*"
    QString DefaultExt; // without the dot
    QString FileName;   // last chosen
    int FilterIndex = 0;
    bool OverwritePrompt = false;

    // Runs the dialog, starting from the remembered name (see offeredName); true when the user
    // chose a file (then FileName holds it, with the default extension appended when the typed name
    // had none). Before replacing an existing file a save dialog with OverwritePrompt asks first;
    // No goes back to the dialog with that name still in it.
    bool Execute();

private:
    QWidget* m_owner;
    Kind m_kind;
};

} // namespace platform
