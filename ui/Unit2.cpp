/*
 * Builds and runs the version window: an icon, the program title, a line of text, three links and
 * an OK button. The constructor creates the controls and then has FormCreate place them; showEvent
 * settles the outer size once the frame is known. A click on a link hands that label's own caption
 * to openDocument, so the text on show is also the target.
 */
#include "ui/Unit2.h"

#include <QKeyEvent>
#include <QPixmap>

#include "platform/application.h"
#include "platform/modal.h"
#include "ui/title.h"

// Null until the window is first built. Version1Click builds it if need be and then shows the same
// window each time.
TForm2* Form2 = nullptr;

namespace {
constexpr int kOuterWidth = 440; // frame and title bar included
constexpr int kOuterHeight = 180;

// Settings of the build.
const char kMailLink[] = FONTEDIT_MAIL_LINK;
const char kArchiveLink[] = FONTEDIT_ARCHIVE_LINK;
const char kHomeLink[] = FONTEDIT_HOME_LINK;
} // namespace

TForm2::TForm2(QWidget* parent) : platform::Form(platform::Form::BorderIcons::CloseOnly, parent) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Version Info"));
    setFont(platform::designFont());

    QWidget* area = client();
    Image1 = new QLabel(area);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/icons/fontedit-32.png")));
    Label1 = new platform::Label(area);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setCaption(programTitle());
    QFont titleFont(QStringLiteral("Georgia"));
    titleFont.setBold(true);
    Label1->setFont(titleFont);
    Label2 = new platform::Label(area);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setCaption(QStringLiteral("This program supports to make Kestrali Font File."));
    Label3 = new platform::LinkLabel(area);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setCaption(QString::fromUtf8(kMailLink));
    Label3->setOnClick([this] { Label3Click(); });
    Label4 = new platform::LinkLabel(area);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setCaption(QString::fromUtf8(kArchiveLink));
    Label4->setOnClick([this] { Label4Click(); });
    Label5 = new platform::LinkLabel(area);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setCaption(QString::fromUtf8(kHomeLink));
    Label5->setOnClick([this] { Label5Click(); });
    Button1 = new platform::Button(QStringLiteral("OK"), area);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setOnClick([this] {
        // Stored before close(), so the result is already in place when the window goes.
        ModalResult = 1;
        close();
    });
    // Must stay last: FormCreate uses the icon, the button and all five labels, which are null or
    // unset before the lines above.
    platform::runHandler([this] { FormCreate(); });
}

void TForm2::FormCreate() {
    setOuterSize(kOuterWidth, kOuterHeight);
    Image1->setGeometry(8, 8, 32, 32);
    Button1->setGeometry(360, 112, 65, 25);
    Label1->move(48, 8);
    // Font before adjustSize, here and in the loop below: the label is fitted to its text in the
    // font it has at that moment.
    Label1->setFontPoints(16);
    Label1->adjustSize();
    // Each pair is a label and its top edge. The left edge of 48 clears the icon, which spans 8 to
    // 40; the links follow 16 pixels apart at 72, 88 and 104.
    const std::pair<platform::Label*, int> rows[] = {{Label2, 48}, {Label3, 72}, {Label4, 88}, {Label5, 104}};
    for (const auto& [label, top] : rows) {
        label->move(48, top);
        label->setFontPoints(9);
        label->adjustSize();
    }
}

void TForm2::onShow() {
    Button1->setFocus();
}

void TForm2::showEvent(QShowEvent* event) {
    platform::Form::showEvent(event);
    // The frame is known only once the window exists: size the window again so that the frame
    // and title bar are inside the 440 x 180 pixels, not added to them.
    if (frameGeometry().size() != QSize(kOuterWidth, kOuterHeight))
        setOuterSize(kOuterWidth, kOuterHeight);
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    // Enter presses the focused OK button; no control answers Escape.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Goes through the button so that Enter runs the same handler as a mouse click, setting
        // ModalResult and closing. The return keeps the key from the base class.
        Button1->click();
        return;
    }
    platform::Form::keyPressEvent(event);
}

void TForm2::Label3Click() {
    platform::modal().openDocument(Label3->caption());
}
void TForm2::Label4Click() {
    platform::modal().openDocument(Label4->caption());
}
void TForm2::Label5Click() {
    platform::modal().openDocument(Label5->caption());
}
