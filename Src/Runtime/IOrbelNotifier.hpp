#pragma once

#include <cstdint>
#include <optional>

namespace orb {

// Request codes of the cross-thread request channel.
namespace NotifierRequest {
inline constexpr std::int32_t CloseSplash = 1;
inline constexpr std::int32_t OpenFileDialog = 2;
inline constexpr std::int32_t SaveFileDialog = 3;
inline constexpr std::int32_t ColorDialog = 4;
inline constexpr std::int32_t FolderDialog = 5;
inline constexpr std::int32_t FontDialog = 6;
inline constexpr std::int32_t CameraInit = 7;
inline constexpr std::int32_t MessageBox = 8;
} // namespace NotifierRequest

// The request channel between the main thread (requester) and the window thread (runner).
class IOrbelNotifier {
public:
    virtual ~IOrbelNotifier() = default;
    // Stores the code, then marks a request as pending.
    virtual void request(std::int32_t code) = 0;
    // The waiting request's code, 0 when none is pending.
    virtual std::int32_t pendingRequest() = 0;
    // Clears the code, stores the result, then clears pending.
    virtual void complete(std::int32_t result) = 0;
    // Nothing while a request is pending, else the last stored result.
    virtual std::optional<std::int32_t> result() = 0;
};

} // namespace orb
