// The rows of the inspector: a kind's rows from its registration over the
// block's field list, the common sections of objects, and the form and
// project rows over their records.
#include "designer/ColourNames.h"
#include "designer/InspectorTable.h"
#include "designer/InspectorValues.h"
#include "designer/PropertyInspector.h"
#include "designer/editors/MenuEditorDialog.h"
#include "designer/editors/PanelListDialog.h"
#include "model/FieldAccess.h"
#include "model/Messages.h"
#include "model/ObjectRecord.h"
#include "objects/QtMapping.h"
#include "objects/inputs/DateWidgets.h"
#include "runtime/AutoRunForm.h"

#include <QFile>
#include <QLocale>

namespace dovetrel {

namespace {

// An empty picture shows "[None]". Otherwise the class name loses its first character and is
// bracketed, so "TPngImage" shows "[PngImage]".
QString pictureMarker(const TPicture& picture) {
    return picture.isEmpty() ? QStringLiteral("[None]") : u'[' + picture.ClassName.mid(1) + u']';
}

// The stored value counts days. A Date row shows only the date; every other use shows date and
// time, both in the locale's short format.
QString dateTimeText(double days, RowUse use) {
    const QDateTime value = dateTimeFromDays(days);
    return use == RowUse::Date ? QLocale().toString(value.date(), QLocale::ShortFormat)
                               : QLocale().toString(value, QLocale::ShortFormat);
}

// A byte or number of the given type, clamped to what it holds.
template <class T> void integerLimits(int64_t& min, int64_t& max) {
    // The row's range becomes its overlap with T's range. For example, an entry range of -5..300
    // over uint8_t becomes 0..255, while 0..100 over int32_t stays 0..100.
    min = std::max<int64_t>(min, std::numeric_limits<T>::min());
    max = std::min<int64_t>(max, std::numeric_limits<T>::max());
}

} // namespace

// An entry with its own edit function gets a picked row over the object, and `at` goes unused
// there. Every other entry has its field kind looked up once here to choose the editor. The row's
// lambdas capture `at` and call it again on each read, write or pick.
void PropertyInspector::addFieldRow(const InspectorRow& entry, const FieldAt& at) {
    if (entry.edit && m_object) {
        TAuObject* o = m_object;
        // The cell text comes from the entry's show function. The pick hands the object, the
        // dialog runner and the inspector to the entry's edit function.
        m_rows.push_back({QString::fromLatin1(entry.caption), Editor::Picked, {}, [o, show = entry.show] {
                              return show(*o);
                          }});
        m_rows.back().pick = [this, o, edit = entry.edit] { return edit(*o, dialogs.run, this); };
        return;
    }
    // This first lookup only decides the kind, and for bytes the member names. The stored value
    // itself is reached through `at` each time.
    const StoredField field = at();
    // A block of an older version may lack the field.
    if (!field) return;
    const QString caption = QString::fromLatin1(entry.caption);
    // Each kind below replaces the editor, read and write it needs. A kind that falls to default
    // adds no row at all.
    Row row{caption, Editor::Text, {}, {}};
    row.min = entry.min;
    row.max = entry.max;
    // Shared by colour fields and by a font's colour. The pick returns true only when the dialog
    // gave a colour different from the stored one, so a cancel or the same colour records no
    // change.
    const auto colourRow = [&](std::function<TColor&()> colour) {
        row.editor = Editor::Picked;
        row.read = [colour] { return colourName(colour()); };
        row.swatch = [colour] { return toQColor(colour()); };
        row.pick = [this, colour] {
            const std::optional<TColor> chosen = dialogs.colour(colour());
            if (!chosen || *chosen == colour()) return false;
            colour() = *chosen;
            return true;
        };
    };
    switch (field.kind) {
    case StoredKind::String:
        row.read = [at] { return at().as<QString>(); };
        row.write = [at](const QString& v) { at().as<QString>() = v; };
        // File and folder strings open a dialog instead of typing. The chosen path passes through
        // storedPath before the comparison, so picking the file already stored counts as no
        // change.
        if (entry.use == RowUse::File || entry.use == RowUse::Folder) {
            row.editor = Editor::Picked;
            row.pick = [this, at, folder = entry.use == RowUse::Folder,
                        filter = QString::fromLatin1(entry.filter)] {
                const QString chosen = folder ? dialogs.folder() : dialogs.file(filter);
                if (chosen.isEmpty()) return false;
                const QString stored = storedPath(chosen);
                if (stored == at().as<QString>()) return false;
                at().as<QString>() = stored;
                return true;
            };
        }
        break;
    case StoredKind::Lines:
        row.editor = Editor::Picked;
        // A line list shows "[None]" when empty and otherwise the entry's marker, which is
        // "[Text]" when the entry gives none.
        row.read = [at, marker = QString::fromLatin1(entry.marker ? entry.marker : "[Text]")] {
            return at().as<QStringList>().isEmpty() ? QStringLiteral("[None]") : marker;
        };
        // The dialog edits the current lines. Any confirmed result replaces the list and reports a
        // change, even if it is unchanged.
        row.pick = [this, at] {
            const std::optional<QStringList> lines = dialogs.lines(at().as<QStringList>());
            if (!lines) return false;
            at().as<QStringList>() = *lines;
            return true;
        };
        break;
    case StoredKind::Int32:
        // The stored number is the index of the chosen word in the entry's choices.
        if (!entry.choices.empty()) {
            // A number that stands for one of several words.
            QStringList words;
            for (const char* word : entry.choices)
                words << QString::fromLatin1(word);
            row.editor = Editor::Choice;
            row.choices = words;
            row.read = [at, words] {
                const int32_t value = at().as<int32_t>();
                // A value outside the words shows as a plain number. With three words, a stored 7
                // shows "7".
                return value >= 0 && value < words.size() ? words[value] : QString::number(value);
            };
            // The word's position in the list is stored, so the first word stores 0.
            row.write = [at, words](const QString& v) { at().as<int32_t>() = int32_t(words.indexOf(v)); };
            break;
        }
        // A plain integer row keeps the entry's range, narrowed to int32_t.
        integerLimits<int32_t>(row.min, row.max);
        row.editor = Editor::Integer;
        row.read = [at] { return QString::number(at().as<int32_t>()); };
        // The text is parsed as a 64-bit number before being narrowed to the field.
        row.write = [at](const QString& v) { at().as<int32_t>() = int32_t(v.toLongLong()); };
        break;
    case StoredKind::Int16:
        // An int16_t field gets its range narrowed the same way, to -32768..32767 at most.
        integerLimits<int16_t>(row.min, row.max);
        row.editor = Editor::Integer;
        row.read = [at] { return QString::number(at().as<int16_t>()); };
        row.write = [at](const QString& v) { at().as<int16_t>() = int16_t(v.toLongLong()); };
        break;
    // The word list comes first from the entry's choices, then from the field's member captions.
    // When both are empty, the byte is edited as a number from 0 to 255.
    case StoredKind::Byte: {
        QStringList words;
        for (const char* word : entry.choices)
            words << QString::fromLatin1(word);
        // Values past the offered words still show by their member names.
        const QStringList names = field.names ? memberCaptions(*field.names) : QStringList();
        if (words.isEmpty()) words = names;
        if (words.isEmpty()) {
            integerLimits<uint8_t>(row.min, row.max);
            row.editor = Editor::Integer;
            row.read = [at] { return QString::number(at().as<uint8_t>()); };
            row.write = [at](const QString& v) { at().as<uint8_t>() = uint8_t(v.toLongLong()); };
            break;
        }
        row.editor = Editor::Choice;
        row.choices = words;
        row.read = [at, words, names] {
            const uint8_t value = at().as<uint8_t>();
            // Offered words come first, and member names cover the values past them. For example,
            // with words Normal, Minimized and Maximized, a stored 3 shows names[3] if the field
            // has that member, or otherwise "3".
            if (value < words.size()) return words[value];
            return value < names.size() ? names[value] : QString::number(value);
        };
        // Only the offered words can be written. The stored byte is the word's index.
        row.write = [at, words](const QString& v) { at().as<uint8_t>() = uint8_t(words.indexOf(v)); };
        break;
    }
    case StoredKind::Boolean:
        // booleanWords gives false at index 0 and true at index 1. Writing any text other than
        // word 1 stores false.
        row.editor = Editor::Choice;
        row.choices = booleanWords();
        row.read = [at] { return booleanWords()[at().as<bool>() ? 1 : 0]; };
        row.write = [at](const QString& v) { at().as<bool>() = v == booleanWords()[1]; };
        break;
    case StoredKind::Color:
        colourRow([at]() -> TColor& { return at().as<TColor>(); });
        break;
    case StoredKind::Double:
        row.editor = Editor::Real;
        // Shown with up to 15 significant digits.
        row.read = [at] { return QString::number(at().as<double>(), 'g', 15); };
        row.write = [at](const QString& v) { at().as<double>() = *parseReal(v); };
        break;
    case StoredKind::Extended:
        // The extended value is shown and written by way of a double, in both directions.
        row.editor = Editor::Real;
        row.read = [at] { return QString::number(at().as<TExtended>().toDouble(), 'g', 15); };
        row.write = [at](const QString& v) { at().as<TExtended>() = TExtended::fromDouble(*parseReal(v)); };
        break;
    case StoredKind::DateTime:
        // The field holds days as a double. A Date row opens the date dialog, and every other use
        // opens the date-and-time dialog.
        row.editor = Editor::Picked;
        row.read = [at, use = entry.use] { return dateTimeText(at().as<double>(), use); };
        row.pick = [this, at, use = entry.use] {
            const std::optional<double> chosen = use == RowUse::Date ? dialogs.date(at().as<double>())
                                                                     : dialogs.dateTime(2, at().as<double>());
            if (!chosen) return false;
            at().as<double>() = *chosen;
            return true;
        };
        break;
    case StoredKind::Font:
        // The FontColour use turns the font field into a colour row on its Color member. This is
        // how one stored font backs both a font row and a colour row.
        if (entry.use == RowUse::FontColour) {
            colourRow([at]() -> TColor& { return at().as<TFontData>().Color; });
            break;
        }
        row.editor = Editor::Picked;
        row.read = [at] { return at().as<TFontData>().Name; };
        // Supplies the font and its colour so the cell can show its text in that font.
        row.font = [at] {
            const TFontData& font = at().as<TFontData>();
            return std::pair{toQFont(font), toQColor(font.Color)};
        };
        row.pick = [this, at] {
            const std::optional<TFontData> chosen = dialogs.font(at().as<TFontData>());
            if (!chosen) return false;
            at().as<TFontData>() = *chosen;
            return true;
        };
        break;
    case StoredKind::Picture:
        row.editor = Editor::Picked;
        row.read = [at] { return pictureMarker(at().as<TPicture>()); };
        // The Icon use is passed to the picture dialog, which the form's icon row relies on.
        row.pick = [this, at, icon = entry.use == RowUse::Icon] {
            const std::optional<TPicture> chosen = dialogs.picture(at().as<TPicture>(), icon);
            if (!chosen) return false;
            at().as<TPicture>() = *chosen;
            return true;
        };
        break;
    default:
        // Rich text and raw bytes have no cell of their own.
        return;
    }
    // A row is pushed only after a kind has filled it. The default case returns before this point.
    m_rows.push_back(std::move(row));
}

// The options are copied so that callers can pass choices, ranges or uses without a caption. The
// caption given here always replaces the one in options.
void PropertyInspector::addRecordRow(const char* caption, const FieldAt& at, const InspectorRow& options) {
    InspectorRow entry = options;
    entry.caption = caption;
    addFieldRow(entry, at);
}

// The rows follow a fixed order: Name first, then the kind's registered rows, then the common
// sections and the action rows. The web pass runs last, so it can disable any of them by caption,
// including section and action rows.
void PropertyInspector::addKindRows() {
    TAuObject* o = m_object;
    m_rows.push_back({QStringLiteral("Name"),
                      Editor::Text,
                      {},
                      [o] { return o->ObjectName; },
                      [this, o](const QString& v) {
                          // The path is taken before and after the change so that objectRenamed
                          // carries both the old and the new one.
                          const QString old = objectPath(*o);
                          o->ObjectName = v;
                          emit objectRenamed(old, objectPath(*o));
                      }});
    // An object without a block gets only Name, its sections and its action rows.
    if (o->Block)
        for (const InspectorRow& entry : inspectorTable().rows(o->ObjectType)) {
            if (entry.edit) {
                // Entries with an edit function work on the object, so no field access is passed.
                addFieldRow(entry, {});
                continue;
            }
            const QString path = QString::fromLatin1(entry.field);
            // Each access finds the field again, so a block replaced under the
            // object is read and written, never the one it replaced.
            addFieldRow(entry, [o, path] { return findStoredField(*o->Block, path); });
        }
    addObjectSections();
    addActionRows();
    if (m_web)
        for (Row& row : m_rows)
            if (inspectorTable().disabledOnWeb(o->ObjectType, row.caption)) row.editor = Editor::Disabled;
}

// Each kind's sections follow from three checks. A timer, query, table or report part gets only
// Left, Top, Width and Height. A tab sheet has no Align and no location but keeps Cursor, Hint and
// PopupMenu. The kinds in withoutCursor lose Cursor, Hint and PopupMenu.
void PropertyInspector::addObjectSections() {
    TAuObject* o = m_object;
    const TObjectType kind = o->ObjectType;
    const bool reportPart = kind >= otRepBand && kind <= otRepContainer;
    const bool locationOnly = kind == otTimer || kind == otDBQuery || kind == otDBTable || reportPart;
    const bool withoutCursor = kind == otReport || kind == otWebBrowser || kind == otMediaPlayer ||
                               kind == otFlashPlayer || kind == otPDFReader;
    const bool align = !locationOnly && kind != otTabSheet;
    const bool cursor = !locationOnly && !withoutCursor;
    const bool location = kind != otTabSheet;

    // One Yes/No row over a bool member of the object, reached through a pointer to member.
    const auto flag = [this, o](const char* caption, bool TAuObject::*member) {
        m_rows.push_back({QString::fromLatin1(caption), Editor::Choice, booleanWords(),
                          [o, member] { return booleanWords()[o->*member ? 1 : 0]; },
                          [o, member](const QString& v) { o->*member = v == booleanWords()[1]; }});
    };
    if (align) {
        const QStringList aligns = {QStringLiteral("None"),   QStringLiteral("Left"),
                                    QStringLiteral("Top"),    QStringLiteral("Right"),
                                    QStringLiteral("Bottom"), QStringLiteral("Client")};
        // The stored order is none, top, bottom, left, right, client.
        static constexpr uint8_t kStored[] = {0, 3, 1, 4, 2, 5};
        // Rows show aligns in display order but store kStored's value. Choosing "Left", index 1,
        // stores 3. A stored 2 is found at index 4 and shows "Bottom".
        m_rows.push_back({QStringLiteral("Align"), Editor::Choice, aligns,
                          [o, aligns] {
                              for (size_t i = 0; i < std::size(kStored); ++i)
                                  if (kStored[i] == o->Align) return aligns[qsizetype(i)];
                              // A stored value outside the table shows as its number.
                              return QString::number(o->Align);
                          },
                          [o, aligns](const QString& v) { o->Align = kStored[size_t(aligns.indexOf(v))]; }});
        // Enabled, Visible and Locked appear only for kinds that also have Align.
        flag("Enabled", &TAuObject::Enable);
        flag("Visible", &TAuObject::Visible);
        flag("Locked", &TAuObject::Locked);
    }
    if (cursor) {
        // A typed choice over the cursor names for the web or the desktop. The text is mapped to a
        // cursor id when written.
        m_rows.push_back({QStringLiteral("Cursor"), Editor::TypedChoice, cursorNames(m_web),
                          [o] { return cursorName(o->Cursor); },
                          [o](const QString& v) { o->Cursor = cursorId(v); }});
        m_rows.push_back({QStringLiteral("Hint"),
                          Editor::Text,
                          {},
                          [o] { return o->Hint; },
                          [o](const QString& v) { o->Hint = v; }});
        addPopupMenuRow(o);
    }
    if (location) {
        // Each bound is a caption paired with a pointer to an int32_t member. One loop builds all
        // four rows.
        const std::pair<const char*, int32_t TAuObject::*> bounds[] = {{"Left", &TAuObject::Left},
                                                                       {"Top", &TAuObject::Top},
                                                                       {"Width", &TAuObject::Width},
                                                                       {"Height", &TAuObject::Height}};
        for (const auto& [caption, member] : bounds) {
            Row row{QString::fromLatin1(caption),
                    Editor::Integer,
                    {},
                    [o, member = member] { return QString::number(o->*member); },
                    [o, member = member](const QString& v) { o->*member = int32_t(v.toLongLong()); }};
            // A control narrower or lower than 2 pixels cannot be found again.
            if (member == &TAuObject::Width || member == &TAuObject::Height) row.min = 2;
            m_rows.push_back(std::move(row));
        }
    }
}

// `menu` gives the current items, or null when there is no menu, and `store` receives only a
// confirmed edit. The dialog works on a copy, or on an empty list when no menu exists.
void PropertyInspector::addMenuRow(const QString& caption,
                                   const std::function<std::vector<TMenuItemData>*()>& menu,
                                   const std::function<void(std::vector<TMenuItemData>)>& store) {
    Row row{caption, Editor::Picked, {}, [menu] {
                const std::vector<TMenuItemData>* items = menu();
                // A null or empty list shows "[None]".
                return items && !items->empty() ? QStringLiteral("[Items]") : QStringLiteral("[None]");
            }};
    row.pick = [this, menu, store] {
        const std::vector<TMenuItemData>* items = menu();
        MenuEditorDialog dialog(items ? *items : std::vector<TMenuItemData>{}, m_messages, this);
        // Actions inside menu items are never project lists. Without an action editor, editing
        // them reports no change.
        dialog.actionEditor = [this](TAuActions& list, const QString& caption) {
            return actionEditor && actionEditor(list, false, caption);
        };
        // A cancelled dialog, or one with no result, leaves the menu untouched and returns false.
        if (!dialogs.run(dialog)) return false;
        std::optional<std::vector<TMenuItemData>> edited = dialog.result();
        if (!edited) return false;
        store(std::move(*edited));
        return true;
    };
    m_rows.push_back(std::move(row));
}

void PropertyInspector::addPopupMenuRow(TAuObject* o) {
    addMenuRow(
        QStringLiteral("PopupMenu"), [o] { return o->PopupMenu ? &*o->PopupMenu : nullptr; },
        [o](std::vector<TMenuItemData> items) {
            // An empty pop-up menu is no menu.
            if (items.empty())
                o->PopupMenu.reset();
            else
                o->PopupMenu = std::move(items);
        });
}

// Settings rows reach fields of TFormSettings with a fixed kind. Panel rows look up a path in the
// root object's block on every access and give an empty field when there is no root or no block.
// Because addFieldRow skips empty fields, panel rows appear only if the root's block exists when
// the rows are built.
void PropertyInspector::addFormRows() {
    TAutoRunForm* form = m_form;
    const auto setting = [form](auto TFormSettings::*member, StoredKind kind) -> FieldAt {
        return [form, member, kind] { return StoredField{&(form->settings().*member), kind}; };
    };
    const auto panel = [form](const char* path) -> FieldAt {
        return [form, path = QString::fromLatin1(path)] {
            TAuObject* root = form->rootObject();
            return root && root->Block ? findStoredField(*root->Block, path) : StoredField{};
        };
    };
    // Only when the inspector has the form's project record.
    if (TFormData* record = m_formRecord) {
        // The name is the project's, not the form stream's.
        addRecordRow("FormName", [record] { return StoredField{&record->FormName, StoredKind::String}; }, {});
        // keep and put let the name be undone as a whole value, and the replaced write reports the
        // old and new names through formRenamed.
        m_rows.back().keep = [record] { return QVariant(record->FormName); };
        m_rows.back().put = [record](const QVariant& v) { record->FormName = v.toString(); };
        m_rows.back().write = [this, record](const QString& v) {
            const QString old = std::exchange(record->FormName, v);
            emit formRenamed(old, v);
        };
    }
    addRecordRow("Caption", setting(&TFormSettings::Caption, StoredKind::String), {});
    // A web form gets only BackColor from the panel between Caption and the shared rows below.
    if (m_web) {
        addRecordRow("BackColor", panel("Color"), {});
    } else {
        addRecordRow("FormIcon", setting(&TFormSettings::Icon, StoredKind::Picture),
                     InspectorRow{}.as(RowUse::Icon));
        // Border icons: none, the system menu, with the minimise or the
        // maximise box, or all three.
        static constexpr uint8_t kIcons[] = {0b000, 0b001, 0b011, 0b101, 0b111};
        const QStringList icons = {QStringLiteral("None"), QStringLiteral("Basic"),
                                   QStringLiteral("Minimize"), QStringLiteral("Maximize"),
                                   QStringLiteral("All")};
        m_rows.push_back({QStringLiteral("BorderIcons"), Editor::Choice, icons,
                          [form, icons] {
                              // Only the low three bits are compared. A pattern missing from the
                              // table, such as 0b010, shows "All".
                              const uint8_t bits = form->settings().BorderIcons & 0b111;
                              for (size_t i = 0; i < std::size(kIcons); ++i)
                                  if (kIcons[i] == bits) return icons[qsizetype(i)];
                              return icons.last();
                          },
                          [form, icons](const QString& v) {
                              uint8_t& bits = form->settings().BorderIcons;
                              // Bits above the low three are kept. Choosing "Maximize" sets the
                              // low bits to 0b101.
                              bits = uint8_t((bits & ~0b111) | kIcons[size_t(icons.indexOf(v))]);
                          }});
        // The dialog border is not offered.
        static constexpr uint8_t kBorders[] = {0, 1, 2, 4, 5};
        const QStringList borders = {QStringLiteral("None"), QStringLiteral("Single"),
                                     QStringLiteral("Sizeable"), QStringLiteral("ToolWindow"),
                                     QStringLiteral("SizeToolWin")};
        m_rows.push_back({QStringLiteral("BorderStyle"), Editor::Choice, borders,
                          [form, borders] {
                              // A stored 3 matches no entry and shows "Dialog". Choosing
                              // "SizeToolWin" stores 5.
                              for (size_t i = 0; i < std::size(kBorders); ++i)
                                  if (kBorders[i] == form->settings().BorderStyle)
                                      return borders[qsizetype(i)];
                              return QStringLiteral("Dialog");
                          },
                          [form, borders](const QString& v) {
                              form->settings().BorderStyle = kBorders[size_t(borders.indexOf(v))];
                          }});
        addRecordRow("WindowState", setting(&TFormSettings::FormWindowState, StoredKind::Byte),
                     {nullptr, nullptr, {"Normal", "Minimized", "Maximized"}});
        // A byte field with three words. Values past them fall back to the field's member names or
        // to a number.
        addRecordRow("PositionBy",
                     [form] {
                         return StoredField{&form->settings().FormPositionType, StoredKind::Byte};
                     },
                     {nullptr, nullptr, {"Screen", "WorkArea", "Desktop"}});
        addRecordRow("PositionMargin", setting(&TFormSettings::FormPositionMargin, StoredKind::Int32), {});
        // A stored 0 shows "Designed" and a stored 13 shows "BottomLeftCorner".
        addRecordRow("Position",
                     [form] {
                         return StoredField{&form->settings().FormPosition, StoredKind::Byte};
                     },
                     {nullptr,
                      nullptr,
                      {"Designed", "Center", "LeftCenter", "TopCenter", "RightCenter", "BottomCenter", "Left",
                       "Top", "Right", "Bottom", "LeftTopCorner", "TopRightCorner", "RightBottomCorner",
                       "BottomLeftCorner"}});
        // Stay on top is the fourth form style.
        m_rows.push_back(
            {QStringLiteral("StayOnTop"), Editor::Choice, booleanWords(),
             [form] { return booleanWords()[form->settings().FormStyle == 3 ? 1 : 0]; },
             [form](const QString& v) { form->settings().FormStyle = v == booleanWords()[1] ? 3 : 0; }});
        addRecordRow("Transparent", setting(&TFormSettings::TransparentColor, StoredKind::Boolean), {});
        addRecordRow("TransparentColor", setting(&TFormSettings::TransparentColorValue, StoredKind::Color),
                     {});
        // The form's panel.
        addRecordRow("Font", panel("Font"), {});
        // The same stored font as the Font row, edited here only for its colour.
        addRecordRow("FontColor", panel("Font"), InspectorRow{}.as(RowUse::FontColour));
        addRecordRow("BackColor", panel("Color"), {});
        addRecordRow("GradientStyle", panel("PanelBack.GradientStyle"), {});
        addRecordRow("GradientColor", panel("PanelBack.GradientColor"), {});
        addRecordRow("BackImage", panel("PanelBack.Picture"), {});
        addRecordRow("BackImageStyle", panel("PanelBack.BackImageStyle"),
                     {nullptr, nullptr, {"Normal", "Center", "Stretch", "Tile"}});
        // Fading.
        addRecordRow("Alpha (%)", setting(&TFormSettings::FormAlpha, StoredKind::Int32),
                     InspectorRow{}.range(0, 100));
        addRecordRow("Fade", setting(&TFormSettings::FormFade, StoredKind::Boolean), {});
        addRecordRow("FadeInStep (%)", setting(&TFormSettings::FormFadeInStep, StoredKind::Int32),
                     InspectorRow{}.range(1, 100));
        addRecordRow("FadeOutStep (%)", setting(&TFormSettings::FormFadeOutStep, StoredKind::Int32),
                     InspectorRow{}.range(1, 100));
        // The menu and status bars.
        addMenuRow(
            QStringLiteral("MenuBarItems"), [form] { return &form->settings().MainMenu; },
            [form](std::vector<TMenuItemData> items) { form->settings().MainMenu = std::move(items); });
        Row panels{QStringLiteral("StatusBarPanels"), Editor::Picked, {}, [form] {
                       return form->settings().StatusPanels.empty() ? QStringLiteral("[None]")
                                                                    : QStringLiteral("[Panels]");
                   }};
        // The stored panels are converted to dialog entries and back. A confirmed result replaces
        // the whole list, keeping each panel's order, text, alignment and width.
        panels.pick = [this, form] {
            std::vector<PanelEntry> entries;
            for (const TStatusPanelData& p : form->settings().StatusPanels)
                entries.push_back({p.Text, p.Alignment, p.Width});
            PanelListDialog dialog(PanelListDialog::StatusPanels, entries, this);
            if (!dialogs.run(dialog)) return false;
            const std::optional<std::vector<PanelEntry>> edited = dialog.result();
            if (!edited) return false;
            std::vector<TStatusPanelData>& stored = form->settings().StatusPanels;
            stored.clear();
            for (const PanelEntry& e : *edited)
                stored.push_back({e.alignment, e.caption, e.width});
            return true;
        };
        m_rows.push_back(std::move(panels));
        addRecordRow("StatusBarFont", setting(&TFormSettings::StatusBarFont, StoredKind::Font), {});
        // The same font as StatusBarFont, edited only for its colour.
        addRecordRow("StatusBarFontColor", setting(&TFormSettings::StatusBarFont, StoredKind::Font),
                     InspectorRow{}.as(RowUse::FontColour));
        addRecordRow("StatusBarHeight", setting(&TFormSettings::StatusBarHeight, StoredKind::Int32), {});
    }
    // The cursor section is the form panel's; a web page has no cursor.
    m_rows.push_back(
        {QStringLiteral("Cursor"), m_web ? Editor::Disabled : Editor::TypedChoice, cursorNames(m_web),
         [form] { return cursorName(form->rootObject() ? form->rootObject()->Cursor : int16_t(0)); },
         [form](const QString& v) {
             if (form->rootObject()) form->rootObject()->Cursor = cursorId(v);
         }});
    m_rows.push_back({QStringLiteral("Hint"),
                      m_web ? Editor::Disabled : Editor::Text,
                      {},
                      [form] { return form->rootObject() ? form->rootObject()->Hint : QString(); },
                      [form](const QString& v) {
                          // With no root object, a typed hint is not kept.
                          if (form->rootObject()) form->rootObject()->Hint = v;
                      }});
    // The form's position and size come from its settings. Width and Height cannot go below 2.
    addRecordRow("Left", setting(&TFormSettings::FormPositionX, StoredKind::Int32), {});
    addRecordRow("Top", setting(&TFormSettings::FormPositionY, StoredKind::Int32), {});
    addRecordRow("Width", setting(&TFormSettings::Width, StoredKind::Int32), InspectorRow{}.atLeast(2));
    addRecordRow("Height", setting(&TFormSettings::Height, StoredKind::Int32), InspectorRow{}.atLeast(2));
    // Form action lists are not project lists, so they are undone with the form's own snapshots.
    addActionRow(
        "OnShow", [form]() -> TAuActions& { return form->settings().OnShowActions; }, false);
    addActionRow(
        "OnClose", [form]() -> TAuActions& { return form->settings().OnCloseActions; }, false);
}

// Every project row gets keep and put, so each is undone as a whole value rather than through the
// form's snapshots. The web rows are added only for a web project.
void PropertyInspector::addProjectRows() {
    TAutoRunProject* p = m_project;
    const auto text = [this, p](const char* caption, QString TAutoRunProject::*member) {
        addRecordRow(caption, [p, member] { return StoredField{&(p->*member), StoredKind::String}; }, {});
        m_rows.back().keep = [p, member] { return QVariant(p->*member); };
        m_rows.back().put = [p, member](const QVariant& v) { p->*member = v.toString(); };
    };
    const auto number = [this, p](const char* caption, auto TAutoRunProject::*member, int64_t lo,
                                  int64_t hi) {
        // WebPort is kept unsigned; its limits fit either form of the number.
        addRecordRow(
            caption,
            [p, member] {
                return StoredField{&(p->*member), StoredKind::Int32};
            },
            InspectorRow{}.range(lo, hi));
        // The value is kept as a 64-bit integer and written back cast to the member's own type.
        // This is why one helper serves members of different integer types.
        m_rows.back().keep = [p, member] { return QVariant(qint64(p->*member)); };
        m_rows.back().put = [p, member](const QVariant& v) {
            p->*member = std::remove_reference_t<decltype(p->*member)>(v.toLongLong());
        };
    };
    text("ApplicationTitle", &TAutoRunProject::AppTitle);
    Row icon{QStringLiteral("ApplicationIcon"), Editor::Picked, {}, [p] {
                 // "[Icon]" shows whenever an icon stream is set, and "[Default]" when none is.
                 return p->AppIconFileStream ? QStringLiteral("[Icon]") : QStringLiteral("[Default]");
             }};
    icon.pick = [this, p] {
        const QString file = dialogs.file(QStringLiteral("Icons (*.ico)|*.ico"));
        if (file.isEmpty()) return false;
        // The whole file becomes the icon stream. A file that cannot be opened shows an error and
        // reports no change.
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) {
            showMessage(m_messages, QStringLiteral("Error"), QStringLiteral("Failed to load Icon file."),
                        MessageIcon::Error);
            return false;
        }
        p->AppIconFileStream = in.readAll();
        return true;
    };
    // An invalid QVariant stands for "no icon", and put turns it back into an absent stream.
    icon.keep = [p] { return p->AppIconFileStream ? QVariant(*p->AppIconFileStream) : QVariant(); };
    icon.put = [p](const QVariant& v) {
        if (v.isValid())
            p->AppIconFileStream = v.toByteArray();
        else
            p->AppIconFileStream.reset();
    };
    m_rows.push_back(std::move(icon));
    text("Description", &TAutoRunProject::AppFileDescription);
    text("CompanyName", &TAutoRunProject::AppCompanyName);
    text("LegalCopyright", &TAutoRunProject::AppLegalCopyright);
    number("VersionMajor", &TAutoRunProject::AppFileVersionMajor, 0, 65535);
    number("VersionMinor", &TAutoRunProject::AppFileVersionMinor, 0, 65535);
    number("VersionRelease", &TAutoRunProject::AppFileVersionRelease, 0, 65535);
    number("VersionBuild", &TAutoRunProject::AppFileVersionBuild, 0, 65535);
    text("OutputFileName", &TAutoRunProject::AppFileName);
    // The check edits the value in place. A name with any refused character is rejected with a
    // title and a message. Otherwise leading and trailing spaces are trimmed before the value is
    // kept.
    m_rows.back().check = [](QString& value) -> std::optional<std::pair<QString, QString>> {
        static const QString kRefused = QStringLiteral("/\\:*?\"<>|");
        for (QChar c : value)
            if (kRefused.contains(c))
                return std::pair{QStringLiteral("File Name"), QStringLiteral("Invalid file name!")};
        value = value.trimmed();
        return std::nullopt;
    };
    if (p->isWeb()) {
        // The port is kept between 1024 and 65535.
        number("WebPort", &TAutoRunProject::WebPort, 1024, 65535);
        number("SessionTimeout(m)", &TAutoRunProject::WebSessionTimeout, 1, 65535);
        text("TerminateMessage", &TAutoRunProject::TerminateMessage);
    }
    // Project action lists are marked as such, which gives their rows keep and put for whole-value
    // undo.
    addActionRow(
        "OnStart", [p]() -> TAuActions& { return p->OnStartActions; }, true);
    addActionRow(
        "OnExit", [p]() -> TAuActions& { return p->OnExitActions; }, true);
}

} // namespace dovetrel
