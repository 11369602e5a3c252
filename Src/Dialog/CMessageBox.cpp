#include "Dialog/CMessageBox.hpp"

#include "Dialog/RequestWait.hpp"
#include "Platform/MessageBox.hpp"
#include "Core/IOrbelNotifier.hpp"

namespace orb {

CMessageBox::CMessageBox()
    : CMessageBox(
          [](const std::wstring& text, const std::wstring& caption, std::uint32_t style) {
              return static_cast<std::int32_t>(platform::ShowPlatformMessageBox(text, caption, style));
          },
          nullptr) {}

CMessageBox::CMessageBox(Runner runner, IOrbelNotifier* notifier) : m_runner(std::move(runner)), m_notifier(notifier) {}

CMessageBox::~CMessageBox() = default;

void CMessageBox::connect(IOrbelNotifier* channel) {
    m_notifier = channel;
    if (channel != nullptr) {
        channel->setHandler(NotifierRequest::MessageBox, [this] { return showMessageBox(); });
    }
}

void CMessageBox::init(void* ownerWindow) {
    m_owner = ownerWindow;
    m_windowThread = std::this_thread::get_id();
}

std::int32_t CMessageBox::showMessageBox() { return m_runner(m_text, m_caption, m_style); }

std::int32_t CMessageBox::messageBox(const std::wstring& caption, const std::wstring& text, std::uint32_t style) {
    m_caption = caption;
    m_text = text;
    m_style = style;
    return PostAndWait(m_notifier, m_windowThread, NotifierRequest::MessageBox, [this] { return showMessageBox(); });
}

} // namespace orb
