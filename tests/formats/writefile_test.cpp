#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

#include "formats/result.h"
#include "test_fonts.h"

namespace {

using formats::WriteStatus;

QStringList entries(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(WriteFile, WritesTheBytesExactlyAndReplacesAnOldFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("out.bin");
    ASSERT_TRUE(testfonts::writeAll(path, QByteArray(5000, 'x')));

    const QByteArray bytes("\r\n\x00\x1A\xFF tail", 10);
    const formats::WriteResult result = formats::writeFile(path, bytes);
    EXPECT_TRUE(result.ok()) << result.detail.toStdString();
    EXPECT_EQ(testfonts::readAll(path), bytes);
    EXPECT_EQ(entries(dir), QStringList{"out.bin"}); // no temporary file left behind
}

TEST(WriteFile, RefusesPathsThatCannotBeCreated) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& path : {QString(), dir.filePath("missing/out.bin"), dir.path()}) {
        const formats::WriteResult result = formats::writeFile(path, "abc");
        EXPECT_EQ(result.status, WriteStatus::OpenFailed) << path.toStdString();
        EXPECT_FALSE(result.detail.isEmpty()) << path.toStdString();
    }
    EXPECT_TRUE(entries(dir).isEmpty());
}

// A write that fails half-way (a full disk: a 16 KiB tmpfs) leaves the old file as it was and no
// temporary file.
TEST(WriteFile, AFailedWriteKeepsTheOldFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray mountPoint = QFile::encodeName(dir.path());
    if (mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    struct Unmount {
        const char* path;
        ~Unmount() { umount(path); }
    } unmount{mountPoint.constData()};

    const QString path = dir.filePath("font.8xfont");
    const QByteArray old(100, 'o');
    ASSERT_TRUE(testfonts::writeAll(path, old));
    const formats::WriteResult result = formats::writeFile(path, QByteArray(64 * 1024, 'n'));
    EXPECT_EQ(result.status, WriteStatus::WriteFailed);
    EXPECT_FALSE(result.detail.isEmpty());
    EXPECT_EQ(testfonts::readAll(path), old);
    EXPECT_EQ(entries(dir), QStringList{"font.8xfont"});
}

} // namespace
