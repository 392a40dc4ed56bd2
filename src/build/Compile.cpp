#include "build/Compile.h"

#include "build/ResourceUpdate.h"
#include "model/FileIo.h"
#include "model/Messages.h"
#include "model/ProjectFile.h"
#include "model/Records.h"
#include "model/RoleState.h"
#include "platform/Environment.h"
#include "platform/IconSection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace dovetrel {

using fileio::Fd;
using fileio::native;

namespace {

constexpr char kTemporaryIconName[] = "FileIcon__.ico";
constexpr int kBlankAttempts = 5;
constexpr int kIconAttempts = 5;
constexpr int kVersionAttempts = 6;
// The version texts are padded so that a shorter text leaves no tail of the
// template's value behind it (the slots hold 100 characters).
constexpr qsizetype kVersionTextWidth = 99;

bool copyWithReadWrite(int in, int out, int& error) {
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = errno;
            return false;
        }
        if (got == 0) return true;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer.constData() + done, size_t(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) {
                error = errno;
                return false;
            }
            done += put;
        }
    }
}

// Copies the executable over the output, which keeps its name but gets the
// template's permissions plus a run bit wherever there is a read bit. A
// running output cannot be opened for writing (ETXTBSY): that is the failure
// a second build while the first output runs gets.
bool copyExecutable(const QString& from, const QString& to, int& error) {
    const Fd in(::open(native(from).constData(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0) {
        error = errno;
        return false;
    }
    const mode_t mode = (st.st_mode & 0777) | ((st.st_mode & 0444) >> 2);
    Fd out(::open(native(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode));
    if (out.get() < 0) {
        error = errno;
        return false;
    }
    // In-kernel copy where the file systems allow it; plain reads and writes
    // where they do not.
    qint64 copied = 0;
    for (;;) {
        const ssize_t n = ::copy_file_range(in.get(), nullptr, out.get(), nullptr, size_t(1) << 30, 0);
        if (n > 0) {
            copied += n;
            continue;
        }
        if (n == 0) break;
        if (errno == EINTR) continue;
        if (copied == 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
            if (!copyWithReadWrite(in.get(), out.get(), error)) return false;
            break;
        }
        error = errno;
        return false;
    }
    if (::fchmod(out.get(), mode) != 0 || !out.close()) {
        error = errno;
        return false;
    }
    return true;
}

// A file that exists only for the build or beside its output: written in
// place, without the rename and flush that guard the project's own files.
bool writeFile(const QString& path, const QByteArray& data, int& error) {
    Fd fd(::open(native(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) {
        error = errno;
        return false;
    }
    for (qsizetype done = 0; done < data.size();) {
        const ssize_t put = ::write(fd.get(), data.constData() + done, size_t(data.size() - done));
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) {
            error = errno;
            ::unlink(native(path).constData());
            return false;
        }
        done += put;
    }
    if (!fd.close()) {
        error = errno;
        ::unlink(native(path).constData());
        return false;
    }
    return true;
}

// The copy may be held for a moment by another program (a scanner, the
// process that just ended): each patch gets a few attempts. Its outcome does
// not decide the build.
template <class F> void patchWithRetries(int attempts, int delayMs, F&& patch) {
    for (int attempt = 1;; ++attempt) {
        try {
            patch();
            return;
        } catch (const ResourceUpdateError&) {
            if (attempt >= attempts) return;
        }
        QThread::msleep(unsigned(delayMs));
    }
}

// Whether two paths lead to one file, through links or under other names.
// A path that leads to no file is no other one.
bool sameFile(const QString& a, const QString& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(native(a).constData(), &first) == 0 && ::stat(native(b).constData(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// A desktop entry value: the escapes of the string type.
QString desktopString(QString value) {
    value.replace(u'\\', QStringLiteral("\\\\"));
    value.replace(u'\n', QStringLiteral("\\n"));
    value.replace(u'\t', QStringLiteral("\\t"));
    value.replace(u'\r', QStringLiteral("\\r"));
    return value;
}

// The program of an Exec line: quoted, with the quoting escapes, field codes'
// "%" doubled, and then the string escapes on top.
QString execProgram(const QString& path) {
    QString quoted = QStringLiteral("\"");
    for (QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        quoted += c;
    }
    quoted += u'"';
    quoted.replace(u'%', QStringLiteral("%%"));
    return desktopString(quoted);
}

// The desktop entry and the icon picture that let desktop environments show
// and start the output. They come with the application, not as a part of it:
// a failure to write them is no failure of the build.
void writeDesktopFiles(const TAutoRunProject& p, const QString& output, const QByteArray& projectIcon) {
    QByteArray icon = projectIcon;
    if (icon.isEmpty()) {
        try {
            icon = ReadMainIcon(output);
        } catch (const ResourceUpdateError&) {
        }
    }
    const QString png = DesktopIconFileName(output);
    const QImage image = largestIconImage(icon);
    const bool withIcon = !image.isNull() && image.save(png, "PNG");

    const QString title = p.AppTitle.trimmed();
    const QString description = p.AppFileDescription.trimmed();
    QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.5\n");
    entry += QStringLiteral("Name=") + desktopString(title.isEmpty() ? QFileInfo(output).fileName() : title) +
             u'\n';
    if (!description.isEmpty()) entry += QStringLiteral("Comment=") + desktopString(description) + u'\n';
    entry += QStringLiteral("Exec=") + execProgram(QFileInfo(output).absoluteFilePath()) + u'\n';
    if (withIcon) entry += QStringLiteral("Icon=") + desktopString(QFileInfo(png).absoluteFilePath()) + u'\n';
    entry += QStringLiteral("Terminal=false\n");
    int error = 0;
    writeFile(DesktopEntryFileName(output), entry.toUtf8(), error);
}

} // namespace

QString GetOutputFileName(const TAutoRunProject& project, const QString& projectFile) {
    const QFileInfo info(projectFile);
    QString name = project.AppFileName.trimmed();
    // A name that is only the extension would lose everything: it stays whole.
    if (name.size() > 4 && name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)) name.chop(4);
    if (name.isEmpty()) name = info.completeBaseName();
    return QDir(info.absolutePath()).filePath(name);
}

QString DesktopEntryFileName(const QString& outputFile) {
    return outputFile + QStringLiteral(".desktop");
}

QString DesktopIconFileName(const QString& outputFile) {
    return outputFile + QStringLiteral(".png");
}

bool Compile(TAutoRunProject& p, const BuildOptions& options, BuildHost& host, MessageSink& messages) {
    const QString output =
        options.outputFile.isEmpty() ? GetOutputFileName(p, options.projectFile) : options.outputFile;
    // The copy would overwrite the project with the program; Linux adds no
    // suffix that would keep them apart.
    if (sameFile(output, options.projectFile)) {
        showMessage(messages, QStringLiteral("Build Application"),
                    QStringLiteral("The output file \"%1\" is the project file itself. Choose another output "
                                   "file name.")
                        .arg(output),
                    MessageIcon::Error);
        return false;
    }
    if (!host.storeWorkingForm()) return false;
    const QString source =
        options.templateExecutable.isEmpty() ? runningExecutablePath("") : options.templateExecutable;

    // Writing the project into the output moves every form's position (and,
    // for a form held in memory, its length) into the output.
    const bool changed = host.projectChanged();
    std::vector<int32_t> lengths;
    for (const auto& form : p.Forms) {
        form->OldPosition = form->Position;
        lengths.push_back(form->Length);
    }

    host.beginProgress();
    int error = 0;
    // An output may be named in a folder that does not exist yet. A folder
    // that cannot be made fails the copy, which tells why.
    QDir().mkpath(QFileInfo(output).absolutePath());
    if (!copyExecutable(source, output, error)) {
        host.restoreCursor();
        host.closeProgress();
        showMessage(messages, QStringLiteral("Build Application"),
                    QStringLiteral("The application is running. You need close it first. \n"
                                   "File name: \"%1\".\nMessage: %2")
                        .arg(output, osErrorText(error)),
                    MessageIcon::Information);
        return false;
    }
    // The copy is the first of the steps the bar counts.
    host.setProgress(1);

    host.setProgress(2);
    const QByteArray icon = p.AppIconFileStream.value_or(QByteArray());
    const QString iconFile =
        QDir(QFileInfo(options.projectFile).absolutePath()).filePath(QLatin1String(kTemporaryIconName));
    if (!icon.isEmpty() && !writeFile(iconFile, icon, error)) {
        host.restoreCursor();
        ShowStreamError(messages, error, 0);
        host.closeProgress();
        return false;
    }

    host.setProgress(3);
    const int delay = options.patchRetryDelayMs;
    const QString blanks(qsizetype(std::strlen(ProductConstants::OriginalFilename)), u' ');
    patchWithRetries(kBlankAttempts, delay, [&] { BlankOriginalFilename(output, blanks); });
    if (!icon.isEmpty()) patchWithRetries(kIconAttempts, delay, [&] { ReplaceMainIcon(output, iconFile); });
    patchWithRetries(kVersionAttempts, delay, [&] {
        UpdateVersionInfo(output, p.AppCompanyName.leftJustified(kVersionTextWidth),
                          p.AppFileDescription.leftJustified(kVersionTextWidth),
                          uint16_t(p.AppFileVersionMajor), uint16_t(p.AppFileVersionMinor),
                          uint16_t(p.AppFileVersionRelease), uint16_t(p.AppFileVersionBuild),
                          p.AppLegalCopyright.leftJustified(kVersionTextWidth));
    });

    host.setProgress(4);
    if (!icon.isEmpty()) QFile::remove(iconFile);
    host.closeProgress();

    const bool appended = AppendProjectToExecutable(p, output, options.projectFile, messages);
    host.restoreCursor();
    for (size_t i = 0; i < p.Forms.size() && i < lengths.size(); ++i) {
        p.Forms[i]->Position = p.Forms[i]->OldPosition;
        p.Forms[i]->Length = lengths[i];
    }
    host.setProjectChanged(changed);
    if (!appended) return false;
    writeDesktopFiles(p, output, icon);
    return true;
}

} // namespace dovetrel
