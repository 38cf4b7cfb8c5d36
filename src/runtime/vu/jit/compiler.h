// Compiles a region, the pairs that can be reached from one entry, into one x86-64 function.
#pragma once

#include "runtime/vu/jit/block_cache.h"

namespace ps2host {

// The code serves every unit of the same kind and mode. Null when the arena has no memory.
JitBlock::Entry JitCompile(const Vu& unit, u32 entry, std::span<const u32> reachable,
                           JitCodeArena& arena);

}  // namespace ps2host
