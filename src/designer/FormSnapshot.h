// Undo and redo on the working form: every step keeps the form stream from
// before and after it, which is small next to the form's controls, and going
// back loads that stream again.
#pragma once

#include <QByteArray>
#include <QUndoCommand>
#include <functional>

namespace dovetrel {

class TAutoRunForm;

// The working form's stream as it stands.
QByteArray takeSnapshot(TAutoRunForm& form);
// Loads a stream taken by takeSnapshot into the working form.
bool restoreSnapshot(TAutoRunForm& form, const QByteArray& snapshot);

class FormSnapshotCommand final : public QUndoCommand {
  public:
    // The change has been made already; `restored` runs after every undo
    // and redo, so that the windows follow the form.
    FormSnapshotCommand(const QString& text, TAutoRunForm& form, QByteArray before, QByteArray after,
                        std::function<void()> restored);
    void undo() override;
    void redo() override;

  private:
    TAutoRunForm& m_form;
    QByteArray m_before;
    QByteArray m_after;
    std::function<void()> m_restored;
    bool m_done = true; // the first redo is the change itself
};

} // namespace dovetrel
