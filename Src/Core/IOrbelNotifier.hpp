#pragma once

#include <cstdint>
#include <functional>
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

    // The operation behind a request code, run on the window thread; each subsystem registers
    // its own. An empty handler removes the code's operation.
    using Handler = std::function<std::int32_t()>;
    virtual void setHandler(std::int32_t /*code*/, Handler /*handler*/) {}
    // Runs the operation of a code on the calling thread: 0 for a code without one.
    virtual std::int32_t run(std::int32_t /*code*/) { return 0; }
};

} // namespace orb
