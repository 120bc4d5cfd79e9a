// Send to Calculator in the File menu: the compiled font program sent through a link cable.
#include <QMenu>

#include "formats/compiled.h"
#include "link/calclink.h"
#include "platform/menu.h"
#include "platform/modal.h"
#include "ui/SendDialog.h"
#include "ui/Unit1.h"

// "Send to Calculator(&L)..." after Export, whose last item is Compile To.
void TForm1::buildSendMenu() {
    SendtoCalculatorL1 = MainMenu1->addItem(FileF1, QStringLiteral("SendtoCalculatorL1"),
                                            QStringLiteral("Send to Calculator(&L)..."),
                                            [this] { SendtoCalculatorL1Click(); });
    FileF1->insertAction(N2, SendtoCalculatorL1);
}

void TForm1::SendtoCalculatorL1Click() {
    const QString caption = QStringLiteral("Send to Calculator");
    // The name asked and checked as Compile asks and checks it.
    const std::optional<QString> name = platform::modal().inputQuery(
        {this, caption, QStringLiteral("Enter the font name(1 to 8 characters)."), QString()});
    if (!name)
        return;
    const formats::compiled::NameCheck check = formats::compiled::checkTypedName(*name);
    if (check != formats::compiled::NameCheck::Ok) {
        showError(QString::fromLatin1(formats::compiled::nameCheckMessage(check)));
        return;
    }
    const std::optional<SendDialog::Choice> choice = SendDialog::ask(this);
    if (!choice)
        return;

    // The program exactly as Compile writes it.
    calclink::Request request;
    request.program = formats::compiled::encode(model::dotsOf(Glyphs), name->toLatin1());
    request.cable = choice->cable;
    request.port = choice->port;
    request.memory = choice->memory;
    SendProgress progress(request, name->toUpper(), this);
    progress.start();
    platform::modal().showModal(progress);
    const calclink::Result result = progress.wait();
    platform::modal().messageBox({this, calclink::message(result), caption, platform::Buttons::Ok,
                                  result.sent() ? platform::Icon::Information : platform::Icon::Error});
}
