// The GS renderer that draws with Vulkan. docs/vulkan-renderer.md is its guide.
#pragma once

#include <memory>
#include <string>

#include "gpu/gpu.h"
#include "gpu/gs_renderer.h"
#include "gpu/vulkan/renderer_options.h"

namespace ps2gpu {

// Null, with the reason in `error` (which may be null), when it cannot be made. The GPU outlives
// the renderer and serves one at a time. After a device loss the renderer's operations do nothing
// and its read-backs fail, until both are made anew.
std::unique_ptr<GsRenderer> CreateVulkanGsRenderer(
    Gpu& gpu, std::string* error,
    const RendererOptions& options = RendererOptions::FromEnvironment());

// Direct3D 11 only presents, so this always fails.
std::unique_ptr<GsRenderer> CreateD3D11GsRenderer(Gpu& gpu, std::string* error);

}  // namespace ps2gpu
