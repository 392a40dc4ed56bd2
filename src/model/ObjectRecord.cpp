#include "model/ObjectRecord.h"

#include "model/BlockCodec.h"
#include "model/KindTable.h"
#include "model/Routine.h"
#include "model/StreamPrimitives.h"

namespace dovetrel {

bool WriteAuObject(StreamWriter& s, TAuObject& o, qint64* objectsPosition) {
    return runRoutine(s, routine::WriteAuObject, [&] {
        s.writeI32(0);
        must(WriteStreamString(s, o.ObjectName));
        must(WriteStreamString(s, o.Hint));
        s.writeU8(o.ObjectType);
        s.writeBool(o.Enable);
        s.writeBool(o.Visible);
        s.writeU8(o.Align);
        s.writeBool(o.Locked);
        s.writeBool(o.MoveHandle);
        s.writeI16(o.Cursor);
        s.writeI32(o.Left);
        s.writeI32(o.Top);
        s.writeI32(o.Width);
        s.writeI32(o.Height);
        for (TAuActions* list : o.actionLists)
            must(WriteActionList(s, *list));
        if (o.PopupMenu) {
            s.writeI32(int32_t(o.PopupMenu->size()));
            for (const TMenuItemData& item : *o.PopupMenu)
                must(WriteMenuItem(s, item));
        } else {
            s.writeI32(0);
        }
        if (!o.Block || o.Block->kind() != o.ObjectType) {
            ShowUnknownKindError(s.messages());
            throw AlreadyReported{};
        }
        must(WriteObjectBlock(s, *o.Block));
        if (objectsPosition) *objectsPosition = s.pos();
        s.writeI32(int32_t(o.Objects.size()));
        for (auto& child : o.Objects)
            must(WriteAuObject(s, *child));
    });
}

bool ReadAuObject(StreamReader& s, TAuObject& o) {
    return runRoutine(s, routine::ReadAuObject, [&] {
        NestingGuard nest(s.depth);
        checkVersion(s.readI32(), 0);
        must(ReadStreamString(s, o.ObjectName));
        must(ReadStreamString(s, o.Hint));
        const uint8_t kind = s.readU8();
        o.Enable = s.readBool();
        o.Visible = s.readBool();
        o.Align = s.readU8();
        o.Locked = s.readBool();
        o.MoveHandle = s.readBool();
        o.Cursor = s.readI16();
        o.Left = s.readI32();
        o.Top = s.readI32();
        o.Width = s.readI32();
        o.Height = s.readI32();
        for (TAuActions* list : o.actionLists)
            must(ReadActionList(s, *list));
        const int32_t popupCount = s.readCount(kMinMenuItemBytes);
        if (popupCount > 0) {
            o.PopupMenu.emplace(size_t(popupCount));
            for (TMenuItemData& item : *o.PopupMenu)
                must(ReadMenuItem(s, &item));
        } else {
            o.PopupMenu.reset();
        }
        o.Objects.clear();
        o.Block.reset();
        if (!isKnownObjectType(kind)) {
            ShowUnknownKindError(s.messages());
            throw AlreadyReported{};
        }
        o.ObjectType = TObjectType(kind);
        o.Block = CreateObjectBlock(o.ObjectType);
        if (!o.Block) {
            ShowUnknownKindError(s.messages());
            throw AlreadyReported{};
        }
        must(ReadObjectBlock(s, *o.Block));
        const int32_t n = s.readCount(kMinObjectBytes);
        o.Objects.reserve(size_t(n));
        for (int32_t i = 0; i < n; ++i) {
            auto child = NewAuObject();
            must(ReadAuObject(s, *child));
            o.appendChild(std::move(child));
        }
    });
}

QString objectPath(const TAuObject& object) {
    QString path = object.ObjectName;
    for (const TAuObject* p = object.Parent; p && p->Parent; p = p->Parent)
        path = p->ObjectName + u'.' + path;
    return path;
}

namespace {

TAuObject* findByPath(TAuObject& parent, const QString& prefix, const QString& path) {
    for (auto& child : parent.Objects) {
        const QString childPath = prefix.isEmpty() ? child->ObjectName : prefix + u'.' + child->ObjectName;
        if (childPath == path) return child.get();
        // A deeper match must continue this child's path.
        if (path.size() > childPath.size() && path.startsWith(childPath) && path[childPath.size()] == u'.')
            if (TAuObject* hit = findByPath(*child, childPath, path)) return hit;
    }
    return nullptr;
}

} // namespace

TAuObject* GetAuObjectFromName(TAuObject& root, const QString& path) {
    if (path.isEmpty()) return nullptr;
    return findByPath(root, QString(), path);
}

} // namespace dovetrel
