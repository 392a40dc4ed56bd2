// LoadFromFile and SaveToFile on one object, and the file operations that
// the kinds' own transfers share. Failing files raise ActionError.
#pragma once

#include "model/Records.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace dovetrel {

class ActionForm;

struct FileTransfer {
    ActionForm* form;
    TAuObject& object;
    const QString& property; // "[Items]"
    const QString& file;     // resolved
    bool save;
};
// Returns whether the object's block changed, so that its control shows it again.
using FileTransferFn = bool (*)(const FileTransfer& t);

QByteArray readFileBytes(const QString& path);
// Replaces the file as a whole.
void writeFileBytes(const QString& path, const QByteArray& data);
// Text files in UTF-16 carry their byte order mark; all others are read as UTF-8.
QStringList readTextLines(const QString& path);
// UTF-8, each line ended by LF.
void writeTextLines(const QString& path, const QStringList& lines);
// The extension is added only to a name that has none.
QString withExtension(const QString& file, const QString& extension);
// An empty picture writes nothing; the file gets the extension of its format.
void savePictureFile(const QString& file, const TPicture& picture);

} // namespace dovetrel
