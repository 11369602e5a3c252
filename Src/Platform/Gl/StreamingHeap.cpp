#include "Platform/Gl/StreamingHeap.hpp"

#include <malloc.h>

namespace orb::platform {

void KeepStreamingBlocksInHeap() {
    // Blocks up to 32 MiB come from the heap instead of their own mappings, and up to 64 MiB
    // freed at the heap's top stay for the next frame instead of going back to the system.
    static const bool done = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    (void)done;
}

} // namespace orb::platform
