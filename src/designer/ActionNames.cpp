/*
 * Builds the pick lists for the action editor's parameter rows. An object list walks the working
 * form's objects through a kind predicate chosen by the row's list, then appends the
 * pseudo-sources that the row's extra bits ask for. Form, connection and word lists come straight
 * from the project or the row. A property list depends on the text of the row above it: a
 * pseudo-source gives a fixed list, and an object gives its dataset field names followed by the
 * property or file names from its kind's engine table. Nothing is cached, so each object list
 * walks the form again.
 */
#include "designer/ActionNames.h"

#include "actions/Dispatcher.h"
#include "actions/EngineKindTable.h"
#include "actions/ValueSourceNames.h"
#include "data/engine/DefinitionLists.h"
#include "data/engine/LiveDataSet.h"
#include "model/Messages.h"
#include "model/ObjectRecord.h"

#include <algorithm>

namespace dovetrel {

namespace {

// Linear search of one of the fixed kind tables below; N is taken from the array's type.
template <size_t N> bool among(TObjectType kind, const TObjectType (&kinds)[N]) {
    return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}

bool isDataset(TObjectType k) {
    return k == otDBQuery || k == otDBTable;
}
bool isQuery(TObjectType k) {
    return k == otDBQuery;
}
bool isGrid(TObjectType k) {
    return k == otDBGrid;
}
bool isReport(TObjectType k) {
    return k == otReport;
}
bool isSlideShow(TObjectType k) {
    return k == otSlideShow;
}
bool isMediaPlayer(TObjectType k) {
    return k == otMediaPlayer;
}
bool isVariable(TObjectType k) {
    return k == otSimpleText;
}
bool isContainer(TObjectType k) {
    return k == otPanel || k == otGroupBox || k == otScrollBox;
}

// Kinds in the LoadObjects list; isSaveObject takes these plus a report.
constexpr TObjectType kLoadKinds[] = {otPanel,    otGroupBox,  otScrollBox,   otImage,        otListBox,
                                      otComboBox, otMemo,      otRichText,    otDBQuery,      otDBTable,
                                      otDBMemo,   otDBListBox, otDBComboBox,  otDBRadioGroup, otDBRichText,
                                      otDBImage,  otRepMemo,   otRepRichText, otMultilineText};
bool isLoadObject(TObjectType k) {
    return among(k, kLoadKinds);
}
bool isSaveObject(TObjectType k) {
    return isLoadObject(k) || k == otReport;
}

constexpr TObjectType kFocusKinds[] = {otStandardButton,   otEdit,           otCheckBox,   otRadioButton,
                                       otListBox,          otComboBox,       otMemo,       otMaskEdit,
                                       otSpinEdit,         otDateTimePicker, otRichText,   otDBNavigator,
                                       otDBGrid,           otDBEdit,         otDBMemo,     otDBListBox,
                                       otDBComboBox,       otDBRadioGroup,   otDBCheckBox, otDBLookupListBox,
                                       otDBLookupComboBox, otDBRichText,     otDBImage,    otScrollBar,
                                       otTrackBar,         otMonthCalendar,  otColorBox};
bool isFocusObject(TObjectType k) {
    // The engine gives the focus to more kinds than the editor offers.
    return among(k, kFocusKinds) && engineKind(k).takesFocus;
}

// Kinds left out of the value lists; every other kind counts as holding a value, including any
// kind not named here.
constexpr TObjectType kNoValueKinds[] = {otTabSheet,   otSplitter,         otDBNavigator, otReport,
                                         otRepBand,    otRepSubDetailBand, otRepDBText,   otRepDBRichText,
                                         otRepDBImage, otRepExpr,          otRepSysData,  otRepImage,
                                         otRepShape,   otRepContainer};
bool isValueObject(TObjectType k) {
    return !among(k, kNoValueKinds);
}

// Picks the kind predicate for an object list. Every other list (words, forms, connections,
// property lists) gives nullptr, which tells names() to add no objects. The cases are the same
// twelve lists that namesObjects in the reference code treats as naming objects.
bool (*kindFilter(ParamList list))(TObjectType) {
    switch (list) {
    case ParamList::Datasets:
        return isDataset;
    case ParamList::Queries:
        return isQuery;
    case ParamList::Grids:
        return isGrid;
    case ParamList::Reports:
        return isReport;
    case ParamList::SlideShows:
        return isSlideShow;
    case ParamList::MediaPlayers:
        return isMediaPlayer;
    case ParamList::LoadParents:
        return isContainer;
    case ParamList::LoadObjects:
        return isLoadObject;
    case ParamList::SaveObjects:
        return isSaveObject;
    case ParamList::FocusObjects:
        return isFocusObject;
    case ParamList::Variables:
        return isVariable;
    case ParamList::ValueObjects:
        return isValueObject;
    default:
        return nullptr;
    }
}

// The names a row reads from a value: everything but the rows that only add.
bool addsOnly(const PropertyRow& row) {
    return row.read == emptyText;
}

// Fonts, pictures and rich texts have no order to compare by.
bool comparable(const PropertyRow& row) {
    return row.accepts != Accepts::Font && row.accepts != Accepts::Picture &&
           row.accepts != Accepts::PictureOrField && row.accepts != Accepts::RichText;
}

// The file properties of the kinds whose file transfer is their own code
// rather than a stored field.
// A report only saves: it is offered to SaveToFile alone.
QStringList ownFileProperties(TObjectType kind) {
    switch (kind) {
    case otPanel:
    case otGroupBox:
    case otScrollBox:
        return {QStringLiteral("[Objects]")};
    case otDBImage:
        return {QStringLiteral("[Image]")};
    case otDBMemo:
        return {QStringLiteral("[Text]")};
    case otDBRichText:
        return {QStringLiteral("[RichText]")};
    case otReport:
        return {QStringLiteral("[ExportPDF]"), QStringLiteral("[ExportRichText]"),
                QStringLiteral("[ExportExcel]"), QStringLiteral("[ExportText]")};
    default:
        return {};
    }
}

} // namespace

ActionNames::ActionNames(TAuObject* root, const TAutoRunProject& project, MessageSink& messages)
    : m_root(root), m_project(project), m_messages(messages), m_web(project.isWeb()) {}

// Objects come in the order forEachObject visits them, each named by objectPath; a project list
// has no root and so gets none.
QStringList ActionNames::objectsOf(bool (*accept)(TObjectType)) const {
    QStringList names;
    if (m_root)
        forEachObject(*m_root, [&](TAuObject& o) {
            if (accept(o.ObjectType)) names << objectPath(o);
        });
    return names;
}

// With no root or an empty path, nothing is searched.
TAuObject* ActionNames::find(const QString& path) const {
    return m_root && !path.isEmpty() ? GetAuObjectFromName(*m_root, path) : nullptr;
}

QStringList ActionNames::names(const ParamRow& row) const {
    QStringList names;
    switch (row.list) {
    // These three lists return at once, so a row's extra bits are ignored for them.
    case ParamList::Words:
        for (const char* w : row.words)
            names << QLatin1String(w);
        return names;
    case ParamList::Connections:
        for (const TDBConnectionData& c : m_project.Connections)
            names << c.DBConnectionName;
        return names;
    case ParamList::Forms:
        for (const auto& form : m_project.Forms)
            names << form->FormName;
        return names;
    default:
        break;
    }
    // Object names come first, then the pseudo-sources in this fixed order. For example, a
    // Datasets row with exConstant and exGlobal on a form holding one query gives that query's
    // path, then "[Constant]", then "[Global]".
    if (auto* accept = kindFilter(row.list)) names = objectsOf(accept);
    if (row.extras & exConstant) names << QStringLiteral("[Constant]");
    if (row.extras & exTyped) names << TypedConstantSources();
    // Only the first typed source is offered for a string constant.
    if (row.extras & exConstantString) names << TypedConstantSources().first();
    // "[Constant]" leads the operator list; it is offered above when wanted.
    if (row.extras & exOperators) names << OperatorSources().mid(1);
    if (row.extras & exGlobal) names << QStringLiteral("[Global]");
    if (row.extras & exOtherForms) names << QStringLiteral("[ParentForm]") << QStringLiteral("[MainForm]");
    return names;
}

QStringList ActionNames::properties(ParamList list, const QString& source) const {
    // Checked before the pseudo-sources: a file variable is offered only for a simple text object,
    // whatever the source's text.
    if (list == ParamList::FileVariable) {
        const TAuObject* o = find(source);
        return o && o->ObjectType == otSimpleText ? QStringList{QStringLiteral("[VariableString]")}
                                                  : QStringList();
    }
    if (source == QLatin1String("[Constant]"))
        return {QStringLiteral("False"), QStringLiteral("True"), QStringLiteral("Null")};
    if (source == QLatin1String("[Constant Boolean]"))
        return {QStringLiteral("False"), QStringLiteral("True")};
    // The web flag, taken from the project at construction, selects which global names are listed.
    if (source == QLatin1String("[Global]")) return GlobalValueNames(m_web);
    TAuObject* object = find(source);
    // Unknown names give an empty list, and so does any name on a project list, which has no root.
    if (!object) return {};
    const EngineKind& kind = engineKind(object->ObjectType);
    QStringList names;
    if (kind.properties.datasetFields) {
        // Field names need the dataset's connection: asking for them may
        // ask to open it, in the words the parameter dialog uses too.
        if (data::DatasetObject* dataset = data::datasetObjectOf(*object)) {
            QStringList fields;
            // A failed lookup is reported as a message and the kind's property names are still
            // listed; a false return just adds no fields.
            try {
                if (data::GetDatasetFieldNames(*dataset, data::FieldListMessages::SQLParams, fields))
                    names << fields;
            } catch (const ActionError& e) {
                showMessage(m_messages, QStringLiteral("Error"), e.message, MessageIcon::Error);
            }
        }
    }
    // File lists end here. Dataset field names (when the kind has them) come first, then the
    // stored file fields, then the kind's own file properties such as a container's "[Objects]".
    if (list == ParamList::FileProperties) {
        for (const FileField& f : kind.fileFields)
            names << f.property;
        return names << ownFileProperties(object->ObjectType);
    }
    for (const PropertyRow& row : kind.properties.rows) {
        // Target lists take every row that accepts a value and source lists every row that can be
        // read. Any other list takes only readable rows that can be ordered, so a readable Font
        // row appears for target and source lists but for no other list.
        const bool take = list == ParamList::TargetProperties   ? row.accepts != Accepts::None
                          : list == ParamList::SourceProperties ? !addsOnly(row)
                                                                : !addsOnly(row) && comparable(row);
        if (take) names << row.name;
    }
    return names;
}

} // namespace dovetrel
