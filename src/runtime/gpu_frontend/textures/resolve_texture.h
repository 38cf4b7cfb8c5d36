// Finds the renderer's texture for a draw's texture in GS memory, and has the GPU decode it anew
// when the memory under it changed. GS thread.
#pragma once

#include "runtime/gpu_frontend/front_end_state.h"

namespace ps2host {

// The cache's key: TEX0's shape, the wrap region, TEXA, the palette and the mip levels.
u64 TextureKey(GpuFrontEndState& fe, const gs::ContextRegisters& context, u64 texa, u32 levels);

// The renderer's identifier of the texture.
u64 ResolveTexture(GpuFrontEndState& fe, const gs::ContextRegisters& context, u64 texa, u32 width,
                   u32 height, u32 generated_levels);

// Asks the renderer to decode the texture from its copy of GS memory into `identifier`.
// `from_gpu_memory` says that the texture's data came from what the GPU drew.
void DecodeTextureOnGpu(GpuFrontEndState& fe, u64 identifier, const gs::ContextRegisters& context,
                        u64 texa, u32 generated_levels, bool from_gpu_memory);

}  // namespace ps2host
