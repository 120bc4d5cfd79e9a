#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace platform {
class Form;
}

// Every modal interaction of the program (message boxes, the input query, file dialogs, handing a
// document to the desktop) goes through one replaceable seam, so tests can answer them.
namespace platform {

// YesDiscard: "Yes" and "Discard(&D)"; Escape and the close button answer neither (Cancel).
enum class Buttons { Ok, OkCancel, YesNo, YesDiscard };
enum class Icon { None, Error, Warning, Information };
enum class Answer { Ok, Cancel, Yes, No, Discard };

struct MessageRequest {
    QWidget* owner = nullptr;
    QString text;
    QString caption;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    bool defaultYes = false; // Yes, not No (or Discard), is the default button
};

struct InputRequest {
    QWidget* owner = nullptr;
    QString caption;
    QString prompt;
    QString text;
};

struct FileRequest {
    QWidget* owner = nullptr;
    bool save = false;
    QString title;
    QStringList nameFilters; // Qt form: "Desc (*.a *.b)"
    int filterIndex = 0;
    QString defaultExt;
    QString fileName; // offered as the starting name
};

struct FileAnswer {
    QString fileName;
    int filterIndex = 0;
};

class ModalSeam {
public:
    virtual ~ModalSeam() = default;
    virtual Answer messageBox(const MessageRequest& request) = 0;
    // The edited text, or nothing when the user cancelled.
    virtual std::optional<QString> inputQuery(const InputRequest& request) = 0;
    // The chosen file, or nothing when the user cancelled.
    virtual std::optional<FileAnswer> fileDialog(const FileRequest& request) = 0;
    // The desktop's "open" action for a document or an address: false when the desktop has nothing
    // to open it with.
    virtual bool openDocument(const QString& target) = 0;
    // Shows the form modally and returns its modal result when it closes.
    virtual int showModal(Form& form) = 0;
};

// The seam in force: the real Qt one unless a stand-in was installed.
ModalSeam& modal();
// Installs a stand-in (not owned); nullptr puts the real one back.
void setModalSeam(ModalSeam* seam);

} // namespace platform
