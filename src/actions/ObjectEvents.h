// The events an object raises to its form, and sets of them: a kind says
// which of them its form acts on.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace dovetrel {

enum class ObjectEvent {
    Click,
    DblClick,
    MouseEnter,
    MouseLeave,
    MouseDown,
    MouseMove,
    MouseUp,
    Change,
    ListViewChange,
    ListViewKeyDown,
    TreeViewChange,
    FadeEnd
};

class ObjectEvents {
  public:
    constexpr ObjectEvents() = default;
    constexpr ObjectEvents(std::initializer_list<ObjectEvent> events) {
        for (ObjectEvent e : events)
            m_bits |= 1u << unsigned(e);
    }
    constexpr bool has(ObjectEvent e) const { return (m_bits >> unsigned(e)) & 1u; }
    constexpr ObjectEvents operator|(ObjectEvents o) const { return ObjectEvents(m_bits | o.m_bits); }

  private:
    constexpr explicit ObjectEvents(uint32_t bits) : m_bits(bits) {}
    uint32_t m_bits = 0;
};

inline constexpr ObjectEvents kClickEvents{ObjectEvent::Click, ObjectEvent::DblClick};
inline constexpr ObjectEvents kEnterLeaveEvents{ObjectEvent::MouseEnter, ObjectEvent::MouseLeave};
inline constexpr ObjectEvents kButtonEvents{ObjectEvent::MouseDown, ObjectEvent::MouseMove,
                                            ObjectEvent::MouseUp};
// What a plain control raises: clicks, entering and leaving, and the buttons.
inline constexpr ObjectEvents kMouseEvents = kClickEvents | kEnterLeaveEvents | kButtonEvents;

} // namespace dovetrel
