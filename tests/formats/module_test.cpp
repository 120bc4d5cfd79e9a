#include "formats/module.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

// A module file that cannot be loaded never fails the caller: it gets null and the file with the
// system's reason, on every call (the answer is kept, the file is not tried again).
TEST(LoadModule, MissingOrBrokenModuleIsNullWithItsFileAndReason) {
    const QString folder = formats::programFolder();
    ASSERT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();

    const QString missing =
        QStringLiteral("no-such-module-%1.so").arg(QUuid::createUuid().toString(QUuid::Id128));
    QString why;
    EXPECT_EQ(formats::loadModule(missing, &why), nullptr);
    EXPECT_TRUE(why.contains(QDir(folder).filePath(missing))) << why.toStdString();
    EXPECT_TRUE(why.contains(QStringLiteral("missing"))) << why.toStdString();

    // Not a shared library at all: the loader's reason names the file.
    const QString broken =
        QStringLiteral("broken-module-%1.so").arg(QUuid::createUuid().toString(QUuid::Id128));
    QFile file(QDir(folder).filePath(broken));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a shared library\n");
    file.close();
    QString brokenWhy;
    EXPECT_EQ(formats::loadModule(broken, &brokenWhy), nullptr);
    file.remove();
    EXPECT_TRUE(brokenWhy.contains(QDir(folder).filePath(broken))) << brokenWhy.toStdString();
    EXPECT_FALSE(brokenWhy.contains(QStringLiteral("missing"))) << brokenWhy.toStdString();
    QString again;
    EXPECT_EQ(formats::loadModule(broken, &again), nullptr);
    EXPECT_EQ(again, brokenWhy);
}

} // namespace
