// Receive from Calculator in the File menu: a font program brought back through a link cable into the
// working font, as Decompile reads one from a file.
#include "document/filecommands.h"
#include "link/calclink.h"
#include "platform/application.h"
#include "platform/modal.h"
#include "ui/ReceiveDialog.h"
#include "ui/SendDialog.h"
#include "ui/Unit1.h"

// "Receive from Calculator(&R)..." after Send to Calculator.
void TForm1::ReceivefromCalculatorR1Click() {
    const QString caption = QStringLiteral("Receive from Calculator");
    const std::optional<SendDialog::Choice> choice = SendDialog::askForReceiving(this);
    if (!choice)
        return;
    calclink::ReceiveRequest request;
    request.cable = choice->cable;
    request.port = choice->port;
    ReceiveProgress progress(request, this);
    progress.start();
    platform::modal().showModal(progress);
    const calclink::ReceiveResult result = progress.wait();
    // Ended by a signal while receiving: the reception has stopped, and no box waits for the user.
    if (platform::applicationEnding())
        return;
    if (!result.received()) {
        platform::modal().messageBox(
            {this, calclink::message(result) + QStringLiteral("\nThe working font is unchanged."), caption,
             platform::Buttons::Ok, platform::Icon::Error});
        return;
    }
    const std::optional<std::size_t> chosen = ReceiveChoice::ask(this, result.fonts);
    if (!chosen)
        return;
    ShowFailure(document::receiveFont(*Document, result.fonts[*chosen].file));
    SelectChar(CurrentChar);
}
