// DMA into and out of the scratchpad, whose 16 KiB wrap around. For the EE thread. While stores are
// watched, every one goes through the bus. A range outside guest memory throws MemoryFault.
#pragma once

#include <span>

#include "base/types.h"

namespace ps2host {

// Each takes an offset into the scratchpad and returns the offset behind the data.
u32 CopyFromScratchpad(u32 offset, u32 destination, u32 quadwords);
u32 CopyBytesToScratchpad(u32 offset, std::span<const u8> bytes);
// The sink of an SPR_TO transfer.
u32 ScratchpadDmaSink(u32 offset, std::span<const u32> words, u32 source);

}  // namespace ps2host
