/*
 * Holds one form of the running project as a web page. load reads the form record into a
 * FormSession, refuses it unless every top-level object has a web control and none has children,
 * and then attaches each control's state. A tag is an object's index among the root's objects:
 * controls writes each object with its tag, and input, click and command use the tag to find the
 * object the browser posted for. While no form is loaded, every accessor answers empty, null or
 * -1.
 */
#include "web/WebPage.h"

#include "actions/RunContext.h"
#include "web/WebKindTable.h"
#include "web/WebMarkup.h"

namespace dovetrel::web {

namespace {

// Only flat pages are shown: one top-level object with children, or without a web kind, makes the
// whole page unshowable.
bool showable(const TAuObject& root) {
    for (const auto& object : root.Objects)
        if (!object->Objects.empty() || !webKinds().get(object->ObjectType)) return false;
    return true;
}

} // namespace

WebPage::WebPage(RunContext& run, ActionHost& host) : m_form(std::make_unique<FormSession>(run, &host)) {}

bool WebPage::load(int index) {
    const auto& forms = m_form->run().project().Forms;
    // Cleared first, so a failed load leaves no page loaded, even a page that loaded before.
    m_loaded = false;
    if (index < 0 || size_t(index) >= forms.size()) return false;
    // A page that failed shows and runs nothing of what was read.
    if (!m_form->loadRecord(*forms[size_t(index)]) || !m_form->rootObject() ||
        !showable(*m_form->rootObject()))
        return false;
    m_form->FormIndex = index;
    m_loaded = true;
    // showable has checked every kind, so kind always has an entry here.
    for (const auto& object : m_form->rootObject()->Objects)
        if (const WebKind* kind = webKinds().get(object->ObjectType); kind->attach)
            kind->attach(*object, *m_form);
    return true;
}

QString WebPage::title() const {
    const auto& forms = m_form->run().project().Forms;
    const int index = m_form->FormIndex;
    if (!m_loaded || index < 0 || size_t(index) >= forms.size()) return {};
    return forms[size_t(index)]->WebFormCaption;
}

QString WebPage::color() const {
    const auto& forms = m_form->run().project().Forms;
    const int index = m_form->FormIndex;
    if (!m_loaded || index < 0 || size_t(index) >= forms.size()) return {};
    return cssColor(forms[size_t(index)]->WebFormColor);
}

QString WebPage::controls() const {
    QString out;
    if (!m_loaded) return out;
    const TAuObject* root = m_form->rootObject();
    if (!root) return out;
    for (size_t tag = 0; tag < root->Objects.size(); ++tag) {
        const TAuObject& object = *root->Objects[tag];
        // render exists for every object because showable checked each object's kind.
        webKinds().get(object.ObjectType)->render(out, object, int(tag));
    }
    return out;
}

TAuObject* WebPage::object(int tag) const {
    const TAuObject* root = m_loaded ? m_form->rootObject() : nullptr;
    if (!root || tag < 0 || size_t(tag) >= root->Objects.size()) return nullptr;
    return root->Objects[size_t(tag)].get();
}

bool WebPage::input(int tag, const QString& value) {
    TAuObject* target = object(tag);
    // A disabled object takes no input; the result is also false when the kind has no input
    // function or rejects the value.
    if (!target || !target->Enable) return false;
    const WebKind* kind = webKinds().get(target->ObjectType);
    return kind && kind->input && kind->input(*target, value);
}

void WebPage::click(int tag) {
    TAuObject* target = object(tag);
    // An object whose click list is empty, or whose kind posts no event, runs nothing.
    if (!target || !target->Enable || clickEvent(*target) == WebEvent::None) return;
    m_form->click(*target);
}

void WebPage::command(int tag, const QString& command, const QString& value) {
    TAuObject* target = object(tag);
    if (!target || !target->Enable) return;
    const WebKind* kind = webKinds().get(target->ObjectType);
    if (kind && kind->command) kind->command(*target, *m_form, command, value);
}

int WebPage::focusTag() const {
    const TAuObject* focused = m_form->focusedObject();
    const TAuObject* root = m_loaded ? m_form->rootObject() : nullptr;
    // -1 when nothing is focused, no page is loaded, or the focused object is not one of the
    // root's objects.
    if (!focused || !root) return -1;
    for (size_t tag = 0; tag < root->Objects.size(); ++tag)
        if (root->Objects[tag].get() == focused) return int(tag);
    return -1;
}

} // namespace dovetrel::web
