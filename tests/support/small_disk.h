#pragma once

// A tiny tmpfs mounted over a folder, to try writers on a full disk. The mount is made in a mount
// namespace of the calling thread's own (when the system allows one), so that no other process sees it
// and nothing stays mounted if the test dies; the destructor unmounts it all the same.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

class SmallDisk {
public:
    static constexpr qint64 kPageBytes = 4096;

    SmallDisk(const QString& folder, int kibibytes) : m_folder(QFile::encodeName(folder)) {
        if (::unshare(CLONE_NEWNS) == 0)
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr); // keep our mounts to ourselves
        const std::string options = "size=" + std::to_string(kibibytes) + "k";
        if (::mount("tmpfs", m_folder.constData(), "tmpfs", 0, options.c_str()) == 0)
            m_mounted = true;
        else
            m_why = std::strerror(errno);
    }
    ~SmallDisk() {
        if (m_filler >= 0)
            ::close(m_filler);
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    std::string why() const { return "cannot mount a tmpfs here: " + m_why; }

    // Takes every free page with a hidden filler file, then gives back `spareBytes` (whole pages).
    bool fill(qint64 spareBytes = 0) {
        const QByteArray name = m_folder + "/.filler";
        m_filler = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (m_filler < 0)
            return false;
        ::unlink(name.constData()); // the pages stay taken while the file is open; the folder stays clean
        const QByteArray page(kPageBytes, 'f');
        qint64 size = 0;
        for (;;) {
            const ssize_t written = ::write(m_filler, page.constData(), size_t(page.size()));
            if (written <= 0)
                break;
            size += written;
        }
        if (errno != ENOSPC)
            return false;
        const qint64 keep = (size / kPageBytes - (spareBytes + kPageBytes - 1) / kPageBytes) * kPageBytes;
        return keep >= 0 && ::ftruncate(m_filler, off_t(keep)) == 0;
    }

    // Gives the filler's pages back.
    void drain() {
        if (m_filler >= 0)
            ::close(m_filler);
        m_filler = -1;
    }

    // Makes the file system read-only (what it holds stays readable).
    bool makeReadOnly() {
        return ::mount(nullptr, m_folder.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

    // Makes it writable again.
    bool makeWritable() { return ::mount(nullptr, m_folder.constData(), nullptr, MS_REMOUNT, nullptr) == 0; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
    std::string m_why;
    int m_filler = -1;
};
