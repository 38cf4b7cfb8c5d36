// Turns the GPU renderer on for a run: finds or makes the device, builds the renderer on a thread
// of its own while the window keeps answering, wraps it for the GPU command thread and installs
// the front end's hooks on the GS model. Main thread, before the GS thread and the game start.
#pragma once

#include <string>

#include "runtime/gpu_frontend/front_end_state.h"

namespace ps2host {

// False, with the reason in `error`, when no renderer could be made; the software GS then draws.
bool StartGpuRenderer(std::string& error, GpuMode mode, bool show);

// Sets the pipeline cache's folder: beside the settings file, or the "cache" folder of the data
// folder that PELORIN_DATA or PELORIN names. Unchanged when none of them is there.
void ChoosePipelineCacheFolder();

// The texture pack's folder: PS2HOST_TEXTURE_PACK, else the setting "texture_pack_dir", else
// "texture pack" beside the settings file. Empty for none.
std::string TexturePackFolder();

// PS2HOST_ENHANCE as a number (3 without it): the enhancements that mesh draws may ask for.
u32 EnhancementFlags();
// The setting "msaa" ("2x", "4x", "8x"; else 1), unless PS2HOST_MSAA gives a number.
u32 MsaaSamples();

// HD textures from PS2HOST_HD_TEXTURES, else from the settings when they are offered: their scale
// first, then whether they are on.
void ApplyHdTextureSetting(ps2gpu::GsRenderer& renderer);

// Installs the hooks of `fe` on its GS model. In mode 2 the model stops rasterising.
void InstallGpuHooks(GpuFrontEndState& fe);

}  // namespace ps2host
