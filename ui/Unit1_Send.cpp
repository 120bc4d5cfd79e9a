// Send to Calculator in the File menu: the compiled font program sent through a link cable.
#include <QMenu>

#include "document/fontname.h"
#include "formats/compiled.h"
#include "link/calclink.h"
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
    const document::FontName name = document::checkFontName(*typed);
    if (!name.ok()) {
        showError(name.error);
        return;
    }
    const std::optional<SendDialog::Choice> choice = SendDialog::ask(this);
    if (!choice)
        return;

    // The program exactly as Compile writes it.
    calclink::Request request;
    request.program = formats::compiled::encode(model::dotsOf(Glyphs), name.bytes);
    request.cable = choice->cable;
    request.port = choice->port;
    request.memory = choice->memory;
    SendProgress progress(request, name.name.toUpper(), this);
    progress.start();
    platform::modal().showModal(progress);
    const calclink::Result result = progress.wait();
    platform::modal().messageBox({this, calclink::message(result), caption, platform::Buttons::Ok,
                                  result.sent() ? platform::Icon::Information : platform::Icon::Error});
}
