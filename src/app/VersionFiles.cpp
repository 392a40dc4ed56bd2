/*
 * Reads project files in either the binary or the JSON format for the diff and merge commands,
 * gives their JSON form, and writes a merged project back. loadRecord reads a file's bytes once
 * and parses the record from them. ProjectReader::read then gives each form its own stream from
 * those bytes, decodes streams it has not met, and builds a version from the project's JSON
 * without forms plus each form's raw stream. decodeChangedForms later adds JSON for just the forms
 * the diff code asks for, through partJson. writeMergedProject rebuilds a record from the merged
 * JSON and puts in forms taken whole from ours or theirs.
 */
#include "app/VersionFiles.h"

#include "app/CommandOutput.h"
#include "model/FileIo.h"
#include "model/Messages.h"
#include "model/ProjectFile.h"
#include "model/json/ProjectJson.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace dovetrel::app {

namespace {

// The key under which the JSON form lists the forms: it is dropped from a version's project part
// and read back when forms are decoded or merged.
const QString kForms = QStringLiteral("forms");

void fileFailed(MessageSink& messages, const QString& file, int error) {
    ShowErrorBox(messages, QStringLiteral("\"%1\", %2").arg(file, osErrorText(error)));
}

// Reads `file` whole into `data`, once, and the project record from those
// bytes: binary forms stay there at their positions. The format is the
// name's, else the content's (git hands its drivers temporary files without
// an extension): a project file starts with its magic number, never with a
// brace.
bool loadRecord(const QString& file, QByteArray& data, ProjectFormat& format, TAutoRunProject& record,
                MessageSink& messages) {
    const std::optional<ProjectFormat> named = formatByName(file);
    // A file named as JSON is read raw; any other name, extensionless ones included, goes through
    // the project byte reader, which is given the sink.
    if (named == ProjectFormat::Json) {
        int error = 0;
        if (!fileio::readAll(file, data, error)) {
            fileFailed(messages, file, error);
            return false;
        }
    } else if (!ReadProjectFileBytes(file, data, messages)) {
        return false;
    }
    // Example: a git temporary file with no extension whose trimmed bytes begin with '{' is taken
    // as JSON; any other content, an empty file included, as binary.
    format = named.value_or(QByteArrayView(data).trimmed().startsWith('{') ? ProjectFormat::Json
                                                                           : ProjectFormat::Binary);
    // A binary record is parsed from the same buffer, so its forms' positions point into `data`; a
    // JSON refusal is printed with err, not sent to the sink.
    if (format == ProjectFormat::Binary) return LoadProjectFromBytes(record, data, file, messages);
    QString refusal;
    if (ProjectFromJson(record, data, refusal)) return true;
    err(file + QStringLiteral(": ") + refusal);
    return false;
}

bool saveRecord(TAutoRunProject& record, const QString& target, ProjectFormat format, MessageSink& messages) {
    // A binary record goes through the normal project writer; JSON is built in memory first, so
    // nothing is written when building it fails.
    if (format == ProjectFormat::Binary) return SaveProjectToFile(record, target, QString(), messages);
    QByteArray json;
    if (!ProjectToJson(record, QString(), json, messages)) return false;
    int error = 0;
    if (fileio::writeAtomically(target, json, error)) return true;
    fileFailed(messages, target, error);
    return false;
}

// The JSON form of the record holding only the forms at `forms`.
bool partJson(TAutoRunProject& record, const std::vector<size_t>& forms, QJsonObject& json,
              MessageSink& messages) {
    // The record's forms are moved out and only the chosen ones moved in, so ProjectToJson sees
    // just those. Each is then moved back to its own index and the full list restored, even when
    // writing failed. Example: choosing {2} of three forms gives a record with one form, whose
    // JSON lands at forms[0].
    std::vector<std::unique_ptr<TFormData>> all = std::move(record.Forms);
    record.Forms.clear();
    for (size_t i : forms)
        record.Forms.push_back(std::move(all[i]));
    QByteArray text;
    const bool ok = ProjectToJson(record, QString(), text, messages);
    for (size_t k = 0; k < forms.size(); ++k)
        all[forms[k]] = std::move(record.Forms[k]);
    record.Forms = std::move(all);
    // On failure `json` is left as it was.
    if (ok) json = QJsonDocument::fromJson(text).object();
    return ok;
}

} // namespace

std::optional<ProjectFormat> formatByName(const QString& file) {
    const QString suffix = QFileInfo(file).suffix();
    if (suffix.compare(QStringLiteral("json"), Qt::CaseInsensitive) == 0) return ProjectFormat::Json;
    if (suffix.compare(QStringLiteral("qmkprj"), Qt::CaseInsensitive) == 0) return ProjectFormat::Binary;
    return std::nullopt;
}

std::optional<LoadedProject> ProjectReader::read(const QString& file) {
    LoadedProject loaded;
    if (!loadRecord(file, m_bytes, loaded.format, loaded.record, m_messages)) return std::nullopt;
    for (const auto& form : loaded.record.Forms) {
        QByteArrayView range;
        if (!ReadFormBytesIn(*form, m_bytes, file, range, m_messages)) return std::nullopt;
        // The form's own copy, made first (the file's bytes go when the read
        // ends): comparing and decoding then find it in the cache.
        QByteArray stream = form->FormInfoData ? *form->FormInfoData : range.toByteArray();
        // Versions mostly hold the same form streams: one met before is
        // shared, and neither held twice nor checked again.
        QList<QByteArray>& checked = m_checkedStreams[form->FormName];
        const auto same = std::find(checked.cbegin(), checked.cend(), stream);
        if (same != checked.cend()) {
            form->FormInfoData = *same;
            continue;
        }
        form->FormInfoData = std::move(stream);
        TFormModel model;
        // The model is thrown away: decoding here only checks the stream, and a failure ends the
        // whole read.
        if (!ReadFormFromFile(*form, file, model, m_messages)) return std::nullopt;
        // A stream is recorded only after it decodes, so a damaged one is never taken as checked.
        checked.append(*form->FormInfoData);
    }
    // An empty selection gives the project without forms; dropping the forms key leaves forms to
    // be compared by their streams, with no JSON until decodeChangedForms adds it.
    if (!partJson(loaded.record, {}, loaded.version.project, m_messages)) return std::nullopt;
    loaded.version.project.remove(kForms);
    for (const auto& form : loaded.record.Forms)
        loaded.version.forms.push_back(diff::FormVersion{form->FormName, *form->FormInfoData, std::nullopt});
    return loaded;
}

bool decodeChangedForms(std::span<LoadedProject* const> projects, MessageSink& messages) {
    std::vector<const diff::ProjectVersion*> versions;
    for (const LoadedProject* loaded : projects)
        versions.push_back(&loaded->version);
    // formsToDecode gives one list of form indexes for each project, in the order of `projects`.
    const std::vector<std::vector<size_t>> wanted = diff::formsToDecode(versions);
    for (size_t i = 0; i < projects.size(); ++i) {
        if (wanted[i].empty()) continue;
        QJsonObject json;
        if (!partJson(projects[i]->record, wanted[i], json, messages)) return false;
        const QJsonArray forms = json.value(kForms).toArray();
        for (size_t k = 0; k < wanted[i].size(); ++k)
            projects[i]->version.forms[wanted[i][k]].json = forms[qsizetype(k)].toObject();
    }
    return true;
}

bool projectFileJson(const QString& file, QByteArray& json, MessageSink& messages) {
    TAutoRunProject record;
    QByteArray data;
    ProjectFormat format = ProjectFormat::Binary;
    if (!loadRecord(file, data, format, record, messages)) return false;
    // The forms are decoded from the bytes already read.
    for (const auto& form : record.Forms) {
        QByteArrayView stream;
        if (!ReadFormBytesIn(*form, data, file, stream, messages)) return false;
        if (!form->FormInfoData) form->FormInfoData = stream.toByteArray();
    }
    return ProjectToJson(record, file, json, messages);
}

bool writeMergedProject(const diff::MergeResult& result, LoadedProject& ours, LoadedProject& theirs,
                        const QString& target, ProjectFormat format, MessageSink& messages) {
    using Source = diff::MergedForm::Source;
    // Only merged forms go through JSON. ProjectFromJson gives them back in order, so `next` walks
    // `decoded` as Merged entries recur. Example: sources Ours, Merged, Theirs, Merged take
    // decoded[0] second and decoded[1] fourth.
    QJsonObject document = result.project;
    QJsonArray mergedForms;
    for (const diff::MergedForm& form : result.forms)
        if (form.source == Source::Merged) mergedForms.append(form.json);
    document.insert(kForms, mergedForms);
    TAutoRunProject record;
    QString refusal;
    if (!ProjectFromJson(record, QJsonDocument(document).toJson(QJsonDocument::Compact), refusal)) {
        err(QStringLiteral("quellmaker: the merged project cannot be stored: ") + refusal);
        return false;
    }
    std::vector<std::unique_ptr<TFormData>> decoded = std::move(record.Forms);
    record.Forms.clear();
    size_t next = 0;
    for (const diff::MergedForm& form : result.forms) {
        switch (form.source) {
        case Source::Merged:
            record.Forms.push_back(std::move(decoded[next++]));
            break;
        // Forms taken whole are moved out of ours and theirs, which leaves null pointers in those
        // records' form lists.
        case Source::Ours:
            record.Forms.push_back(std::move(ours.record.Forms[form.index]));
            break;
        case Source::Theirs:
            record.Forms.push_back(std::move(theirs.record.Forms[form.index]));
            break;
        }
    }
    return saveRecord(record, target, format, messages);
}

} // namespace dovetrel::app
