/*
 * Converts a whole project to and from JSON. On export, ProjectToJson writes the project's own
 * fields, then reads each form's model through ReadFormFromFile and adds one object per form under
 * "forms". On import, projectFrom and formFrom read into a fresh project, and each decoded form is
 * turned back into its stored record by StoreFormData. Every read failure is thrown as a
 * JsonFailure and caught only in the two public readers, which turn it into `error`.
 */
#include "model/json/ProjectJson.h"

#include "model/KindTable.h"
#include "model/Messages.h"
#include "model/ProjectFile.h"
#include "model/ProjectOps.h"
#include "model/json/JsonCodec.h"

#include <QJsonDocument>

namespace dovetrel {

using namespace json;

namespace {

// The settings' fields, "FormName" and "root" all sit side by side in one flat object.
QJsonObject formJson(const TFormData& record, TFormModel& form) {
    QJsonObject json = recordJson(form.Settings);
    json.insert(QStringLiteral("FormName"), record.FormName);
    json.insert(QStringLiteral("root"), recordJson(*form.Root));
    return json;
}

void formFrom(const QJsonValue& v, const QString& path, TFormData& record) {
    // ObjectIn::finish refuses any key not taken, so the name, the settings' fields and "root"
    // must all be taken before it is called.
    ObjectIn in(v, path);
    TFormModel form;
    // Every form stream is read on its own: nesting starts afresh.
    int depth = 0;
    record.FormName = in.string(QStringLiteral("FormName"));
    recordFieldsFrom(in, form.Settings, depth);
    // The root object has to exist before recordFrom fills it through the reference.
    form.Root = NewAuObject();
    recordFrom(in.take(QStringLiteral("root")), in.path(QStringLiteral("root")), *form.Root, depth);
    in.finish();
    // The refusal below is what the caller hears of a failure.
    QuietMessageSink quiet;
    // The quiet sink keeps StoreFormData's own messages back, so the caller learns of the failure
    // only as a JsonFailure at this form's path.
    if (!StoreFormData(record, form, quiet)) fail(path, QStringLiteral("the form cannot be stored"));
}

void projectFrom(const QJsonValue& v, TAutoRunProject& p) {
    ObjectIn in(v, QString());
    int depth = 0;
    recordFieldsFrom(in, p, depth);
    const QJsonArray forms = in.array(QStringLiteral("forms"));
    // Forms then come only from the "forms" array, one record per element, in array order.
    p.Forms.clear();
    for (qsizetype i = 0; i < forms.size(); ++i) {
        auto record = std::make_unique<TFormData>();
        formFrom(forms[i], indexPath(in.path(QStringLiteral("forms")), i), *record);
        p.Forms.push_back(std::move(record));
    }
    in.finish();
}

} // namespace

bool ProjectToJson(const TAutoRunProject& p, const QString& projectFile, QByteArray& json,
                   MessageSink& messages) {
    QJsonObject root = recordJson(p);
    QJsonArray forms;
    for (const auto& record : p.Forms) {
        TFormModel form;
        // Export stops at the first form that cannot be read, and `json` is left untouched.
        if (!ReadFormFromFile(*record, projectFile, form, messages)) return false;
        forms.append(formJson(*record, form));
    }
    root.insert(QStringLiteral("forms"), forms);
    json = QJsonDocument(root).toJson(QJsonDocument::Indented);
    return true;
}

bool ProjectFromJson(TAutoRunProject& project, const QByteArray& json, QString& error) {
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parse);
    if (parse.error != QJsonParseError::NoError) {
        error =
            QStringLiteral("JSON syntax error at offset %1: %2").arg(parse.offset).arg(parse.errorString());
        return false;
    }
    TAutoRunProject built;
    try {
        // A top-level array is not refused here; it is passed on, and the object check is left to
        // ObjectIn.
        projectFrom(document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array()),
                    built);
    } catch (const JsonFailure& failure) {
        error = failure.message;
        return false;
    }
    // `built` replaces the project only after every value has been read and stored, so a refused
    // document leaves `project` as it was.
    project = std::move(built);
    return true;
}

QJsonObject ObjectBlockToJson(ObjectBlock& block) {
    return blockJson(block);
}

bool ObjectBlockFromJson(const QJsonObject& json, ObjectBlock& block, QString& error) {
    // Unlike ProjectFromJson, this reads straight into `block`, so the values read before a
    // failure stay in it.
    int depth = 0;
    try {
        blockFrom(json, QString(), block, depth);
    } catch (const JsonFailure& failure) {
        error = failure.message;
        return false;
    }
    return true;
}

} // namespace dovetrel
