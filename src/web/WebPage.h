// One web page: a form session of one project form, shown as HTML by the
// light web controls of its top-level objects. A page holds only what a form
// that the web can show holds: top-level objects of kinds with a web control.
#pragma once

#include "runtime/FormSession.h"

#include <QString>
#include <memory>

namespace dovetrel::web {

class WebPage {
  public:
    WebPage(RunContext& run, ActionHost& host);

    // Loads the project form at `index` with its datasets; false when it
    // cannot be read or holds an object that a web page cannot show (a kind
    // without a web control, an object with children). A page that failed
    // stays empty.
    bool load(int index);

    FormSession& form() { return *m_form; }
    int formIndex() const { return m_form->FormIndex; }
    QString title() const;
    // The page's background colour ("#rrggbb"), or empty.
    QString color() const;
    // The markup of the page's controls, in stream order.
    QString controls() const;

    // The top-level object whose tag (its index among them) is `tag`, or nullptr.
    TAuObject* object(int tag) const;
    // A value the browser posted for the control of `tag`; false when there
    // is no such control or it takes no such value.
    bool input(int tag, const QString& value);
    // The browser's click (or selection change) on the control of `tag`: its
    // click list runs when the control posts one.
    void click(int tag);
    // A command the control of `tag` posted from one of its own elements.
    void command(int tag, const QString& command, const QString& value);
    // The tag of the object that the last list gave the focus, or -1.
    int focusTag() const;

  private:
    std::unique_ptr<FormSession> m_form;
    bool m_loaded = false;
};

} // namespace dovetrel::web
