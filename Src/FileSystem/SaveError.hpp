#pragma once

#include <string>

namespace orb {

// Why the last save of a user's file on this thread failed, in words for the user
// (FileSystem::LastSaveError reads it).
void SetLastSaveError(const std::wstring& reason);
void ClearLastSaveError();

// The reason for a system error number, in Japanese for the usual ones.
std::wstring SaveErrorReason(int error);

} // namespace orb
