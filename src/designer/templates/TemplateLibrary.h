// Where form and object templates live and how custom ones are named. The
// shipped templates lie in "Templates" beside the program (or in the data
// folder of an installed program); the user's own in
// "Templates" of the per-user data folder, object templates in the group
// "Custom". Files are read and written only by the template routines of the
// project file; a file whose preview cannot be read is not listed.
#pragma once

#include "model/ObjectType.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

namespace dovetrel {

struct TAuObject;

inline const QString kCustomGroup = QStringLiteral("Custom");

struct TemplateFolders {
    QString shippedForms;
    QString shippedObjects;
    QString customForms;
    QString customObjects;
};

// From the program folder and the per-user data folder of the role state.
TemplateFolders templateFolders();

// The shipped object groups (their folder names, sorted) followed by
// "Custom"; empty when the shipped object folder does not exist. Creates the
// per-user folders when they are missing.
QStringList objectTemplateGroups();
QString objectGroupFolder(const QString& group);

struct TemplateItem {
    QString file;
    QString caption; // the file name without its folder
    QImage preview;
};

// The folder's template files whose preview can be read, by file name.
std::vector<TemplateItem> listTemplates(const QString& folder, bool forms);

// The first free custom name: the kind's display name and a three-digit
// number from 001 ("Button001"); form templates have the number alone.
QString nextObjectTemplateFile(const QString& folder, TObjectType kind);
QString nextFormTemplateFile(const QString& folder);

// Objects that are not kept as templates: tab sheets, splitters, the
// database and report kinds and the players.
bool canBeObjectTemplate(TObjectType kind);

// A preview of the widget as a bitmap file of the given size.
QByteArray previewBitmap(QWidget* widget, QSize size);

} // namespace dovetrel
