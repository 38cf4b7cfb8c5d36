// Replacement images at draw time: a texture whose pack key has an image draws with it, uploaded
// to the renderer once per image. And the dumps from which pack makers start. GS thread.
#pragma once

#include "runtime/gpu_frontend/front_end_state.h"

namespace ps2host {

// True when the entry now draws with a replacement. The entry's pack key must be computed.
bool ApplyPackReplacement(GpuFrontEndState& fe, gpu_frontend::TextureEntry& entry);

// With PS2HOST_TEXTURE_DUMP naming a folder, writes the decoded texture there once per run as
// "<stem>.bmp". Only a file that was written is announced.
void DumpTexture(GpuFrontEndState& fe, const gpu_frontend::TextureEntry& entry);

// The folder of PS2HOST_TEXTURE_DUMP, or empty.
const std::string& TextureDumpFolder();

}  // namespace ps2host
