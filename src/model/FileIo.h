// Whole-file reads and writes with the errno of the first failure, so that
// file errors can name the system's reason.
#pragma once

#include <QByteArray>
#include <QString>

namespace dovetrel::fileio {

// A file descriptor closed when it goes out of scope.
class Fd {
  public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd();
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    bool ok() const { return m_fd >= 0; }
    // Closes now, so that a failing close is seen.
    bool close();

  private:
    int m_fd;
};

// The absolute path in the file system's encoding.
QByteArray native(const QString& path);

bool readAll(const QString& path, QByteArray& out, int& error);
bool readRange(const QString& path, qint64 offset, qint64 length, QByteArray& out, int& error);
bool fileSize(const QString& path, qint64& size, int& error);
// Writes to a temporary file in the target's folder, then renames it over the
// target: a failed write leaves the previous file as it was.
bool writeAtomically(const QString& path, const QByteArray& data, int& error);
bool append(const QString& path, const QByteArray& data, int& error);

} // namespace dovetrel::fileio
