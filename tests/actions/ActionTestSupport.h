// A form session without a window for action tests, in-memory datasets and
// fields, and controls that record what the engine asks of them.
#pragma once

#include "actions/ActionField.h"
#include "actions/ControlViews.h"
#include "actions/Dispatcher.h"
#include "actions/RunContext.h"
#include "actions/ValueCommands.h"
#include "actions/ValueSources.h"
#include "model/KindTable.h"
#include "model/RoleState.h"
#include "objects/pictures/SimpleTextBlocks.h"
#include "runtime/FormSession.h"
#include "support/TestHost.h"

#include <QLocale>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

namespace dovetrel::test {

// Builds an action from its command, four text parameters and two options. Note that TAuAction
// takes the boolean before the integer, the reverse of this function's order, and its two trailing
// members are value-initialized.
inline TAuAction action(TCommandType command, const QString& p1 = {}, const QString& p2 = {},
                        const QString& p3 = {}, const QString& p4 = {}, int32_t optionInt = 0,
                        bool optionBool = false) {
    return TAuAction{command, p1, p2, p3, p4, optionBool, optionInt, {}, {}};
}

// A control that counts how often the engine asked it to show its record.
class RecordingView : public ObjectView {
  public:
    // Counts calls, so a test can check that an action asked exactly once.
    void modelChanged() override { ++changes; }
    int changes = 0;
};

// Declared ahead because MemoryField keeps a reference to its dataset, while MemoryField::set
// needs the full type and is defined after it.
class MemoryDataSet;

// A field whose value is a QVariant; an invalid one is null.
class MemoryField final : public ActionField {
  public:
    MemoryField(MemoryDataSet& owner, QString name, FieldType type)
        : m_owner(owner), m_name(name), m_type(type) {}

    // Public, so a test can seed a value without edit state; only the setters below go through set
    // and its edit check.
    QVariant value;

    QString fieldName() const override { return m_name; }
    FieldType dataType() const override { return m_type; }
    bool isNull() const override { return !value.isValid(); }
    QString asString() const override { return isNull() ? QString() : value.toString(); }
    // A null value gives 0. A value with no integer form, such as "abc", throws ActionError with
    // the action engine's message.
    int32_t asInteger() const override {
        if (isNull()) return 0;
        bool ok = false;
        const int32_t v = value.toInt(&ok);
        if (!ok) throw ActionError{QStringLiteral("'%1' is not a valid integer value").arg(value.toString())};
        return v;
    }
    double asFloat() const override { return isNull() ? 0 : value.toDouble(); }
    // Dates are kept as a double serial, so they read the same way as floats.
    double asDateTime() const override { return asFloat(); }
    bool asBoolean() const override { return !isNull() && value.toBool(); }
    QByteArray asBytes() const override { return isNull() ? QByteArray() : value.toByteArray(); }
    void setString(const QString& v) override { set(v); }
    void setInteger(int32_t v) override { set(v); }
    void setFloat(double v) override { set(v); }
    void setDateTime(double v) override { set(v); }
    void setBoolean(bool v) override { set(v); }
    void setBytes(const QByteArray& v) override { set(v); }
    void clear() override { set(QVariant()); }
    // The value is copied through the source's text, so any non-null source ends as a QString.
    // Like every setter, it needs the dataset in edit state.
    void assign(const ActionField& source) override {
        set(source.isNull() ? QVariant() : QVariant(source.asString()));
    }

  private:
    // The only write path for the setters; it throws unless the owning dataset is editing.
    void set(const QVariant& v);

    MemoryDataSet& m_owner;
    QString m_name;
    FieldType m_type;
};

// The live dataset of a dataset object. Writing a field needs edit state.
class MemoryDataSet final : public RecordingView, public ActionDataSet {
  public:
    // Seeds the value directly, with no edit state needed. The returned reference stays valid as
    // fields grow, because each field lives in its own unique_ptr.
    MemoryField& addField(const QString& name, FieldType type, QVariant value = {}) {
        fields.push_back(std::make_unique<MemoryField>(*this, name, type));
        fields.back()->value = value;
        return *fields.back();
    }
    bool isActive() const override { return active; }
    int32_t recordCount() override { return records; }
    bool isFirstRecord() override { return first; }
    bool isLastRecord() override { return last; }
    // Matching ignores case, the first match wins if names repeat, and an unknown name gives
    // nullptr.
    ActionField* findField(const QString& name) override {
        for (auto& f : fields)
            if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0) return f.get();
        return nullptr;
    }
    // A closed dataset throws. Otherwise each call is counted and turns on the editing flag that
    // MemoryField::set checks.
    void edit() override {
        if (!active) throw ActionError{QStringLiteral("Cannot perform this operation on a closed dataset")};
        ++editCalls;
        editing = true;
    }
    void setFilter(const QString& text) override { filter = text; }

    std::vector<std::unique_ptr<MemoryField>> fields;
    bool active = true;
    bool editing = false;
    bool first = true;
    bool last = false;
    // Fixed answers for the engine's navigation questions. Tests change them to steer which branch
    // an action takes.
    int32_t records = 3;
    int editCalls = 0;
    QString filter;
};

// Defined here, once MemoryDataSet is complete, because it reads the owner's editing flag.
inline void MemoryField::set(const QVariant& v) {
    if (!m_owner.editing) throw ActionError{QStringLiteral("Dataset not in edit or insert mode")};
    value = v;
}

// Hands out its pending change by reference, so whatever the engine writes there stays visible to
// the test.
class FadingTestView final : public RecordingView, public FadingView {
  public:
    bool fadeActive() const override { return active; }
    PendingFadeChange& pendingChange() override { return pending; }
    void fadeOutForChange() override { ++fadeOuts; }
    bool active = true;
    PendingFadeChange pending;
    int fadeOuts = 0;
};

class ChartTestView final : public RecordingView, public ChartView {
  public:
    struct Point {
        double x, y;
        QString label;
    };
    std::vector<std::vector<Point>> series;
    int32_t seriesIdx = 0, valueIdx = 0;

    int32_t seriesIndex() const override { return seriesIdx; }
    void setSeriesIndex(int32_t i) override { seriesIdx = i; }
    int32_t valueIndex() const override { return valueIdx; }
    void setValueIndex(int32_t i) override { valueIdx = i; }
    int32_t seriesCount() const override { return int32_t(series.size()); }
    // Series and point indexes are used directly as vector indexes, so callers pass only ones that
    // exist.
    int32_t pointCount(int32_t s) const override { return int32_t(series[size_t(s)].size()); }
    double xValue(int32_t s, int32_t p) const override { return series[size_t(s)][size_t(p)].x; }
    double yValue(int32_t s, int32_t p) const override { return series[size_t(s)][size_t(p)].y; }
    void setXValue(int32_t s, int32_t p, double v) override { series[size_t(s)][size_t(p)].x = v; }
    void setYValue(int32_t s, int32_t p, double v) override { series[size_t(s)][size_t(p)].y = v; }
    // The new point's x is its position. A series holding 2 points gets x = 2, and the call
    // returns 2.
    int32_t addPoint(int32_t s, double value, const QString& label) override {
        series[size_t(s)].push_back({double(series[size_t(s)].size()), value, label});
        return int32_t(series[size_t(s)].size()) - 1;
    }
    // Points after p move down one place, so their indexes shrink by one.
    void deletePoint(int32_t s, int32_t p) override {
        series[size_t(s)].erase(series[size_t(s)].begin() + p);
    }
};

class SlideShowTestView final : public RecordingView, public SlideShowView {
  public:
    QStringList pictures;
    int32_t active = 0;
    QStringList files() const override { return pictures; }
    int32_t activeIndex() const override { return active; }
    // Stores the index as given, so a test can read back which picture was asked for.
    void showPicture(int32_t index) override { active = index; }
    std::vector<SlideShowOperation> operations;
    // Records operations in call order for the test to compare.
    void operate(SlideShowOperation operation) override { operations.push_back(operation); }
};

// Each test gets a fresh headless form, a scripted host, the commands
// registered, the runtime role and a fixed locale.
class ActionTest : public ::testing::Test {
  protected:
    // Members are built in declaration order: host, messages and project come before runContext,
    // which takes them, and form before root, which binds to its root object. Reordering the
    // fields would hand out unbuilt members.
    ActionTest() : runContext(project, host, messages), form(runContext), root(*form.rootObject()) {
        registerValueCommands(commandTable());
        // Role state and the default locale are process-wide, so both are saved before being
        // changed and put back by the destructor. Tests run in the runtime role, neither designer
        // nor preview.
        savedRole = roleState();
        roleState().DesignerRole = false;
        roleState().Preview = false;
        savedLocale = QLocale();
        // A fixed locale keeps number and date text the same on every machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    ~ActionTest() override {
        roleState() = savedRole;
        QLocale::setDefault(savedLocale);
    }

    // Builds the object and a fresh block of the kind initialized with its name, then appends it
    // to parent, or to the root without one. The form is always told about the root's children,
    // even for a nested add.
    TAuObject& add(TObjectType kind, const QString& name, TAuObject* parent = nullptr) {
        auto object = NewAuObject();
        object->ObjectType = kind;
        object->ObjectName = name;
        object->Block = CreateObjectBlock(kind);
        object->Block->initNew(name);
        TAuObject& added = *(parent ? parent : &root)->appendChild(std::move(object));
        form.childObjectsReplaced(root);
        return added;
    }
    // An unchecked static_cast: the caller must name the block class that matches the object's
    // kind.
    template <class B> B& block(TAuObject& object) { return static_cast<B&>(*object.Block); }
    // Dereferences findObject's result, so the variable must have been added before.
    SimpleTextBlock& variable(const QString& name) { return block<SimpleTextBlock>(*form.findObject(name)); }
    SimpleTextBlock& addVariable(const QString& name) {
        return block<SimpleTextBlock>(add(otSimpleText, name));
    }
    // Any previous control is replaced. The object owns the new view, and the reference holds only
    // while that control stays in place.
    template <class V> V& attach(TAuObject& object) {
        auto view = std::make_unique<V>();
        V& ref = *view;
        object.Control = std::move(view);
        return ref;
    }

    // Runs the action as an event's list does: an error ends it and is shown.
    void run(const TAuAction& a) { RunEventActions(&form, TAuActions{a}); }

    // Returns GetAuObjectValue's result, and out is filled as that function fills it.
    bool value(const QString& object, const QString& property, TAuValue& out,
               const QString& partnerObject = {}, const QString& partnerProperty = {}) {
        return GetAuObjectValue(&form, object, property, out, partnerObject, partnerProperty);
    }

    TestHost host;
    StderrMessageSink messages;
    TAutoRunProject project;
    RunContext runContext;
    FormSession form;
    TAuObject& root;
    RoleState savedRole;
    QLocale savedLocale;
};

} // namespace dovetrel::test
