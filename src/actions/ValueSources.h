// Value sources: a pair of texts stored in an action (an object part and a
// property part) evaluated to one typed value.
#pragma once

#include "actions/ActionValue.h"

#include <optional>

namespace dovetrel {

class ActionForm;
class MessageSink;

// The second source an evaluation may be given. It lends its type to
// "[Constant]", takes part in the operator sources and decides how a
// dataset field is read. It is evaluated at its first use, once, without a
// partner of its own; reading has no effect on any object, so a partner that
// nothing asks for is never read.
class PartnerValue {
  public:
    PartnerValue() = default;
    // No partner when either part is empty.
    PartnerValue(ActionForm* form, const QString& object, const QString& property);
    // The partner's value; nullptr when there is none or it has no value.
    const TAuValue* get();

  private:
    // The parts belong to the caller's action, which outlives the evaluation.
    ActionForm* m_form = nullptr;
    const QString* m_object = nullptr;
    const QString* m_property = nullptr;
    bool m_given = false;
    bool m_evaluated = false;
    std::optional<TAuValue> m_value; // once evaluated with a value
};

// Evaluates the source on the form; false when it has no value (unknown
// pseudo-source or property, missing object or field, operator without a
// fitting partner). Conversions that fail raise ActionError.
bool GetAuObjectValue(ActionForm* form, const QString& objectPart, const QString& propertyPart, TAuValue& out,
                      const QString& partnerObject = QString(), const QString& partnerProperty = QString());

// The system values of "[Global]"; `messages` hears that the designer's
// project has no folder yet (nullptr: nobody does).
bool GlobalValue(const QString& name, TAuValue& out, MessageSink* messages);

enum class ValueOperator { Add, Subtract, Multiply, Divide };

// constant + partner, partner - constant, constant * partner, partner /
// constant, keeping the partner's code. With a partner of the integer group
// in 32-bit integers ("/" truncates toward zero), with one of the numeric
// group in doubles; other partners have no result. Division by zero raises.
std::optional<TAuValue> IntegerOperator(ValueOperator op, int32_t constant, const TAuValue& partner);
// The same in doubles; only partners of the numeric group have a result.
std::optional<TAuValue> FloatOperator(ValueOperator op, double constant, const TAuValue& partner);

// An object addressed by an action: an object of the form, or with
// "[MainForm]"/"[ParentForm]" an object of that form whose path and property
// are written together in the property part.
struct ObjectAddress {
    ActionForm* form = nullptr;
    TAuObject* object = nullptr;
    // The caller's property text, or ownProperty when the name had to be
    // cut out of it.
    const QString* property = nullptr;
    QString ownProperty;

    ObjectAddress() = default;
    ObjectAddress(const ObjectAddress&) = delete;
    ObjectAddress& operator=(const ObjectAddress&) = delete;
};
bool ResolveObjectAddress(ActionForm* form, const QString& objectPart, const QString& propertyPart,
                          ObjectAddress& out);

} // namespace dovetrel
