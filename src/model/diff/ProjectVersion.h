// One version of a project as diff and merge compare it, and the identities
// they compare by. A form stream is kept as stored: equal streams hold equal
// forms, so a form whose stream is the same in every version compared is
// never decoded, and only the others carry their JSON (see formsToDecode).
//
// Identity is by name, never by position: a connection by DBConnectionName,
// a form by FormName, an object by its path of object names within its form
// ("Form1/Panel1/Edit1"), so a renamed object is one removed and one added.
// A name met again among its siblings is told apart by its count ("Edit1#2").
#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

namespace dovetrel::diff {

struct FormVersion {
    QString name;
    QByteArray stream;
    // The form as an element of the JSON form's "forms"; set when needed.
    std::optional<QJsonObject> json;
};

struct ProjectVersion {
    // The project's JSON form without "forms": its fields and "connections".
    QJsonObject project;
    // In the project's order.
    std::vector<FormVersion> forms;
};

// For each version, the indexes of the forms whose JSON diff and merge need:
// those whose stream differs from the same form's stream in another version.
std::vector<std::vector<size_t>> formsToDecode(std::span<const ProjectVersion* const> versions);

// True when the two hold the same form: the same stream, or (for streams
// laid out differently) the same JSON.
bool sameForm(const FormVersion& a, const FormVersion& b);

// Records of a list keyed by identity, in their order.
template <class T> struct Keyed {
    QStringList order;
    QHash<QString, T> items;
    const T* find(const QString& key) const {
        const auto it = items.constFind(key);
        return it == items.cend() ? nullptr : &*it;
    }
};

// The identity of each name in order: the name, or "name#n" for its n-th
// occurrence after the first.
QStringList identities(const QStringList& names);

Keyed<QJsonObject> keyedRecords(const QJsonArray& records, const QString& nameField);
Keyed<const FormVersion*> keyedForms(const ProjectVersion& version);

// The parts of a form's or an object's JSON: its own fields (a form's root
// object without its children included) and its children.
QJsonObject ownFields(const QJsonObject& formOrObject, bool isForm);
QJsonArray childObjects(const QJsonObject& formOrObject, bool isForm);
QJsonObject withChildren(QJsonObject fields, const QJsonArray& children, bool isForm);

// Where a change or conflict is: "project", "connection NAME", "form NAME",
// "object FORM/PATH".
QString projectLabel();
QString connectionLabel(const QString& key);
QString formLabel(const QString& key);
QString objectLabel(const QString& path);

// A field path inside a record: "Font.Size", "OnClickActions[1].Param1".
QString fieldPath(const QString& prefix, const QString& key);
QString elementPath(const QString& prefix, qsizetype index);

// A value for a message line: its compact JSON, or a summary of it when that
// would be long (a picture's bytes, a long action list).
QString describeValue(const QJsonValue& value);

// Every key of the records, sorted.
QStringList unionKeys(std::initializer_list<const QJsonObject*> records);

// The keys of `order` that are also in every other list, in `order`'s order.
QStringList commonKeys(const QStringList& order, std::initializer_list<const QStringList*> others);

} // namespace dovetrel::diff
