#pragma once

#include <atomic>
#include <cstdint>

namespace orb {

// The exit-request bit set by System::Exit(); always enabled.
inline constexpr std::int32_t ExitRequestBit = 0x10000000;

// The pending-event word shared by the window thread (raising) and the main thread (checking).
class ExitEventWord {
public:
    // Sets the bits with one atomic or, unless an exit has been requested.
    void raise(std::int32_t flags);
    // Sets the exit-request bit (if not yet set).
    void requestExit();

    struct Check {
        std::int32_t seen = 0; // the word as read
        std::int32_t exit = 0; // its enabled bits; non-zero means exit
    };
    // Takes the word (exchange with 0), then puts the enabled bits back so that later checks
    // still see the exit; bits that are not enabled are dropped. An event raised at any
    // moment is either seen by this check or stays for the next one.
    Check check(std::int32_t mask);

    std::int32_t load() const { return m_word.load(); }
    void reset() { m_word.store(0); }

private:
    std::atomic<std::int32_t> m_word{0};
};

// The process-wide word.
ExitEventWord& PendingExitEvents();

// Exit events the application has taken over: they no longer end the frame loop; each exit
// check records which of them it saw, for the application to act on after the frame step.
class TakenExitEvents {
public:
    void setMask(std::int32_t flags) { m_mask.store(flags & ~ExitRequestBit); }
    std::int32_t mask() const { return m_mask.load(); }
    // The exit-event mask with the taken events removed.
    std::int32_t exitMask(std::int32_t exitEventMask) const { return exitEventMask & ~mask(); }
    // Called by every exit check with the word it read.
    void noteSeen(std::int32_t seen) { m_seen.store(seen & mask()); }
    // The taken events the last exit check saw.
    std::int32_t seen() const { return m_seen.load(); }

private:
    std::atomic<std::int32_t> m_mask{0};
    std::atomic<std::int32_t> m_seen{0};
};

// The process-wide record.
TakenExitEvents& TakenOverExitEvents();

// The log text for the first set bit of an exit in the order CloseButton, EscapeKey,
// LeftClick, RightClick, Unfocus, AnyKey, exit request; null for other bits.
const wchar_t* ExitEventLogText(std::int32_t exitBits);

} // namespace orb
