/*
 * Runs one browser session. `WebSession` owns a run over the shared project, a chain of `WebPage`
 * objects from the main form to the one shown, and the alerts, redirect and pending navigation to
 * report. Exit and ShowForm reach `webProjectAction` through the run's runner, while CloseForm,
 * Message and VisitWebsite are replaced in the command table by functions here; each of these
 * finds the session through its `WebHost` and only records a request. `navigate` carries out a
 * recorded request once the list that asked for it has finished. `answer` hands the gathered
 * alerts, redirect and focus to the browser within `document` or `event`.
 */
#include "web/WebSession.h"

#include "actions/CommandSets.h"
#include "actions/DataCommands.h"
#include "actions/Dispatcher.h"
#include "actions/FormCommands.h"
#include "actions/ValueCommands.h"
#include "actions/ValueSources.h"
#include "data/objects/DataWeb.h"
#include "web/WebMarkup.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace dovetrel::web {

namespace {

// Alerted when a page cannot load, from `start` and `showSubForm` alike.
const QString kCreateError = QStringLiteral("Create web page error!");

WebSession* sessionOf(RunContext& run) {
    // The cast gives null when the run's host is not a `WebHost`, and the web functions then
    // return false.
    auto* host = dynamic_cast<WebHost*>(&run.host());
    return host ? &host->session() : nullptr;
}

// The project commands that act on the page chain and the session.
bool webProjectAction(RunContext& run, const TAuAction& action, ActionForm*) {
    WebSession* session = sessionOf(run);
    if (!session) return false;
    switch (action.Command) {
    case ctExit:
        session->exitLater();
        return true;
    case ctShowForm:
    case ctShowFormModal: {
        // While a page is showing, a ShowForm is refused, so an OnShow list cannot open another
        // page.
        if (session->showing()) return false;
        // `findProjectForm` looks the form up by `Param1`; a negative index means no such form,
        // and the command fails.
        const int index = findProjectForm(run.project(), action.Param1);
        if (index < 0) return false;
        // Only recorded here. `m_pending` holds one request, so the last one asked for wins.
        session->showFormLater(index);
        return true;
    }
    default:
        return false;
    }
}

bool webCloseForm(ActionForm* form, const TAuAction&) {
    WebSession* session = form ? sessionOf(form->run()) : nullptr;
    if (!session) return false;
    // Going back from the main page ends the session (see `goBack`).
    session->goBackLater();
    return true;
}

// The value's text goes to the browser; the icon, buttons and answer lists
// play no part, and a page's showing sends no message.
bool webMessage(ActionForm* form, const TAuAction& action) {
    WebSession* session = form ? sessionOf(form->run()) : nullptr;
    TAuValue value;
    if (!session || !GetAuObjectValue(form, action.Param1, action.Param3, value)) return false;
    // Outside a showing the text becomes an alert; during one it is dropped, but the command still
    // succeeds.
    if (!session->showing()) session->addAlert(ValueText(value));
    return true;
}

// The browser goes to the address as written.
bool webVisitWebsite(ActionForm* form, const TAuAction& action) {
    WebSession* session = form ? sessionOf(form->run()) : nullptr;
    if (!session || action.Param1.isEmpty()) return false;
    // The address is sent once, as "redirect" in the next answer.
    session->redirect(action.Param1);
    return true;
}

} // namespace

// Boxes other than the Message command's (which is skipped while a page
// shows) reach the browser also from a page's OnShow list.
MessageAnswer WebHost::messageBox(const QString&, const QString& text, MessageIcon, MessageButtons,
                                  MessageAnswer defaultAnswer) {
    // Nobody can answer on the server, so every box returns its default answer at once.
    m_session.addAlert(text);
    return defaultAnswer;
}

void WebHost::showError(const QString& message) {
    m_session.addAlert(message);
}

WebSession::WebSession(const TAutoRunProject& project, const QString& projectFile, OpenRetry retry)
    : m_run(project, m_host, m_messages), m_retry(retry) {
    m_run.projectFile = projectFile;
    // With this runner, Exit and ShowForm go to `webProjectAction`.
    m_run.runner = &webProjectAction;
}

WebSession::~WebSession() {
    // Pages go before the connections their datasets use.
    m_run.mainForm = nullptr;
    // Pages go newest first; each form's parent is the page below it.
    while (!m_pages.empty())
        m_pages.pop_back();
    // Connections are cleared after the pages because the pages' datasets use them.
    m_run.connections().clear();
}

void WebSession::start() {
    // The result is only stored; a failure does not stop the main page from loading.
    m_connectionState =
        LoadSessionConnections(m_run.project(), m_run.projectFile, m_retry, m_run.connections(), m_messages);
    auto page = std::make_unique<WebPage>(m_run, m_host);
    m_run.mainForm = &page->form();
    const bool loaded = page->load(0);
    // The main page is pushed even when it fails to load, so `current()` returns the empty page
    // and `document` shows nothing but the alert.
    m_pages.push_back(std::move(page));
    if (!loaded) {
        m_alerts << kCreateError;
        return;
    }
    // Showing runs the OnShow list; `navigate` then carries out any Back or Exit it recorded.
    showPage(*m_pages.back());
    navigate();
}

void WebSession::showPage(WebPage& page) {
    // True only during the page's `showing()` call, so `webMessage` drops messages and ShowForm is
    // refused then.
    m_showing = true;
    page.form().showing();
    m_showing = false;
}

void WebSession::showSubForm(int index) {
    WebPage* shown = current();
    // Asking for the page already shown does nothing.
    if (!shown || index == shown->formIndex()) return;
    // A form already in the chain is returned to: with forms 0, 3, 5 open, showing 3 resizes the
    // chain to 0, 3 and shows 3 again.
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i]->formIndex() == index) {
            m_pages.resize(i + 1);
            showPage(*m_pages[i]);
            return;
        }
    auto page = std::make_unique<WebPage>(m_run, m_host);
    // A failed load leaves the chain unchanged and adds the alert.
    if (!page->load(index)) {
        m_alerts << kCreateError;
        return;
    }
    // The new page's parent is the page it was opened from.
    page->form().setParentForm(&shown->form());
    m_pages.push_back(std::move(page));
    showPage(*m_pages.back());
}

void WebSession::goBack() {
    // With only the main page left, going back ends the session.
    if (m_pages.size() < 2) {
        end();
        return;
    }
    m_pages.pop_back();
    showPage(*m_pages.back());
}

void WebSession::end() {
    m_ended = m_run.project().TerminateMessage;
}

// A list that shows a page may ask for another; each request is done once
// the lists before it have finished, until none is left or the session ends.
void WebSession::navigate() {
    // Each step may record another request, e.g. a shown page's OnShow running CloseForm, so the
    // loop runs until none is left or the session has ended.
    while (m_pending && !m_ended) {
        const Pending pending = *m_pending;
        m_pending.reset();
        switch (pending.kind) {
        case Pending::Show:
            showSubForm(pending.index);
            break;
        case Pending::Back:
            goBack();
            break;
        case Pending::Exit:
            end();
            break;
        }
    }
    // Cleared again so that a request left over when the session ended cannot carry into the next
    // event.
    m_pending.reset();
}

QString WebSession::document(const QString& sessionPath) {
    QString body;
    QString title;
    QString color;
    if (m_ended) {
        body = QStringLiteral("<p class=\"ended\">%1</p>").arg(html(*m_ended));
    } else if (WebPage* page = current()) {
        title = page->title();
        color = page->color();
        body = page->controls();
    }
    // `answer` consumes the alerts and the redirect, so the first document carries those raised by
    // `start` and they are not told again.
    const QJsonObject state = answer();
    const QString data = QString::fromUtf8(QJsonDocument(state).toJson(QJsonDocument::Compact));
    // The title, path and state JSON are escaped; the controls' markup goes in as is. The script
    // posts to `sessionPath` plus "event", i.e. "/s/<id>/event".
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                          "<meta name=\"referrer\" content=\"no-referrer\"><title>%1</title>"
                          "<style>#page{position:relative;min-height:100vh;margin:0}"
                          "#page>*{position:absolute;box-sizing:border-box;margin:0}</style>"
                          "<script src=\"/dovetrel.js\" defer></script></head>"
                          "<body style=\"margin:0\" data-post=\"%2event\" data-state=\"%3\">"
                          "<div id=\"page\" style=\"%4\">%5</div></body></html>\n")
        .arg(html(title), html(sessionPath), html(data),
             color.isEmpty() ? QString() : QStringLiteral("background-color:%1").arg(color), body);
}

QJsonObject WebSession::event(const QUrlQuery& form) {
    // Once the session has ended, or with no page, the inputs are ignored and only the answer is
    // returned.
    WebPage* page = m_ended ? nullptr : current();
    if (page) {
        for (const auto& [key, value] : form.queryItems(QUrl::FullyDecoded)) {
            // Keys have the form "o<tag>", e.g. "o12" gives tag 12; a key such as "ok" fails
            // `toInt` and is skipped.
            if (!key.startsWith(u'o')) continue;
            bool ok = false;
            const int tag = key.mid(1).toInt(&ok);
            if (ok) page->input(tag, value);
        }
        bool ok = false;
        const int tag = form.queryItemValue(QStringLiteral("ev")).toInt(&ok);
        const QString command = form.queryItemValue(QStringLiteral("cmd"), QUrl::FullyDecoded);
        // A valid "ev" with "cmd" runs that command; "ev" alone is a click; without a valid "ev"
        // only the inputs are taken.
        if (ok && !command.isEmpty())
            page->command(tag, command, form.queryItemValue(QStringLiteral("val"), QUrl::FullyDecoded));
        else if (ok)
            page->click(tag);
        // Navigation waits until the click's list has finished.
        navigate();
    }
    QJsonObject result = answer();
    // The end text replaces the page fields in the answer.
    if (m_ended) {
        result[QStringLiteral("end")] = *m_ended;
    } else if (WebPage* shown = current()) {
        result[QStringLiteral("title")] = shown->title();
        result[QStringLiteral("color")] = shown->color();
        result[QStringLiteral("html")] = shown->controls();
    }
    return result;
}

// What the browser is told besides the page: alerts, a redirect, the
// focus. Alerts and redirects are told once.
QJsonObject WebSession::answer() {
    QJsonObject result;
    // "alerts" is always present, even as an empty array.
    result[QStringLiteral("alerts")] = QJsonArray::fromStringList(m_alerts);
    m_alerts.clear();
    if (!m_redirect.isEmpty()) result[QStringLiteral("redirect")] = m_redirect;
    m_redirect.clear();
    // The focus is named "o<tag>", the same form as the input keys.
    if (WebPage* page = current(); page && !m_ended)
        if (const int focus = page->focusTag(); focus >= 0)
            result[QStringLiteral("focus")] = QStringLiteral("o%1").arg(focus);
    return result;
}

void InstallWebCommands() {
    CommandTable& table = commandTable();
    registerFormCommands(table);
    registerValueCommands(table);
    registerDataCommands(table);
    // After the families are registered, every command that `WebPageRunsCommand` rejects is
    // cleared. Grid paging and the three web handlers are set afterwards, so the clearing does not
    // remove them.
    for (int command = 0; command < kCommandTypeCount; ++command)
        if (!WebPageRunsCommand(command)) table.set(TCommandType(command), nullptr);
    registerGridPaging(table);
    table.set(ctCloseForm, webCloseForm);
    table.set(ctMessage, webMessage);
    table.set(ctVisitWebsite, webVisitWebsite);
}

} // namespace dovetrel::web
