#include "app/VersionFiles.h"

#include "app/CommandOutput.h"
#include "model/FileIo.h"
#include "model/Messages.h"
#include "model/ProjectFile.h"
#include "model/ProjectOps.h"
#include "model/json/ProjectJson.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace dovetrel::app {

namespace {

const QString kForms = QStringLiteral("forms");

// The project readers and writers work on the loaded project: the record is
// lent to it for the call.
template <class F> bool asLoadedProject(TAutoRunProject& record, F&& use) {
    project() = std::move(record);
    const bool ok = use();
    record = std::move(project());
    ResetProject(false, false);
    return ok;
}

void fileFailed(const QString& file, int error) {
    ShowErrorBox(QStringLiteral("\"%1\", %2").arg(file, osErrorText(error)));
}

bool loadRecord(const QString& file, ProjectFormat format, TAutoRunProject& record) {
    if (format == ProjectFormat::Json) {
        QByteArray json;
        int error = 0;
        if (!fileio::readAll(file, json, error)) {
            fileFailed(file, error);
            return false;
        }
        QString refusal;
        if (!ProjectFromJson(json, refusal)) {
            err(file + QStringLiteral(": ") + refusal);
            return false;
        }
    } else if (!LoadProjectFile(file)) {
        return false;
    }
    record = std::move(project());
    ResetProject(false, false);
    return true;
}

bool saveRecord(TAutoRunProject& record, const QString& target, ProjectFormat format) {
    if (format == ProjectFormat::Binary)
        return asLoadedProject(record, [&] { return SaveProjectToFile(target, QString()); });
    QByteArray json;
    if (!asLoadedProject(record, [&] { return ProjectToJson(QString(), json); })) return false;
    int error = 0;
    if (fileio::writeAtomically(target, json, error)) return true;
    fileFailed(target, error);
    return false;
}

// The JSON form of the record holding only the forms at `forms`.
bool partJson(TAutoRunProject& record, const std::vector<size_t>& forms, QJsonObject& json) {
    std::vector<std::unique_ptr<TFormData>> all = std::move(record.Forms);
    record.Forms.clear();
    for (size_t i : forms)
        record.Forms.push_back(std::move(all[i]));
    QByteArray text;
    const bool ok = asLoadedProject(record, [&] { return ProjectToJson(QString(), text); });
    for (size_t k = 0; k < forms.size(); ++k)
        all[forms[k]] = std::move(record.Forms[k]);
    record.Forms = std::move(all);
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

ProjectFormat formatOf(const QString& file) {
    if (const std::optional<ProjectFormat> named = formatByName(file)) return *named;
    // A project file starts with its magic number, never with a brace; one
    // that cannot be read is left to the project reader to report.
    QByteArray head;
    int error = 0;
    if (!fileio::readRange(file, 0, 256, head, error)) return ProjectFormat::Binary;
    return head.trimmed().startsWith('{') ? ProjectFormat::Json : ProjectFormat::Binary;
}

std::optional<LoadedProject> ProjectReader::read(const QString& file) {
    LoadedProject loaded;
    loaded.format = formatOf(file);
    if (!loadRecord(file, loaded.format, loaded.record)) return std::nullopt;
    for (const auto& form : loaded.record.Forms) {
        // Versions mostly hold the same form streams: one met before is
        // shared, and neither held twice nor checked again.
        if (!form->FormInfoData && !ReadFormBytes(*form, file, m_buffer)) return std::nullopt;
        const QByteArray& stream = form->FormInfoData ? *form->FormInfoData : m_buffer;
        QList<QByteArray>& checked = m_checkedStreams[form->FormName];
        const auto same = std::find(checked.cbegin(), checked.cend(), stream);
        if (same != checked.cend()) {
            form->FormInfoData = *same;
            continue;
        }
        // A deep copy: the buffer is read into again.
        if (!form->FormInfoData) form->FormInfoData = QByteArray(m_buffer.constData(), m_buffer.size());
        TFormModel model;
        if (!ReadFormFromFile(*form, file, model)) return std::nullopt;
        checked.append(*form->FormInfoData);
    }
    if (!partJson(loaded.record, {}, loaded.version.project)) return std::nullopt;
    loaded.version.project.remove(kForms);
    for (const auto& form : loaded.record.Forms)
        loaded.version.forms.push_back(diff::FormVersion{form->FormName, *form->FormInfoData, std::nullopt});
    return loaded;
}

bool decodeChangedForms(std::span<LoadedProject* const> projects) {
    std::vector<const diff::ProjectVersion*> versions;
    for (const LoadedProject* loaded : projects)
        versions.push_back(&loaded->version);
    const std::vector<std::vector<size_t>> wanted = diff::formsToDecode(versions);
    for (size_t i = 0; i < projects.size(); ++i) {
        if (wanted[i].empty()) continue;
        QJsonObject json;
        if (!partJson(projects[i]->record, wanted[i], json)) return false;
        const QJsonArray forms = json.value(kForms).toArray();
        for (size_t k = 0; k < wanted[i].size(); ++k)
            projects[i]->version.forms[wanted[i][k]].json = forms[qsizetype(k)].toObject();
    }
    return true;
}

bool projectFileJson(const QString& file, QByteArray& json) {
    TAutoRunProject record;
    if (!loadRecord(file, formatOf(file), record)) return false;
    return asLoadedProject(record, [&] { return ProjectToJson(file, json); });
}

bool writeMergedProject(const diff::MergeResult& result, LoadedProject& ours, LoadedProject& theirs,
                        const QString& target, ProjectFormat format) {
    using Source = diff::MergedForm::Source;
    QJsonObject document = result.project;
    QJsonArray mergedForms;
    for (const diff::MergedForm& form : result.forms)
        if (form.source == Source::Merged) mergedForms.append(form.json);
    document.insert(kForms, mergedForms);
    QString refusal;
    if (!ProjectFromJson(QJsonDocument(document).toJson(QJsonDocument::Compact), refusal)) {
        err(QStringLiteral("quellmaker: the merged project cannot be stored: ") + refusal);
        return false;
    }
    TAutoRunProject record = std::move(project());
    ResetProject(false, false);
    std::vector<std::unique_ptr<TFormData>> decoded = std::move(record.Forms);
    record.Forms.clear();
    size_t next = 0;
    for (const diff::MergedForm& form : result.forms) {
        switch (form.source) {
        case Source::Merged:
            record.Forms.push_back(std::move(decoded[next++]));
            break;
        case Source::Ours:
            record.Forms.push_back(std::move(ours.record.Forms[form.index]));
            break;
        case Source::Theirs:
            record.Forms.push_back(std::move(theirs.record.Forms[form.index]));
            break;
        }
    }
    return saveRecord(record, target, format);
}

} // namespace dovetrel::app
