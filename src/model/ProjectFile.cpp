/*
 * Moves whole projects, the project attached to a built executable, child-object files and form
 * and object templates between memory and disk. Writers build the full image in a StreamWriter and
 * then write the file with one call. Readers read the file, check the leading magic number and
 * hand the rest to the record codec. Form streams are not decoded with the project: each form
 * keeps a position and a length, and WriteProjectRecord copies those bytes, from memory or from
 * the source file, while rewriting the positions. Failures are reported as boxes through the
 * MessageSink.
 */
#include "model/ProjectFile.h"

#include "model/BlockCodec.h"
#include "model/FileIo.h"
#include "model/ObjectRecord.h"
#include "model/ProjectOps.h"
#include "model/Routine.h"
#include "model/StreamPrimitives.h"

#include <QDateTime>
#include <QThread>
#include <cerrno>

namespace dovetrel {

namespace {

// A string is stored as a 32-bit count followed by that many UTF-16 code units.
QString getString(StreamReader& s) {
    return s.readUtf16(s.readI32());
}

// A Delphi TDateTime: days since 30 December 1899.
double nowAsDateTime() {
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    // Milliseconds divided by 86,400,000 give days, with the time of day as the fraction; noon on
    // 31 December 1899 gives 1.5.
    return double(epoch.msecsTo(QDateTime::currentDateTime())) / 86400000.0;
}

void showInvalidFormat(MessageSink& messages, const QString& caption, MessageIcon icon) {
    showMessage(messages, caption, QStringLiteral("Invalid file format."), icon);
}

// Tries once and then up to retry.retries more times, sleeping delayMs between tries but not after
// the last. {20, 1000} gives 21 tries over about 20 seconds, and {0, 0} gives a single try.
template <class F> bool withRetries(OpenRetry retry, F&& attempt) {
    for (int i = 0;; ++i) {
        if (attempt()) return true;
        if (i >= retry.retries) return false;
        QThread::msleep(unsigned(retry.delayMs));
    }
}

bool readWithRetry(const QString& file, qint64 offset, qint64 length, QByteArray& out, OpenRetry retry,
                   int& error) {
    return withRetries(retry, [&] { return fileio::readRange(file, offset, length, out, error); });
}

// Reads a file for the readers of child-objects and template files.
bool readFileOrReport(const QString& file, QByteArray& data, int fileNumber, MessageSink& messages) {
    int error = 0;
    if (fileio::readAll(file, data, error)) return true;
    ShowFileError(messages, fileNumber, file, error);
    return false;
}

bool writeFileOrReport(const QString& file, const QByteArray& data, int fileNumber, MessageSink& messages) {
    int error = 0;
    if (fileio::writeAtomically(file, data, error)) return true;
    ShowFileError(messages, fileNumber, file, error);
    return false;
}

} // namespace

// Reads only the head of the file, not the whole file. A missing file, a failed read, a wrong
// magic or any StreamFailure while parsing all give -1.
int ReadProjectFileHeader(const QString& file, QString& title) {
    QByteArray head;
    int error = 0;
    qint64 size = 0;
    if (!fileio::fileSize(file, size, error)) return -1;
    // Magic, type and a title of up to 100 code units are all we look at.
    if (!fileio::readRange(file, 0, std::min<qint64>(size, 4 + 4 + 4 + 202), head, error)) return -1;
    try {
        // Only the header is looked at, and every failure is the same -1.
        QuietMessageSink quiet;
        StreamReader r(head, quiet);
        if (r.readI32() != kProjectFileMagic) return -1;
        const int32_t type = r.readI32();
        // A title the caller already holds is kept, and the stored title is then not read at all.
        if (title.isEmpty()) {
            const int32_t n = r.readI32();
            // A count over 100 is never read as text, so a stored 101-unit title yields [Too
            // Long].
            title = n > 100 ? QStringLiteral("[Too Long]") : r.readUtf16(n);
        }
        // Any nonzero stored type maps to 1.
        return type == 0 ? 0 : 1;
    } catch (const StreamFailure&) {
        return -1;
    }
}

namespace {

// Prefers the form's in-memory copy. Otherwise it copies form.Length bytes at form.Position from
// the file the project came from. With neither source, the box appears only when the sink shows
// error boxes.
bool CopyFormStream(StreamWriter& s, const TFormData& form, const QString& sourceFile) {
    if (form.FormInfoData) {
        s.writeBytes(*form.FormInfoData);
        return true;
    }
    if (sourceFile.isEmpty()) {
        if (s.messages().showsErrorBoxes())
            showMessage(s.messages(), QStringLiteral("Error"),
                        QStringLiteral("System Error, \"OrgStream\" Error!"), MessageIcon::Error);
        return false;
    }
    QByteArray bytes;
    int error = 0;
    if (!fileio::readRange(sourceFile, form.Position, form.Length, bytes, error)) {
        ShowStreamError(s.messages(), error, routine::CopyFormStream);
        return false;
    }
    s.writeBytes(bytes);
    return true;
}

} // namespace

// Writes the form headers, then every form's ObjectInfo, then the form streams. The headers are
// written twice: once with the old positions to take their place, and again over that first copy,
// by seeking back to headers, after each stream's new Position and Length are known. The second
// pass only fits if each header keeps its size.
bool WriteProjectRecord(StreamWriter& s, TAutoRunProject& p, const QString& sourceFile, qint64 base,
                        const ProgressFn& progress) {
    using ProjectRecord = Record<TAutoRunProject>;
    return WriteRecord(s, ProjectRecord::type, [&](RecordVisitor& v) {
        ProjectRecord::fields(v, p);
        const int n = int(p.Forms.size());
        s.writeI32(n);
        const qint64 headers = s.pos();
        for (const auto& f : p.Forms)
            must(WriteRecord(s, *f));
        for (const auto& f : p.Forms)
            must(WriteRecord(s, f->ObjectInfo));
        for (int i = 0; i < n; ++i) {
            if (progress) progress(i, n);
            TFormData& f = *p.Forms[size_t(i)];
            const qint64 start = s.pos();
            must(CopyFormStream(s, f, sourceFile));
            // Positions are offsets in the final file. When attaching, base is the executable's
            // old size, so a stream starting at writer offset 500 behind a 1,000,000-byte
            // executable is stored as 1,000,500.
            f.Position = int32_t(base + start);
            f.Length = int32_t(s.pos() - start);
        }
        // A last call reports completion, so the callback sees (n, n) even when there are zero
        // forms.
        if (progress) progress(n, n);
        const qint64 end = s.pos();
        s.seek(headers);
        for (const auto& f : p.Forms)
            must(WriteRecord(s, *f));
        // Returns to the end, so anything written later follows the form streams instead of
        // overwriting them.
        s.seek(end);
    });
}

// Reads what WriteProjectRecord wrote: the project fields, the form count and every form header,
// and then the ObjectInfo blocks only when readIndexes is set. The form streams stay unread, to be
// reached later through each form's Position and Length.
bool ReadProjectRecord(StreamReader& s, TAutoRunProject& p, bool readIndexes) {
    using ProjectRecord = Record<TAutoRunProject>;
    return ReadRecord(s, ProjectRecord::type,
                      [&](RecordVisitor& v) {
                          ProjectRecord::fields(v, p);
                          const int32_t n = s.readCount(Record<TFormData>::type.minBytes);
                          p.Forms.clear();
                          for (int32_t i = 0; i < n; ++i)
                              p.Forms.push_back(std::make_unique<TFormData>());
                          for (auto& f : p.Forms)
                              must(ReadRecord(s, *f));
                          if (readIndexes)
                              for (auto& f : p.Forms)
                                  must(ReadRecord(s, f->ObjectInfo));
                      },
                      {"connections", &p.ConnectionBlockOffset});
}

// The whole file is built in memory first, so nothing is written to target when encoding or
// copying a form fails.
bool SaveProjectToFile(TAutoRunProject& p, const QString& target, const QString& sourceFile,
                       MessageSink& messages, const ProgressFn& progress) {
    StreamWriter s(messages);
    // Reserves room for all form streams plus 64 KiB for the rest; two 10,000-byte forms reserve
    // 85,536 bytes.
    qint64 formBytes = 0;
    for (const auto& f : p.Forms)
        formBytes += f->FormInfoData ? f->FormInfoData->size() : f->Length;
    s.reserve(formBytes + 65536);
    s.writeI32(kProjectFileMagic);
    // Stores 0 for atNormal and 1 for every other application type; this is the value
    // ReadProjectFileHeader returns.
    s.writeI32(p.ApplicationType != atNormal ? 1 : 0);
    WriteStreamString(s, p.AppTitle);
    // This zero is the version that LoadProjectFromBytes requires to be 0. Three empty strings
    // follow it.
    s.writeI32(0);
    for (int i = 0; i < 3; ++i)
        WriteStreamString(s, QString());
    // base is 0 because byte 0 of this writer becomes byte 0 of the file.
    if (!WriteProjectRecord(s, p, sourceFile, 0, progress)) return false;
    int error = 0;
    if (!fileio::writeAtomically(target, s.data(), error)) {
        ShowFileError(messages, 104, target, error);
        return false;
    }
    return true;
}

bool ReadProjectFileBytes(const QString& file, QByteArray& data, MessageSink& messages) {
    int error = 0;
    if (fileio::readAll(file, data, error)) return true;
    ShowFileError(messages, 105, file, error);
    return false;
}

bool LoadProjectFile(TAutoRunProject& project, const QString& file, MessageSink& messages, bool readIndexes) {
    QByteArray data;
    if (ReadProjectFileBytes(file, data, messages))
        return LoadProjectFromBytes(project, data, file, messages, readIndexes);
    // A failed read still resets the project, so after a failed load the caller never keeps the
    // previous project.
    ResetProject(project, false, false, messages);
    return false;
}

bool LoadProjectFromBytes(TAutoRunProject& project, const QByteArray& data, const QString& file,
                          MessageSink& messages, bool readIndexes) {
    // The reset comes before any check, so every failure below leaves a reset project instead of
    // the old one.
    ResetProject(project, false, false, messages);
    StreamReader s(data, messages);
    try {
        // remaining() is tested first, so an empty or 2-byte file gets the format message instead
        // of a stream failure.
        if (s.remaining() < 4 || s.readI32() != kProjectFileMagic) {
            showInvalidFormat(messages, QStringLiteral("File Format"), MessageIcon::Information);
            return false;
        }
        // The type and the title are skipped; only ReadProjectFileHeader uses them.
        s.readI32();
        getString(s);
        if (s.readI32() != 0) {
            showMessage(
                messages, QStringLiteral("Information"),
                QStringLiteral("The file is too new to read, maybe you need install newest version of "
                               "the software."),
                MessageIcon::Information);
            return false;
        }
        for (int i = 0; i < 3; ++i)
            getString(s);
    } catch (const StreamFailure& e) {
        // A header that runs out of data is reported as file error 105, with the stream's code.
        ShowFileError(messages, 105, file, e.code);
        return false;
    }
    return ReadProjectRecord(s, project, readIndexes);
}

// Appends this layout to the executable: the marker, a zero, the save time as a double, the
// project record, and finally the executable's old size as the last 4 bytes. LoadAttachedProject
// reads those 4 bytes to find the marker.
bool AppendProjectToExecutable(TAutoRunProject& project, const QString& executable, const QString& sourceFile,
                               MessageSink& messages, OpenRetry retry) {
    qint64 size = 0;
    int error = 0;
    if (!withRetries(retry, [&] { return fileio::fileSize(executable, size, error); })) {
        ShowFileError(messages, 100, executable, error);
        return false;
    }
    StreamWriter s(messages);
    s.writeI32(kAttachedMarker);
    s.writeI32(0);
    s.writeF64(nowAsDateTime());
    // base is size because byte 0 of this writer lands at the executable's old end.
    if (!WriteProjectRecord(s, project, sourceFile, size)) return false;
    s.writeI32(int32_t(size));
    if (!withRetries(retry, [&] { return fileio::append(executable, s.data(), error); })) {
        ShowFileError(messages, 100, executable, error);
        return false;
    }
    return true;
}

bool LoadAttachedProject(TAutoRunProject& project, const QString& executable, MessageSink& messages,
                         OpenRetry retry) {
    ResetProject(project, false, false, messages);
    qint64 size = 0;
    int error = 0;
    QByteArray tail;
    // A file shorter than 4 bytes counts as opened with no tail; start then stays -1 and the
    // format message follows.
    const bool opened = withRetries(retry, [&] {
        return fileio::fileSize(executable, size, error) &&
               (size < 4 || fileio::readRange(executable, size - 4, 4, tail, error));
    });
    if (!opened) {
        ShowErrorBox(messages,
                     osErrorText(error) + QStringLiteral(" \"") + executable + QStringLiteral("\" "));
        return false;
    }
    int32_t start = -1;
    if (tail.size() == 4) std::memcpy(&start, tail.constData(), 4);
    QByteArray data;
    // start must leave room for the 16-byte head and the 4-byte tail. For a 1,000,100-byte file,
    // start may be at most 1,000,080.
    if (start < 0 || start > size - 4 - 16 ||
        !fileio::readRange(executable, start, size - 4 - start, data, error) ||
        StreamReader(data, messages, start).readI32() != kAttachedMarker) {
        showInvalidFormat(messages, QStringLiteral("File Format"), MessageIcon::Information);
        return false;
    }
    StreamReader s(data, messages, start);
    // Skips the marker, the zero and the 8-byte time. The object indexes are never read here.
    s.skip(4 + 4 + 8);
    return ReadProjectRecord(s, project, false);
}

bool ReadFormBytes(const TFormData& form, const QString& file, QByteArray& bytes, MessageSink& messages,
                   OpenRetry retry) {
    // The in-memory copy wins, so forms that were never saved need no file.
    if (form.FormInfoData) {
        bytes = *form.FormInfoData;
        return true;
    }
    int error = 0;
    if (!readWithRetry(file, form.Position, form.Length, bytes, retry, error)) {
        // The run-time roles retry and then speak as for their own file.
        if (retry.retries > 0)
            ShowErrorBox(messages, osErrorText(error) + QStringLiteral(" \"") + file + QStringLiteral("\" "));
        else
            ShowFileError(messages, 102, file, error);
        return false;
    }
    return true;
}

bool ReadFormBytesIn(const TFormData& form, const QByteArray& data, const QString& file,
                     QByteArrayView& bytes, MessageSink& messages) {
    if (form.FormInfoData) {
        bytes = *form.FormInfoData;
        return true;
    }
    // The test compares Length with size minus Position so that the sum cannot overflow: Position
    // 90 and Length 20 in 100 bytes fail, since 20 > 10.
    if (form.Position < 0 || form.Length < 0 || form.Length > data.size() - form.Position) {
        ShowFileError(messages, 102, file, ENODATA);
        return false;
    }
    bytes = QByteArrayView(data).sliced(form.Position, form.Length);
    return true;
}

bool ReadFormFromFile(const TFormData& form, const QString& file, TFormModel& out, MessageSink& messages,
                      OpenRetry retry) {
    QByteArray bytes;
    if (!ReadFormBytes(form, file, bytes, messages, retry)) return false;
    StreamReader s(bytes, messages, form.FormInfoData ? 0 : form.Position);
    return LoadFormStream(s, out);
}

// Writes the magic, version 0, the child count and then each child record. The file is written
// only after every record has been encoded.
bool SaveChildObjects(TAuObject& container, const QString& file, MessageSink& messages) {
    StreamWriter s(messages);
    s.writeI32(kChildObjectsMagic);
    s.writeI32(0);
    s.writeI32(int32_t(container.Objects.size()));
    for (auto& child : container.Objects)
        if (!WriteAuObject(s, *child)) return false;
    // The routine id is passed as the file number shown in the error box.
    return writeFileOrReport(file, s.data(), routine::WriteAuObject, messages);
}

bool LoadChildObjects(TAuObject& container, const QString& file, MessageSink& messages) {
    QByteArray data;
    if (!readFileOrReport(file, data, routine::ReadAuObject, messages)) return false;
    StreamReader s(data, messages);
    if (s.remaining() < 4 || s.readI32() != kChildObjectsMagic) {
        showInvalidFormat(messages, QStringLiteral("Error"), MessageIcon::Error);
        return false;
    }
    // Children are decoded into a separate list and replace the container's children only when all
    // of them succeed, so a bad file leaves the container as it was.
    std::vector<std::unique_ptr<TAuObject>> children;
    const bool ok = runRoutine(s, routine::ReadAuObject, [&] {
        checkVersion(s.readI32(), 0);
        const int32_t n = s.readCount(kMinObjectBytes);
        for (int32_t i = 0; i < n; ++i) {
            auto child = NewAuObject();
            must(ReadAuObject(s, *child));
            children.push_back(std::move(child));
        }
    });
    if (!ok) return false;
    container.Objects.clear();
    for (auto& child : children)
        container.appendChild(std::move(child));
    return true;
}

namespace {

// Writes the magic, a slot at offset 4, the body and then the preview bitmap, and finally
// overwrites the slot with the preview's offset. A 300-byte body puts the preview at 308.
template <class WriteBody>
bool saveTemplate(const QString& file, int32_t magic, const QByteArray& previewBmp, int fileNumber,
                  MessageSink& messages, WriteBody&& body) {
    StreamWriter s(messages);
    s.writeI32(magic);
    s.writeI32(0);
    if (!body(s)) return false;
    const qint64 preview = s.pos();
    s.writeBytes(previewBmp);
    s.seek(4);
    s.writeI32(int32_t(preview));
    return writeFileOrReport(file, s.data(), fileNumber, messages);
}

// At least 8 bytes are required, so the loaders can skip the magic and the preview offset.
bool openTemplate(const QString& file, int32_t magic, QByteArray& data, int fileNumber,
                  MessageSink& messages) {
    if (!readFileOrReport(file, data, fileNumber, messages)) return false;
    StreamReader s(data, messages);
    if (s.remaining() < 8 || s.readI32() != magic) {
        showMessage(messages, QStringLiteral("Error"), QStringLiteral("File format error."),
                    MessageIcon::Error);
        return false;
    }
    return true;
}

// Any failure just returns false, with no box. The offset must lie between 8 and the file size; an
// offset equal to the size gives an empty preview.
bool loadPreview(const QString& file, int32_t magic, QByteArray& previewBmp) {
    QByteArray data;
    int error = 0;
    if (!fileio::readAll(file, data, error) || data.size() < 8) return false;
    // A preview that cannot be read is just missing.
    QuietMessageSink quiet;
    StreamReader s(data, quiet);
    if (s.readI32() != magic) return false;
    const int32_t offset = s.readI32();
    if (offset < 8 || offset > data.size()) return false;
    previewBmp = data.mid(offset);
    return true;
}

} // namespace

bool SaveFormTemplate(const QString& file, TFormModel& form, const QByteArray& previewBmp,
                      MessageSink& messages) {
    return saveTemplate(file, kFormTemplateMagic, previewBmp, 109, messages,
                        [&](StreamWriter& s) { return SaveFormStream(s, form); });
}

bool LoadFormTemplate(const QString& file, TFormModel& form, MessageSink& messages) {
    QByteArray data;
    if (!openTemplate(file, kFormTemplateMagic, data, 110, messages)) return false;
    StreamReader s(data, messages);
    s.skip(8);
    // The form's caption is saved and restored, so a template changes everything except the
    // caption.
    const QString caption = form.Settings.Caption;
    const bool ok = LoadFormStream(s, form);
    form.Settings.Caption = caption;
    return ok;
}

bool LoadFormTemplatePreview(const QString& file, QByteArray& previewBmp) {
    return loadPreview(file, kFormTemplateMagic, previewBmp);
}

bool SaveObjectTemplate(const QString& file, TAuObject& object, const QByteArray& previewBmp,
                        MessageSink& messages) {
    return saveTemplate(file, kObjectTemplateMagic, previewBmp, 106, messages,
                        [&](StreamWriter& s) { return WriteAuObject(s, object); });
}

bool LoadObjectTemplate(const QString& file, TAuObject& object, MessageSink& messages) {
    QByteArray data;
    if (!openTemplate(file, kObjectTemplateMagic, data, 107, messages)) return false;
    StreamReader s(data, messages);
    // Skips the magic and the preview offset; the object record starts at byte 8.
    s.skip(8);
    return ReadAuObject(s, object);
}

bool LoadObjectTemplatePreview(const QString& file, QByteArray& previewBmp) {
    return loadPreview(file, kObjectTemplateMagic, previewBmp);
}

} // namespace dovetrel
