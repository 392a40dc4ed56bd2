// Helpers of the grid dialog tests: answering a modal dialog that a click
// opens with exec(), and message boxes answered from a script.
#pragma once

#include "model/Messages.h"

#include <QApplication>
#include <QList>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <vector>

namespace dovetrel::gridtest {

// Runs `act` on the next modal dialog of type Dialog once its exec() loop
// runs; `act` closes it. Sets `*ran` when it did.
template <class Dialog> void whenModal(std::function<void(Dialog&)> act, bool* ran = nullptr) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act), ran] {
        auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        timer->stop();
        timer->deleteLater();
        if (ran) *ran = true;
        act(*dialog);
    });
    timer->start();
}

// Records every box and answers from `answers` in turn, then with the default.
class ScriptedSink final : public MessageSink {
  public:
    ScriptedSink() { setMessageSink(this); }
    ~ScriptedSink() override { setMessageSink(nullptr); }
    ScriptedSink(const ScriptedSink&) = delete;
    ScriptedSink& operator=(const ScriptedSink&) = delete;

    MessageAnswer show(const QString& caption, const QString& text, MessageIcon icon, MessageButtons buttons,
                       MessageAnswer defaultAnswer) override {
        messages << caption + QStringLiteral(": ") + text;
        icons.push_back(icon);
        buttonSets.push_back(buttons);
        return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
    }

    QStringList messages;
    std::vector<MessageIcon> icons;
    std::vector<MessageButtons> buttonSets;
    QList<MessageAnswer> answers;
};

} // namespace dovetrel::gridtest
