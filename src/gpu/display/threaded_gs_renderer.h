// Runs a GS renderer on a thread of its own, the GPU command thread, so that the thread which
// translates the GS's work does not wait while Vulkan commands are recorded.
//
// Operations without an answer are queued. The others are answered from a copy, predicted, or, as
// a last resort, passed on once the queue has run dry. The thread rules are GsRenderer's.
#pragma once

#include <memory>

#include "gpu/gs_renderer.h"

namespace ps2gpu {

// False only when PS2HOST_GPU_THREAD is exactly "0".
bool GpuThreadWanted();

// Null for a null `inner`. Throws std::system_error when the thread cannot be started.
std::unique_ptr<GsRenderer> CreateThreadedGsRenderer(std::unique_ptr<GsRenderer> inner);

}  // namespace ps2gpu
