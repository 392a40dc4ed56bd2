// A clock that tests step by hand: the tick sources it hands out fire when
// the test advances its time, in the order their ticks fall due, so that a
// whole fade or animation runs without waiting.
#pragma once

#include "objects/ObjectControl.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <vector>

namespace dovetrel::test {

class ManualClock {
  public:
    class Source final : public TickSource {
      public:
        explicit Source(ManualClock& clock) : m_clock(clock) { m_clock.m_sources.push_back(this); }
        ~Source() override { std::erase(m_clock.m_sources, this); }
        void setInterval(int milliseconds) override {
            if (milliseconds <= 0) {
                stop();
                return;
            }
            if (m_active && m_interval == milliseconds) return;
            m_interval = milliseconds;
            m_active = true;
            m_due = m_clock.m_now + milliseconds;
        }
        void stop() override { m_active = false; }
        bool isActive() const override { return m_active; }
        int interval() const override { return m_interval; }

      private:
        friend class ManualClock;
        ManualClock& m_clock;
        bool m_active = false;
        int m_interval = 0;
        long long m_due = 0;
    };

    TickSourcePtr make() { return std::make_unique<Source>(*this); }

    // Moves the time on by `milliseconds`, firing every tick that falls due.
    void advance(int milliseconds) {
        const long long end = m_now + milliseconds;
        for (;;) {
            Source* next = nullptr;
            for (Source* s : m_sources)
                if (s->m_active && s->m_due <= end && (!next || s->m_due < next->m_due)) next = s;
            if (!next) break;
            m_now = next->m_due;
            next->m_due += next->m_interval;
            if (next->onTick) next->onTick();
        }
        m_now = end;
    }
    long long now() const { return m_now; }

  private:
    std::vector<Source*> m_sources;
    long long m_now = 0;
};

// A form that records its objects' events and hands out the clock's sources.
class ClockForm final : public FormContext, public TickSourceProvider {
  public:
    explicit ClockForm(bool designing = false) : m_designing(designing) {}
    bool designing() const override { return m_designing; }
    void objectEvent(TAuObject& object, ObjectEvent event, const QMouseEvent*) override {
        events.push_back({&object, event});
    }
    void menuItemClicked(const TMenuItemData&) override {}
    MessageSink& messages() override { return stderrMessages(); }
    TickSourcePtr newTickSource() override { return clock.make(); }

    int count(ObjectEvent event) const {
        return int(
            std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.second == event; }));
    }

    ManualClock clock;
    std::vector<std::pair<TAuObject*, ObjectEvent>> events;

  private:
    bool m_designing;
};

} // namespace dovetrel::test
