// A storage routine reports the first failure inside it with its own routine
// number and returns false; the routines around it then fail quietly, so one
// broken record gives exactly one message.
#pragma once

#include "model/Messages.h"
#include "model/Stream.h"

#include <new>

namespace dovetrel {

// Thrown once a failure has been reported: the enclosing routines stop quietly.
struct AlreadyReported {};

// Thrown for a record version the reader does not accept; the routine that
// catches it says so.
struct VersionRefused {};

// Thrown by a field list for a value its record cannot take; the routine that
// catches it shows the message as an error box.
struct RecordRefused {
    QString message;
};

inline constexpr int kErrorNoMemory = 12; // ENOMEM

// Runs a routine over the stream `s`, whose sink hears of its failure.
template <class Stream, class F> bool runRoutine(const Stream& s, int number, F&& body) {
    try {
        body();
        return true;
    } catch (const StreamFailure& e) {
        ShowStreamError(s.messages(), e.code, number);
    } catch (const VersionRefused&) {
        ShowDataError(s.messages());
    } catch (const RecordRefused& e) {
        ShowErrorBox(s.messages(), e.message);
    } catch (const AlreadyReported&) {
    } catch (const std::bad_alloc&) {
        ShowStreamError(s.messages(), kErrorNoMemory, number);
    }
    return false;
}

// Inside a routine body: turns a failed inner routine into a quiet stop.
inline void must(bool ok) {
    if (!ok) throw AlreadyReported{};
}

// Inside a routine body: a record version this reader does not accept.
[[noreturn]] inline void refuseVersion() {
    throw VersionRefused{};
}

inline void checkVersion(int32_t stored, int32_t newest) {
    if (stored < 0 || stored > newest) refuseVersion();
}

// Bounds the nesting of records read from outside data.
class NestingGuard {
  public:
    explicit NestingGuard(int& depth) : m_depth(depth) {
        if (++m_depth > kMaxDepth) {
            --m_depth;
            throw StreamFailure{kErrorBadData};
        }
    }
    ~NestingGuard() { --m_depth; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
    static constexpr int kMaxDepth = 200;

  private:
    int& m_depth;
};

} // namespace dovetrel
