// The names the action editor's lists offer for the form being designed:
// objects by qualified name in depth-first order, the project's forms and
// connections, the pseudo-sources, and the property names an object's kind
// has. The property names come from the engine's tables, so the editor
// offers exactly what actions can read and write.
#pragma once

#include "designer/ActionCommands.h"

#include <QStringList>

namespace dovetrel {

class MessageSink;

class ActionNames {
  public:
    // `root` is the working form's root object (nullptr: a project list,
    // which names no objects).
    ActionNames(TAuObject* root, const TAutoRunProject& project, MessageSink& messages);

    bool web() const { return m_web; }
    // An object list with its pseudo-sources (SourceExtra bits), the form
    // or connection names, or a word list's words.
    QStringList names(const ParamRow& row) const;
    // A property list for the text of the row above it (an object's name or
    // a pseudo-source). Field names of a dataset are read from its
    // connection, which may ask to open it.
    QStringList properties(ParamList list, const QString& source) const;

  private:
    QStringList objectsOf(bool (*accept)(TObjectType)) const;
    TAuObject* find(const QString& path) const;

    TAuObject* m_root;
    const TAutoRunProject& m_project;
    MessageSink& m_messages;
    bool m_web;
};

} // namespace dovetrel
