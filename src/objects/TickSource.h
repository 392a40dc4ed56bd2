// The repeating timers of the animated objects (fades, text and shape
// animations, scrolling). A control never makes a QTimer itself: it asks its
// form for a tick source (NewTickSource), so that a test's form can hand out
// sources it steps by hand and run a whole fade without waiting.
#pragma once

#include <QTimer>
#include <functional>
#include <memory>

namespace dovetrel {

class TickSource {
  public:
    virtual ~TickSource() = default;
    // Runs with the interval; a non-positive interval stops it. Setting the
    // interval a running source already has does not restart it, as with a
    // platform timer.
    virtual void setInterval(int milliseconds) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual int interval() const = 0;

    // Called on every tick; set by the owner before the source is started.
    std::function<void()> onTick;
};

using TickSourcePtr = std::unique_ptr<TickSource>;

// The program's tick source: a message timer of the user-interface thread.
class TimerTickSource final : public TickSource {
  public:
    TimerTickSource();
    void setInterval(int milliseconds) override;
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    int interval() const override { return m_timer.interval(); }

  private:
    QTimer m_timer;
};

// A form that hands out its own tick sources implements this next to
// FormContext; the others get message timers.
class TickSourceProvider {
  public:
    virtual ~TickSourceProvider() = default;
    virtual TickSourcePtr newTickSource() = 0;
};

// A stopped tick source for a control on `form`.
template <class Form> TickSourcePtr NewTickSource(Form& form) {
    if (auto* provider = dynamic_cast<TickSourceProvider*>(&form)) return provider->newTickSource();
    return std::make_unique<TimerTickSource>();
}

} // namespace dovetrel
