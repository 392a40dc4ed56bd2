// The property inspector: a "Name"/"Value" grid of the selected object's
// rows. The rows hold no copy of the data: each reads and writes the live
// object, so the grid shows what the object holds after any change. An
// edited value goes to the object's record and its control at once; the
// window turns the editStarting/edited pair into one undo step.
#pragma once

#include <QStringList>
#include <QTableWidget>
#include <functional>
#include <vector>

namespace dovetrel {

class MessageSink;
struct TAuObject;

class PropertyInspector final : public QTableWidget {
    Q_OBJECT

  public:
    explicit PropertyInspector(MessageSink& messages, QWidget* parent = nullptr);

    // Shows the object's rows (none for nullptr). The same object again only
    // rereads the values, so an open editor survives the object's own edits.
    void showObject(TAuObject* object);
    TAuObject* object() const { return m_object; }

    // The grid row named `caption`, or -1.
    int rowOf(const QString& caption) const;
    QString valueText(int row) const;
    // The choices a check or drop-down row offers; empty for typed rows.
    QStringList choices(int row) const;
    // Opens the value cell's editor and returns it.
    QWidget* editValue(int row);

    enum class Editor { Text, Integer, Choice };

  signals:
    // A value is about to change the object, and has changed it.
    void editStarting();
    void edited(const QString& what);

  private:
    friend class ValueDelegate;

    struct Row {
        QString caption;
        Editor editor;
        QStringList choices;
        std::function<QString()> read;
        // Takes a value already checked against the row's editor.
        std::function<void(const QString&)> write;
    };

    void buildRows();
    void addHeaderRows();
    void addKindRows();
    void refreshValues();
    // Applies a typed or chosen value; a refused number keeps the old one.
    void apply(int row, const QString& text);

    MessageSink& m_messages;
    TAuObject* m_object = nullptr;
    std::vector<Row> m_rows;
};

} // namespace dovetrel
