#include "runtime/gs/raster/footprint.h"

#include <algorithm>

namespace ps2host::gs {

// Two textures "share addresses" too, as neither has a target: reads never conflict.
bool Footprint::Use::ConflictsWith(const Use& other, Sharing sharing) const {
  return blocks.Overlaps(other.blocks) && !target.SharesAddresses(other.target) &&
         (sharing == Sharing::kWords || (bits & other.bits) != 0);
}

Footprint::JobUses Footprint::UsesOf(const DrawJob& job) {
  const RasterState& state = job.state;
  const auto drawn_into = [&rect = job.bounds](const PixelBuffer& buffer) {
    return Use{buffer.Blocks(rect.x0, rect.y0, rect.x1, rect.y1), buffer, buffer.WordBits()};
  };
  JobUses uses;
  uses[0] = drawn_into(state.frame);
  if (state.test.zte) uses[1] = drawn_into(state.depth);
  for (u32 level = 0; state.prim.tme && level < state.texture.LevelCount(); ++level) {
    uses[2 + level].blocks = state.texture.Blocks(level);
    uses[2 + level].bits = state.texture.levels[level].WordBits();
  }
  return uses;
}

bool Footprint::ConflictsWithItself(const DrawJob& job, Sharing sharing) {
  const JobUses uses = UsesOf(job);
  for (const Use& drawn : std::span(uses).first<2>()) {
    // Beyond a buffer's width, or after a lap of the memory, its rows fall onto each other.
    if (drawn.target.Overruns(job.bounds.x1) || drawn.blocks.end > kMemoryBlocks) return true;
    if (std::ranges::any_of(uses,
                            [&](const Use& use) { return drawn.ConflictsWith(use, sharing); }))
      return true;
  }
  return false;
}

bool Footprint::ConflictsWith(const DrawJob& job) const {
  for (const Use& use : UsesOf(job)) {
    if (use.blocks.empty()) continue;
    if (std::ranges::any_of(uses_, [&](const Use& known) { return known.ConflictsWith(use); }))
      return true;
  }
  return false;
}

void Footprint::Add(const DrawJob& job) {
  for (const Use& use : UsesOf(job)) {
    if (use.blocks.empty()) continue;
    // A batch has few buffers and textures, so merging keeps the list short.
    const auto same = std::ranges::find_if(uses_, [&](const Use& known) {
      return known.target.SharesAddresses(use.target) &&
             (use.target.HasPixels() || known.blocks.begin == use.blocks.begin);
    });
    if (same == uses_.end()) {
      uses_.push_back(use);
    } else {
      same->blocks = same->blocks.Joined(use.blocks);
    }
  }
}

}  // namespace ps2host::gs
