/*
 * Builds the headless form with its object index rooted at the given object, and holds the focus
 * that actions give.
 */
#include "actions/RecordsForm.h"

namespace dovetrel {

RecordsForm::RecordsForm(TAuObject& root, ActionHost& host, ActionForm* mainForm, ActionForm* parentForm)
    : m_root(root), m_host(host), m_mainForm(mainForm), m_parentForm(parentForm), m_index(&root) {}

void RecordsForm::childObjectsReplaced(TAuObject&) {
    // A replaced child may be the focused object, so the focus is dropped along with the index.
    m_focused = nullptr;
    m_index.invalidate();
}

} // namespace dovetrel
