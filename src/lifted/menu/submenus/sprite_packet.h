// The head that every submenu sprite packet starts with: the page's drawing state in A+D form,
// then the tag of the sprites that follow, each two vertices of UV, RGBAQ and XYZ2.
#pragma once

#include "lifted/kit/packet.h"

namespace lifted::submenus {

// Alpha test and depth test on, both passing every pixel.
inline constexpr u64 kEveryPixelPasses = 0x30003;
// (Cs - Cd) x As + Cd; Cs x As + Cd; and (0 - Cd) x As + Cd, which does nothing while blending
// is off.
inline constexpr u64 kNormalBlend = 0x44;
inline constexpr u64 kAdditive = 0x48;
inline constexpr u64 kNoBlend = 0x46;
// The submenus' page: base 0x2A40, 256 wide, 4-bit indexed, palette at 0x3C84.
inline constexpr u64 kSubmenuPage = 0x8007908621412A40;

inline constexpr u32 kRegistersPerSprite = 2;

// Writes the page's drawing state at the packet's start.
inline void WritePageState(PacketWriter& packet, u64 alpha, u64 page) {
  packet.Gif({.nloop = 4, .nreg = 1, .regs = gs::GifRegs({gs::GifReg::kAddressData})});
  packet.Register(gs::Reg::kTest_1, kEveryPixelPasses);
  packet.Register(gs::Reg::kAlpha_1, alpha);
  packet.Register(gs::Reg::kTex1_1, 0);
  packet.Register(gs::Reg::kTex0_1, page);
}

// Writes the tag of `sprites` sprites that end the packet.
inline void WriteSpriteTag(PacketWriter& packet, bool blended, u32 sprites) {
  const gs::Prim sprite{.type = gs::PrimType::kSprite, .tme = true, .abe = blended, .fst = true};
  packet.Gif(PackedTag(sprites * kRegistersPerSprite,
                       {gs::GifReg::kUv, gs::GifReg::kRgbaq, gs::GifReg::kXyz2}, sprite));
}

// Writes the head for `sprites` sprites at the packet's start.
inline void WriteSpriteHead(PacketWriter& packet, u64 alpha, u64 page, bool blended, u32 sprites) {
  WritePageState(packet, alpha, page);
  WriteSpriteTag(packet, blended, sprites);
}

}  // namespace lifted::submenus
