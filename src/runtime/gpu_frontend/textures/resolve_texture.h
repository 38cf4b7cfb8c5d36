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
// Decodes into the entry's texture, upscaled by the built-in upscaler when `upscale` asks for it
// and the texture suits; the entry takes the factor and its size.
void DecodeTextureOnGpu(GpuFrontEndState& fe, gpu_frontend::TextureEntry& entry,
                        const gs::ContextRegisters& context, u64 texa, u32 generated_levels,
                        bool from_gpu_memory, u32 upscale);

// Moves whenever a texture setting, a pack scan or the registered images change.
u64 TextureSettingsGeneration();

// The factor that HD textures ask of the upscaler: their scale while they are on, else 1.
u32 HdUpscaleSetting();
// 1, 2 or 4 for a texture of this size: 4 up to 512 texels a side, 2 up to 1024, none below 8.
u32 UpscaleFactor(u32 requested, bool has_upscaler, u32 width, u32 height);

}  // namespace ps2host
