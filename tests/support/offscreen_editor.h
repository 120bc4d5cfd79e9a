#pragma once

// The editor's main window for the benchmarks: one application on the offscreen platform, every box
// answered with OK and every other question with Cancel.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "platform/modal.h"
#include "tests/support/fonts.h"
#include "ui/Unit1.h"

namespace testsupport {

// Answers every box with OK and every other question with Cancel.
class OkSeam final : public platform::ModalSeam {
public:
    platform::Answer messageBox(const platform::MessageRequest&) override { return platform::Answer::Ok; }
    std::optional<QString> inputQuery(const platform::InputRequest&) override { return std::nullopt; }
    std::optional<platform::FileAnswer> fileDialog(const platform::FileRequest&) override {
        return std::nullopt;
    }
    bool openDocument(const QString&) override { return true; }
    int showModal(platform::Form&) override { return 0; }
};

// One application for the whole program, made at first use on the offscreen platform. The copies of
// unsaved work go to a data folder of the program's own, removed when it ends, never the user's.
inline void ensureOffscreenApplication() {
    static int argc = 1;
    static char name[] = "fontedit_bench";
    static char* argv[] = {name, nullptr};
    static OkSeam seam;
    static QTemporaryDir dataHome;
    static const bool made = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
        new QApplication(argc, argv); // lives until the process ends
        platform::setModalSeam(&seam);
        return true;
    }();
    (void)made;
}

// A main window shown as at start-up, in an empty directory (so it starts all clear), with a font
// where every third dot is set.
inline std::unique_ptr<TForm1> startOffscreenEditor() {
    ensureOffscreenApplication();
    static QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    auto form = std::make_unique<TForm1>(QStringList());
    Form1 = form.get();
    form->show();
    model::setDots(form->Glyphs, patternFont());
    form->DrawSheet();
    QCoreApplication::processEvents();
    return form;
}

} // namespace testsupport
