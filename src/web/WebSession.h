// One browser session of a web application: its own run (connections,
// variables, pages) over the process's read-only project, the chain of pages
// from the main page to the one shown, and what the browser is to be told
// after each event. A session lives on one worker thread and every call
// comes from that thread.
#pragma once

#include "actions/ActionHost.h"
#include "actions/RunContext.h"
#include "model/Messages.h"
#include "web/SessionConnections.h"
#include "web/WebPage.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrlQuery>
#include <memory>
#include <optional>
#include <vector>

namespace dovetrel::web {

class WebSession;

// The host of a session's pages: boxes and errors become alerts in the
// browser; dialogs are cancelled and nothing opens on the server.
class WebHost final : public ActionHost {
  public:
    explicit WebHost(WebSession& session) : m_session(session) {}
    WebSession& session() const { return m_session; }

    MessageAnswer messageBox(const QString& caption, const QString& text, MessageIcon icon,
                             MessageButtons buttons, MessageAnswer defaultAnswer) override;
    void showError(const QString& message) override;

  private:
    WebSession& m_session;
};

class WebSession {
  public:
    // `retry` is how the project file is opened for the session's connections.
    WebSession(const TAutoRunProject& project, const QString& projectFile, OpenRetry retry = kReadRetry);
    ~WebSession();
    WebSession(const WebSession&) = delete;
    WebSession& operator=(const WebSession&) = delete;

    // Loads the session's own connections (LoadSessionConnections) and shows the main page (form 0), running
    // its OnShow list; a main page that cannot be made stays empty and the browser is told "Create web page
    // error!".
    void start();

    // The whole document of the page shown; `sessionPath` is the session's
    // address ("/s/<id>/"), where the page's script posts its events.
    QString document(const QString& sessionPath);
    // An event the browser posted: the values of the changed inputs ("o<tag>"
    // keys) are taken, then the click of "ev" runs, or, when "cmd" is given,
    // that command of the control "ev" with the value "val" (a navigator
    // button, a grid link). The answer tells the browser what to show.
    QJsonObject event(const QUrlQuery& form);

    // Set once the session has ended (Exit, going back from the main page):
    // the text the browser shows in its place.
    const std::optional<QString>& ended() const { return m_ended; }

    // How loading the session's connections went; nothing shows it.
    const SessionConnections& connectionState() const { return m_connectionState; }

    // The engine's view of the session's run.
    RunContext& run() { return m_run; }
    // The page whose lists are running; nullptr outside an event.
    WebPage* current() const { return m_pages.empty() ? nullptr : m_pages.back().get(); }
    // Lists run for a page's showing: messages and form changes are skipped.
    bool showing() const { return m_showing; }

    void addAlert(const QString& text) { m_alerts << text; }
    void redirect(const QString& address) { m_redirect = address; }
    // Navigation asked for by the running list, done once it has finished.
    void showFormLater(int index) { m_pending = Pending{Pending::Show, index}; }
    void goBackLater() { m_pending = Pending{Pending::Back, 0}; }
    void exitLater() { m_pending = Pending{Pending::Exit, 0}; }

  private:
    struct Pending {
        enum Kind { Show, Back, Exit } kind;
        int index;
    };

    void showPage(WebPage& page);
    void showSubForm(int index);
    void goBack();
    void end();
    void navigate();
    QJsonObject answer();

    QuietMessageSink m_quiet;
    WebMessageSink m_messages{m_quiet};
    WebHost m_host{*this};
    RunContext m_run;
    OpenRetry m_retry;
    SessionConnections m_connectionState;
    // The main page first, then each page opened from the one before.
    std::vector<std::unique_ptr<WebPage>> m_pages;
    QStringList m_alerts;
    QString m_redirect;
    std::optional<Pending> m_pending;
    std::optional<QString> m_ended;
    bool m_showing = false;
};

// Fills the command table for web pages: the engine's families, less the
// commands a web page does not run, with the web's own Message (its text to
// the browser), CloseForm (back along the page chain) and VisitWebsite (a
// redirect); Exit and ShowForm reach the sessions' runner. Called once
// before any session starts.
void InstallWebCommands();

} // namespace dovetrel::web
