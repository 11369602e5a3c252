/*
 * Passes a request code to the notifier's handlers, answering 0 when no notifier exists.
 */
#include "Runtime/RequestDispatch.hpp"

#include "Core/IOrbelNotifier.hpp"
#include "Runtime/OrbelEngine.hpp"

namespace orb {

std::int32_t RunRequest(std::int32_t code) {
    IOrbelNotifier* notifier = OrbelEngine::GetNotifier();
    return notifier != nullptr ? notifier->run(code) : 0;
}

} // namespace orb
