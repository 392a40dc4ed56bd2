// An action form over records alone, without controls: headless runs, the
// test suite and the benchmarks drive actions through it.
#pragma once

#include "actions/ActionForm.h"
#include "actions/ControlViews.h"
#include "actions/ObjectIndex.h"

namespace dovetrel {

class RecordsForm final : public ActionForm, public FormControls {
  public:
    // Without a main form this form is the application's main form.
    RecordsForm(TAuObject& root, ActionHost& host, ActionForm* mainForm = nullptr,
                ActionForm* parentForm = nullptr);

    TAuObject& root() const { return m_root; }
    // The object that last took the focus.
    TAuObject* focusedObject() const { return m_focused; }

    // ActionForm
    TAuObject* findObject(const QString& path) override { return m_index.find(path); }
    ActionForm* mainForm() override { return m_mainForm ? m_mainForm : this; }
    ActionForm* parentForm() override { return m_parentForm; }
    ActionHost& host() override { return m_host; }

    // FormControls
    void focusObject(TAuObject& object) override { m_focused = &object; }
    void childObjectsReplaced(TAuObject&) override;

  private:
    TAuObject& m_root;
    ActionHost& m_host;
    ActionForm* m_mainForm;
    ActionForm* m_parentForm;
    ObjectIndex m_index;
    TAuObject* m_focused = nullptr;
};

} // namespace dovetrel
