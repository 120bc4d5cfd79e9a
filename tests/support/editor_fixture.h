#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "tests/support/fonts.h"
#include "tests/support/scripted_seam.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

// A main window started in a fresh temporary current directory, its boxes answered by a script.
class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previousDir = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    void TearDown() override {
        form.reset();
        QDir::setCurrent(previousDir);
    }

    // Builds and shows the window as start-up does; the start-up font's box, if any, is recorded.
    TForm1& start(const QStringList& arguments = {}) {
        form = std::make_unique<TForm1>(arguments);
        Form1 = form.get();
        form->show();
        return *form;
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    static QByteArray readAll(const QString& fileName) { return testsupport::readAll(fileName); }

    ScriptedSeam seam;
    QTemporaryDir dir;
    QString previousDir;
    std::unique_ptr<TForm1> form;
};
