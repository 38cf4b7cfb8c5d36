// The HUD preview of a menu screen: a darkened box with the HUD's frame in one of its two designs
// and a part for each optional feature that player 0 has chosen, in player 0's colour.
#include <span>

#include "lifted/hud/markers/records.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/profile.h"
#include "lifted/render/registers/routines.h"
#include "lifted/sdk/gs/routines.h"

namespace lifted {

namespace {

// The preview's two textures, fixed in the code: 8-bit texels with a 32-bit palette, modulated.
constexpr u64 kTextureA = 0x8007910621313140;  // 256 x 256
constexpr u64 kTextureB = 0x8007A405DD30B240;  // 128 x 128

// A piece of the preview: a glyph of texture A in the player's colour, or a scaled sprite of
// texture B in grey. Bit 0 marks the frame.
struct PreviewPiece {
  u32 bit;
  bool scaled;
  i32 x, y, w, h, u0, v0, u1, v1;
};
constexpr u32 kFrame = 0;
constexpr u32 kLastOption = 0x400;

// Each bit's pieces lie together, the glyphs first.
constexpr PreviewPiece kDesignA[] = {
    {kFrame, false, 276, 100, 80, 36, 0, 32},
    {kFrame, false, 276, 140, 16, 168, 12, 88},
    {kFrame, false, 392, 112, 72, 16, 28, 100},
    {kFrame, false, 492, 100, 88, 56, 168, 0},
    {kFrame, false, 492, 300, 88, 8, 124, 224},
    {kFrame, true, 492, 100, 32, 44, 64, 0, 128, 88},
    {kFrame, true, 520, 160, 60, 72, 136, 0, 256, 144},
    {0x1, false, 368, 268, 40, 40, 216, 192},
    {0x1, true, 372, 272, 28, 32, 0, 80, 56, 144},
    {0x2, false, 408, 276, 84, 4, 0, 80},
    {0x4, false, 408, 270, 68, 4, 0, 76},
    {0x8, false, 404, 280, 52, 28, 124, 188},
    {0x8, false, 456, 280, 36, 28, 144, 188},
    {0x8, true, 412, 284, 76, 24, 104, 144, 256, 192},
    {0x10, false, 492, 284, 88, 16, 124, 144},
    {0x20, false, 292, 216, 36, 48, 180, 168},
    {0x40, false, 492, 144, 40, 12, 212, 136},
    {0x80, false, 364, 100, 128, 12, 124, 244},
    {0x100, false, 364, 112, 32, 16, 164, 104},
    {0x100, false, 460, 112, 32, 16, 196, 104},
    {0x200, false, 292, 264, 44, 44, 168, 56},
    {0x200, false, 336, 292, 28, 16, 92, 72},
    {0x400, false, 364, 132, 24, 132, 76, 124},
    {0x400, false, 468, 132, 24, 132, 100, 124},
};
constexpr PreviewPiece kDesignB[] = {
    {kFrame, false, 276, 100, 80, 32, 0, 0},
    {kFrame, false, 276, 140, 12, 168, 0, 88},
    {kFrame, false, 396, 112, 64, 16, 28, 84},
    {kFrame, false, 492, 100, 88, 56, 80, 0},
    {kFrame, false, 492, 300, 88, 8, 124, 216},
    {kFrame, true, 492, 100, 32, 40, 0, 0, 64, 80},
    {kFrame, true, 520, 160, 60, 72, 136, 0, 256, 144},
    {0x1, false, 372, 268, 36, 40, 220, 152},
    {0x1, true, 372, 270, 32, 34, 0, 144, 64, 212},
    {0x2, false, 408, 276, 84, 4, 0, 72},
    {0x4, false, 412, 270, 68, 4, 0, 68},
    {0x8, false, 398, 280, 52, 28, 124, 160},
    {0x8, false, 450, 280, 40, 28, 140, 160},
    {0x8, true, 412, 284, 76, 24, 104, 144, 256, 192},
    {0x10, false, 492, 284, 88, 16, 124, 128},
    {0x20, false, 288, 225, 40, 36, 212, 56},
    {0x40, false, 492, 140, 40, 16, 212, 120},
    {0x80, false, 364, 100, 128, 12, 124, 232},
    {0x100, false, 364, 112, 32, 16, 100, 104},
    {0x100, false, 460, 112, 32, 16, 132, 104},
    {0x200, false, 288, 260, 48, 48, 120, 56},
    {0x200, false, 336, 292, 32, 16, 88, 56},
    {0x400, false, 364, 128, 24, 140, 28, 116},
    {0x400, false, 468, 128, 24, 140, 52, 116},
};

struct PreviewPlace {
  i32 x, y;
  Ptr<FlatColourWords> colour;
  Ptr<FlatColourWords> grey;
};

// The glyphs of one bit on texture A, then its scaled sprites on texture B.
void DrawPieces(std::span<const PreviewPiece> design, u32 bit, const PreviewPlace& at) {
  HudSetTexture(kTextureA);
  bool on_b = false;
  for (const PreviewPiece& piece : design) {
    LoopHead();
    if (piece.bit != bit) continue;
    if (!piece.scaled) {
      HudDrawGlyph(at.x + piece.x, at.y + piece.y, piece.w, piece.h, kTextureA, at.colour,
                   ToFloat(piece.u0), ToFloat(piece.v0));
      continue;
    }
    if (!on_b) HudSetTexture(kTextureB);
    on_b = true;
    HudDrawScaledSprite(at.x + piece.x, at.y + piece.y, piece.w, piece.h, kTextureB, at.grey,
                        ToFloat(piece.u0), ToFloat(piece.v0), ToFloat(piece.u1), ToFloat(piece.v1));
  }
}

}  // namespace

// The colour index is a signed byte: a negative one reads the entries before the table.
void DrawHudPreview::Body(i32 x, i32 y, i32 alpha) {
  Local<FlatColourWords> colour;
  Local<FlatColourWords> grey;
  const Ptr<HudColourEntry> entry =
      Ptr<HudColourEntry>(HudColourTable) + PlayerProfiles[0]->hud_colour;
  colour->r = entry->r;
  colour->g = entry->g;
  colour->b = entry->b;
  colour->a = alpha;
  grey->r = 128;
  grey->g = 128;
  grey->b = 128;
  grey->a = alpha;
  SetPixelTest(1, gs::AlphaTest::kAlways, 0, gs::AlphaFail::kKeep, 0, 0, 1, gs::DepthTest::kAlways,
               1);

  // Taken away from what is drawn there: white at the given alpha.
  HudPacketBegin();
  HudSetAlpha(2, 0, 0, 1, 0);
  HudDrawFlatSprite(x + 268, y + 92, 320, 224, static_cast<u32>(alpha));
  HudPacketFlush();

  // Added from here on.
  const std::span<const PreviewPiece> design =
      HudPreviewDesign != 0 ? std::span<const PreviewPiece>(kDesignA) : kDesignB;
  const PreviewPlace at{x, y, colour, grey};
  HudPacketBegin();
  HudSetAlpha(0, 2, 0, 1, 0);
  DrawPieces(design, kFrame, at);
  HudPacketFlush();
  for (u32 bit = 1; bit <= kLastOption; bit <<= 1) {
    LoopHead();
    if ((PlayerProfiles[0]->unlocked_flags & bit) == 0) continue;
    HudPacketBegin();
    DrawPieces(design, bit, at);
    HudPacketFlush();
  }
  sceGsSyncPath(0, 0);
}

}  // namespace lifted
