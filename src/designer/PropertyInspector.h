// The property inspector: a "Name"/"Value" grid of the selected object's
// rows. The rows hold no copy of the data: each reads and writes the live
// object, so the grid shows what the object holds after any change. An
// edited value goes to the object's record and its control at once; the
// window turns the editStarting/edited pair into one undo step.
#pragma once

#include "model/Records.h"

#include <QColor>
#include <QStringList>
#include <QTableWidget>
#include <functional>
#include <optional>
#include <vector>

namespace dovetrel {

class MessageSink;

class PropertyInspector final : public QTableWidget {
    Q_OBJECT

  public:
    explicit PropertyInspector(MessageSink& messages, QWidget* parent = nullptr);

    // Shows the object's rows (none for nullptr). The same object again only
    // rereads the values, so an open editor survives the object's own edits.
    void showObject(TAuObject* object);
    TAuObject* object() const { return m_object; }

    // The colour picker of the colour rows: the chosen colour, nothing for
    // Cancel. Tests replace it.
    std::function<std::optional<QColor>(const QColor& current)> colourDialog;

    // The grid row named `caption`, or -1.
    int rowOf(const QString& caption) const;
    QString valueText(int row) const;
    // The choices a check or drop-down row offers; empty for typed rows.
    QStringList choices(int row) const;
    // Opens the value cell's editor and returns it.
    QWidget* editValue(int row);
    // Applies a value still being typed, as a command does before it runs;
    // false when the value was refused, and the command must not run.
    bool commitPending();
    // What a colour row's ellipsis does: asks for a colour and applies it.
    void pickValue(int row);

    // Text and Integer are typed, Choice is chosen from the row's list,
    // TypedChoice either, Picked comes from the row's dialog.
    enum class Editor { Text, Integer, Choice, TypedChoice, Picked };

    // A web project's rows offer what a web page can show.
    void setWebProject(bool web) { m_web = web; }

    // Edits an action list in the action editor: true when the user changed
    // it. The window sets it; the action rows call it on a copy of the list.
    std::function<bool(TAuActions& list, const QString& caption)> actionEditor;

  signals:
    // A value is about to change the object, and has changed it.
    void editStarting();
    void edited(const QString& what);
    // The "Name" row renamed the object, between editStarting and edited.
    void objectRenamed(const QString& oldPath, const QString& newPath);

  private:
    friend class ValueDelegate;

    struct Row {
        QString caption;
        Editor editor;
        QStringList choices;
        std::function<QString()> read;
        // Takes a value already checked against the row's editor.
        std::function<void(const QString&)> write;
        // A picked row's dialog: the value to write, nothing when it keeps the old one.
        std::function<std::optional<QString>()> pick = {};
        // What the value cell draws before the text (a colour's swatch).
        std::function<QColor()> swatch = {};
    };

    void buildRows();
    void addHeaderRows();
    void addKindRows();
    // The action rows of the object's kind (InspectorActionRows.cpp).
    void addActionRows();
    void addActionRow(const char* name, TAuActions& list);
    void refreshValues();
    void showValue(int row);
    // Applies a typed or chosen value; a refused number keeps the old one
    // and gives false.
    bool apply(int row, const QString& text);

    MessageSink& m_messages;
    TAuObject* m_object = nullptr;
    std::vector<Row> m_rows;
    bool m_web = false;
};

} // namespace dovetrel
