// The GS registers that decide a draw's translated state, as one value that compares bytewise.
// Pure; any thread.
#pragma once

#include <array>
#include <cstring>

#include "runtime/gs/hooks.h"

namespace ps2host::gpu_frontend {

struct RegisterKey {
  // PRIM, FRAME, SCISSOR, TEX0, TEX1, CLAMP, ALPHA, TEST, ZBUF, TEXA, (PABE << 63) | FOGCOL and
  // MIPTBP2 * 31 ^ MIPTBP1.
  std::array<u64, 12> words{};

  bool operator==(const RegisterKey& other) const {
    return std::memcmp(words.data(), other.words.data(), sizeof(words)) == 0;
  }
};
static_assert(sizeof(RegisterKey) == 96);

inline RegisterKey MakeRegisterKey(const gs::DrawState& draw) {
  const gs::ContextRegisters& c = *draw.context;
  return {{draw.prim, c.frame, c.scissor, c.tex0, c.tex1, c.clamp, c.alpha, c.test, c.zbuf,
           draw.texa, (u64{draw.pabe} << 63) | draw.fogcol, c.miptbp2 * 31 ^ c.miptbp1}};
}

}  // namespace ps2host::gpu_frontend
