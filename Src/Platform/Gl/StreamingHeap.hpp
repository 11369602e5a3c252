#pragma once

namespace orb::platform {

// Keeps large blocks that the GL driver allocates and frees every frame inside the process heap.
// A software driver (and the GL library's own buffer renaming) gives every orphaned stream buffer
// a fresh store of several hundred kilobytes; with the C library's defaults each one is a new
// memory mapping whose pages fault in and are unmapped again when the frame is done, which costs
// the main thread more than the drawing does. Called once, when the first GL context is made.
void KeepStreamingBlocksInHeap();

} // namespace orb::platform
