// The table of the 72 object kinds.
#pragma once

#include "model/ObjectType.h"
#include "objects/ObjectBlock.h"

#include <QString>
#include <memory>

namespace dovetrel {

enum class KindGroup { Graphic, Windowed, Front };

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
};

// nullptr for a byte that names no kind.
const KindInfo* findKindInfo(int kind);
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
