// What the GS tests share.
#pragma once

#include <cstring>
#include <vector>

#include "runtime/gs/gs.h"
#include "support/gs/gif_builder.h"

namespace ps2host::gs {

using test::GifBuilder;
using test::Rgba;

inline bool SameMemory(const Gs& a, const Gs& b) {
  return std::memcmp(a.memory().words(), b.memory().words(), kMemoryBytes) == 0;
}

// A position in whole pixels, for a model whose XYOFFSET is 0.
inline u64 At(u32 x, u32 y = 0) { return Xyz{x * 16, y * 16}.Encode(); }

inline Quadword PackedAt(u32 x, u32 y = 0, bool adc = false) {
  return PackedXyz{x * 16, y * 16, 0, adc}.Encode();
}

// A model whose draws are collected instead of drawn.
struct WatchedGs {
  explicit WatchedGs(const GsOptions& options = {}) : model(options) {
    model.software_raster = false;
    model.hooks.on_draw = [this](const DrawCall& draw) {
      draws.emplace_back(draw.vertices.begin(), draw.vertices.end());
      states.push_back(draw);
    };
  }

  Gs model;
  std::vector<std::vector<Vertex>> draws;
  std::vector<DrawState> states;
};

}  // namespace ps2host::gs
