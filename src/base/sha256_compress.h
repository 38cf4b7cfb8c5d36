// SHA-256's compression function, which mixes one block of 64 bytes into the state. Any thread.
#pragma once

#include <array>

#include "base/types.h"

namespace ps2host {

using Sha256State = std::array<u32, 8>;

// Uses the processor's SHA instructions where it has them.
void Sha256Compress(Sha256State& state, const u8* block);

// The same as FIPS 180-4 writes it, for every other processor.
void Sha256CompressPortably(Sha256State& state, const u8* block);

}  // namespace ps2host
