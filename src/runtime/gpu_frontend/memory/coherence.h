// Keeps the GS model's copy of local memory and the renderer's copy in step, one 256-byte block at
// a time: targets are written back into the GPU's copy when their memory is needed, blocks that the
// CPU changed are sent before the GPU reads them, and blocks that the GPU changed are read back
// before the CPU reads them. GS thread.
#pragma once

#include <span>

#include "runtime/gpu_frontend/front_end_state.h"

namespace ps2host {

// Writes the target's drawing into the GPU's copy of memory.
void WriteBackTarget(GpuFrontEndState& fe, gpu_frontend::GpuTarget& target);

// To the GPU: sends the blocks that the CPU changed. To the CPU: reads back those that the GPU did.
void SyncBlocks(GpuFrontEndState& fe, u32 first_block, u32 end_block, bool to_gpu);

// Makes a range current on the CPU side. `texture_format` is the PSM of a texture that will be
// read from it, or all ones.
void MemoryForCpu(GpuFrontEndState& fe, u32 first_block, u32 end_block, bool for_write,
                  u32 texture_format);

void DropTexturesOverBlocks(GpuFrontEndState& fe, u32 first_block, u32 end_block);

// Writes the pixels that the last transfer put into blocks that the GPU keeps into the GPU's copy.
void FlushMemoryPatches(GpuFrontEndState& fe);

// The hooks of the GS model.
void SyncMemoryForCpu(u32 first_block, u32 end_block, bool for_write);
void OnGsMemoryWritten(u32 first_block, u32 end_block, std::span<const gs::Coverage> kinds);
bool SyncClutLoad(u64 tex0, u64 texclut);
bool SyncLocalCopy(u64 bitbltbuf, u64 trxpos, u64 trxreg);
// A transfer is complete.
void FlushGpuRenderer();

// The same, on a given state.
void OnGsMemoryWritten(GpuFrontEndState& fe, u32 first_block, u32 end_block,
                       std::span<const gs::Coverage> kinds);
bool SyncClutLoad(GpuFrontEndState& fe, u64 tex0, u64 texclut);
bool SyncLocalCopy(GpuFrontEndState& fe, u64 bitbltbuf, u64 trxpos, u64 trxreg);

}  // namespace ps2host
