// The three displays. Each factory opens a window whose client area has the given size, on the
// thread that will poll it. It answers null, with the reason in `error`, when it cannot.
#pragma once

#include <memory>
#include <string>

#include "base/types.h"
#include "gpu/display/display.h"

namespace ps2gpu {

// The preferred one: it alone shows the GS renderer's images, paces them and smooths them.
std::unique_ptr<Display> CreateVulkanDisplay(const char* title, u32 width, u32 height,
                                             std::string* error);
// CPU pictures and video, with HDR. Windows only.
std::unique_ptr<Display> CreateD3D11Display(const char* title, u32 width, u32 height,
                                            std::string* error);
// CPU pictures and video through whatever SDL's 2D renderer finds.
std::unique_ptr<Display> CreateSdlDisplay(const char* title, u32 width, u32 height,
                                          std::string* error);

// Whether displays made from now on read the PC's controllers. A scripted run does not.
void UseRealControllers(bool on);

}  // namespace ps2gpu
