// The registers of a VIF that its codes set and that have an effect.
#pragma once

#include "runtime/core/context.h"
#include "runtime/kernel/vif1/vif_code.h"

namespace ps2host {

// What MASK chooses for one element of an unpacked vector.
enum class UnpackSource : u8 { kData, kRow, kCol, kProtected };

struct VifRegisters {
  // MASK and COL have one entry for each of the first positions of a write cycle; the last of them
  // serves every later position.
  static constexpr u32 kCyclePositions = 4;

  UnpackSource MaskAt(u32 cycle_position, u32 lane) const {
    return static_cast<UnpackSource>(mask >> (8 * cycle_position + 2 * lane) & 3);
  }

  // VIF1's double buffer, in quadwords: data goes to `tops` while the VU works at `top`.
  u32 top = 0;
  u32 tops = 0;
  u32 base = 0;
  u32 offset = 0;
  bool dbf = false;

  u32 itop = 0;
  u32 itops = 0;

  u32 mask = 0;
  UnpackMode mode = UnpackMode::kNormal;
  lifted::VuVector row{};
  lifted::VuVector col{};
  // CYCLE: `wl` vectors are written in every `cl` quadwords; or, when cl < wl, `cl` of every `wl`
  // vectors come from the packet and the rest are filled in.
  u32 cl = 0;
  u32 wl = 0;
};

}  // namespace ps2host
