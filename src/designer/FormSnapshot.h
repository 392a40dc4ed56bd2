// Undo and redo on the working form: every step keeps the form stream from
// before and after it, which is small next to the form's controls, and going
// back loads that stream again.
#pragma once

#include <QByteArray>
#include <QUndoCommand>
#include <functional>
#include <utility>

namespace dovetrel {

class TAutoRunForm;

// The working form's stream as it stands.
QByteArray takeSnapshot(TAutoRunForm& form);
// The stream of the form's settings as they stand, the size included, where
// takeSnapshot stores the window's own size: a changed setting reaches the
// window by loading this stream.
QByteArray takeModelSnapshot(TAutoRunForm& form);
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

// A change of a record outside the working form (the project's values, a
// form's name): `undo` and `redo` set the old and the new value, and
// `restored` runs after each.
class RecordValueCommand final : public QUndoCommand {
  public:
    RecordValueCommand(const QString& text, std::function<void()> undo, std::function<void()> redo,
                       std::function<void()> restored)
        : QUndoCommand(text), m_undo(std::move(undo)), m_redo(std::move(redo)),
          m_restored(std::move(restored)) {}
    void undo() override {
        m_undo();
        m_restored();
    }
    void redo() override {
        if (std::exchange(m_done, false)) return;
        m_redo();
        m_restored();
    }

  private:
    std::function<void()> m_undo, m_redo, m_restored;
    bool m_done = true; // the first redo is the change itself
};

} // namespace dovetrel
