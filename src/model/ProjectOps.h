// Operations that keep the project model consistent.
#pragma once

#include "model/FormStream.h"
#include "model/KindTable.h"
#include "model/Records.h"

namespace dovetrel {

// Empties the project and sets its defaults; with createForm, adds "Form1"
// holding a new empty form, whose storing reports to `messages`.
void ResetProject(TAutoRunProject& project, bool createForm, bool web, MessageSink& messages);

void BuildObjectInfo(const TAuObject* object, TObjectInfo* info);
// Number of objects below an index entry, at all levels.
int countObjects(const TObjectInfo& info);

// Stores a form model into a form record: its index, caption, colour and
// form stream copy.
bool StoreFormData(TFormData& record, TFormModel& form, MessageSink& messages);

void MakeNameUnique(const TAuObject& parent, TAuObject& object);
// The display name of the kind plus the smallest free number from 1.
QString FreeObjectName(const TAuObject* parent, TObjectType kind);

void MoveAuObject(TAuObject& parent, int index, int newIndex);
void ReSetObjectsOrder(TAuObject& object);

// Appends the paths of the root's descendants whose kind the list takes;
// web pages take the focus on fewer kinds.
void GetObjectNames(TAuObject& root, NameList list, bool web, QStringList& names);

} // namespace dovetrel
