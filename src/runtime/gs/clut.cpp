/*
 * Decides whether a write of TEX0 reloads the palette, reads the entries from GS memory in either
 * storage arrangement, and supplies tables to hold them. Entries are widened to 32 bits while
 * loading, so TEXA takes effect at that time and not when a texel is drawn.
 */
#include "runtime/gs/clut.h"

#include <utility>

#include "runtime/gs/colour.h"
#include "runtime/gs/memory/pixel_buffer.h"

namespace ps2host::gs {
namespace {

constexpr u32 kSmallClutEntries = 16;

struct Position {
  u8 x;
  u8 y;
};

// Where each entry lies under `ClutStorage::kCsm1`: 16 x 16 pixels made of tiles of 8 x 2. The
// first tile alone is the arrangement of 16 entries.
constexpr std::array<Position, kClutEntries> BuildClutOffsets() {
  std::array<Position, kClutEntries> positions{};
  for (u32 i = 0; i < kClutEntries; ++i) {
    const u32 tile = i / kSmallClutEntries;
    // Entry 40 is in tile 2, the left one of the second row of tiles, and comes to x = 0, y = 2 +
    // 1 = 3.
    positions[i] = {static_cast<u8>(tile % 2 * 8 + i % 8),
                    static_cast<u8>(tile / 2 * 2 + i / 8 % 2)};
  }
  return positions;
}

constexpr std::array<Position, kClutEntries> kCsm1Positions = BuildClutOffsets();

u32 ExpandEntry(u32 pixel, Psm cpsm, const Texa& texa) {
  if (cpsm == Psm::kCt32) return pixel;
  return cpsm == Psm::kCt24 ? Expand24(pixel, texa) : Expand16(pixel, texa);
}

}  // namespace

bool ClutState::DecideLoad(const Tex0& tex0) {
  if (!IsIndexed(tex0.psm)) return false;
  switch (tex0.cld) {
    case ClutLoad::kNever: return false;
    case ClutLoad::kAlwaysSetCbp0: cbp0 = tex0.cbp; return true;
    case ClutLoad::kAlwaysSetCbp1: cbp1 = tex0.cbp; return true;
    // The new base is stored either way, but a load happens only if it differs from the old one.
    case ClutLoad::kIfNotCbp0: return std::exchange(cbp0, tex0.cbp) != tex0.cbp;
    case ClutLoad::kIfNotCbp1: return std::exchange(cbp1, tex0.cbp) != tex0.cbp;
    default: return true;
  }
}

void ReadClut(const LocalMemory& memory, const Tex0& tex0, const TexClut& place, const Texa& texa,
              Clut& clut) {
  const u32 count = ValueBits(tex0.psm) == 8 ? kClutEntries : kSmallClutEntries;
  if (tex0.csm == ClutStorage::kCsm2) {
    // Here the entries lie side by side in one row, from COU * 16 on.
    const PixelBuffer row(tex0.cbp, place.cbw, tex0.cpsm);
    for (u32 i = 0; i < count; ++i) {
      clut[i] = ExpandEntry(row.Read(memory, place.cou * 16 + i, place.cov), tex0.cpsm, texa);
    }
    return;
  }
  const PixelBuffer tiles(tex0.cbp, 1, tex0.cpsm);
  // A 256-colour load fills the table and ignores CSA. With 16 colours, a CSA of 3 fills entries
  // 48 to 63 and leaves the others as they were.
  const u32 first = count == kClutEntries ? 0 : ClutOffset(tex0.csa);
  for (u32 i = 0; i < count; ++i) {
    const Position at = kCsm1Positions[i];
    clut[first + i] = ExpandEntry(tiles.Read(memory, at.x, at.y), tex0.cpsm, texa);
  }
}

std::shared_ptr<Clut> ClutRecycler::CopyOf(const Clut& clut) {
  for (const std::shared_ptr<Clut>& table : tables_) {
    // A count of 1 means that only this list still holds the table, so overwriting it changes
    // nobody's colours. The list grows to the largest number of tables held at once.
    if (table.use_count() == 1) {
      *table = clut;
      return table;
    }
  }
  return tables_.emplace_back(std::make_shared<Clut>(clut));
}

}  // namespace ps2host::gs
