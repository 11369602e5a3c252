#include "Runtime/RequestDispatch.hpp"

#include "Camera/IOrbelWebcam.hpp"
#include "Dialog/IOrbelDialog.hpp"
#include "Dialog/IOrbelMessageBox.hpp"
#include "Runtime/Core/OrbelEngine.hpp"
#include "Runtime/IOrbelNotifier.hpp"
#include "Runtime/IOrbelSplash.hpp"

namespace orb {

std::int32_t RunRequest(std::int32_t code) {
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
        if (IOrbelDialog* dialog = OrbelEngine::GetDialog()) {
            switch (code) {
            case NotifierRequest::OpenFileDialog: dialog->showOpenFile(); break;
            case NotifierRequest::SaveFileDialog: dialog->showSaveFile(); break;
            case NotifierRequest::ColorDialog: dialog->showColor(); break;
            case NotifierRequest::FolderDialog: dialog->showFolder(); break;
            default: dialog->showFont(); break;
            }
        }
        return 0;
    case NotifierRequest::CameraInit:
        if (IOrbelWebcam* webcam = OrbelEngine::GetWebcam()) {
            return webcam->initCamera() ? 1 : 0;
        }
        return 0;
    case NotifierRequest::MessageBox:
        if (IOrbelMessageBox* box = OrbelEngine::GetMessageBox()) {
            return box->showMessageBox();
        }
        return 0;
    default: return 0;
    }
}

} // namespace orb
