// The project tree: the project, its forms in project order and each form's
// objects. The loaded form shows its live objects; the others show the names
// their form records keep.
#pragma once

#include "model/Records.h"

#include <QTreeWidget>
#include <set>
#include <vector>

namespace dovetrel {

// "<AppTitle> [Project]", or " [Project (Web)]" for a web project.
QString projectNodeText(const TAutoRunProject& project);
// The form's name, with " [Main]" for the first form, or " [SplashScreen]",
// " [FullScreenBack]" or " [ExitForm]" (the last that applies) for a form the
// project names so.
QString formNodeText(const TAutoRunProject& project, int index);

class ProjectTree final : public QTreeWidget {
    Q_OBJECT

  public:
    explicit ProjectTree(QWidget* parent = nullptr);

    // Builds the whole tree. `loaded` is the form in the working form, whose
    // objects are those below `root`; `changed` are the forms with unsaved
    // changes.
    void rebuild(const TAutoRunProject& project, int loaded, TAuObject* root, bool projectChanged,
                 const std::set<const TFormData*>& changed);
    // Builds one form's node again: its text, its state picture and its
    // objects (the live ones below `root`, else the record's names).
    void rebuildForm(const TAutoRunProject& project, int index, TAuObject* root, bool changed);
    // The project node's text and state picture.
    void showProjectState(const TAutoRunProject& project, bool changed);

    // The form of the selected node (its own, or that of the object it
    // shows); -1 for the project node or no selection.
    int selectedForm() const;
    // The object of the selected node, or nullptr.
    TAuObject* selectedObject() const;
    // Selects the node of the form, or of the object within the loaded form.
    void selectForm(int index);
    // The child indexes from the selected node's form node down to it, and
    // the node at such a place below a form's node.
    std::vector<int> selectedPlace() const;
    void selectPlace(int form, const std::vector<int>& place);
    void selectObject(const TAuObject* object);

    QTreeWidgetItem* projectItem() const { return topLevelItem(0); }
    QTreeWidgetItem* formItem(int index) const;
};

} // namespace dovetrel
