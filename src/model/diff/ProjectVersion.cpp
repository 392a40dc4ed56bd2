/*
 * Builds the identity-keyed views that diff and merge compare versions by, and the helpers they
 * share. identities turns a list of names into distinct keys, and keyedRecords and keyedForms pair
 * each key with its record or form in the original order. formsToDecode compares form streams
 * across versions so that only forms that differ somewhere need their JSON. The remaining
 * functions split a form's or object's JSON into its own fields and its children, build location
 * labels and field paths, and shorten values for one-line messages.
 */
#include "model/diff/ProjectVersion.h"

#include <QJsonDocument>
#include <QSet>
#include <algorithm>

namespace dovetrel::diff {

namespace {

// Key of an object's children; a form keeps its children under its "root" object instead, which
// ownFields, childObjects and withChildren handle through the isForm flag.
const QString kObjects = QStringLiteral("objects");
const QString kRoot = QStringLiteral("root");

// Long values are summed up: a message line stays a line.
constexpr qsizetype kLongValue = 240;

} // namespace

// Example: ["Edit1", "Edit1", "Edit1#2"] gives "Edit1", then "Edit1#3" because "Edit1#2" is
// already a name, then "Edit1#2"; every identity returned is distinct.
QStringList identities(const QStringList& names) {
    // A counted identity never takes a name that is there as it is.
    QSet<QString> taken(names.cbegin(), names.cend());
    QHash<QString, int> seen;
    QStringList result;
    result.reserve(names.size());
    for (const QString& name : names) {
        // seen counts only the plain name; n may be raised below without being stored back, and a
        // later duplicate simply skips the taken counts again.
        int n = ++seen[name];
        if (n == 1) {
            result << name;
            continue;
        }
        QString counted = name + u'#' + QString::number(n);
        while (taken.contains(counted))
            counted = name + u'#' + QString::number(++n);
        // Recording the counted identity keeps a later counted one from matching it.
        taken.insert(counted);
        result << counted;
    }
    return result;
}

Keyed<QJsonObject> keyedRecords(const QJsonArray& records, const QString& nameField) {
    QStringList names;
    names.reserve(records.size());
    for (const QJsonValue& record : records)
        names << record.toObject().value(nameField).toString();
    Keyed<QJsonObject> keyed;
    // identities keeps length and order, so order[i] belongs to records[i], and its keys are
    // distinct, so no insert replaces another.
    keyed.order = identities(names);
    keyed.items.reserve(records.size());
    for (qsizetype i = 0; i < records.size(); ++i)
        keyed.items.insert(keyed.order[i], records[i].toObject());
    return keyed;
}

Keyed<const FormVersion*> keyedForms(const ProjectVersion& version) {
    QStringList names;
    names.reserve(qsizetype(version.forms.size()));
    for (const FormVersion& form : version.forms)
        names << form.name;
    Keyed<const FormVersion*> keyed;
    keyed.order = identities(names);
    keyed.items.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        keyed.items.insert(keyed.order[i], &version.forms[size_t(i)]);
    return keyed;
}

std::vector<std::vector<size_t>> formsToDecode(std::span<const ProjectVersion* const> versions) {
    std::vector<Keyed<const FormVersion*>> keyed;
    for (const ProjectVersion* version : versions)
        keyed.push_back(keyedForms(*version));
    std::vector<std::vector<size_t>> result(versions.size());
    for (size_t v = 0; v < versions.size(); ++v) {
        // i is both the position in order and the index in version.forms, because keyedForms keeps
        // the forms' order.
        for (qsizetype i = 0; i < keyed[v].order.size(); ++i) {
            const FormVersion& form = *keyed[v].items.value(keyed[v].order[i]);
            bool differs = false;
            // A form is listed when any version holds the same identity with a different stream.
            // Comparing with itself never differs, and a form absent from every other version is
            // never listed. Example: Form1 equal in base and ours but changed in theirs is listed
            // for all three.
            for (size_t other = 0; other < versions.size() && !differs; ++other) {
                const FormVersion* const* same = keyed[other].find(keyed[v].order[i]);
                differs = same && (*same)->stream != form.stream;
            }
            if (differs) result[v].push_back(size_t(i));
        }
    }
    return result;
}

bool sameForm(const FormVersion& a, const FormVersion& b) {
    if (a.stream == b.stream) return true;
    // If either side has no JSON, differing streams count as different forms.
    return a.json && b.json && *a.json == *b.json;
}

QJsonObject ownFields(const QJsonObject& formOrObject, bool isForm) {
    if (!isForm) {
        QJsonObject fields = formOrObject;
        fields.remove(kObjects);
        return fields;
    }
    // A form's children sit inside its "root" object, so only that inner object loses "objects";
    // the form's other fields stay as they are.
    QJsonObject fields = formOrObject;
    QJsonObject root = fields.value(kRoot).toObject();
    root.remove(kObjects);
    fields.insert(kRoot, root);
    return fields;
}

QJsonArray childObjects(const QJsonObject& formOrObject, bool isForm) {
    // An absent "objects" key gives an empty array.
    const QJsonObject holder = isForm ? formOrObject.value(kRoot).toObject() : formOrObject;
    return holder.value(kObjects).toArray();
}

QJsonObject withChildren(QJsonObject fields, const QJsonArray& children, bool isForm) {
    if (!isForm) {
        fields.insert(kObjects, children);
        return fields;
    }
    QJsonObject root = fields.value(kRoot).toObject();
    root.insert(kObjects, children);
    fields.insert(kRoot, root);
    return fields;
}

QString projectLabel() {
    return QStringLiteral("project");
}

QString connectionLabel(const QString& key) {
    return QStringLiteral("connection ") + key;
}

QString formLabel(const QString& key) {
    return QStringLiteral("form ") + key;
}

QString objectLabel(const QString& path) {
    return QStringLiteral("object ") + path;
}

QString fieldPath(const QString& prefix, const QString& key) {
    return prefix.isEmpty() ? key : prefix + u'.' + key;
}

QString elementPath(const QString& prefix, qsizetype index) {
    return prefix + u'[' + QString::number(index) + u']';
}

QString describeValue(const QJsonValue& value) {
    if (value.isUndefined()) return QStringLiteral("(none)");
    // QJsonDocument holds only an array or object, so a scalar is wrapped in a one-element array
    // and the brackets are cut off afterwards.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    const QString text = QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
    // The limit applies to the compact JSON text, escapes and quotes included.
    if (text.size() <= kLongValue) return text;
    const auto count = [](qsizetype n, const char* one, const char* many) {
        return QString::number(n) + u' ' + QLatin1String(n == 1 ? one : many);
    };
    // Example: a 500-element action list becomes "[500 items]", and a 500-character string its
    // first 40 characters followed by "(500 characters)".
    if (value.isArray()) return u'[' + count(value.toArray().size(), "item", "items") + u']';
    if (value.isObject()) return u'{' + count(value.toObject().size(), "field", "fields") + u'}';
    if (value.isString())
        return QStringLiteral("\"%1...\" (%2 characters)")
            .arg(value.toString().left(40))
            .arg(value.toString().size());
    // Other long values are returned in full.
    return text;
}

QStringList unionKeys(std::initializer_list<const QJsonObject*> records) {
    QStringList keys;
    for (const QJsonObject* record : records)
        keys += record->keys();
    // Sorting first puts equal keys next to each other for removeDuplicates.
    keys.sort();
    keys.removeDuplicates();
    return keys;
}

QStringList commonKeys(const QStringList& order, std::initializer_list<const QStringList*> others) {
    std::vector<QSet<QString>> sets;
    for (const QStringList* other : others)
        sets.emplace_back(other->cbegin(), other->cend());
    QStringList result;
    for (const QString& key : order)
        if (std::all_of(sets.begin(), sets.end(), [&](const QSet<QString>& s) { return s.contains(key); }))
            result << key;
    return result;
}

} // namespace dovetrel::diff
