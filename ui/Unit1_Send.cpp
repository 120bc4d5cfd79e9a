// Send to Calculator in the File menu: the compiled font program sent through a link cable.
#include <QMenu>

#include "document/filecommands.h"
#include "link/calclink.h"
#include "platform/application.h"
#include "platform/menu.h"
#include "platform/modal.h"
#include "ui/SendDialog.h"
#include "ui/Unit1.h"

// "Send to Calculator(&L)..." after Export, whose last item is Compile To.
void TForm1::SendtoCalculatorL1Click() {
    const QString caption = QStringLiteral("Send to Calculator");
    // The name asked and checked as Compile asks and checks it.
    const std::optional<QString> typed = platform::modal().inputQuery(
        {this, caption, QString::fromLatin1(document::kFontNamePrompt), QString()});
    if (!typed)
        return;
    const document::SendProgram program = document::sendProgram(*Document, *typed);
    if (!program.name.ok()) {
        showError(program.name.error);
        return;
    }
    const std::optional<SendDialog::Choice> choice = SendDialog::ask(this);
    if (!choice)
        return;

    calclink::Request request;
    request.program = program.bytes;
    request.cable = choice->cable;
    request.port = choice->port;
    request.memory = choice->memory;
    SendProgress progress(request, program.name.name.toUpper(), this);
    progress.start();
    platform::modal().showModal(progress);
    const calclink::Result result = progress.wait();
    // Ended by a signal while sending: the send has stopped, and no box waits for the user.
    if (platform::applicationEnding())
        return;
    platform::modal().messageBox({this, calclink::message(result), caption, platform::Buttons::Ok,
                                  result.sent() ? platform::Icon::Information : platform::Icon::Error});
}
