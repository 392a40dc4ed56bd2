/*
 * Turns an action's object part and property part into one typed TAuValue. GetAuObjectValue wraps
 * the optional partner source in a PartnerValue and calls evaluate, which first tries the
 * bracketed pseudo-sources (system values under "[Global]", typed constants, operator constants
 * that combine their text with the partner) and otherwise resolves an object address and reads its
 * property. The partner is evaluated lazily, at most once, only when an operator source or
 * ReadProperty asks for it. The same tables that drive evaluation also give the editor its name
 * lists, so the two cannot drift apart.
 */
#include "actions/ValueSources.h"

#include "actions/ValueSourceNames.h"

#include "actions/DateTimeText.h"
#include "actions/Dispatcher.h"
#include "actions/FormCommands.h"
#include "actions/PropertyTable.h"
#include "actions/RunContext.h"
#include "model/RoleState.h"
#include "objects/inputs/DateBlocks.h"
#include "platform/ProjectPaths.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>
#include <pwd.h>
#include <unistd.h>

namespace dovetrel {

// Keeps pointers to the caller's strings, not copies; with either part empty, get returns nullptr
// without evaluating anything.
PartnerValue::PartnerValue(ActionForm* form, const QString& object, const QString& property)
    : m_form(form), m_object(&object), m_property(&property),
      m_given(!object.isEmpty() && !property.isEmpty()) {}

const TAuValue* PartnerValue::get() {
    if (!m_given) return nullptr;
    // Marked before evaluating, so a partner without a value is not evaluated again on later
    // calls.
    if (!m_evaluated) {
        m_evaluated = true;
        TAuValue value;
        // Evaluated with no partner of its own; on failure m_value stays empty.
        if (GetAuObjectValue(m_form, *m_object, *m_property, value)) m_value = std::move(value);
    }
    return m_value ? &*m_value : nullptr;
}

namespace {

// Keeps the low 32 bits: 2147483647 + 1 gives -2147483648.
int32_t wrapped(int64_t value) {
    return int32_t(uint32_t(uint64_t(value)));
}

[[noreturn]] void divisionByZero() {
    throw ActionError{QStringLiteral("Division by zero")};
}

[[noreturn]] void floatDivisionByZero() {
    throw ActionError{QStringLiteral("Floating point division by zero")};
}

// Subtraction and division take the partner as left operand: with constant 2 and partner 10,
// Subtract gives 8 and Divide gives 5. A zero divisor raises rather than giving infinity.
double numericResult(ValueOperator op, double constant, double partner) {
    switch (op) {
    case ValueOperator::Add:
        return constant + partner;
    case ValueOperator::Subtract:
        return partner - constant;
    case ValueOperator::Multiply:
        return constant * partner;
    case ValueOperator::Divide:
        if (constant == 0) floatDivisionByZero();
        return partner / constant;
    }
    return 0;
}

// The kernel's version stands for the operating system's: major, minor and
// the third number as build.
bool systemVersion(int& major, int& minor, int& build) {
    // "6.5.0-generic" gives 6, 5, 0; "6.5" gives build 0, since an absent capture converts to 0;
    // text without two leading numbers fails.
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)\\.(\\d+)(?:\\.(\\d+))?"));
    const QRegularExpressionMatch m = pattern.match(QSysInfo::kernelVersion());
    if (!m.hasMatch()) return false;
    major = m.captured(1).toInt();
    minor = m.captured(2).toInt();
    build = m.captured(3).toInt();
    return true;
}

QString userName() {
    // The effective user's account name from the password database, or the USER environment
    // variable when there is no entry.
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

// "[Constant]" takes the partner's type.
bool constantOfPartnerType(const QString& text, const TAuValue& partner, TAuValue& out) {
    // Numeric, date and field types read the trimmed text; strings and booleans get the text as
    // given.
    const QString trimmed = text.trimmed();
    switch (partner.Id) {
    case vidInteger:
    case vidColor:
        out = TAuValue::integer(StrToInt(trimmed), partner.Id);
        return true;
    case vidFloat:
        out = TAuValue::number(StrToFloat(trimmed), vidFloat);
        return true;
    case vidDateTime:
    case vidDate:
    case vidTime: {
        // A date text is tried first, then a plain number; text neither accepts is left to
        // StrToDateTime.
        std::optional<double> v = TryStrToDateTime(trimmed);
        if (!v) v = TryStrToFloat(trimmed);
        out = TAuValue::number(v ? *v : StrToDateTime(trimmed), partner.Id);
        return true;
    }
    case vidBoolean: {
        const std::optional<bool> b = BooleanFromText(text, true);
        // A text that is not a boolean gives no value instead of raising.
        if (!b) return false;
        out = TAuValue::boolean(*b);
        return true;
    }
    case vidField:
        // For a field partner "NULL" in any letter case means a null value; other text stays a
        // string with its blanks.
        out = trimmed.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0 ? TAuValue::null()
                                                                               : TAuValue::string(text);
        return true;
    default:
        out = TAuValue::string(text);
        return true;
    }
}

enum class OperatorSource { None, Constant, StringAdd, Integer, Float };

struct OperatorName {
    const char* name;
    OperatorSource source;
    ValueOperator op;
};

// Order is the editor's order through OperatorSources; evaluation matches entries only by exact
// name.
constexpr OperatorName kOperatorSources[] = {
    {"[Constant]", OperatorSource::Constant, ValueOperator::Add},
    {"[Constant String + ]", OperatorSource::StringAdd, ValueOperator::Add},
    {"[Constant Integer + ]", OperatorSource::Integer, ValueOperator::Add},
    {"[Constant Integer - ]", OperatorSource::Integer, ValueOperator::Subtract},
    {"[Constant Integer * ]", OperatorSource::Integer, ValueOperator::Multiply},
    {"[Constant Integer / ]", OperatorSource::Integer, ValueOperator::Divide},
    {"[Constant Float + ]", OperatorSource::Float, ValueOperator::Add},
    {"[Constant Float - ]", OperatorSource::Float, ValueOperator::Subtract},
    {"[Constant Float * ]", OperatorSource::Float, ValueOperator::Multiply},
    {"[Constant Float / ]", OperatorSource::Float, ValueOperator::Divide},
};

constexpr const char* kTypedConstants[] = {"[Constant String]", "[Constant Integer]", "[Constant Float]",
                                           "[Constant Boolean]"};

struct GlobalName {
    const char* name;
    bool web; // a web page reads it too
};

// The flag drives both the editor's web list and the web check in evaluate, so changing it changes
// both together.
constexpr GlobalName kGlobalNames[] = {{"[DateTime Now]", true},
                                       {"[Random]", true},
                                       {"[Application Folder]", false},
                                       {"[Windows Version]", false},
                                       {"[Windows Major Version Number]", false},
                                       {"[Windows Minor Version Number]", false},
                                       {"[Windows Build Number]", false},
                                       {"[Is 64-bit Windows]", false},
                                       {"[User Name]", false}};

// Unknown names count as unreadable on the web, so evaluate refuses them before GlobalValue sees
// them.
bool webReadsGlobal(const QString& name) {
    for (const GlobalName& g : kGlobalNames)
        if (name == QLatin1String(g.name)) return g.web;
    return false;
}

const OperatorName* operatorSource(const QString& objectPart) {
    for (const OperatorName& o : kOperatorSources)
        if (objectPart == QLatin1String(o.name)) return &o;
    return nullptr;
}

bool evaluateOperator(const OperatorName& source, const QString& text, const TAuValue& partner,
                      TAuValue& out) {
    const QString trimmed = text.trimmed();
    std::optional<TAuValue> result;
    switch (source.source) {
    case OperatorSource::Constant:
        return constantOfPartnerType(text, partner, out);
    case OperatorSource::StringAdd:
        // Only a string partner accepts string addition; the constant is appended untrimmed.
        if (partner.Id != vidString) return false;
        out = TAuValue::string(partner.StringValue + text);
        return true;
    case OperatorSource::Integer:
        // Against a numeric partner a sum or difference takes the constant
        // as a float; a product or quotient still wants an integer.
        if (isNumericGroup(partner.Id) &&
            (source.op == ValueOperator::Add || source.op == ValueOperator::Subtract))
            result = FloatOperator(source.op, StrToFloat(trimmed), partner);
        else if (isIntegerGroup(partner.Id) || isNumericGroup(partner.Id))
            result = IntegerOperator(source.op, StrToInt(trimmed), partner);
        break;
    // A float constant has a result only with a numeric-group partner; an integer-group partner
    // gives no value.
    case OperatorSource::Float:
        if (isNumericGroup(partner.Id)) result = FloatOperator(source.op, StrToFloat(trimmed), partner);
        break;
    case OperatorSource::None:
        break;
    }
    // A partner type that no branch accepts leaves the source without a value.
    if (!result) return false;
    out = *result;
    return true;
}

} // namespace

std::optional<TAuValue> IntegerOperator(ValueOperator op, int32_t constant, const TAuValue& partner) {
    // A numeric-group partner is computed in doubles and keeps its code, so an integer constant
    // against a float partner yields a float.
    if (isNumericGroup(partner.Id))
        return TAuValue::number(numericResult(op, double(constant), partner.FloatValue), partner.Id);
    if (!isIntegerGroup(partner.Id)) return std::nullopt;
    // Widening to 64 bits forms the result exactly before wrapping: 65536 * 65536 is 4294967296,
    // which wraps to 0.
    const int64_t c = constant, p = partner.IntegerValue;
    int32_t result = 0;
    switch (op) {
    case ValueOperator::Add:
        result = wrapped(c + p);
        break;
    case ValueOperator::Subtract:
        result = wrapped(p - c);
        break;
    case ValueOperator::Multiply:
        result = wrapped(c * p);
        break;
    case ValueOperator::Divide:
        if (c == 0) divisionByZero();
        // The one overflowing quotient, -2147483648 / -1, is 2147483648 and wraps back to
        // -2147483648.
        result = wrapped(p / c);
        break;
    }
    return TAuValue::integer(result, partner.Id);
}

std::optional<TAuValue> FloatOperator(ValueOperator op, double constant, const TAuValue& partner) {
    if (!isNumericGroup(partner.Id)) return std::nullopt;
    return TAuValue::number(numericResult(op, constant, partner.FloatValue), partner.Id);
}

bool GlobalValue(const QString& name, TAuValue& out, MessageSink* messages) {
    // The version parts are filled only by the branches that need them.
    int major = 0, minor = 0, build = 0;
    if (name == QLatin1String("[DateTime Now]")) {
        out = TAuValue::number(nowAsDateTime(), vidDateTime);
    } else if (name == QLatin1String("[Random]")) {
        out = TAuValue::number(QRandomGenerator::global()->generateDouble(), vidDateTime);
    } else if (name == QLatin1String("[Application Folder]")) {
        out = TAuValue::string(GetProjectFolder(messages));
    } else if (name == QLatin1String("[User Name]")) {
        out = TAuValue::string(userName());
    } else if (name == QLatin1String("[Is 64-bit Windows]")) {
        // A 32-bit build running on a 64-bit system.
        out = TAuValue::boolean(QSysInfo::buildCpuArchitecture() != QSysInfo::currentCpuArchitecture() &&
                                QSysInfo::currentCpuArchitecture().contains(QLatin1String("64")));
    } else if (name == QLatin1String("[Windows Version]")) {
        // Example: major 6, minor 5 and build 0 give "6.5.0"; an unparsable kernel version leaves
        // all four version names without a value.
        if (!systemVersion(major, minor, build)) return false;
        out = TAuValue::string(QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(build));
    } else if (name == QLatin1String("[Windows Major Version Number]")) {
        if (!systemVersion(major, minor, build)) return false;
        out = TAuValue::integer(major);
    } else if (name == QLatin1String("[Windows Minor Version Number]")) {
        if (!systemVersion(major, minor, build)) return false;
        out = TAuValue::integer(minor);
    } else if (name == QLatin1String("[Windows Build Number]")) {
        if (!systemVersion(major, minor, build)) return false;
        out = TAuValue::integer(build);
    } else {
        return false;
    }
    return true;
}

bool ResolveObjectAddress(ActionForm* form, const QString& objectPart, const QString& propertyPart,
                          ObjectAddress& out) {
    // Without a form there is nothing to look objects up in.
    if (!form) return false;
    ActionForm* other = nullptr;
    // When the object part names another form, the property part carries both the object path and
    // the property.
    if (selectPseudoForm(*form, objectPart, propertyPart, other)) {
        if (!other) return false;
        // The last dot-separated part is the property, the rest the path: "Panel1 . Edit1 . Text"
        // gives path "Panel1.Edit1" and property "Text"; a single part fails.
        QStringList parts = propertyPart.split(u'.');
        if (parts.size() < 2) return false;
        for (QString& part : parts)
            part = part.trimmed();
        out.ownProperty = parts.takeLast();
        // property points into out itself, which is why ObjectAddress cannot be copied.
        out.property = &out.ownProperty;
        const QString path = parts.join(u'.');
        if (path.isEmpty() || out.ownProperty.isEmpty()) return false;
        out.form = other;
        out.object = other->findObject(path);
    } else {
        out.form = form;
        out.object = form->findObject(objectPart);
        // Most names carry no blanks: they are kept as they are, without a scan.
        const bool padded =
            !propertyPart.isEmpty() && (propertyPart.front().isSpace() || propertyPart.back().isSpace());
        if (padded) out.ownProperty = propertyPart.trimmed();
        // An unpadded name is used through the caller's string, which must outlive the address.
        out.property = padded ? &out.ownProperty : &propertyPart;
    }
    // form is set even when no object is found; the caller only sees false.
    return out.object != nullptr;
}

namespace {

bool evaluate(ActionForm* form, const QString& objectPart, const QString& propertyPart, PartnerValue& partner,
              TAuValue& out) {
    // Only parts starting with '[' are tried as pseudo-sources; an unmatched bracketed name falls
    // through to an ordinary object lookup.
    if (objectPart.startsWith(u'[')) {
        if (objectPart == QLatin1String("[Global]")) {
            // A web page knows only the time and a random number of the system's values.
            if (form && !roleState().DesignerRole && form->run().project().isWeb() &&
                !webReadsGlobal(propertyPart))
                return false;
            // The web restriction applies only with a form and outside the designer role; without
            // a form no message sink is passed.
            return GlobalValue(propertyPart, out, form ? &form->run().messages() : nullptr);
        }
        if (objectPart == QLatin1String("[Constant String]")) {
            // Kept as typed, blanks included, while integer and float constants are trimmed first.
            out = TAuValue::string(propertyPart);
            return true;
        }
        if (objectPart == QLatin1String("[Constant Integer]")) {
            out = TAuValue::integer(StrToInt(propertyPart.trimmed()));
            return true;
        }
        if (objectPart == QLatin1String("[Constant Float]")) {
            out = TAuValue::number(StrToFloat(propertyPart.trimmed()), vidFloat);
            return true;
        }
        if (objectPart == QLatin1String("[Constant Boolean]")) {
            const std::optional<bool> b = BooleanFromText(propertyPart, true);
            if (!b) return false;
            out = TAuValue::boolean(*b);
            return true;
        }
        // No object carries an operator's name: without a partner of the
        // right type these have no value.
        if (const OperatorName* source = operatorSource(objectPart)) {
            // Only operator sources force the partner's evaluation here; a missing or ill-typed
            // partner gives no value.
            const TAuValue* p = partner.get();
            return p && evaluateOperator(*source, propertyPart, *p, out);
        }
    }
    ObjectAddress address;
    if (!ResolveObjectAddress(form, objectPart, propertyPart, address)) return false;
    // The partner goes along to ReadProperty, which may evaluate it to decide how a dataset field
    // is read.
    return ReadProperty(address.form, *address.object, *address.property, partner, out);
}

} // namespace

bool GetAuObjectValue(ActionForm* form, const QString& objectPart, const QString& propertyPart, TAuValue& out,
                      const QString& partnerObject, const QString& partnerProperty) {
    // With the default empty partner parts no partner is given; PartnerValue keeps pointers, so
    // the strings must outlive the call.
    PartnerValue partner(form, partnerObject, partnerProperty);
    return evaluate(form, objectPart, propertyPart, partner, out);
}

QStringList TypedConstantSources() {
    QStringList names;
    for (const char* name : kTypedConstants)
        names << QLatin1String(name);
    return names;
}

QStringList OperatorSources() {
    QStringList names;
    for (const OperatorName& o : kOperatorSources)
        names << QLatin1String(o.name);
    return names;
}

QStringList GlobalValueNames(bool web) {
    QStringList names;
    // The web list keeps only flagged names; otherwise every name is listed, in table order.
    for (const GlobalName& g : kGlobalNames)
        if (g.web || !web) names << QLatin1String(g.name);
    return names;
}

} // namespace dovetrel
