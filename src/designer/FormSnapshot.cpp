/*
 * Takes and reloads snapshots of the working form so that a change can be undone. takeSnapshot
 * writes the whole form and takeModelSnapshot writes the session's model through a StreamWriter;
 * either returns an empty array when saving fails. FormSnapshotCommand reloads its before or after
 * bytes with restoreSnapshot and then runs its callback.
 */
#include "designer/FormSnapshot.h"

#include "model/FormStream.h"
#include "model/Stream.h"
#include "runtime/AutoRunForm.h"

namespace dovetrel {

QByteArray takeSnapshot(TAutoRunForm& form) {
    StreamWriter s(form.messages());
    if (!form.SaveToStream(s)) return {};
    return s.takeData();
}

QByteArray takeModelSnapshot(TAutoRunForm& form) {
    StreamWriter s(form.messages());
    // Without a root object nothing is saved, and the result is empty, as when saving fails.
    if (!form.rootObject() || !SaveFormStream(s, form.session().model())) return {};
    return s.takeData();
}

bool restoreSnapshot(TAutoRunForm& form, const QByteArray& snapshot) {
    StreamReader s(snapshot, form.messages());
    return form.LoadFromStream(s, false);
}

FormSnapshotCommand::FormSnapshotCommand(const QString& text, TAutoRunForm& form, QByteArray before,
                                         QByteArray after, std::function<void()> restored)
    : QUndoCommand(text), m_form(form), m_before(std::move(before)), m_after(std::move(after)),
      m_restored(std::move(restored)) {}

void FormSnapshotCommand::undo() {
    restoreSnapshot(m_form, m_before);
    m_restored();
}

void FormSnapshotCommand::redo() {
    if (m_done) {
        // QUndoStack::push calls redo once. Skipping that call keeps the form as it is, since it
        // already holds m_after.
        m_done = false;
        return;
    }
    restoreSnapshot(m_form, m_after);
    m_restored();
}

} // namespace dovetrel
