// What each object kind is on a web page: the markup its light control
// writes from the object's block, the values it takes back from the
// browser, and the browser event that runs its click list. Each kind family
// registers its web controls from its folder (the family's *Web.cpp); the
// families are listed once, in objects/WebKinds.cpp. A kind without an entry
// cannot be shown on a web page. Built on first use, read-only afterwards.
#pragma once

#include "model/Records.h"

#include <QString>
#include <array>

namespace dovetrel {
class ActionForm;
}

namespace dovetrel::web {

enum class WebEvent {
    None,   // the control posts nothing of itself
    Click,  // a click posts the object's click list
    Change, // a change of selection posts it
};

struct WebKind {
    // Writes the control: one positioned element with the attributes of
    // controlAttributes; its input element, if any, is named "o<tag>".
    void (*render)(QString& out, const TAuObject& object, int tag) = nullptr;
    // Takes the value the browser posted for the control's input; false
    // when the value is not one the control can hold.
    bool (*input)(TAuObject& object, const QString& value) = nullptr;
    WebEvent event = WebEvent::None;
    // Gives the object the control state that lives beside its block (a
    // chart's points), once the page's datasets are open; the state goes
    // with the object's Control.
    void (*attach)(TAuObject& object, ActionForm& page) = nullptr;
    // A command posted by one of the control's own elements (a navigator
    // button, a link in a grid column): `command` names it, `value` is what
    // the element carries. Unknown commands do nothing.
    void (*command)(TAuObject& object, ActionForm& page, const QString& command,
                    const QString& value) = nullptr;
};

class WebKindTable {
  public:
    void add(TObjectType kind, WebKind entry) { m_kinds[size_t(kind)] = entry; }
    // nullptr for a kind that has no web control.
    const WebKind* get(TObjectType kind) const {
        const WebKind& entry = m_kinds[size_t(kind)];
        return entry.render ? &entry : nullptr;
    }

  private:
    std::array<WebKind, kObjectTypeCount> m_kinds{};
};

// Fills the table with every family's web controls; defined where the families are.
void registerWebKinds(WebKindTable& table);

const WebKindTable& webKinds();

// The event that posts an object's click list: none when the list is empty.
WebEvent clickEvent(const TAuObject& object);

} // namespace dovetrel::web
