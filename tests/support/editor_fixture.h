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
        // Copies of unsaved work go to a data folder of the test's own.
        previousDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dataHome().toLocal8Bit());
    }
    void TearDown() override {
        form.reset();
        QDir::setCurrent(previousDir);
        qputenv("XDG_DATA_HOME", previousDataHome);
    }

    // Builds and shows the window as start-up does; the start-up font's box, if any, is recorded.
    TForm1& start(const QStringList& arguments = {}) {
        form.reset();
        QDir(dataHome()).removeRecursively(); // no copy of an earlier window of the test is offered
        form = std::make_unique<TForm1>(arguments);
        Form1 = form.get();
        form->show();
        return *form;
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    QString dataHome() const { return dir.filePath(QStringLiteral(".data-home")); }

    static QByteArray readAll(const QString& fileName) { return testsupport::readAll(fileName); }

    ScriptedSeam seam;
    QTemporaryDir dir;
    QString previousDir;
    QByteArray previousDataHome;
    std::unique_ptr<TForm1> form;
};
