#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "formats/fileio.h"
#include "tests/support/fonts.h"
#include "tests/support/signal_at_rename.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_folder.h"

namespace {

using formats::WriteStatus;

class WriteFile : public testsupport::TempFolderTest {};

// Everything in the folder, dangling symbolic links included.
QStringList entries(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST_F(WriteFile, WritesTheBytesExactlyAndReplacesAnOldFile) {
    const QString path = m_dir.filePath("out.bin");
    ASSERT_TRUE(testsupport::writeAll(path, QByteArray(5000, 'x')));

    const QByteArray bytes("\r\n\x00\x1A\xFF tail", 10);
    const formats::WriteResult result = formats::writeFile(path, bytes);
    EXPECT_TRUE(result.ok()) << result.detail.toStdString();
    EXPECT_EQ(testsupport::readAll(path), bytes);
    EXPECT_EQ(entries(m_dir), QStringList{"out.bin"}); // no temporary file left behind
}

TEST_F(WriteFile, RefusesPathsThatCannotBeCreated) {
    for (const QString& path : {QString(), m_dir.filePath("missing/out.bin"), m_dir.path()}) {
        const formats::WriteResult result = formats::writeFile(path, "abc");
        EXPECT_EQ(result.status, WriteStatus::OpenFailed) << path.toStdString();
        EXPECT_FALSE(result.detail.isEmpty()) << path.toStdString();
    }
    EXPECT_TRUE(entries(m_dir).isEmpty());
}

// The sizes of what the writers write, around the 16 KiB buffer of a file: one byte, the compiled
// program, the two-colour bitmaps at 200 % and 300 %, one byte past the buffer, and more.
constexpr int kPayloads[] = {1, 1879, 7286, 15542, 16385, 65536};

// A disk with no room, or room for only part of the file: the write fails with the system's reason,
// the old file stays byte for byte as it was and no temporary file is left. With room for the whole
// file it is written exactly.
TEST_F(WriteFile, AFailedWriteKeepsTheOldFile) {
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
            ASSERT_TRUE(testsupport::writeAll(path, old));
            ASSERT_TRUE(disk.fill(spare));

            const QByteArray bytes(size, 'n');
            const formats::WriteResult result = formats::writeFile(path, bytes);
            if (size <= spare) {
                EXPECT_TRUE(result.ok()) << result.detail.toStdString();
                EXPECT_EQ(testsupport::readAll(path), bytes);
            } else {
                EXPECT_EQ(result.status, WriteStatus::WriteFailed);
                EXPECT_EQ(result.detail.toStdString(), std::strerror(ENOSPC));
                EXPECT_EQ(testsupport::readAll(path), old);
            }
            EXPECT_EQ(entries(dir), QStringList{"font.8xfont"});
        }
    }
}

// A FIFO (or a device) in the target's place is refused, not replaced by a regular file, also
// behind a symbolic link; the FIFO stays as it was and no writer is waited for.
TEST_F(WriteFile, RefusesTargetsThatAreNoRegularFile) {
    const QString fifo = m_dir.filePath("pipe.8xp");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0) << std::strerror(errno);
    const QString link = m_dir.filePath("link.8xp");
    ASSERT_TRUE(QFile::link(fifo, link));
    for (const QString& path : {fifo, link}) {
        const formats::WriteResult result = formats::writeFile(path, "abc");
        EXPECT_EQ(result.status, WriteStatus::OpenFailed) << path.toStdString();
        EXPECT_TRUE(result.detail.endsWith(QLatin1String("is no regular file")))
            << result.detail.toStdString();
    }
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(entries(m_dir), QStringList({"link.8xp", "pipe.8xp"}));
}

// The longest name the folder allows is written (the temporary file has a name of its own); one
// byte more is refused when opening, with the system's reason, and leaves nothing behind.
TEST_F(WriteFile, NamesUpToTheFoldersLimitAreWritten) {
    const long limit = ::pathconf(QFile::encodeName(m_dir.path()).constData(), _PC_NAME_MAX);
    ASSERT_GT(limit, 8);
    const QString longest = QString(int(limit) - 4, QLatin1Char('a')) + ".bmp";
    formats::WriteResult result = formats::writeFile(m_dir.filePath(longest), "abc");
    EXPECT_TRUE(result.ok()) << result.detail.toStdString();
    EXPECT_EQ(testsupport::readAll(m_dir.filePath(longest)), QByteArray("abc"));
    QFile::remove(m_dir.filePath(longest));

    result = formats::writeFile(m_dir.filePath("b" + longest), "abc");
    EXPECT_EQ(result.status, WriteStatus::OpenFailed);
    EXPECT_EQ(result.detail.toStdString(), std::strerror(ENAMETOOLONG));
    EXPECT_TRUE(entries(m_dir).isEmpty());
}

// What replacing a file keeps: its mode, and a symbolic link (the file it points to is replaced).
// The new file is a new inode: another hard link keeps the old bytes, and the owner is the writer.
TEST_F(WriteFile, ReplacingKeepsTheModeAndSymbolicLinks) {
    const QString file = m_dir.filePath("font.8xfont");
    ASSERT_TRUE(testsupport::writeAll(file, "old"));
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QString link = m_dir.filePath("link.8xfont");
    ASSERT_TRUE(QFile::link(file, link));
    const QString hardLink = m_dir.filePath("hard.8xfont");
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(hardLink).constData()), 0);

    const formats::WriteResult result = formats::writeFile(link, "new");
    ASSERT_TRUE(result.ok()) << result.detail.toStdString();
    EXPECT_EQ(testsupport::readAll(file), QByteArray("new"));
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), file);
    EXPECT_EQ(QFile::permissions(file),
              QFile::ReadOwner | QFile::ReadUser | QFile::WriteOwner | QFile::WriteUser | QFile::ReadGroup);
    EXPECT_EQ(testsupport::readAll(hardLink), QByteArray("old"));
}

// A chain of symbolic links is followed to its end, also a dangling one (the file at its end is
// made). A chain the system cannot resolve, a loop or more links than it follows, is refused with
// the system's reason and stays as it was, never replaced by a regular file.
TEST_F(WriteFile, SymbolicLinksTheSystemCannotResolveAreRefused) {
    const auto chain = [this](const QString& prefix, int links, const QString& end) {
        for (int i = 0; i < links; ++i) {
            const QString to = i + 1 < links ? QStringLiteral("%1%2").arg(prefix).arg(i + 1) : end;
            if (!QFile::link(to, m_dir.filePath(QStringLiteral("%1%2").arg(prefix).arg(i))))
                return false;
        }
        return true;
    };
    ASSERT_TRUE(chain(QStringLiteral("self"), 1, QStringLiteral("self0")));
    ASSERT_TRUE(chain(QStringLiteral("pair"), 2, QStringLiteral("pair0")));
    ASSERT_TRUE(chain(QStringLiteral("short"), 3, QStringLiteral("short.8xp")));
    ASSERT_TRUE(chain(QStringLiteral("long"), 41, QStringLiteral("long.8xp"))); // the system follows 40
    const struct {
        const char* name;
        bool written;
        const char* file; // that the write makes, at the end of the chain
    } cases[] = {
        {"self0", false, nullptr},
        {"pair1", false, nullptr},
        {"long0", false, nullptr},
        {"short0", true, "short.8xp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = entries(m_dir);
        const formats::WriteResult result = formats::writeFile(m_dir.filePath(c.name), "abc");
        if (c.written) {
            EXPECT_TRUE(result.ok()) << result.detail.toStdString();
            EXPECT_EQ(testsupport::readAll(m_dir.filePath(c.file)), QByteArray("abc"));
            QStringList expected = QStringList(before) << c.file;
            expected.sort();
            EXPECT_EQ(entries(m_dir), expected);
        } else {
            EXPECT_EQ(result.status, WriteStatus::OpenFailed);
            EXPECT_EQ(result.detail.toStdString(), std::strerror(ELOOP));
            EXPECT_EQ(entries(m_dir), before);
        }
        EXPECT_TRUE(QFileInfo(m_dir.filePath(c.name)).isSymLink());
    }
}

// A program with a handler of its own for one of the signals keeps it, and that handler removes
// the temporary file through removeTemporaryFiles(); an ignored signal stays ignored.
TEST_F(WriteFile, TheSignalCleanupLeavesAProgramsOwnHandlers) {
    const QString path = m_dir.filePath("font.8xfont");
    ASSERT_TRUE(testsupport::writeAll(path, "old"));
    const auto run = [&path] {
        struct sigaction own {};
        own.sa_handler = [](int) {
            formats::removeTemporaryFiles();
            ::_exit(3);
        };
        sigemptyset(&own.sa_mask);
        ::sigaction(SIGTERM, &own, nullptr);
        std::signal(SIGHUP, SIG_IGN);
        std::signal(SIGINT, SIG_DFL);
        formats::installSignalCleanup();
        struct sigaction hup {};
        ::sigaction(SIGHUP, nullptr, &hup);
        if (hup.sa_handler != SIG_IGN)
            ::_exit(4);
        testsupport::raiseAtRename(SIGTERM, QStringLiteral("font.8xfont"));
        formats::writeFile(path, "new");
        ::_exit(5);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(3), "");
    EXPECT_EQ(testsupport::readAll(path), QByteArray("old"));
    EXPECT_EQ(entries(m_dir), QStringList{"font.8xfont"});
}

// A signal while the writer tries a name that somebody else's file has just taken (before its own
// temporary file has that name) removes nothing of theirs: the name is the writer's to remove only
// once the file is its own. The old target stays as it was.
TEST_F(WriteFile, ASignalBeforeTheTemporaryFileIsNamedRemovesNoOtherFile) {
#ifdef O_TMPFILE
    const int unnamed =
        ::open(QFile::encodeName(m_dir.path()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (unnamed < 0)
        GTEST_SKIP() << "this file system has no unnamed files: the writer names its file as it makes it";
    ::close(unnamed);
#else
    GTEST_SKIP() << "no unnamed files here";
#endif
    const QString path = m_dir.filePath("font.8xfont");
    ASSERT_TRUE(testsupport::writeAll(path, "old"));
    const auto run = [&path] {
        for (const int number : {SIGTERM, SIGINT, SIGHUP})
            std::signal(number, SIG_DFL);
        formats::installSignalCleanup();
        testsupport::raiseAtNaming(SIGTERM, QStringLiteral("font.8xfont"));
        formats::writeFile(path, "new");
        ::_exit(5);
    };
    EXPECT_EXIT(run(), testing::KilledBySignal(SIGTERM), "");
    EXPECT_EQ(testsupport::readAll(path), QByteArray("old"));
    const QStringList files = entries(m_dir);
    ASSERT_EQ(files.size(), 2) << files.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(files[1].startsWith(QLatin1String("font.8xfont.")));
    EXPECT_EQ(testsupport::readAll(m_dir.filePath(files[1])), QByteArray("somebody else's file\n"));
}

} // namespace
