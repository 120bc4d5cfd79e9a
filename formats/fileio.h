#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <memory>

#include "formats/result.h"

// Reading and writing the files of every file kind: reads that never block forever, and writes that
// leave the old file as it was when they fail.
namespace formats {

// How long reading something other than a regular file (a FIFO, a terminal, a device) may take
// in all, waiting for a writer included.
constexpr int kStreamDeadlineMs = 10000;

// A file opened for reading that never blocks forever: a regular file is read as usual; anything
// else is opened without waiting for a writer and read as its bytes arrive until the deadline. A
// folder is refused when opened.
class InputFile {
public:
    explicit InputFile(int deadlineMs = kStreamDeadlineMs) : m_deadlineMs(deadlineMs) {}
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool open(const QString& path);
    // Reads up to size bytes: how many arrived, 0 at the end of the file, -1 on failure (errorString
    // says why, also when the deadline passed).
    qint64 read(char* data, qint64 size);
    const QString& errorString() const { return m_error; }

private:
    int m_deadlineMs;
    std::unique_ptr<QFile> m_file; // where there are no POSIX file calls
    int m_fd = -1;
    bool m_stream = false; // not a regular file: wait for bytes with a deadline
    qint64 m_deadline = 0; // on the monotonic clock, in ms
    QString m_error;
};

// The first bytes of a file, at most maxBytes of them, read until the end of the file or the limit
// (a pipe may deliver them in pieces). When the file cannot be opened or read, or it is no regular
// file and its bytes did not end within the deadline, status is OpenFailed and detail says why.
struct FileBytes {
    ReadStatus status = ReadStatus::Ok;
    QByteArray bytes;
    QString detail;
    bool ok() const { return status == ReadStatus::Ok; }
};
FileBytes readAtMost(const QString& path, qint64 maxBytes, int deadlineMs = kStreamDeadlineMs);

// Writes the bytes to a temporary file beside the target and renames it over the target only
// after every write and the sync succeeded. On failure the temporary file is removed and an
// existing target is left untouched. A target that exists and is no regular file (a folder, a
// FIFO, a device), or whose name is too long for its folder, is refused with OpenFailed.
// A symbolic link is followed: the file at the end of its chain is replaced (or made, for a
// dangling link) and the link stays; a chain the system cannot resolve (a loop, or more links than
// it follows) is refused with OpenFailed and the system's reason, and left as it is.
WriteResult writeFile(const QString& path, QByteArrayView bytes);

// ---- Temporary files and the signals that end a program ----
//
// While writeFile has a temporary file with a name in a folder (on Linux only between naming the
// finished file and renaming it over the target; where the file system has no unnamed files, from
// its creation), the name is kept where a signal handler can reach it.

// Installs, once per process, a handler for SIGTERM, SIGINT and SIGHUP that removes the temporary
// files of the writes in progress, then ends the process by the same signal, as if no handler had
// been installed. Call it early in main(). A signal that is ignored stays ignored (nohup, a
// background job), and one that already has a handler keeps it: that handler then calls
// removeTemporaryFiles() itself. A handler installed later for one of these signals replaces this
// one and likewise calls removeTemporaryFiles() before it ends the process.
void installSignalCleanup();

// Removes the temporary files of the writes in progress, their targets untouched. Only
// async-signal-safe calls (unlink): made to be called from a signal handler.
void removeTemporaryFiles() noexcept;

} // namespace formats
