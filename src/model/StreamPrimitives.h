// The primitives of the stored records (strings, pictures, action lists,
// packed hints) and the records' routine numbers. Every routine reports its
// own failure (see Routine.h) and returns false.
#pragma once

#include "model/Records.h"
#include "model/Stream.h"

namespace dovetrel {

namespace routine {
inline constexpr int WriteString = 5209, ReadString = 5210;
inline constexpr int WriteFont = 5207, ReadFont = 5208;
inline constexpr int WritePicture = 5205, ReadPicture = 5206;
inline constexpr int PackActions = 5501, UnpackActions = 5502;
inline constexpr int WriteStatusPanel = 5503, ReadStatusPanel = 5504;
inline constexpr int WriteMenuItem = 5505, ReadMenuItem = 5506;
inline constexpr int WriteAction = 5509, ReadAction = 5510;
inline constexpr int WriteActionList = 5511, ReadActionList = 5512;
inline constexpr int WriteAuObject = 5513, ReadAuObject = 5514;
inline constexpr int WriteObjectInfo = 5517, ReadObjectInfo = 5518;
inline constexpr int WriteListItem = 5443, ReadListItem = 5444;
inline constexpr int WriteFormHeader = 5519, ReadFormHeader = 5520;
inline constexpr int CopyFormStream = 5521;
inline constexpr int WriteProjectRecord = 5522, ReadProjectRecord = 5523;
inline constexpr int ReadForm = 5524, WriteForm = 5525;
inline constexpr int WriteConnection = 4015, ReadConnection = 4016;
} // namespace routine

bool WriteStreamString(StreamWriter& s, const QString& text);
bool ReadStreamString(StreamReader& s, QString& text);
bool WriteStreamStrings(StreamWriter& s, const QStringList& list);
bool ReadStreamStrings(StreamReader& s, QStringList& list);
QString joinLines(const QStringList& list);
QStringList splitLines(const QString& text);
bool WriteStreamPicture(StreamWriter& s, const TPicture& picture);
bool ReadStreamPicture(StreamReader& s, TPicture& picture);
// The graphic classes a picture block may name (matched without letter case).
bool isKnownGraphicClass(const QString& className);

// An Int32 count followed by that many action records (RecordFields.h).
bool WriteActionList(StreamWriter& s, const TAuActions& list);
bool ReadActionList(StreamReader& s, TAuActions& list);

// Menu item hints carry the item's name and its packed click actions.
bool PackActions(const QString& name, const TAuActions& list, QString& hint, MessageSink& messages);
bool UnpackActions(const QString& hint, TAuActions& list, MessageSink& messages);
QString GetPackedName(const QString& hint);

// Smallest encodings, used to refuse counts the remaining data cannot hold.
inline constexpr qint64 kMinActionBytes = 34;
inline constexpr qint64 kMinObjectBytes = 4 + 4 + 4 + 1 + 5 + 2 + 16 + 24 + 4 + 4 + 4;
inline constexpr qint64 kMinMenuItemBytes = 4 + 4 + 4 + 2 + 7 + 4 + 4;
inline constexpr qint64 kMinListItemBytes = 4 + 4 + 4 + 4 + 1 + 4 + 4 + 4;
inline constexpr qint64 kMinObjectInfoBytes = 4 + 4 + 1 + 4;

} // namespace dovetrel
