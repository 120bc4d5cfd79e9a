// Every reader against what is no font file: a folder, a FIFO that no one writes, a stream that
// never ends. Each refuses it in bounded time, with a reason.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "formats/bdf.h"
#include "formats/compiled.h"
#include "formats/fileio.h"
#include "formats/fonttext.h"
#include "formats/importing.h"
#include "formats/kinds.h"
#include "formats/sheetbitmap.h"
#include "tests/support/temp_folder.h"

namespace {

using formats::ReadStatus;

struct Reader {
    const char* name;
    std::function<formats::ReadResult(const QString&)> read;
    ReadStatus refusal; // for input that is no such file
};

const Reader kReaders[] = {
    {"font text", formats::fonttext::read, ReadStatus::NotFontText},
    {"compiled", formats::compiled::read, ReadStatus::NotTiFile},
    {"sheet bitmap", formats::sheetbitmap::read, ReadStatus::NotSheetBitmap},
    {"BDF", [](const QString& path) { return formats::bdf::read(path); }, ReadStatus::NotBdf},
    {"import",
     [](const QString& path) {
         const formats::ImportResult result = formats::importFile(path, formats::ImportOptions{});
         return formats::ReadResult{result.status, result.fit.dots, result.detail};
     },
     ReadStatus::NotBdf},
};

// Opens the FIFO for writing (waiting for the reader), writes the bytes, `repeat` times, and closes it.
std::thread feed(const QString& fifo, QByteArray bytes, qint64 repeat = 1) {
    return std::thread([path = QFile::encodeName(fifo), bytes = std::move(bytes), repeat] {
        const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        for (qint64 i = 0; i < repeat; ++i)
            if (::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
                break; // the reader has gone
        ::close(fd);
    });
}

class HostileFiles : public testsupport::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        m_savedHandler = std::signal(SIGPIPE, SIG_IGN); // a writer learns of a closed end by EPIPE
    }
    void TearDown() override { std::signal(SIGPIPE, m_savedHandler); }
    QString fifo(const char* name) const {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << std::strerror(errno);
        return path;
    }
    void (*m_savedHandler)(int) = nullptr;
};

TEST_F(HostileFiles, EveryReaderRefusesAFolderAndAnEmptyStream) {
    for (const Reader& reader : kReaders) {
        SCOPED_TRACE(reader.name);
        const formats::ReadResult folder = reader.read(m_dir.path());
        EXPECT_EQ(folder.status, ReadStatus::OpenFailed);
        EXPECT_EQ(folder.detail.toStdString(), std::strerror(EISDIR));

        // A FIFO whose writer closes it at once, opened through a symbolic link.
        const QString path = fifo("empty");
        const QString link = m_dir.filePath(QStringLiteral("link"));
        ASSERT_TRUE(QFile::link(path, link));
        std::thread writer = feed(path, {});
        const formats::ReadResult empty = reader.read(link);
        writer.join();
        EXPECT_EQ(empty.status, reader.refusal);
        EXPECT_FALSE(empty.detail.isEmpty());
        QFile::remove(path);
        QFile::remove(link);
    }
}

// A FIFO that no writer ever opens, and one whose writer sends a byte now and then but never ends:
// both are given up when the deadline passes.
TEST_F(HostileFiles, AStreamThatNeverEndsIsGivenUpAtTheDeadline) {
    const QString path = fifo("silent");
    QElapsedTimer clock;
    clock.start();
    formats::FileBytes read = formats::readAtMost(path, 1000, 300);
    EXPECT_EQ(read.status, ReadStatus::OpenFailed);
    EXPECT_TRUE(read.detail.contains(QLatin1String("did not end within 0.3 seconds")))
        << read.detail.toStdString();
    EXPECT_GE(clock.elapsed(), 300);

    std::atomic<bool> stop = false;
    std::thread writer([&] {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
        while (fd >= 0 && !stop && ::write(fd, " ", 1) == 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (fd >= 0)
            ::close(fd);
    });
    read = formats::readAtMost(path, 1000, 300);
    stop = true;
    writer.join();
    EXPECT_EQ(read.status, ReadStatus::OpenFailed);
    EXPECT_FALSE(read.detail.isEmpty());
}

// The font text reader stops at its bound on a stream of white space without end, long before the
// writer gives up, and in a regular file that holds more.
TEST_F(HostileFiles, EndlessWhiteSpaceIsRefusedAtTheBound) {
    const QByteArray blanks(64 * 1024, ' ');
    const QString path = fifo("endless");
    std::thread writer = feed(path, blanks, 16 * formats::fonttext::kMaxFileSize / blanks.size());
    formats::ReadResult read = formats::fonttext::read(path);
    writer.join();
    EXPECT_EQ(read.status, ReadStatus::NotFontText);
    EXPECT_EQ(read.detail, QStringLiteral("The file holds more than 1 MiB before its 8960th number."));

    const QString file = m_dir.filePath(QStringLiteral("blank.8xfont"));
    QFile blank(file);
    ASSERT_TRUE(blank.open(QIODevice::WriteOnly));
    for (qint64 size = 0; size <= formats::fonttext::kMaxFileSize; size += blanks.size())
        ASSERT_EQ(blank.write(blanks), blanks.size());
    ASSERT_EQ(blank.write(" 0"), 2);
    blank.close();
    read = formats::fonttext::read(file);
    EXPECT_EQ(read.status, ReadStatus::NotFontText);
    EXPECT_EQ(read.detail, QStringLiteral("The file holds more than 1 MiB before its 8960th number."));
}

} // namespace
