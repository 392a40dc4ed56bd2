// Shared test helpers: a message sink that records boxes, and byte helpers.
#pragma once

#include "model/Messages.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <initializer_list>

namespace dovetrel::test {

// Records every box as "caption: text" and answers with the default button.
class RecordingSink final : public MessageSink {
  public:
    RecordingSink();
    ~RecordingSink() override;
    MessageAnswer show(const QString& caption, const QString& text, MessageIcon icon, MessageButtons buttons,
                       MessageAnswer defaultAnswer) override;
    QStringList messages;
};

QByteArray bytes(std::initializer_list<int> values);
QString hex(const QByteArray& data);

} // namespace dovetrel::test
