/*
 * Collects exit events in one atomic word until the frame step takes them. raise() adds bits as
 * long as no exit has been requested; check() empties the word, reports all it saw and puts back
 * the bits that end the program. The word and the record of taken-over events are function
 * statics, created on first use and shared by the whole process.
 */
#include "Runtime/ExitEvents.hpp"

#include "Orbel/System.hpp"

namespace orb {

void ExitEventWord::raise(std::int32_t flags) {
    if ((m_word.load() & ExitRequestBit) != 0) {
        return;
    }
    m_word.fetch_or(flags);
}

void ExitEventWord::requestExit() {
    if ((m_word.load() & ExitRequestBit) == 0) {
        m_word.fetch_or(ExitRequestBit);
    }
}

ExitEventWord::Check ExitEventWord::check(std::int32_t mask) {
    Check result;
    result.seen = m_word.exchange(0);
    // The request bit is added to the mask, so even mask 0 cannot block System::Exit().
    result.exit = result.seen & (mask | ExitRequestBit);
    if (result.exit != 0) {
        m_word.fetch_or(result.exit);
    }
    return result;
}

ExitEventWord& PendingExitEvents() {
    static ExitEventWord word;
    return word;
}

TakenExitEvents& TakenOverExitEvents() {
    static TakenExitEvents taken;
    return taken;
}

const wchar_t* ExitEventLogText(std::int32_t exitBits) {
    if (exitBits & ExitEvent::CloseButton)
        return L"System::Update() : ExitEvent CloseButton";
    if (exitBits & ExitEvent::EscapeKey)
        return L"System::Update() : ExitEvent EscapeKey";
    if (exitBits & ExitEvent::LeftClick)
        return L"System::Update() : ExitEvent LeftClick";
    if (exitBits & ExitEvent::RightClick)
        return L"System::Update() : ExitEvent RightClick";
    if (exitBits & ExitEvent::Unfocus)
        return L"System::Update() : ExitEvent Unfocus";
    if (exitBits & ExitEvent::AnyKey)
        return L"System::Update() : ExitEvent AnyKey";
    // Tested last, so the request is named only when none of the event bits above is set with it.
    if (exitBits & ExitRequestBit)
        return L"System::Update() : ExitEvent System::Exit() called";
    return nullptr;
}

} // namespace orb
