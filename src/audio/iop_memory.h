// IOP memory as the sound code sees it. The game's banks, sequences and buffers are used where they
// lie, and every address in them is outside input: only its low 21 bits count, and an access that
// would leave the memory does nothing. EE thread.
#pragma once

#include <span>

#include "base/types.h"

namespace ps2host::audio {

// Empty when the block does not lie wholly in IOP memory.
std::span<u8> IopBlock(u32 address, u32 size);

// For data that does not come with its size: all from the address on.
std::span<u8> IopMemoryFrom(u32 address);

// The blocks may overlap. False when either leaves IOP memory.
bool CopyIopBlock(u32 destination, u32 source, u32 size);

}  // namespace ps2host::audio
