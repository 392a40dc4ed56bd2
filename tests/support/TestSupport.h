// Shared test helpers: message sinks that record boxes (one answering
// questions from a script), and byte helpers.
#pragma once

#include "model/Messages.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

namespace dovetrel::test {

// Records every box as "caption: text" and answers with the default button.
class RecordingSink final : public MessageSink {
  public:
    MessageAnswer show(const QString& caption, const QString& text, MessageIcon icon, MessageButtons buttons,
                       MessageAnswer defaultAnswer) override;
    QStringList messages;
};

// Records every box as "caption: text" with its icon and buttons; questions
// take the scripted answers in order, then the default. A box with only an
// OK button takes none of them.
class ScriptedSink final : public MessageSink {
  public:
    MessageAnswer show(const QString& caption, const QString& text, MessageIcon icon, MessageButtons buttons,
                       MessageAnswer defaultAnswer) override;
    QStringList messages;
    std::vector<MessageIcon> icons;
    std::vector<MessageButtons> buttonSets;
    QList<MessageAnswer> answers;
};

// Prints every box on stderr: for work whose boxes a test does not look at.
MessageSink& stderrMessages();

QByteArray bytes(std::initializer_list<int> values);
QString hex(const QByteArray& data);

} // namespace dovetrel::test
