/*
 * Gathers the program's blocking dialogs, and the opening of documents, behind one replaceable
 * object. modal() hands out the installed seam or, without one, the Qt implementation here. Its
 * dialog methods turn a request into a Qt dialog, wait in a nested event loop and translate the
 * outcome, so other events are still handled while the caller waits.
 */
#include "platform/modal.h"

#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "platform/form.h"

namespace platform {
namespace {

class QtModalSeam final : public ModalSeam {
public:
    Answer messageBox(const MessageRequest& request) override {
        QMessageBox box(request.owner);
        box.setWindowTitle(request.caption);
        box.setText(request.text);
        // Text with angle brackets or tags is shown as written, where the default format might
        // take it for rich text.
        box.setTextFormat(Qt::PlainText);
        switch (request.icon) {
        case Icon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case Icon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case Icon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        }
        QPushButton* discard = nullptr;
        switch (request.buttons) {
        case Buttons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            box.setDefaultButton(QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Ok);
            break;
        case Buttons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
        case Buttons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(request.defaultYes ? QMessageBox::Yes : QMessageBox::No);
            box.setEscapeButton(QMessageBox::No);
            break;
        // This set has three outcomes: Yes, Discard, and Cancel for a box closed without a choice.
        case Buttons::YesDiscard: {
            box.setStandardButtons(QMessageBox::Yes);
            discard = box.addButton(QStringLiteral("Discard(&D)"), QMessageBox::DestructiveRole);
            // Escape and the close button take a button the box does not show, which is neither.
            QAbstractButton* neither = box.addButton(QMessageBox::Cancel);
            neither->hide();
            box.setEscapeButton(neither);
            if (request.defaultYes)
                box.setDefaultButton(QMessageBox::Yes);
            else
                box.setDefaultButton(discard);
            break;
        }
        }
        const int clicked = box.exec();
        // Discard is a custom button, for which exec() returns no standard button value, so it is
        // recognised by its pointer before the switch.
        if (discard && box.clickedButton() == discard)
            return Answer::Discard;
        switch (clicked) {
        case QMessageBox::Ok:
            return Answer::Ok;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default: // Cancel, Escape and the close button
            // A YesNo caller has no Cancel to deal with: whatever else ends the box counts as No.
            // The hidden button of YesDiscard arrives here and gives Cancel.
            return request.buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
        }
    }

    std::optional<QString> inputQuery(const InputRequest& request) override {
        bool ok = false;
        const QString text = QInputDialog::getText(request.owner, request.caption, request.prompt,
                                                   QLineEdit::Normal, request.text, &ok);
        // The flag tells a cancelled dialog from an empty text that was accepted, which is
        // returned as an empty string.
        if (!ok)
            return std::nullopt;
        return text;
    }

    std::optional<FileAnswer> fileDialog(const FileRequest& request) override {
        QFileDialog dialog(request.owner, request.title);
        dialog.setObjectName(QStringLiteral("FileDialog"));
        dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // AnyFile accepts a name that does not exist yet, when opening as well as when saving.
        dialog.setFileMode(QFileDialog::AnyFile);
        // The caller appends the default extension and asks before replacing a file.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        // Each filter shows its description alone ("All Files(*.*)"), not the patterns again; set
        // before the filters, which take it when they are added.
        dialog.setOption(QFileDialog::HideNameFilterDetails, true);
        // Qt's own dialog on every desktop: some native ones cut a description at its first "(".
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setNameFilters(request.nameFilters);
        // The index counts from 0; one outside the list leaves the dialog's own choice of filter.
        if (request.filterIndex >= 0 && request.filterIndex < request.nameFilters.size())
            dialog.selectNameFilter(request.nameFilters.at(request.filterIndex));
        // With no name to offer, the dialog starts in the current folder (for the installed editor,
        // its own), not in the folder some earlier dialog visited.
        if (request.fileName.isEmpty()) {
            dialog.setDirectory(QDir::currentPath());
        } else {
            // A relative name is resolved against the current folder, then split into the folder
            // to show and the name to offer.
            const QFileInfo info(request.fileName);
            dialog.setDirectory(info.absolutePath());
            dialog.selectFile(info.fileName());
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        // The filter goes back as its position in the request's list: the second of three gives 1,
        // and one not found there gives -1.
        return FileAnswer{dialog.selectedFiles().constFirst(),
                          static_cast<int>(request.nameFilters.indexOf(dialog.selectedNameFilter()))};
    }

    bool openDocument(const QString& target) override {
        const QUrl url = QUrl(target, QUrl::StrictMode);
        // A scheme of one letter is taken for a drive: "C:/notes.txt" parses with the scheme "c"
        // and goes on as a file path, while "mailto:" passes as a URL.
        if (url.isValid() && !url.scheme().isEmpty() && url.scheme().size() > 1)
            return QDesktopServices::openUrl(url);
        // A relative path starts from the current folder; an absolute one stays as it is.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::current().absoluteFilePath(target)));
    }

    int showModal(Form& form) override {
        // Cleared before show(), because the show handler may already set a result and one from an
        // earlier showing must not remain.
        form.ModalResult = 0;
        // Qt applies a change of modality only when the window is next shown, so this comes before
        // show().
        form.setWindowModality(Qt::ApplicationModal);
        QEventLoop loop;
        QObject::connect(&form, &Form::hidden, &loop, &QEventLoop::quit);
        form.show();
        // If the form was hidden again while show() ran, its signal has already passed and quit()
        // had no loop to stop; entering the loop then would wait for a signal that may not come.
        if (form.isVisible())
            loop.exec(QEventLoop::DialogExec);
        return form.ModalResult;
    }
};

QtModalSeam& realSeam() {
    static QtModalSeam seam;
    return seam;
}

// Not owned: an installed seam must outlive its use, and setting null brings back the Qt one.
ModalSeam* installed = nullptr;

} // namespace

ModalSeam& modal() {
    return installed ? *installed : realSeam();
}

void setModalSeam(ModalSeam* seam) {
    installed = seam;
}

} // namespace platform
