// Project files (.qmkprj), the project attached to a built executable, and the
// child-objects and template files.
#pragma once

#include "model/FormStream.h"
#include "model/Records.h"
#include "model/Stream.h"

#include <functional>

namespace dovetrel {

inline constexpr int32_t kProjectFileMagic = 465567;
inline constexpr int32_t kAttachedMarker = 82375;
inline constexpr int32_t kChildObjectsMagic = 881161363;
inline constexpr int32_t kFormTemplateMagic = 2345681;
inline constexpr int32_t kObjectTemplateMagic = 345682;

// Called with (forms done, form count) while form streams are written.
using ProgressFn = std::function<void(int done, int total)>;

// How often and how long to retry opening an executable another process holds.
struct OpenRetry {
    int retries;
    int delayMs;
};
inline constexpr OpenRetry kAppendRetry{20, 1000};
inline constexpr OpenRetry kReadRetry{27, 1000};

// -1 when the file is unreadable or foreign, else the project type (0, 1).
// An empty title receives the stored one, "[Too Long]" past 100 code units.
int ReadProjectFileHeader(const QString& file, QString& title);

// Writes the project record at the writer's position; form positions become
// offsets in a file where this writer's byte 0 sits at `base`.
bool WriteProjectRecord(StreamWriter& s, TAutoRunProject& project, const QString& sourceFile, qint64 base = 0,
                        const ProgressFn& progress = {});
bool ReadProjectRecord(StreamReader& s, TAutoRunProject& project, bool readIndexes);

// The functions below that read or write files report their failures to
// `messages`.

bool SaveProjectToFile(TAutoRunProject& project, const QString& target, const QString& sourceFile,
                       MessageSink& messages, const ProgressFn& progress = {});
// Replaces `project` by the file's. readIndexes: the object indexes are read
// (designer and tools); run-time roles skip them.
bool LoadProjectFile(TAutoRunProject& project, const QString& file, MessageSink& messages,
                     bool readIndexes = true);
// LoadProjectFile in two steps, for a reader that also wants the file's
// bytes: the file read whole as LoadProjectFile reads it, then the project
// replaced by the one in `data` (that content of `file`, which names it in
// messages). The forms' positions are offsets into `data`, where
// ReadFormBytesIn finds their streams without reading the file again.
bool ReadProjectFileBytes(const QString& file, QByteArray& data, MessageSink& messages);
bool LoadProjectFromBytes(TAutoRunProject& project, const QByteArray& data, const QString& file,
                          MessageSink& messages, bool readIndexes = true);

bool AppendProjectToExecutable(TAutoRunProject& project, const QString& executable, const QString& sourceFile,
                               MessageSink& messages, OpenRetry retry = kAppendRetry);
bool LoadAttachedProject(TAutoRunProject& project, const QString& executable, MessageSink& messages,
                         OpenRetry retry = kReadRetry);

// The stored bytes of a form: its copy in memory or its range in the file.
// The run-time roles pass kReadRetry: a file another program holds for a
// moment is retried, and one that stays unreadable gets the system's text
// alone; without retries (the designer) the box names file error 102.
bool ReadFormBytes(const TFormData& form, const QString& file, QByteArray& bytes, MessageSink& messages,
                   OpenRetry retry = {0, 0});
// ReadFormBytes for the bytes LoadProjectFromBytes took the record from:
// `bytes` views the stream where it lies, in `data` or the form's copy, and
// holds while that does; a range outside `data` is reported as a file that
// ends too early.
bool ReadFormBytesIn(const TFormData& form, const QByteArray& data, const QString& file,
                     QByteArrayView& bytes, MessageSink& messages);
// Reads and decodes one form stream from `file` at the record's position.
bool ReadFormFromFile(const TFormData& form, const QString& file, TFormModel& out, MessageSink& messages,
                      OpenRetry retry = {0, 0});

bool SaveChildObjects(TAuObject& container, const QString& file, MessageSink& messages);
bool LoadChildObjects(TAuObject& container, const QString& file, MessageSink& messages);

bool SaveFormTemplate(const QString& file, TFormModel& form, const QByteArray& previewBmp,
                      MessageSink& messages);
bool LoadFormTemplate(const QString& file, TFormModel& form, MessageSink& messages);
bool LoadFormTemplatePreview(const QString& file, QByteArray& previewBmp);
bool SaveObjectTemplate(const QString& file, TAuObject& object, const QByteArray& previewBmp,
                        MessageSink& messages);
bool LoadObjectTemplate(const QString& file, TAuObject& object, MessageSink& messages);
bool LoadObjectTemplatePreview(const QString& file, QByteArray& previewBmp);

} // namespace dovetrel
