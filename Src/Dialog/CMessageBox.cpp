/*
 * Passes message box requests to the window thread and returns the pressed button's id as the
 * request's own result, so no separate outcome variable is needed.
 */
#include "Dialog/CMessageBox.hpp"

#include "Core/IOrbelNotifier.hpp"
#include "Dialog/ShowMessageBox.hpp"

namespace orb {

CMessageBox::CMessageBox() : CMessageBox(ShowMessageBoxNow, nullptr) {}

CMessageBox::CMessageBox(Runner runner, IOrbelNotifier* notifier) : m_runner(std::move(runner)) { connect(notifier); }

CMessageBox::~CMessageBox() = default;

void CMessageBox::connect(IOrbelNotifier* channel) {
    m_notifier = channel;
    if (channel != nullptr) {
        // Posted on its own, the request shows an empty box with the OK button.
        m_requests.serve(*channel, NotifierRequest::MessageBox, [this] { return m_runner(L"", L"", MB_OK); });
    }
}

void CMessageBox::init(void* /*ownerWindow*/) { m_requests.setServingThread(std::this_thread::get_id()); }

std::int32_t CMessageBox::messageBox(const std::wstring& caption, const std::wstring& text, std::uint32_t style) {
    // The runner takes the text first and the caption second, the reverse of this method's
    // parameters. Capturing by reference is sound because run() blocks until the request is
    // completed.
    return m_requests.run(m_notifier, NotifierRequest::MessageBox, [&] { return m_runner(text, caption, style); });
}

} // namespace orb
