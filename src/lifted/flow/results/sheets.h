// The pictures that the 2D screens find in the GS's memory, and ways to draw from them.
#pragma once

#include "lifted/render/primitives/records.h"
#include "runtime/gs/registers/texture.h"

namespace lifted::results {

// TEX0 for 256 by 256 texels with a palette.
constexpr u64 Sheet(u32 block, gs::Psm format, u32 palette_block) {
  return gs::Tex0{.tbp0 = block,
                  .tbw = 4,
                  .psm = format,
                  .tw = 8,
                  .th = 8,
                  .tcc = true,
                  .cbp = palette_block,
                  .cld = gs::ClutLoad::kIfNotCbp0}
      .Encode();
}

inline constexpr u64 kGlyphSheet = Sheet(0x1580, gs::Psm::kT4HL, 0x3F60);

// These come with the payout file.
inline constexpr u64 kBackground = gs::Tex0{.tbp0 = 0x2640,
                                            .tbw = 16,
                                            .psm = gs::Psm::kT8,
                                            .tw = 10,
                                            .th = 9,
                                            .tcc = true,
                                            .cbp = 0x3DE0,
                                            .cld = gs::ClutLoad::kAlways}
                                       .Encode();
inline constexpr u64 kHeaderSheet = Sheet(0x2E40, gs::Psm::kT8, 0x3DE4);
inline constexpr u64 kCaptionSheet = Sheet(0x2F40, gs::Psm::kT8, 0x3DE8);  // With the footer.
inline constexpr u64 kPanelSheet = Sheet(0x3040, gs::Psm::kT4, 0x3DEC);    // With the digits.
inline constexpr u64 kItemSheet = Sheet(0x30C0, gs::Psm::kT4, 0x3DEC);
inline constexpr u64 kEmblemSheet = Sheet(0x3140, gs::Psm::kT8, 0x3DF0);

// A rectangle of a sheet, at a place on the screen.
struct Sprite {
  i32 x, y, width, height;
  F32 u, v;
};

// Untinted, `shift` pixels to the right of its place. The alpha is held to its range.
void DrawSprite(u64 sheet, const Sprite& sprite, i32 shift = 0, i32 alpha = kFullStrength);

struct TextureBox {
  F32 s0, t0, s1, t1;

  // The game divides by 255, not by the sheet's size.
  static TextureBox OfTexels(F32 u0, F32 v0, F32 u1, F32 v1) {
    return {u0 / 255.0f, v0 / 255.0f, u1 / 255.0f, v1 / 255.0f};
  }
};

void DrawTexturedBox(u64 sheet, const GsBox& box, const TextureBox& texture,
                     Ptr<FlatColourWords> colour);

}  // namespace lifted::results
