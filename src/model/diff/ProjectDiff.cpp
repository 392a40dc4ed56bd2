/*
 * Compares two project versions as JSON and lists every difference as a Change. Differ walks the
 * project fields, then the connections matched by DBConnectionName, then the forms and,
 * recursively, their objects matched by ObjectName. It appends to a single vector in the order it
 * visits things. Within a record, value() decides for each field whether it was added, removed or
 * changed, or recurses into nested objects and arrays.
 */
#include "model/diff/ProjectDiff.h"

namespace dovetrel::diff {

namespace {

// Connections are taken out of the project fields so they are matched by name rather than compared
// as a plain array by position.
const QString kConnections = QStringLiteral("connections");
const QString kConnectionName = QStringLiteral("DBConnectionName");
const QString kObjectName = QStringLiteral("ObjectName");

using Kind = Change::Kind;

class Differ {
  public:
    std::vector<Change> changes;

    void project(const ProjectVersion& a, const ProjectVersion& b) {
        QJsonObject fieldsA = a.project, fieldsB = b.project;
        fieldsA.remove(kConnections);
        fieldsB.remove(kConnections);
        record(projectLabel(), {}, fieldsA, fieldsB);
        connections(a.project.value(kConnections).toArray(), b.project.value(kConnections).toArray());
        forms(a, b);
    }

  private:
    void add(Kind kind, const QString& where, const QString& field, const QJsonValue& before = {},
             const QJsonValue& after = {}) {
        changes.push_back(Change{kind, where, field, before, after});
    }

    // A key missing on one side arrives as Undefined and gives Added or Removed; values of
    // different JSON types, such as an object against an array, give one Changed entry holding
    // both whole values.
    void value(const QString& where, const QString& field, const QJsonValue& a, const QJsonValue& b) {
        if (a == b) return;
        if (a.isUndefined()) return add(Kind::Added, where, field, a, b);
        if (b.isUndefined()) return add(Kind::Removed, where, field, a, b);
        if (a.isObject() && b.isObject()) return record(where, field, a.toObject(), b.toObject());
        if (a.isArray() && b.isArray()) return array(where, field, a.toArray(), b.toArray());
        add(Kind::Changed, where, field, a, b);
    }

    // Keys are gathered from both records, so a key present on only one side is still visited.
    void record(const QString& where, const QString& prefix, const QJsonObject& a, const QJsonObject& b) {
        for (const QString& key : unionKeys({&a, &b}))
            value(where, fieldPath(prefix, key), a.value(key), b.value(key));
    }

    // An element inserted into or taken out of a list is one change, not a
    // change of every element after it.
    void array(const QString& where, const QString& field, const QJsonArray& a, const QJsonArray& b) {
        // Example: [1,2,3] against [1,9,2,3] keeps the prefix [1] and the suffix [2,3], leaving an
        // empty middle against [9], so the result is one Added at index 1.
        qsizetype start = 0;
        while (start < a.size() && start < b.size() && a[start] == b[start])
            ++start;
        qsizetype endA = a.size(), endB = b.size();
        // Both ends stay above start so the suffix never overlaps the prefix: [1,1] against [1]
        // gives start 1 and one Removed at index 1.
        while (endA > start && endB > start && a[endA - 1] == b[endB - 1]) {
            --endA;
            --endB;
        }
        // Middles of equal length are compared pair by pair, so a replaced element becomes a
        // Changed entry or a nested diff; otherwise every middle element of a is Removed and every
        // one of b is Added, each at its own side's index.
        if (endA - start == endB - start) {
            for (qsizetype i = start; i < endA; ++i)
                value(where, elementPath(field, i), a[i], b[i]);
            return;
        }
        for (qsizetype i = start; i < endA; ++i)
            add(Kind::Removed, where, elementPath(field, i), a[i], {});
        for (qsizetype i = start; i < endB; ++i)
            add(Kind::Added, where, elementPath(field, i), {}, b[i]);
    }

    // One Reordered entry, with no values, is added only when the two sides differ after
    // commonKeys; additions and removals are reported separately by the caller.
    void order(const QString& where, const QString& list, const QStringList& a, const QStringList& b) {
        if (commonKeys(a, {&b}) != commonKeys(b, {&a})) add(Kind::Reordered, where, list);
    }

    void connections(const QJsonArray& a, const QJsonArray& b) {
        const Keyed<QJsonObject> keyedA = keyedRecords(a, kConnectionName);
        const Keyed<QJsonObject> keyedB = keyedRecords(b, kConnectionName);
        order(projectLabel(), kConnections, keyedA.order, keyedB.order);
        for (const QString& key : keyedA.order)
            if (!keyedB.find(key)) add(Kind::Removed, connectionLabel(key), {});
        for (const QString& key : keyedB.order) {
            const QJsonObject* before = keyedA.find(key);
            if (!before)
                add(Kind::Added, connectionLabel(key), {});
            else
                record(connectionLabel(key), {}, *before, *keyedB.find(key));
        }
    }

    void forms(const ProjectVersion& a, const ProjectVersion& b) {
        const Keyed<const FormVersion*> keyedA = keyedForms(a);
        const Keyed<const FormVersion*> keyedB = keyedForms(b);
        order(projectLabel(), QStringLiteral("forms"), keyedA.order, keyedB.order);
        for (const QString& key : keyedA.order)
            if (!keyedB.find(key)) add(Kind::Removed, formLabel(key), {});
        for (const QString& key : keyedB.order) {
            const FormVersion* const* before = keyedA.find(key);
            // Every key in keyedB.order is found in keyedB, so this dereference always has a
            // target.
            const FormVersion& after = **keyedB.find(key);
            if (!before)
                add(Kind::Added, formLabel(key), {});
            else if (!sameForm(**before, after))
                entity(formLabel(key), key + u'/', (*before)->json.value(), after.json.value(), true);
        }
    }

    // path grows by one name per level, for example "Form1/Panel1/", so object labels carry the
    // full path; isForm is true only for the form itself.
    void entity(const QString& where, const QString& path, const QJsonObject& a, const QJsonObject& b,
                bool isForm) {
        record(where, {}, ownFields(a, isForm), ownFields(b, isForm));
        const Keyed<QJsonObject> keyedA = keyedRecords(childObjects(a, isForm), kObjectName);
        const Keyed<QJsonObject> keyedB = keyedRecords(childObjects(b, isForm), kObjectName);
        order(where, QStringLiteral("objects"), keyedA.order, keyedB.order);
        for (const QString& key : keyedA.order)
            if (!keyedB.find(key)) add(Kind::Removed, objectLabel(path + key), {});
        for (const QString& key : keyedB.order) {
            const QJsonObject* before = keyedA.find(key);
            if (!before)
                add(Kind::Added, objectLabel(path + key), {});
            else
                entity(objectLabel(path + key), path + key + u'/', *before, *keyedB.find(key), false);
        }
    }
};

} // namespace

// Each call uses a fresh Differ, so nothing carries over between comparisons.
std::vector<Change> diffProjects(const ProjectVersion& a, const ProjectVersion& b) {
    Differ differ;
    differ.project(a, b);
    return std::move(differ.changes);
}

// An empty field means a whole connection, form or object; Changed leaves the switch and is
// formatted by the final return.
QString describeChange(const Change& change) {
    switch (change.kind) {
    case Kind::Added:
        if (change.field.isEmpty()) return QStringLiteral("added ") + change.where;
        return QStringLiteral("changed %1: %2: added %3")
            .arg(change.where, change.field, describeValue(change.after));
    case Kind::Removed:
        if (change.field.isEmpty()) return QStringLiteral("removed ") + change.where;
        return QStringLiteral("changed %1: %2: removed %3")
            .arg(change.where, change.field, describeValue(change.before));
    case Kind::Reordered:
        return QStringLiteral("changed %1: order of %2").arg(change.where, change.field);
    case Kind::Changed:
        break;
    }
    return QStringLiteral("changed %1: %2: %3 -> %4")
        .arg(change.where, change.field, describeValue(change.before), describeValue(change.after));
}

} // namespace dovetrel::diff
