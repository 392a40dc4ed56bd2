// Helpers of the grid dialog tests: answering a modal dialog that a click
// opens with exec().
#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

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

} // namespace dovetrel::gridtest
