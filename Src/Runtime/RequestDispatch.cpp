#include "Runtime/RequestDispatch.hpp"

#include "Camera/IOrbelWebcam.hpp"
#include "Runtime/Core/OrbelEngine.hpp"
#include "Runtime/IOrbelNotifier.hpp"
#include "Runtime/IOrbelSplash.hpp"

namespace orb {

std::int32_t RunRequest(std::int32_t code)
{
    switch (code) {
    case NotifierRequest::CloseSplash:
        if (IOrbelSplash* splash = OrbelEngine::GetSplash()) {
            splash->close();
        }
        return 0;
    case NotifierRequest::OpenFileDialog:
    case NotifierRequest::SaveFileDialog:
    case NotifierRequest::ColorDialog:
    case NotifierRequest::FolderDialog:
    case NotifierRequest::FontDialog:
        // TODO: run the dialog subsystem's window-thread half once it exists.
        return 0;
    case NotifierRequest::CameraInit:
        if (IOrbelWebcam* webcam = OrbelEngine::GetWebcam()) {
            return webcam->initCamera() ? 1 : 0;
        }
        return 0;
    case NotifierRequest::MessageBox:
        // TODO: run the message-box subsystem's box once it exists.
        return 0;
    default: return 0;
    }
}

} // namespace orb
