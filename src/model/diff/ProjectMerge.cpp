/*
 * Merges two versions of a project against their common base, field by field, and records each
 * conflict it cannot settle. Merger walks the same shape as the diff: project fields, then
 * connections keyed by DBConnectionName, then forms and their objects keyed by ObjectName. For
 * each keyed entry, pick decides from presence and equality whether ours, theirs, nothing or a
 * merge of the contents stays, and order builds the order of the list. Conflicts are resolved
 * toward ours and collected in one vector, which project moves into the result. A form kept whole
 * is returned as an index into its version's forms; only merged forms carry JSON.
 */
#include "model/diff/ProjectMerge.h"

#include <QSet>

namespace dovetrel::diff {

namespace {

const QString kConnections = QStringLiteral("connections");
const QString kConnectionName = QStringLiteral("DBConnectionName");
const QString kObjectName = QStringLiteral("ObjectName");
const QString kObjectType = QStringLiteral("ObjectType");
// ObjectType and properties are merged as one pair when the kind changes; see record.
const QString kProperties = QStringLiteral("properties");

using Kind = Conflict::Kind;

// Which version of an identity stays.
enum class Pick { None, Ours, Theirs, Inside };

// Union in first-seen order: [A,B], [B,C], [D,A] give [A,B,C,D]; callers pass ours, theirs and
// base, so entries found in ours come first.
QStringList allKeys(const QStringList& first, const QStringList& second, const QStringList& third) {
    QStringList keys = first;
    QSet<QString> seen(first.cbegin(), first.cend());
    for (const QStringList* more : {&second, &third})
        for (const QString& key : *more)
            if (!seen.contains(key)) {
                seen.insert(key);
                keys << key;
            }
    return keys;
}

class Merger {
  public:
    std::vector<Conflict> conflicts;

    // Connections are cut from the field merge, merged by name and then put back; the result
    // always has a connections array, which is empty when no version had one.
    MergeResult project(const ProjectVersion& base, const ProjectVersion& ours,
                        const ProjectVersion& theirs) {
        MergeResult result;
        QJsonObject fieldsB = base.project, fieldsO = ours.project, fieldsT = theirs.project;
        for (QJsonObject* fields : {&fieldsB, &fieldsO, &fieldsT})
            fields->remove(kConnections);
        result.project = record(projectLabel(), {}, fieldsB, fieldsO, fieldsT);
        result.project.insert(kConnections, connections(base.project.value(kConnections).toArray(),
                                                        ours.project.value(kConnections).toArray(),
                                                        theirs.project.value(kConnections).toArray()));
        result.forms = forms(base, ours, theirs);
        result.conflicts = std::move(conflicts);
        return result;
    }

  private:
    void conflict(Kind kind, const QString& where, const QString& field = {}, const QJsonValue& base = {},
                  const QJsonValue& ours = {}, const QJsonValue& theirs = {}) {
        conflicts.push_back(Conflict{kind, where, field, base, ours, theirs});
    }

    // Example: base 8, ours 8, theirs 10 gives 10. A missing key is Undefined, so a removal on one
    // side with no change on the other gives Undefined and the key is dropped. Arrays are not
    // merged element by element: two different changes to one array are a ChangedBoth conflict
    // that keeps ours, and so is a removal against a change.
    QJsonValue value(const QString& where, const QString& field, const QJsonValue& b, const QJsonValue& o,
                     const QJsonValue& t) {
        if (o == t || t == b) return o;
        if (o == b) return t;
        if (b.isObject() && o.isObject() && t.isObject())
            return record(where, field, b.toObject(), o.toObject(), t.toObject());
        conflict(Kind::ChangedBoth, where, field, b, o, t);
        return o;
    }

    QJsonObject record(const QString& where, const QString& prefix, const QJsonObject& b,
                       const QJsonObject& o, const QJsonObject& t) {
        // A property block is read by its kind: one of another kind cannot
        // take the other side's fields.
        const QJsonValue kindB = b.value(kObjectType), kindO = o.value(kObjectType),
                         kindT = t.value(kObjectType);
        // True when either side's ObjectType differs from base, including when one side lacks it.
        const bool kindChanged = kindB != kindO || kindB != kindT;
        QJsonObject result;
        for (const QString& key : unionKeys({&b, &o, &t})) {
            if (kindChanged && (key == kObjectType || key == kProperties)) continue;
            const QJsonValue merged =
                value(where, fieldPath(prefix, key), b.value(key), o.value(key), t.value(key));
            if (!merged.isUndefined()) result.insert(key, merged);
        }
        if (kindChanged) {
            const auto same = [](const QJsonObject& x, const QJsonObject& y) {
                return x.value(kObjectType) == y.value(kObjectType) &&
                       x.value(kProperties) == y.value(kProperties);
            };
            // The pair comes from ours unless ours still matches base and theirs does not. A
            // conflict is recorded only when ours and theirs both differ from base and from each
            // other, for example base Edit, ours Memo, theirs Label.
            const QJsonObject* kept = &o;
            if (same(o, b) && !same(t, b))
                kept = &t;
            else if (!same(o, t) && !same(t, b))
                conflict(Kind::ChangedBoth, where, fieldPath(prefix, kObjectType), kindB, kindO, kindT);
            for (const QString& key : {kObjectType, kProperties})
                if (kept->contains(key)) result.insert(key, kept->value(key));
        }
        return result;
    }

    // With both ours and theirs present: equal gives ours; added in both with no base is AddedBoth
    // and keeps ours; if one side is unchanged from base the other wins; otherwise Inside merges
    // the contents. Only ours present: newly added is kept; unchanged means theirs removed it, so
    // it is dropped; changed is ChangedRemoved and keeps ours. Only theirs present: newly added is
    // kept; otherwise ours removed it, so it is dropped, with RemovedChanged if theirs changed it.
    template <class T, class Same>
    Pick pick(const QString& where, const T* b, const T* o, const T* t, Same same) {
        if (o && t) {
            if (same(*o, *t)) return Pick::Ours;
            if (!b) {
                conflict(Kind::AddedBoth, where);
                return Pick::Ours;
            }
            if (same(*o, *b)) return Pick::Theirs;
            if (same(*t, *b)) return Pick::Ours;
            return Pick::Inside;
        }
        if (o) {
            if (!b) return Pick::Ours;
            if (same(*o, *b)) return Pick::None;
            conflict(Kind::ChangedRemoved, where);
            return Pick::Ours;
        }
        if (t) {
            if (!b) return Pick::Theirs;
            if (!same(*t, *b)) conflict(Kind::RemovedChanged, where);
        }
        return Pick::None;
    }

    // Only keys present in all three lists decide whether a side moved; theirs' order is the
    // skeleton only when theirs alone moved, and two different moves are a ReorderedBoth conflict
    // that keeps ours.
    QStringList order(const QString& where, const QString& list, const QStringList& b, const QStringList& o,
                      const QStringList& t, const QSet<QString>& kept) {
        const QStringList commonB = commonKeys(b, {&o, &t});
        const QStringList commonO = commonKeys(o, {&b, &t});
        const QStringList commonT = commonKeys(t, {&b, &o});
        const bool oursMoved = commonO != commonB;
        const bool theirsMoved = commonT != commonB;
        if (oursMoved && theirsMoved && commonO != commonT) conflict(Kind::ReorderedBoth, where, list);
        const bool theirOrder = theirsMoved && !oursMoved;
        const QStringList& skeleton = theirOrder ? t : o;
        const QStringList& other = theirOrder ? o : t;
        QStringList result;
        for (const QString& key : skeleton)
            if (kept.contains(key)) result << key;
        // Walking back, each added element goes before the one it preceded.
        qsizetype insertAt = result.size();
        // Example: skeleton [A,C] and other [A,B,C]: walking back, C sets the insert point to 1
        // and B goes there, giving [A,B,C]; a key after the last shared one lands at the end.
        // Every kept key is in ours or theirs, since pick keeps only those, so each one gets
        // placed.
        for (auto key = other.crbegin(); key != other.crend(); ++key) {
            const qsizetype at = result.indexOf(*key);
            if (at >= 0)
                insertAt = at;
            else if (kept.contains(*key))
                result.insert(insertAt, *key);
        }
        return result;
    }

    QJsonArray connections(const QJsonArray& b, const QJsonArray& o, const QJsonArray& t) {
        return keyedList(
            projectLabel(), kConnections, kConnectionName, b, o, t,
            [&](const QString& key, const QJsonObject& vb, const QJsonObject& vo, const QJsonObject& vt) {
                return record(connectionLabel(key), {}, vb, vo, vt);
            },
            &connectionLabel);
    }

    QJsonArray children(const QString& where, const QString& path, const QJsonArray& b, const QJsonArray& o,
                        const QJsonArray& t) {
        return keyedList(
            where, QStringLiteral("objects"), kObjectName, b, o, t,
            [&](const QString& key, const QJsonObject& vb, const QJsonObject& vo, const QJsonObject& vt) {
                return entity(objectLabel(path + key), path + key + u'/', vb, vo, vt, false);
            },
            [&](const QString& key) { return objectLabel(path + key); });
    }

    // Records are compared whole with ==, so a change anywhere inside one counts; kept holds the
    // winning record for each key, and the final array follows order, not the key walk.
    template <class MergeInside, class Label>
    QJsonArray keyedList(const QString& where, const QString& list, const QString& nameField,
                         const QJsonArray& b, const QJsonArray& o, const QJsonArray& t,
                         MergeInside mergeInside, Label label) {
        const Keyed<QJsonObject> keyedB = keyedRecords(b, nameField);
        const Keyed<QJsonObject> keyedO = keyedRecords(o, nameField);
        const Keyed<QJsonObject> keyedT = keyedRecords(t, nameField);
        QHash<QString, QJsonObject> kept;
        const auto same = [](const QJsonObject& x, const QJsonObject& y) { return x == y; };
        for (const QString& key : allKeys(keyedO.order, keyedT.order, keyedB.order)) {
            const QJsonObject *vb = keyedB.find(key), *vo = keyedO.find(key), *vt = keyedT.find(key);
            switch (pick(label(key), vb, vo, vt, same)) {
            case Pick::None:
                break;
            case Pick::Ours:
                kept.insert(key, *vo);
                break;
            case Pick::Theirs:
                kept.insert(key, *vt);
                break;
            case Pick::Inside:
                kept.insert(key, mergeInside(key, *vb, *vo, *vt));
                break;
            }
        }
        const QSet<QString> keys(kept.keyBegin(), kept.keyEnd());
        QJsonArray result;
        for (const QString& key : order(where, list, keyedB.order, keyedO.order, keyedT.order, keys))
            result.append(kept.value(key));
        return result;
    }

    // Own fields and child objects are merged separately and then joined again by withChildren;
    // isForm is true only at the top level.
    QJsonObject entity(const QString& where, const QString& path, const QJsonObject& b, const QJsonObject& o,
                       const QJsonObject& t, bool isForm) {
        const QJsonObject fields =
            record(where, {}, ownFields(b, isForm), ownFields(o, isForm), ownFields(t, isForm));
        const QJsonArray objects =
            children(where, path, childObjects(b, isForm), childObjects(o, isForm), childObjects(t, isForm));
        return withChildren(fields, objects, isForm);
    }

    std::vector<MergedForm> forms(const ProjectVersion& base, const ProjectVersion& ours,
                                  const ProjectVersion& theirs) {
        const Keyed<const FormVersion*> keyedB = keyedForms(base);
        const Keyed<const FormVersion*> keyedO = keyedForms(ours);
        const Keyed<const FormVersion*> keyedT = keyedForms(theirs);
        // Pointer difference gives the form's position, so the pointers from keyedForms must point
        // into that version's forms vector.
        const auto indexIn = [](const ProjectVersion& version, const FormVersion* form) {
            return size_t(form - version.forms.data());
        };
        QHash<QString, MergedForm> kept;
        for (const QString& key : allKeys(keyedO.order, keyedT.order, keyedB.order)) {
            const FormVersion* const* b = keyedB.find(key);
            const FormVersion* const* o = keyedO.find(key);
            const FormVersion* const* t = keyedT.find(key);
            const auto unwrap = [](const FormVersion* const* form) { return form ? *form : nullptr; };
            switch (pick(formLabel(key), unwrap(b), unwrap(o), unwrap(t), &sameForm)) {
            case Pick::None:
                break;
            case Pick::Ours:
                kept.insert(key, MergedForm{MergedForm::Source::Ours, indexIn(ours, *o), {}});
                break;
            case Pick::Theirs:
                kept.insert(key, MergedForm{MergedForm::Source::Theirs, indexIn(theirs, *t), {}});
                break;
            // Only a form that both sides changed is merged, from the JSON of all three versions;
            // its index is then 0 and the merged JSON is carried instead.
            case Pick::Inside:
                kept.insert(key, MergedForm{MergedForm::Source::Merged, 0,
                                            entity(formLabel(key), key + u'/', (*b)->json.value(),
                                                   (*o)->json.value(), (*t)->json.value(), true)});
                break;
            }
        }
        const QSet<QString> keys(kept.keyBegin(), kept.keyEnd());
        std::vector<MergedForm> result;
        for (const QString& key :
             order(projectLabel(), QStringLiteral("forms"), keyedB.order, keyedO.order, keyedT.order, keys))
            result.push_back(kept.value(key));
        return result;
    }
};

} // namespace

// Each call uses a fresh Merger, so conflicts never carry over between merges.
MergeResult mergeProjects(const ProjectVersion& base, const ProjectVersion& ours,
                          const ProjectVersion& theirs) {
    return Merger().project(base, ours, theirs);
}

// ReorderedBoth leaves the switch for the final return, for example "conflict in form Form1: order
// of objects changed in both; kept ours".
QString describeConflict(const Conflict& conflict) {
    const QString head = QStringLiteral("conflict in ") + conflict.where;
    switch (conflict.kind) {
    case Kind::ChangedBoth:
        return QStringLiteral("%1: %2: ours %3, theirs %4, base %5; kept ours")
            .arg(head, conflict.field, describeValue(conflict.ours), describeValue(conflict.theirs),
                 describeValue(conflict.base));
    case Kind::ChangedRemoved:
        return head + QStringLiteral(": changed in ours, removed in theirs; kept ours");
    case Kind::RemovedChanged:
        return head + QStringLiteral(": removed in ours, changed in theirs; kept ours (removed)");
    case Kind::AddedBoth:
        return head + QStringLiteral(": added in both, differently; kept ours");
    case Kind::ReorderedBoth:
        break;
    }
    return QStringLiteral("%1: order of %2 changed in both; kept ours").arg(head, conflict.field);
}

} // namespace dovetrel::diff
