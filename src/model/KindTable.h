// The table of the object kinds. Each kind family registers its own rows
// (table row, block factory, placement rules) from its folder; the families
// are listed once, in objects/CoreKinds.cpp. The table is built on first use
// and read-only afterwards, so any thread may read it.
#pragma once

#include "model/ObjectBlock.h"
#include "model/ObjectType.h"

#include <QString>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>

namespace dovetrel {

enum class KindGroup { Graphic, Windowed, Front };

// The object lists that the designer and the action editor offer by kind.
enum class NameList {
    DataSet,
    DBQuery,
    DBGrid,
    Report,
    Chart,
    ListView,
    SlideShow,
    MediaPlayer,
    LabelObject,
    LoopCounter,
    LoadObjectsParent,
    RepContainer,
    SQLParam,
    LoadObject,
    SaveObject,
    SetFocus,
    // Kinds that take the focus on the desktop but not in a web page.
    SetFocusDesktop,
    SetValue
};

using BlockFactory = std::unique_ptr<ObjectBlock> (*)(TObjectType kind);

// A set of name lists as a bit mask.
class NameLists {
  public:
    constexpr NameLists() = default;
    constexpr NameLists(std::initializer_list<NameList> lists) {
        for (NameList l : lists)
            m_bits |= 1u << unsigned(l);
    }
    constexpr bool has(NameList l) const { return (m_bits >> unsigned(l)) & 1u; }

  private:
    uint32_t m_bits = 0;
};

struct KindInfo {
    TObjectType kind;
    const char* enumName;    // "otPanel"
    const char* displayName; // "Panel"
    KindGroup group;
    int writeRoutine;
    int readRoutine;
    int currentVersion;
    int defaultWidth;  // 0: set by the platform or the parent
    int defaultHeight; // 0: set by the platform or the parent
    // Makes the kind's block with its defaults (a family's factory serves
    // all of the family's kinds).
    BlockFactory createBlock = nullptr;
    // Holds child objects of its own.
    bool container = false;
    NameLists nameLists;
};

// What a family's core registration fills.
class KindTable {
  public:
    // A second row for a kind replaces the first.
    void add(std::initializer_list<KindInfo> rows);
    const KindInfo* find(int kind) const;

  private:
    std::array<KindInfo, kObjectTypeCount> m_rows{};
    std::array<bool, kObjectTypeCount> m_present{};
};

// Fills the table with every family's kinds; defined where the families are.
void registerCoreKinds(KindTable& table);

// nullptr for a byte that names no kind.
const KindInfo* findKindInfo(int kind);
// The kind's row; the kind must be registered.
const KindInfo& kindInfo(TObjectType kind);
// "Unknow" for a value outside the table.
QString KindDisplayName(int kind);
// The kind whose enumeration name is given ("otPanel"), or -1.
int kindFromEnumName(const QString& name);
bool isContainerKind(TObjectType kind);
bool isReportItemKind(TObjectType kind);

// A new block of the kind with its defaults; nullptr for an unknown kind.
std::unique_ptr<ObjectBlock> CreateObjectBlock(TObjectType kind);

} // namespace dovetrel
