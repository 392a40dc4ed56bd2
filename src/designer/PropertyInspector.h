// The property inspector: a "Name"/"Value" grid of the selected object's,
// form's or project's rows. The rows hold no copy of the data: each reads and
// writes the live record, so the grid shows what the record holds after any
// change. An object's edited value goes to its record and its control at
// once; the window turns the editStarting/edited pair into one undo step. A
// project row reports its change with the means to undo and redo it.
#pragma once

#include "model/Records.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QTableWidget>
#include <QVariant>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

class QDialog;

namespace dovetrel {

class MessageSink;
class TAutoRunForm;
struct InspectorRow;
struct StoredField;
struct ColourMemory;

// The dialogs of the rows' ellipsis buttons. Each gets the current value
// and gives the new one only when the user changed it (Cancel, and OK with
// nothing changed, give nothing). Tests replace them.
struct InspectorDialogs {
    std::function<std::optional<TColor>(TColor current)> colour;
    std::function<std::optional<TFontData>(const TFontData& current)> font;
    std::function<std::optional<TPicture>(const TPicture& current, bool iconOnly)> picture;
    std::function<std::optional<QStringList>(const QStringList& current)> lines;
    // mode 0: a date, 1: a time, 2: both; values are stored date-times.
    std::function<std::optional<double>(int mode, double current)> dateTime;
    std::function<std::optional<double>(double current)> date;
    // The chosen path, empty for Cancel.
    std::function<QString(const QString& filter)> file;
    std::function<QString()> folder;
    // The structure editors (menus, panels, columns) are shown by this.
    std::function<bool(QDialog& dialog)> run;
};

class PropertyInspector final : public QTableWidget {
    Q_OBJECT

  public:
    // The colour dialog keeps its recent and custom colours in `colours`.
    PropertyInspector(MessageSink& messages, ColourMemory& colours, QWidget* parent = nullptr);

    // Shows the object's rows (none for nullptr). The same object again only
    // rereads the values, so an open editor survives the object's own edits.
    void showObject(TAuObject* object);
    // The form rows of the working form; they read the form's settings and
    // root panel anew at every access, so a form loaded again keeps them.
    // `record` keeps the form's name.
    void showForm(TAutoRunForm* form, TFormData* record);
    void showProject(TAutoRunProject* project);
    TAuObject* object() const { return m_object; }
    bool showsForm() const { return m_form != nullptr; }

    InspectorDialogs dialogs;

    // The grid row named `caption`, or -1.
    int rowOf(const QString& caption) const;
    QString valueText(int row) const;
    // The choices a check or drop-down row offers; empty for typed rows.
    QStringList choices(int row) const;
    // Whether a row of a web project is shown as "Disabled".
    bool rowDisabled(int row) const;
    // Opens the value cell's editor and returns it (nullptr for a disabled row).
    QWidget* editValue(int row);
    // Applies a value still being typed, as a command does before it runs;
    // false when the value was refused, and the command must not run.
    bool commitPending();
    // What a dialog row's ellipsis does: opens the dialog and applies its value.
    void pickValue(int row);

    // Text and Integer are typed, Real is typed as a floating-point number,
    // Choice is chosen from the row's list, TypedChoice either, Picked comes
    // from the row's dialog; Disabled rows cannot be edited.
    enum class Editor { Text, Integer, Real, Choice, TypedChoice, Picked, Disabled };

    // A web project's rows offer what a web page can show.
    void setWebProject(bool web) { m_web = web; }

    // Edits an action list in the action editor: true when the user changed
    // it. The window sets it; the action rows call it on a copy of the list.
    // A project list (OnStart, OnExit) offers only the form-independent commands.
    std::function<bool(TAuActions& list, bool projectList, const QString& caption)> actionEditor;

  signals:
    // A value is about to change the object or form, and has changed it.
    void editStarting();
    void edited(const QString& what);
    // The "Name" row renamed the object, between editStarting and edited.
    void objectRenamed(const QString& oldPath, const QString& newPath);
    // The "FormName" row renamed the form, before its projectEdited.
    void formRenamed(const QString& oldName, const QString& newName);
    // A project row changed; `undo` and `redo` set its old and new value.
    void projectEdited(const QString& what, const std::function<void()>& undo,
                       const std::function<void()>& redo);

  private:
    friend class ValueDelegate;

    struct Row {
        QString caption;
        Editor editor;
        QStringList choices;
        std::function<QString()> read;
        // Takes a value already checked against the row's editor.
        std::function<void(const QString&)> write = {};
        // A dialog row's dialog: changes the value itself, true when it did.
        std::function<bool()> pick = {};
        // What the value cell draws: a colour's swatch, a font's face.
        std::function<QColor()> swatch = {};
        std::function<std::pair<QFont, QColor>()> font = {};
        int64_t min = std::numeric_limits<int32_t>::min();
        int64_t max = std::numeric_limits<int32_t>::max();
        // Project rows only: the value as a whole, to undo and redo it.
        std::function<QVariant()> keep = {};
        std::function<void(const QVariant&)> put = {};
        // Extra checks of a typed value: the refusal's title and text.
        std::function<std::optional<std::pair<QString, QString>>(QString& value)> check = {};
    };
    using FieldAt = std::function<StoredField()>;

    void clearRows();
    void buildRows();
    void addKindRows();
    // The action rows of the object's kind (InspectorActionRows.cpp).
    void addActionRows();
    void addActionRow(const char* name, TAuActions& list);
    // A list found anew at each access; a project list is undone by value.
    void addActionRow(const char* name, const std::function<TAuActions&()>& list, bool projectList);
    void addObjectSections();
    void addFormRows();
    void addMenuRow(const QString& caption, const std::function<std::vector<TMenuItemData>*()>& menu,
                    const std::function<void(std::vector<TMenuItemData>)>& store);
    void addPopupMenuRow(TAuObject* object);
    void addProjectRows();
    // A row over a stored field, by the field's kind and the row's options.
    void addFieldRow(const InspectorRow& entry, const FieldAt& at);
    void addRecordRow(const char* caption, const FieldAt& at, const InspectorRow& options);
    void refreshValues();
    void showValue(int row);
    // Applies a typed or chosen value; a refused value keeps the old one
    // and gives false.
    bool apply(int row, const QString& text);
    void changeRow(const Row& row, const std::function<bool()>& change);
    QString storedPath(const QString& chosen);

    MessageSink& m_messages;
    ColourMemory& m_colours;
    TAuObject* m_object = nullptr;
    TAutoRunForm* m_form = nullptr;
    TFormData* m_formRecord = nullptr;
    TAutoRunProject* m_project = nullptr;
    std::vector<Row> m_rows;
    bool m_web = false;
};

} // namespace dovetrel
