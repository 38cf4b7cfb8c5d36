// Which copy of each 256-byte block of GS local memory is current: the GS model's on the CPU or
// the renderer's on the GPU. GS thread.
#pragma once

#include <array>
#include <bitset>
#include <vector>

#include "runtime/gpu_frontend/geometry.h"

namespace ps2host::gpu_frontend {

enum class BlockState : u8 {
  kEqual,     // both copies are the same
  kCpuNewer,  // to be sent before the GPU reads the block
  kGpuNewer,  // to be read back before the CPU reads the block
};

// The channels of a block in the GPU's keeping that a transfer overwrote on the CPU side.
namespace channel_bits {
inline constexpr u8 kAll = 7;
inline constexpr u8 kColour24 = 2;
inline constexpr u8 kColour16 = 4;
}  // namespace channel_bits

// Why the last read-back happened.
enum class SyncReason : u32 { kTexture, kRead, kWrite };

// The GS model's last host-to-local transfer.
struct TransferCopy {
  u32 dbp = 0, dbw = 0, dpsm = 0, dsax = 0, dsay = 0, rrw = 0, rrh = 0, direction = 0;
};

struct BlockStates {
  std::array<BlockState, kBlocks> state{};
  std::bitset<kBlocks> upper_written;  // filled with all four channels by the GPU
  std::array<u8, kBlocks> channels{};
  std::vector<u32> pending;  // GPU blocks that a transfer wrote in part, to be patched
  TransferCopy transfer;
  SyncReason reason = SyncReason::kRead;
  u32 clut_on_cpu = 0xFFFF;  // CLUT parts whose contents the GS model's CLUT holds
  u32 clut_on_gpu = 0;       // CLUT parts that the GPU loaded itself

  void Reset() { *this = BlockStates{}; }
};

}  // namespace ps2host::gpu_frontend
