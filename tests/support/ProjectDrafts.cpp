/*
 * Builds the base project described in ProjectDrafts.h and applies test edits to it. Base forms
 * are built once and cached as saved form streams. Each draftProject call loads fresh models from
 * those streams, runs the edits on a Draft holding them, then stores each model into a new
 * TFormData record. draftVersion turns that project into JSON and pairs each form record with its
 * part of the "forms" array.
 */
#include "support/ProjectDrafts.h"

#include "model/FieldAccess.h"
#include "model/KindTable.h"
#include "model/ProjectOps.h"
#include "model/StreamPrimitives.h"
#include "model/json/ProjectJson.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace dovetrel::test {

namespace {

// Creates the object with its kind, name and a new block set up for that name. It then appends the
// object last under the parent, which owns it; the returned reference points into the parent.
TAuObject& addTo(TAuObject& parent, TObjectType kind, const QString& name) {
    auto o = NewAuObject();
    o->ObjectType = kind;
    o->ObjectName = name;
    o->Block = CreateObjectBlock(kind);
    o->Block->initNew(name);
    return *parent.appendChild(std::move(o));
}

// The base forms' streams, by name.
const std::vector<std::pair<QString, QByteArray>>& baseForms() {
    // Runs once per process. Loading from the same bytes gives every draft identical starting
    // models.
    static const std::vector<std::pair<QString, QByteArray>> forms = [] {
        TFormModel form1 = InitForm(QStringLiteral("Form1"), false);
        TAuObject& panel = addTo(*form1.Root, otPanel, QStringLiteral("Panel1"));
        TAuObject& edit = addTo(panel, otEdit, QStringLiteral("Edit1"));
        edit.Left = 10;
        TAuObject& button = addTo(panel, otStandardButton, QStringLiteral("Button1"));
        button.OnClickActions.push_back(action(ctShowForm, QStringLiteral("Form2")));
        addTo(*form1.Root, otSimpleText, QStringLiteral("Label1"));
        TFormModel form2 = InitForm(QStringLiteral("Form2"), false);
        addTo(*form2.Root, otNote, QStringLiteral("Note1"));
        // This order makes Form1 the first form of every draft.
        const std::pair<const char*, TFormModel*> both[] = {{"Form1", &form1}, {"Form2", &form2}};
        std::vector<std::pair<QString, QByteArray>> streams;
        for (const auto& [name, form] : both) {
            StreamWriter w(stderrMessages());
            EXPECT_TRUE(SaveFormStream(w, *form));
            streams.emplace_back(QString::fromLatin1(name), w.takeData());
        }
        return streams;
    }();
    return forms;
}

// The first direct child with that name, or nullptr; grandchildren are not searched.
TAuObject* child(TAuObject& parent, const QString& name) {
    for (auto& c : parent.Objects)
        if (c->ObjectName == name) return c.get();
    return nullptr;
}

} // namespace

TAuAction action(TCommandType command, const QString& param1) {
    TAuAction a;
    a.Command = command;
    a.Param1 = param1;
    return a;
}

// An unknown name records a test failure and returns the first form so the test can go on. This
// needs at least one form.
TFormModel& Draft::form(const QString& name) {
    for (auto& [formName, model] : forms)
        if (formName == name) return model;
    ADD_FAILURE() << "no form " << name.toStdString();
    return forms.front().second;
}

// "Panel1/Edit1" goes from the root to Panel1, then to its child Edit1. A missing step records a
// failure and returns the last object found.
TAuObject& Draft::object(const QString& formName, const QString& path) {
    TAuObject* o = form(formName).Root.get();
    for (const QString& name : path.split(u'/')) {
        TAuObject* next = child(*o, name);
        if (!next) {
            ADD_FAILURE() << "no object " << path.toStdString();
            return *o;
        }
        o = next;
    }
    return *o;
}

TAuObject& Draft::add(TAuObject& parent, TObjectType kind, const QString& name) {
    return addTo(parent, kind, name);
}

void Draft::setText(TAuObject& object, const QString& field, const QString& value) {
    // storedFieldAs gives null when the field does not exist or is not stored as a string.
    // ASSERT_TRUE then returns from this function.
    QString* text = storedFieldAs<QString>(*object.Block, field, StoredKind::String);
    ASSERT_TRUE(text) << field.toStdString();
    *text = value;
}

void Draft::setInt(TAuObject& object, const QString& field, int32_t value) {
    int32_t* number = storedFieldAs<int32_t>(*object.Block, field, StoredKind::Int32);
    ASSERT_TRUE(number) << field.toStdString();
    *number = value;
}

// The order matters: edits see the loaded base forms, and the records are stored only after every
// edit has run.
TAutoRunProject draftProject(const std::vector<Edit>& edits) {
    TAutoRunProject p;
    ResetProject(p, false, false, stderrMessages());
    p.AppTitle = QStringLiteral("Orders");
    p.Connections.push_back(
        TDBConnectionData{QStringLiteral("Main"), QStringLiteral("shop.db"), dctAccess, 15, false, false});
    Draft draft{p, {}};
    for (const auto& [name, stream] : baseForms()) {
        TFormModel model;
        StreamReader r(stream, stderrMessages());
        EXPECT_TRUE(LoadFormStream(r, model));
        draft.forms.emplace_back(name, std::move(model));
    }
    for (const Edit& edit : edits)
        edit(draft);
    for (auto& [name, model] : draft.forms) {
        auto record = std::make_unique<TFormData>();
        record->FormName = name;
        EXPECT_TRUE(StoreFormData(*record, model, stderrMessages()));
        p.Forms.push_back(std::move(record));
    }
    return p;
}

diff::ProjectVersion draftVersion(const std::vector<Edit>& edits) {
    const TAutoRunProject p = draftProject(edits);
    QByteArray text;
    EXPECT_TRUE(ProjectToJson(p, QString(), text, stderrMessages()));
    QJsonObject json = QJsonDocument::fromJson(text).object();
    // take removes "forms", so the version's project JSON holds everything but the forms.
    const QJsonArray forms = json.take(QStringLiteral("forms")).toArray();
    diff::ProjectVersion version{json, {}};
    // The i-th JSON form is paired with p.Forms[i] purely by position.
    for (size_t i = 0; i < p.Forms.size(); ++i) {
        const TFormData& form = *p.Forms[i];
        version.forms.push_back(
            diff::FormVersion{form.FormName, *form.FormInfoData, forms[qsizetype(i)].toObject()});
    }
    return version;
}

} // namespace dovetrel::test
