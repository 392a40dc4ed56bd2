// LoadFromFile, SaveToFile, LoadObjects, FileAndDir and Registry.
#include "actions/ActionHost.h"
#include "actions/CommandSupport.h"
#include "actions/ControlViews.h"
#include "actions/EngineKindTable.h"
#include "actions/FileTransfer.h"
#include "actions/IniFile.h"
#include "actions/RunContext.h"
#include "actions/UserRegistry.h"
#include "actions/ValueCommands.h"
#include "actions/ValueSources.h"
#include "model/KindTable.h"
#include "model/ProjectFile.h"
#include "platform/ProjectPaths.h"
#include "platform/SpecialFolders.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QStringDecoder>
#include <QtEndian>
#include <cstring>

namespace dovetrel {

// Failure to open raises ActionError with the path and the system's message, ending the event's
// running lists.
QByteArray readFileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ActionError{QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString())};
    return file.readAll();
}

void writeFileBytes(const QString& path, const QByteArray& data) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier file intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) < 0 || !file.commit())
        throw ActionError{QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString())};
}

QStringList readTextLines(const QString& path) {
    const QByteArray data = readFileBytes(path);
    // A UTF-16 byte-order mark in either order selects the UTF-16 decoder, which uses the mark for
    // byte order. A UTF-8 mark is stripped. Anything else is read as UTF-8.
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringDecoder::Utf16);
        return SplitLines(decoder(data));
    }
    return SplitLines(QString::fromUtf8(data.startsWith("\xEF\xBB\xBF") ? data.mid(3) : data));
}

void writeTextLines(const QString& path, const QStringList& lines) {
    QString text;
    // Every line, the last included, ends with '\n'; the text is written as UTF-8 without a mark.
    for (const QString& line : lines)
        text += line + u'\n';
    writeFileBytes(path, text.toUtf8());
}

QString withExtension(const QString& file, const QString& extension) {
    // The extension is added only when there is no suffix: "notes" becomes "notes.txt", while
    // "notes.log" is kept.
    return QFileInfo(file).suffix().isEmpty() ? file + extension : file;
}

void savePictureFile(const QString& file, const TPicture& picture) {
    // An empty picture writes no file and raises no error.
    if (picture.isEmpty()) return;
    writeFileBytes(withExtension(file, PictureExtension(picture.ClassName)), picture.Data);
}

namespace {

// --- LoadFromFile and SaveToFile -----------------------------------------------------

// Any picture the platform reads; a format without a graphic class of its
// own is kept as PNG.
std::optional<TPicture> pictureFromData(const QByteArray& data) {
    // Formats PictureFromBytes knows keep their bytes. Others are decoded by QImage and re-encoded
    // as PNG, so the stored data always matches its class name.
    if (std::optional<TPicture> picture = PictureFromBytes(data)) return picture;
    const QImage image = QImage::fromData(data);
    if (image.isNull()) return std::nullopt;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return TPicture{QStringLiteral("TPngImage"), png};
}

TPicture loadPicture(const QString& path) {
    const std::optional<TPicture> picture = pictureFromData(readFileBytes(path));
    if (!picture) throw ActionError{QStringLiteral("Unknown picture file format (%1)").arg(path)};
    return *picture;
}

// A file property kept in a stored field; returns whether the field changed.
bool transferField(const FileTransfer& t, const StoredField& field) {
    // Saving adds a default extension to a name without one. Loading reads the name exactly as
    // given.
    const QString txt = QStringLiteral(".txt");
    switch (field.kind) {
    case StoredKind::Lines:
        if (t.save)
            writeTextLines(withExtension(t.file, txt), field.as<QStringList>());
        else
            field.as<QStringList>() = readTextLines(t.file);
        break;
    case StoredKind::String:
        if (t.save)
            writeTextLines(withExtension(t.file, txt), SplitLines(field.as<QString>()));
        else
            field.as<QString>() = JoinLines(readTextLines(t.file));
        break;
    case StoredKind::Bytes:
        if (t.save)
            writeFileBytes(withExtension(t.file, QStringLiteral(".rtf")), field.as<QByteArray>());
        else
            field.as<QByteArray>() = readFileBytes(t.file);
        break;
    case StoredKind::Picture:
        if (t.save)
            savePictureFile(t.file, field.as<TPicture>());
        else
            field.as<TPicture>() = loadPicture(t.file);
        break;
    default:
        return false;
    }
    // Only a load changes the block, so a save reports false and the control is not refreshed.
    return !t.save;
}

// Returns whether the object's block changed.
bool loadSave(const FileTransfer& t) {
    const EngineKind& kind = engineKind(t.object.ObjectType);
    for (const FileField& f : kind.fileFields) {
        // The property must match a file field's name exactly, and the first match decides. Names
        // with no file field go to the kind's own fileTransfer, if any.
        if (t.property != f.property) continue;
        void* address = kind.fields.address(*t.object.Block, f.field);
        return address && transferField(t, {address, kind.fields.kind(f.field)});
    }
    return kind.fileTransfer && kind.fileTransfer(t);
}

bool loadSaveCommand(ActionForm* form, const TAuAction& a, bool save) {
    if (!form) return false;
    TAuObject* x = form->findObject(a.Param1);
    // Field addresses follow the kind's block layout, so a missing block or one of another kind
    // makes the action do nothing.
    if (!x || !x->Block || x->Block->kind() != x->ObjectType) return false;
    TAuValue name;
    // The file name is the value named by Param2 and Param4; anything but a string value makes the
    // action do nothing.
    if (!GetAuObjectValue(form, a.Param2, a.Param4, name) || name.Id != vidString) return false;
    const QString property = a.Param3.trimmed();
    const QString file = resolvedPath(*form, name.StringValue);
    // The control is told only when a load changed its object's block.
    if (loadSave({form, *x, property, file, save}) && x->Control) x->Control->modelChanged();
    return true;
}

bool loadFromFile(ActionForm* form, const TAuAction& a) {
    return loadSaveCommand(form, a, false);
}

bool saveToFile(ActionForm* form, const TAuAction& a) {
    return loadSaveCommand(form, a, true);
}

bool loadObjects(ActionForm* form, const TAuAction& a) {
    TAuObject* container = form ? form->findObject(a.Param2) : nullptr;
    // Only kinds listed as LoadObjects parents may receive child objects, and the file must
    // already exist.
    if (!container || !kindInfo(container->ObjectType).nameLists.has(NameList::LoadObjectsParent))
        return false;
    const QString file = resolvedPath(*form, a.Param1);
    if (!QFileInfo(file).isFile()) return false;
    // Controls are rebuilt only when LoadChildObjects reports that the children were replaced.
    if (LoadChildObjects(*container, file, form->run().messages()))
        if (FormControls* controls = formControls(form)) controls->childObjectsReplaced(*container);
    return true;
}

// --- FileAndDir ------------------------------------------------------------------------

void specialFolder(ActionForm& form, SimpleTextBlock& x) {
    // BooleanValue stays false unless a folder is found that exists. The token is trimmed and
    // lower-cased, so " [AppDir] " matches.
    x.BooleanValue = false;
    const QString token = x.StringValue.trimmed().toLower();
    if (token == QLatin1String("[appdir]")) {
        x.StringValue = GetProjectFolder(&form.run().messages());
        x.BooleanValue = QFileInfo(x.StringValue).isDir();
        return;
    }
    // A token needs at least one character between its brackets, so "[]" is rejected. StringValue
    // is then left as it was.
    if (token.size() < 3 || !token.startsWith(u'[') || !token.endsWith(u']')) return;
    const std::optional<TSpecialFolder> folder = SpecialFolderFromName(token.mid(1, token.size() - 2));
    if (!folder) return;
    x.StringValue = GetSpecialFolderPath(*folder);
    x.BooleanValue = !x.StringValue.isEmpty() && QFileInfo(x.StringValue).isDir();
}

// Entry names, each followed by a line break, in the order the file system lists them.
bool listEntries(SimpleTextBlock& x, const QString& path, bool folders) {
    x.BooleanValue = false;
    // A missing folder still counts as handled: the result is false and StringValue is left as it
    // was.
    if (!QFileInfo(path).isDir()) return true;
    QString names;
    // Hidden and system entries are listed; "." and ".." are not, and subfolders are not entered.
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        // The folders flag keeps either folders or files: option 4 lists folders, option 5 lists
        // files.
        if (it.fileInfo().isDir() == folders) names += it.fileName() + u'\n';
    }
    x.StringValue = names;
    x.BooleanValue = true;
    return true;
}

QString withoutTrailingSeparators(QString path) {
    // The length test keeps a lone "/" intact; "dir//" becomes "dir".
    while (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\')))
        path.chop(1);
    return path;
}

bool copyFileOver(const QString& from, const QString& to) {
    // QFile::copy does not overwrite an existing file, so the target is made writable and removed
    // first.
    if (QFileInfo::exists(to)) {
        // A read-only target loses that attribute and is overwritten.
        QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
        QFile::remove(to);
    }
    return QFile::copy(from, to);
}

// Copies recursively. The result of each single copy is ignored, so one failed file does not stop
// the rest.
void copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QString target = to + u'/' + it.fileName();
        if (it.fileInfo().isDir()) {
            QDir().mkpath(target);
            copyTree(it.filePath(), target);
        } else {
            copyFileOver(it.filePath(), target);
        }
    }
}

void copyEntry(ActionForm& form, SimpleTextBlock& x, const QString& source, const SimpleTextBlock& y) {
    x.BooleanValue = false;
    // The target must be an existing folder. The source goes into it under its own last name
    // component: "a/b/" copied to "T" gives "T/b".
    const QString targetFolder = withoutTrailingSeparators(resolvedPath(form, y.StringValue));
    if (!QFileInfo(targetFolder).isDir()) return;
    const QFileInfo from(withoutTrailingSeparators(source));
    const QString target = targetFolder + u'/' + from.fileName();
    if (from.isDir()) {
        if (!QDir().mkpath(target)) return;
        copyTree(from.filePath(), target);
        // A folder copy reports success once the target folder exists, whatever its individual
        // file copies did.
        x.BooleanValue = true;
    } else if (from.isFile()) {
        x.BooleanValue = copyFileOver(from.filePath(), target);
    }
}

bool iniOperation(ActionForm* form, const TAuAction& a, const QString& path) {
    SimpleTextBlock* y = variableBlock(form, a.Param2);
    SimpleTextBlock* z = variableBlock(form, a.Param3);
    SimpleTextBlock* w = variableBlock(form, a.Param4);
    // Path, section and key must be non-empty, and all three variables must exist; otherwise
    // nothing is read or written.
    if (path.trimmed().isEmpty() || !y || !z || !w || y->StringValue.isEmpty() || z->StringValue.isEmpty())
        return false;
    IniFile ini(path);
    const QString& section = y->StringValue;
    const QString& key = z->StringValue;
    // Options 9 to 14 read, with the variable's current value as the default. Options 15 to 19
    // write. Only option 20 reaches the default branch, which writes the date-time, since
    // fileAndDir rejects anything above 20.
    switch (a.OptionInt) {
    case 9:
        w->StringValue = ini.readString(section, key, w->StringValue);
        break;
    case 10:
        w->IntegerValue = ini.readInteger(section, key, w->IntegerValue);
        break;
    case 11:
        w->FloatValue = ini.readFloat(section, key, w->FloatValue);
        break;
    case 12:
        w->BooleanValue = ini.readBool(section, key, w->BooleanValue);
        break;
    case 13:
        // A colour is stored in the file as a plain integer.
        w->ColorValue = ini.readInteger(section, key, w->ColorValue);
        break;
    case 14:
        w->DateTimeValue = ini.readDateTime(section, key, w->DateTimeValue);
        break;
    case 15:
        ini.writeString(section, key, w->StringValue);
        break;
    case 16:
        ini.writeInteger(section, key, w->IntegerValue);
        break;
    case 17:
        ini.writeFloat(section, key, w->FloatValue);
        break;
    case 18:
        ini.writeBool(section, key, w->BooleanValue);
        break;
    case 19:
        ini.writeInteger(section, key, w->ColorValue);
        break;
    default:
        ini.writeDateTime(section, key, w->DateTimeValue);
        break;
    }
    return true;
}

bool fileAndDir(ActionForm* form, const TAuAction& a) {
    SimpleTextBlock* x = variableBlock(form, a.Param1);
    // Option 0 works on the raw text, not a resolved path, so it runs before resolvedPath.
    if (!x || a.OptionInt < 0 || a.OptionInt > 20) return false;
    if (a.OptionInt == 0) {
        specialFolder(*form, *x);
        return true;
    }
    const QString path = resolvedPath(*form, x->StringValue);
    switch (a.OptionInt) {
    case 1:
        // mkpath also creates any missing parent folders; an empty path is reported as failure.
        x->BooleanValue = !path.isEmpty() && QDir().mkpath(path);
        return true;
    case 2:
        x->BooleanValue = QFileInfo(path).isDir();
        return true;
    case 3:
        x->BooleanValue = QFileInfo(path).isFile();
        return true;
    case 4:
    case 5:
        return listEntries(*x, path, a.OptionInt == 4);
    case 6:
        // rmdir removes only an empty folder.
        x->BooleanValue = !path.isEmpty() && QDir().rmdir(path);
        return true;
    case 7:
        // Only a file is removed; a folder of the same name gives false.
        x->BooleanValue = QFileInfo(path).isFile() && QFile::remove(path);
        return true;
    case 8:
        if (SimpleTextBlock* y = variableBlock(form, a.Param2)) {
            copyEntry(*form, *x, path, *y);
            return true;
        }
        return false;
    default:
        // Options 9 to 20 are INI reads and writes on the resolved path.
        return iniOperation(form, a, path);
    }
}

// --- Registry -------------------------------------------------------------------------

QByteArray doubleBytes(double value) {
    // Eight little-endian bytes of the double, the layout readRegistryDouble expects.
    QByteArray bytes(8, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

[[noreturn]] void registryError(const char* text, const QString& name) {
    throw ActionError{QString::fromLatin1(text).arg(name)};
}

// Integers must be stored as integers, floats and date-times as 8 bytes.
int32_t readRegistryInteger(const std::optional<RegistryValue>& v, const QString& name) {
    // A missing integer value is an error, unlike a missing string, which reads as empty.
    if (!v) registryError("Failed to get data for '%1'", name);
    if (v->type != RegistryValue::Integer) registryError("Invalid data type for '%1'", name);
    return v->integer;
}

double readRegistryDouble(const std::optional<RegistryValue>& v, const QString& name) {
    if (!v) registryError("Failed to get data for '%1'", name);
    // Floats and date-times must be binary values of exactly eight bytes.
    if (v->type != RegistryValue::Binary || v->bytes.size() != 8)
        registryError("Invalid data type for '%1'", name);
    return qFromLittleEndian<double>(v->bytes.constData());
}

void saveRegistry(const UserRegistry& registry, const QString& name) {
    // Each change is saved at once; a failed save raises an error naming the value or key.
    if (!registry.save()) registryError("Failed to set data for '%1'", name);
}

void registryValue(UserRegistry& registry, const QString& root, const QString& key, const QString& name,
                   int op, SimpleTextBlock& z) {
    const auto write = [&](RegistryValue v) {
        registry.setValue(root, key, name, v);
        saveRegistry(registry, name);
    };
    // Only the read operations 0 to 5 look the value up; writes skip the read.
    const std::optional<RegistryValue> v = op <= 5 ? registry.value(root, key, name) : std::nullopt;
    switch (op) {
    case 0:
        if (v && v->type != RegistryValue::String) registryError("Invalid data type for '%1'", name);
        // A missing string value reads as empty text; an existing value of another type raises an
        // error.
        z.StringValue = v ? v->text : QString();
        break;
    case 1:
        z.IntegerValue = readRegistryInteger(v, name);
        break;
    case 2:
        z.FloatValue = readRegistryDouble(v, name);
        break;
    case 3:
        // Any non-zero integer reads as true.
        z.BooleanValue = readRegistryInteger(v, name) != 0;
        break;
    case 4:
        z.ColorValue = readRegistryInteger(v, name);
        break;
    case 5:
        z.DateTimeValue = readRegistryDouble(v, name);
        break;
    case 6:
        // Operations 6 to 11 write. Only 11 reaches the default branch, because registryCommand
        // handles 12 to 16 itself.
        write({RegistryValue::String, z.StringValue, 0, {}});
        break;
    case 7:
        write({RegistryValue::Integer, {}, z.IntegerValue, {}});
        break;
    case 8:
        write({RegistryValue::Binary, {}, 0, doubleBytes(z.FloatValue)});
        break;
    case 9:
        write({RegistryValue::Integer, {}, z.BooleanValue ? 1 : 0, {}});
        break;
    case 10:
        write({RegistryValue::Integer, {}, z.ColorValue, {}});
        break;
    default:
        write({RegistryValue::Binary, {}, 0, doubleBytes(z.DateTimeValue)});
        break;
    }
}

bool registryCommand(ActionForm* form, const TAuAction& a) {
    SimpleTextBlock* x = variableBlock(form, a.Param1);
    const int op = a.OptionInt;
    if (!x || op < 0 || op > 16) return false;
    // Text without a backslash names no key. For "r\A\B" the root text is "R" and the key is
    // "\A\B", keeping its leading backslash.
    const qsizetype slash = x->StringValue.indexOf(u'\\');
    if (slash < 0) return false;
    // The text before the first backslash names the root; without one the
    // variable's integer is the root key's handle.
    const QString rootText = x->StringValue.left(slash).toUpper();
    std::optional<QString> root;
    // With nothing before the backslash, rootName maps the integer handle. An unknown handle or
    // root text leaves root empty, and the action does nothing.
    if (rootText.isEmpty())
        root = UserRegistry::rootName(uint32_t(x->IntegerValue));
    else if (UserRegistry::isRootName(rootText))
        root = rootText;
    const QString key = x->StringValue.mid(slash).trimmed();
    if (!root || key.size() < 2) return false;
    // A fresh UserRegistry is used per action; its changes last only once saveRegistry succeeds.
    UserRegistry registry;
    switch (op) {
    // Operations 12, 13 and 15 need only the key. 13 saves only when a key was actually deleted.
    case 12:
        registry.createKey(*root, key);
        saveRegistry(registry, key);
        return true;
    case 13:
        if (registry.deleteKey(*root, key)) saveRegistry(registry, key);
        return true;
    case 15:
        x->BooleanValue = registry.keyExists(*root, key);
        return true;
    default:
        break;
    }
    SimpleTextBlock* y = variableBlock(form, a.Param2);
    // The value operations need an existing key, and y names the value. 16 tests for the value,
    // and 14 deletes it, saving only on success.
    if (!y || !registry.keyExists(*root, key)) return false;
    const QString& name = y->StringValue;
    if (op == 16) {
        x->BooleanValue = registry.value(*root, key, name).has_value();
        return true;
    }
    if (op == 14) {
        if (registry.deleteValue(*root, key, name)) saveRegistry(registry, name);
        return true;
    }
    SimpleTextBlock* z = variableBlock(form, a.Param3);
    // The read and write operations 0 to 11 take their data from, or put it into, the variable
    // named by Param3.
    if (!z) return false;
    registryValue(registry, *root, key, name, op, *z);
    return true;
}

} // namespace

void registerFileCommands(CommandTable& table) {
    // One handler per command, filled into the process-wide table that DoAction consults.
    table.set(ctLoadFromFile, loadFromFile);
    table.set(ctSaveToFile, saveToFile);
    table.set(ctLoadChildObjects, loadObjects);
    table.set(ctFileAndDir, fileAndDir);
    table.set(ctRegistry, registryCommand);
}

} // namespace dovetrel
