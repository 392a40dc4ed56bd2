/*
 * Wraps POSIX calls to read a whole file or a byte range, to write a file by renaming a temporary
 * copy over it, and to append. Each function reports failure as false plus the errno of the first
 * failing call. Paths go through native() to an absolute path in the local 8-bit encoding. Fd
 * holds each descriptor, so early returns close it. readFully and writeFully loop over short
 * transfers and EINTR.
 */
#include "model/FileIo.h"

#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace dovetrel::fileio {

Fd::~Fd() {
    if (m_fd >= 0) ::close(m_fd);
}

// The descriptor is taken out first, so the destructor does not close it again. A second close()
// sees -1 and fails.
bool Fd::close() {
    return ::close(std::exchange(m_fd, -1)) == 0;
}

QByteArray native(const QString& path) {
    return QFileInfo(path).absoluteFilePath().toLocal8Bit();
}

namespace {

bool readFully(int fd, char* p, qint64 n, int& error) {
    while (n > 0) {
        const ssize_t got = ::read(fd, p, size_t(n));
        if (got < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        // End of file before n bytes is reported as ENODATA, the same code readRange uses for a
        // range outside the file.
        if (got == 0) {
            error = ENODATA;
            return false;
        }
        p += got;
        n -= got;
    }
    return true;
}

bool writeFully(int fd, const char* p, qint64 n, int& error) {
    while (n > 0) {
        const ssize_t put = ::write(fd, p, size_t(n));
        if (put < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        p += put;
        n -= put;
    }
    return true;
}

} // namespace

bool fileSize(const QString& path, qint64& size, int& error) {
    struct stat st {};
    if (::stat(native(path).constData(), &st) != 0) {
        error = errno;
        return false;
    }
    size = st.st_size;
    return true;
}

bool readRange(const QString& path, qint64 offset, qint64 length, QByteArray& out, int& error) {
    Fd fd(::open(native(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!fd.ok()) {
        error = errno;
        return false;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        error = errno;
        return false;
    }
    // Checked against the size of the opened file, with a subtraction so that offset + length
    // cannot overflow. Example: size 100, offset 90, length 20 is refused because 20 > 10.
    if (offset < 0 || length < 0 || offset > st.st_size || length > st.st_size - offset) {
        error = ENODATA;
        return false;
    }
    if (::lseek(fd.get(), offset, SEEK_SET) < 0) {
        error = errno;
        return false;
    }
    out.resize(length);
    return readFully(fd.get(), out.data(), length, error);
}

bool readAll(const QString& path, QByteArray& out, int& error) {
    qint64 size = 0;
    if (!fileSize(path, size, error)) return false;
    // The size and the read use separate opens. A file that shrinks in between fails with ENODATA,
    // and one that grows is read only up to the first size.
    return readRange(path, 0, size, out, error);
}

bool writeAtomically(const QString& path, const QByteArray& data, int& error) {
    const QFileInfo info(path);
    // A hidden name in the target's own folder keeps the rename within one file system. mkstemp
    // rewrites the X's in templ, which then holds the real name.
    QByteArray templ =
        (info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"))
            .toLocal8Bit();
    Fd fd(::mkstemp(templ.data()));
    if (!fd.ok()) {
        error = errno;
        return false;
    }
    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    struct stat st {};
    // Keeps the permission and special bits of the existing target.
    const mode_t mode = ::stat(native(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    (void)::fchmod(fd.get(), mode);
    bool ok = writeFully(fd.get(), data.constData(), data.size(), error);
    // fsync comes before the rename, so the contents reach the disk before the new name points at
    // them.
    if (ok && ::fsync(fd.get()) != 0) {
        error = errno;
        ok = false;
    }
    // A close failure is reported only when nothing failed earlier, so the first errno is kept.
    if (!fd.close() && ok) {
        error = errno;
        ok = false;
    }
    if (ok && ::rename(templ.constData(), native(path).constData()) != 0) {
        error = errno;
        ok = false;
    }
    // On any failure the temporary file is removed, and the target stays as it was.
    if (!ok) ::unlink(templ.constData());
    return ok;
}

bool append(const QString& path, const QByteArray& data, int& error) {
    // Without O_CREAT, appending to a missing file fails with the errno from open.
    Fd fd(::open(native(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC));
    if (!fd.ok()) {
        error = errno;
        return false;
    }
    if (!writeFully(fd.get(), data.constData(), data.size(), error)) return false;
    if (!fd.close()) {
        error = errno;
        return false;
    }
    return true;
}

} // namespace dovetrel::fileio
