// The CLUT: the 256 colours through which indexed textures are read. A table that has been handed
// out never changes, so draw jobs and snapshots keep the colours that they saw. Model's thread.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "runtime/gs/memory/local_memory.h"
#include "runtime/gs/registers/texture.h"

namespace ps2host::gs {

inline constexpr u32 kClutEntries = 256;
// The most blocks from CBP on that a load reads in the usual arrangements.
inline constexpr u32 kClutSourceBlocks = 8;

// Entries are expanded to 32 bits, red in the low byte.
using Clut = std::array<u32, kClutEntries>;

// The entry at which a 16-colour palette with this CSA begins.
constexpr u32 ClutOffset(u32 csa) { return csa * 16 % kClutEntries; }

struct ClutState {
  std::shared_ptr<const Clut> table = std::make_shared<Clut>();
  // The bases that `ClutLoad::kIfNotCbp0` and `ClutLoad::kIfNotCbp1` compare with.
  u32 cbp0 = 0;
  u32 cbp1 = 0;

  // Whether this write of TEX0 loads the CLUT. It updates the two bases as CLD asks.
  bool DecideLoad(const Tex0& tex0);
};

// Overwrites the entries of `clut` that `tex0` loads.
void ReadClut(const LocalMemory& memory, const Tex0& tex0, const TexClut& place, const Texa& texa,
              Clut& clut);

// Supplies the table for each load, taking back those that nobody holds any more: a game loads
// hundreds in a frame.
class ClutRecycler {
 public:
  std::shared_ptr<Clut> CopyOf(const Clut& clut);

 private:
  std::vector<std::shared_ptr<Clut>> tables_;
};

}  // namespace ps2host::gs
