#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include "formats/result.h"
#include "test_fonts.h"
#include "tests/support/small_disk.h"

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

// The sizes of what the writers write, around the 16 KiB buffer of a file: one byte, the compiled
// program, the two-colour bitmaps at 200 % and 300 %, one byte past the buffer, and more.
constexpr int kPayloads[] = {1, 1879, 7286, 15542, 16385, 65536};

// A disk with no room, or room for only part of the file: the write fails with the system's reason,
// the old file stays byte for byte as it was and no temporary file is left. With room for the whole
// file it is written exactly.
TEST(WriteFile, AFailedWriteKeepsTheOldFile) {
    for (const qint64 spare : {qint64(0), 8 * SmallDisk::kPageBytes}) {
        for (const int size : kPayloads) {
            SCOPED_TRACE(testing::Message() << size << " bytes, " << spare << " bytes free");
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            SmallDisk disk(dir.path(), 128);
            if (!disk.mounted())
                GTEST_SKIP() << disk.why();
            const QString path = dir.filePath("font.8xfont");
            const QByteArray old(100, 'o');
            ASSERT_TRUE(testfonts::writeAll(path, old));
            ASSERT_TRUE(disk.fill(spare));

            const QByteArray bytes(size, 'n');
            const formats::WriteResult result = formats::writeFile(path, bytes);
            if (size <= spare) {
                EXPECT_TRUE(result.ok()) << result.detail.toStdString();
                EXPECT_EQ(testfonts::readAll(path), bytes);
            } else {
                EXPECT_EQ(result.status, WriteStatus::WriteFailed);
                EXPECT_EQ(result.detail.toStdString(), std::strerror(ENOSPC));
                EXPECT_EQ(testfonts::readAll(path), old);
            }
            EXPECT_EQ(entries(dir), QStringList{"font.8xfont"});
        }
    }
}

} // namespace
