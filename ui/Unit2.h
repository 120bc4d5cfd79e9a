#pragma once

#include "platform/controls.h"
#include "platform/form.h"

// The version dialog: the program's name and version, what it is for, and three links.
class TForm2 : public platform::Form {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    QLabel* Image1;
    platform::Label* Label1;
    platform::Label* Label2;
    platform::LinkLabel* Label3;
    platform::LinkLabel* Label4;
    platform::LinkLabel* Label5;
    platform::Button* Button1;

    void FormCreate();
    void Label3Click();
    void Label4Click();
    void Label5Click();

protected:
    void onShow() override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

extern TForm2* Form2;
