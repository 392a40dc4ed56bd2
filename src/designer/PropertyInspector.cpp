#include "designer/PropertyInspector.h"

#include "designer/InspectorTable.h"
#include "model/FieldAccess.h"
#include "model/Messages.h"
#include "model/ObjectRecord.h"
#include "model/Records.h"
#include "objects/ObjectControl.h"
#include "objects/QtMapping.h"

#include <QColorDialog>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <algorithm>
#include <limits>
#include <optional>

namespace dovetrel {

namespace {

const QStringList kBooleans = {QStringLiteral("False"), QStringLiteral("True")};

struct CursorName {
    const char* name;
    int16_t id;
};

// The pick list's order.
constexpr CursorName kCursors[] = {{"Default", 0},    {"Arrow", -2},      {"HandPoint", -21}, {"IBeam", -4},
                                   {"Help", -20},     {"HourGlass", -11}, {"Cross", -3},      {"Size", -22},
                                   {"UpArrow", -10},  {"Drag", -12},      {"MultiDrag", -16}, {"NoDrop", -13},
                                   {"AppStart", -19}, {"No", -18},        {"HSplit", -14},    {"VSplit", -15},
                                   {"SizeNESW", -6},  {"SizeNS", -7},     {"SizeNWSE", -8},   {"SizeWE", -9},
                                   {"None", -1},      {"SQLWait", -17}};

// A web page shows only the first eight.
QStringList cursorNames(bool web) {
    QStringList names;
    for (const CursorName& c : kCursors)
        names << QString::fromLatin1(c.name);
    return web ? names.mid(0, 8) : names;
}

QString cursorName(int16_t id) {
    for (const CursorName& c : kCursors)
        if (c.id == id) return QString::fromLatin1(c.name);
    return QString::number(id);
}

// A name the table lacks is the default cursor.
int16_t cursorId(const QString& name) {
    for (const CursorName& c : kCursors)
        if (name == QLatin1String(c.name)) return c.id;
    return 0;
}

// The names of the colour list: the standard, the extended and the system
// colours, and none.
struct ColourName {
    const char* name;
    TColor value;
};

constexpr ColourName kColours[] = {{"Black", 0x000000},
                                   {"Maroon", 0x000080},
                                   {"Green", 0x008000},
                                   {"Olive", 0x008080},
                                   {"Navy", 0x800000},
                                   {"Purple", 0x800080},
                                   {"Teal", 0x808000},
                                   {"Gray", 0x808080},
                                   {"Silver", 0xC0C0C0},
                                   {"Red", 0x0000FF},
                                   {"Lime", 0x00FF00},
                                   {"Yellow", 0x00FFFF},
                                   {"Blue", 0xFF0000},
                                   {"Fuchsia", 0xFF00FF},
                                   {"Aqua", 0xFFFF00},
                                   {"White", 0xFFFFFF},
                                   {"Money Green", 0xC0DCC0},
                                   {"Sky Blue", 0xF0CAA6},
                                   {"Cream", 0xF0FBFF},
                                   {"Medium Gray", 0xA4A0A0},
                                   {"Scroll Bar", systemColor(0)},
                                   {"Background", systemColor(1)},
                                   {"Active Caption", systemColor(2)},
                                   {"Inactive Caption", systemColor(3)},
                                   {"Menu", systemColor(4)},
                                   {"Window", systemColor(5)},
                                   {"Window Frame", systemColor(6)},
                                   {"Menu Text", systemColor(7)},
                                   {"Window Text", systemColor(8)},
                                   {"Caption Text", systemColor(9)},
                                   {"Active Border", systemColor(10)},
                                   {"Inactive Border", systemColor(11)},
                                   {"Application Workspace", systemColor(12)},
                                   {"Highlight", systemColor(13)},
                                   {"Highlight Text", systemColor(14)},
                                   {"Button Face", systemColor(15)},
                                   {"Button Shadow", systemColor(16)},
                                   {"Gray Text", systemColor(17)},
                                   {"Button Text", systemColor(18)},
                                   {"Inactive Caption Text", systemColor(19)},
                                   {"Button Highlight", systemColor(20)},
                                   {"3D Dark Shadow", systemColor(21)},
                                   {"3D Light", systemColor(22)},
                                   {"Info Text", systemColor(23)},
                                   {"Info Background", systemColor(24)},
                                   {"Hot Light", systemColor(26)},
                                   {"Gradient Active Caption", systemColor(27)},
                                   {"Gradient Inactive Caption", systemColor(28)},
                                   {"Menu Highlight", systemColor(29)},
                                   {"Menu Bar", systemColor(30)},
                                   {"None", clNone}};

QString colourName(TColor value) {
    for (const ColourName& c : kColours)
        if (c.value == value) return QString::fromLatin1(c.name);
    return QStringLiteral("Custom");
}

// An enumeration's member names without their lower-case scope prefix:
// "ecUpperCase" is offered as "UpperCase".
QStringList memberCaptions(const EnumNames& names) {
    QStringList captions;
    for (const char* name : names.names) {
        const QString member = QString::fromLatin1(name);
        qsizetype start = 0;
        while (start < member.size() && member[start].isLower())
            ++start;
        captions << (start < member.size() ? member.mid(start) : member);
    }
    return captions;
}

// Decimal, or hexadecimal after a "$"; nothing for any other text.
std::optional<qint64> parseInteger(const QString& text) {
    const QString s = text.trimmed();
    bool ok = false;
    const qint64 value = s.startsWith(u'$') ? s.mid(1).toLongLong(&ok, 16) : s.toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return value;
}

template <class T> T clampTo(qint64 value) {
    return T(std::clamp<qint64>(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

} // namespace

// Opens the editor of a value cell by its row's kind and hands the result
// to the inspector, which writes the object and rereads the cell.
class ValueDelegate final : public QStyledItemDelegate {
  public:
    explicit ValueDelegate(PropertyInspector& inspector)
        : QStyledItemDelegate(&inspector), m_inspector(inspector) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        const PropertyInspector::Row& row = m_inspector.m_rows[size_t(index.row())];
        if (row.editor == PropertyInspector::Editor::Picked) {
            // The value is only shown; the ellipsis at the cell's right end changes it.
            auto* ellipsis = new QToolButton(parent);
            ellipsis->setText(QStringLiteral("..."));
            ellipsis->setAutoFillBackground(true);
            connect(ellipsis, &QToolButton::clicked, this,
                    [this, row = index.row()] { m_inspector.pickValue(row); });
            return ellipsis;
        }
        if (row.editor != PropertyInspector::Editor::Choice &&
            row.editor != PropertyInspector::Editor::TypedChoice)
            return new QLineEdit(parent);
        auto* box = new QComboBox(parent);
        box->addItems(row.choices);
        box->setEditable(row.editor == PropertyInspector::Editor::TypedChoice);
        // A choice is applied as soon as it is made.
        connect(box, &QComboBox::activated, this,
                [this, box] { emit const_cast<ValueDelegate*>(this)->commitData(box); });
        return box;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QString value = m_inspector.valueText(index.row());
        if (auto* box = qobject_cast<QComboBox*>(editor))
            box->setCurrentText(value);
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setText(value);
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor))
            m_inspector.apply(index.row(), box->currentText());
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            m_inspector.apply(index.row(), line->text());
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override {
        if (!qobject_cast<QToolButton*>(editor)) {
            QStyledItemDelegate::updateEditorGeometry(editor, option, index);
            return;
        }
        const QRect cell = option.rect;
        editor->setGeometry(cell.right() - cell.height() + 1, cell.top(), cell.height(), cell.height());
    }

  private:
    PropertyInspector& m_inspector;
};

PropertyInspector::PropertyInspector(MessageSink& messages, QWidget* parent)
    : QTableWidget(0, 2, parent), m_messages(messages) {
    setObjectName(QStringLiteral("ValueEdit"));
    setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
    verticalHeader()->hide();
    horizontalHeader()->resizeSection(0, 101);
    horizontalHeader()->setStretchLastSection(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setItemDelegateForColumn(1, new ValueDelegate(*this));
    colourDialog = [this](const QColor& current) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(current, this);
        if (!chosen.isValid()) return std::nullopt;
        return chosen;
    };
}

void PropertyInspector::showObject(TAuObject* object) {
    if (object && object == m_object) {
        refreshValues();
        return;
    }
    m_object = object;
    buildRows();
}

int PropertyInspector::rowOf(const QString& caption) const {
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].caption == caption) return int(i);
    return -1;
}

QString PropertyInspector::valueText(int row) const {
    return row >= 0 && size_t(row) < m_rows.size() ? m_rows[size_t(row)].read() : QString();
}

QStringList PropertyInspector::choices(int row) const {
    return row >= 0 && size_t(row) < m_rows.size() ? m_rows[size_t(row)].choices : QStringList();
}

QWidget* PropertyInspector::editValue(int row) {
    const QModelIndex cell = model()->index(row, 1);
    // Making the cell current opens its editor, unless it is open already.
    setCurrentIndex(cell);
    if (!indexWidget(cell)) edit(cell);
    return indexWidget(cell);
}

void PropertyInspector::pickValue(int index) {
    if (index < 0 || size_t(index) >= m_rows.size() || !m_rows[size_t(index)].pick) return;
    if (const std::optional<QString> value = m_rows[size_t(index)].pick()) apply(index, *value);
}

void PropertyInspector::buildRows() {
    // Rows and editors go before the rows that they read are rebuilt.
    setRowCount(0);
    m_rows.clear();
    if (m_object) {
        m_rows.push_back({QStringLiteral("Name"),
                          Editor::Text,
                          {},
                          [o = m_object] { return o->ObjectName; },
                          [this, o = m_object](const QString& v) {
                              const QString old = objectPath(*o);
                              o->ObjectName = v;
                              emit objectRenamed(old, objectPath(*o));
                          }});
        addKindRows();
        addHeaderRows();
        addActionRows();
    }
    setRowCount(int(m_rows.size()));
    for (size_t i = 0; i < m_rows.size(); ++i) {
        auto* name = new QTableWidgetItem(m_rows[i].caption);
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(int(i), 0, name);
        auto* value = new QTableWidgetItem;
        value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        setItem(int(i), 1, value);
        showValue(int(i));
    }
}

void PropertyInspector::addKindRows() {
    if (!m_object->Block) return;
    for (const InspectorRow& entry : inspectorTable().rows(m_object->ObjectType)) {
        const QString path = QString::fromLatin1(entry.field);
        const StoredField field = findStoredField(*m_object->Block, path);
        const QString caption = QString::fromLatin1(entry.caption);
        // Each access finds the field again, so a block replaced under the
        // object is read and written, never the one it replaced.
        const auto at = [o = m_object, path] { return findStoredField(*o->Block, path); };
        switch (field.kind) {
        case StoredKind::String:
            m_rows.push_back({caption,
                              Editor::Text,
                              {},
                              [at] { return at().as<QString>(); },
                              [at](const QString& v) { at().as<QString>() = v; }});
            break;
        case StoredKind::Int32:
            m_rows.push_back(
                {caption,
                 Editor::Integer,
                 {},
                 [at] { return QString::number(at().as<int32_t>()); },
                 [at](const QString& v) { at().as<int32_t>() = clampTo<int32_t>(*parseInteger(v)); }});
            break;
        case StoredKind::Int16:
            m_rows.push_back(
                {caption,
                 Editor::Integer,
                 {},
                 [at] { return QString::number(at().as<int16_t>()); },
                 [at](const QString& v) { at().as<int16_t>() = clampTo<int16_t>(*parseInteger(v)); }});
            break;
        case StoredKind::Boolean:
            m_rows.push_back({caption, Editor::Choice, kBooleans,
                              [at] { return kBooleans[at().as<bool>() ? 1 : 0]; },
                              [at](const QString& v) { at().as<bool>() = v == kBooleans[1]; }});
            break;
        case StoredKind::Byte: {
            QStringList words;
            for (const char* word : entry.choices)
                words << QString::fromLatin1(word);
            if (words.isEmpty() && field.names) words = memberCaptions(*field.names);
            if (words.isEmpty()) {
                m_rows.push_back(
                    {caption,
                     Editor::Integer,
                     {},
                     [at] { return QString::number(at().as<uint8_t>()); },
                     [at](const QString& v) { at().as<uint8_t>() = clampTo<uint8_t>(*parseInteger(v)); }});
                break;
            }
            m_rows.push_back({caption, Editor::Choice, words,
                              [at, words] {
                                  const uint8_t value = at().as<uint8_t>();
                                  return value < words.size() ? words[value] : QString::number(value);
                              },
                              [at, words](const QString& v) {
                                  if (const qsizetype i = words.indexOf(v); i >= 0)
                                      at().as<uint8_t>() = uint8_t(i);
                              }});
            break;
        }
        case StoredKind::Color:
            // The dialog's colour goes to the row as its number.
            m_rows.push_back({caption,
                              Editor::Picked,
                              {},
                              [at] { return colourName(at().as<TColor>()); },
                              [at](const QString& v) { at().as<TColor>() = TColor(v.toLongLong()); },
                              [this, at]() -> std::optional<QString> {
                                  const TColor current = at().as<TColor>();
                                  const std::optional<QColor> chosen = colourDialog(toQColor(current));
                                  // The colour as shown again keeps a system colour's own value.
                                  if (!chosen || chosen->rgb() == toQColor(current).rgb())
                                      return std::nullopt;
                                  return QString::number(fromQColor(*chosen));
                              },
                              [at] { return toQColor(at().as<TColor>()); }});
            break;
        default:
            // The other stored kinds need editors of their own.
            break;
        }
    }
}

void PropertyInspector::addHeaderRows() {
    TAuObject* o = m_object;
    const TObjectType kind = o->ObjectType;
    const bool reportPart = kind >= otRepBand && kind <= otRepContainer;
    const bool locationOnly = kind == otTimer || kind == otDBQuery || kind == otDBTable || reportPart;
    const bool withoutCursor = kind == otReport || kind == otWebBrowser || kind == otMediaPlayer ||
                               kind == otFlashPlayer || kind == otPDFReader;
    const bool align = !locationOnly && kind != otTabSheet;
    const bool cursor = !locationOnly && !withoutCursor;
    const bool location = kind != otTabSheet;

    const auto flag = [this](const char* caption, bool TAuObject::*member) {
        TAuObject* object = m_object;
        m_rows.push_back({QString::fromLatin1(caption), Editor::Choice, kBooleans,
                          [object, member] { return kBooleans[object->*member ? 1 : 0]; },
                          [object, member](const QString& v) { object->*member = v == kBooleans[1]; }});
    };
    if (align) {
        flag("Enabled", &TAuObject::Enable);
        flag("Visible", &TAuObject::Visible);
        flag("Locked", &TAuObject::Locked);
    }
    if (cursor) {
        m_rows.push_back({QStringLiteral("Cursor"), Editor::TypedChoice, cursorNames(m_web),
                          [o] { return cursorName(o->Cursor); },
                          [o](const QString& v) { o->Cursor = cursorId(v); }});
        m_rows.push_back({QStringLiteral("Hint"),
                          Editor::Text,
                          {},
                          [o] { return o->Hint; },
                          [o](const QString& v) { o->Hint = v; }});
    }
    if (location) {
        const std::pair<const char*, int32_t TAuObject::*> bounds[] = {{"Left", &TAuObject::Left},
                                                                       {"Top", &TAuObject::Top},
                                                                       {"Width", &TAuObject::Width},
                                                                       {"Height", &TAuObject::Height}};
        for (const auto& [caption, member] : bounds)
            m_rows.push_back({QString::fromLatin1(caption),
                              Editor::Integer,
                              {},
                              [o, member = member] { return QString::number(o->*member); },
                              [o, member = member](const QString& v) {
                                  o->*member = clampTo<int32_t>(*parseInteger(v));
                              }});
    }
}

void PropertyInspector::refreshValues() {
    for (size_t i = 0; i < m_rows.size(); ++i)
        showValue(int(i));
}

void PropertyInspector::showValue(int row) {
    QTableWidgetItem* value = item(row, 1);
    if (!value) return;
    const Row& shown = m_rows[size_t(row)];
    value->setText(shown.read());
    if (shown.swatch) value->setData(Qt::DecorationRole, shown.swatch());
}

bool PropertyInspector::commitPending() {
    const QModelIndex cell = currentIndex();
    QWidget* editor = cell.isValid() ? indexWidget(cell) : nullptr;
    if (auto* line = qobject_cast<QLineEdit*>(editor)) return apply(cell.row(), line->text());
    if (auto* box = qobject_cast<QComboBox*>(editor)) return apply(cell.row(), box->currentText());
    return true;
}

bool PropertyInspector::apply(int index, const QString& text) {
    if (!m_object || index < 0 || size_t(index) >= m_rows.size()) return true;
    const Row& row = m_rows[size_t(index)];
    if (row.editor == Editor::Integer && !parseInteger(text)) {
        showMessage(m_messages, QStringLiteral("Information"),
                    QStringLiteral("\"%1\" is not a valid value.").arg(text), MessageIcon::Information);
        // The cell being typed in shows the value kept.
        if (auto* line = qobject_cast<QLineEdit*>(indexWidget(model()->index(index, 1))))
            line->setText(row.read());
        refreshValues();
        return false;
    }
    if (row.editor == Editor::Choice && !row.choices.contains(text)) {
        // Only the listed words change a value.
    } else if (row.editor == Editor::Picked || text != row.read()) {
        emit editStarting();
        row.write(text);
        if (ObjectControl* control = controlOf(*m_object)) control->modelChanged();
        emit edited(row.caption);
    }
    refreshValues();
    return true;
}

} // namespace dovetrel
