// A rectangle of the frame buffer drawn back over the middle of the screen, half transparent.
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/screen.h"
#include "lifted/render/primitives/records.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/sdk/gs/routines.h"

namespace lifted {

namespace {

// The frame buffer at block 0 or 0x8C0 as a 1024 x 256 texture of 32-bit texels, 640 wide.
inline constexpr u64 kFirstFrameTexture = 0x8007E08628028000;
inline constexpr u64 kSecondFrameTexture = 0x8007E086280288C0;
inline constexpr u32 kOverlayTag = 0x302B4000;  // sprites, textured and blended, three registers
inline constexpr i32 kOverlayAlpha = 64;
inline constexpr i32 kLeftOffset = 0x6BF8;  // 1728 pixels less half a pixel, in 12.4
inline constexpr i32 kTopOffset = 0x7900;   // 1936 lines
inline constexpr i32 kHalfLine = 8;
inline constexpr i32 kFog = 16;

}  // namespace

void DrawTexturedSpriteFrameCoords::Body(i32 x, i32 y, i32 depth, i32 width, i32 height, u64 tex0,
                                         Ptr<FlatColourWords> colour, F32 s0, F32 t0, F32 s1,
                                         F32 t1) {
  Local<FlatVertexPair> vertices;
  Local<TexCoordPair> coordinates;
  const F32 scale = F32::FromBits(0x3B800000);  // 1/256
  coordinates->s0 = s0 * scale;
  coordinates->t0 = t0 * scale;
  coordinates->s1 = s1 * scale;
  coordinates->t1 = t1 * scale;
  const i32 lift = OddField == 0 ? kHalfLine : 0;
  vertices->first->Set(x * 16 + kLeftOffset, (y / 2) * 16 + kTopOffset - lift, depth, kFog);
  vertices->second->Set((x + width) * 16 + kLeftOffset,
                        (y / 2 + height / 2) * 16 + kTopOffset - lift, depth, kFog);
  DrawTexturedSpriteNearest(colour, vertices, tex0, coordinates, kOverlayTag);
}

void DrawFrameBufferOverlayCentred::Body(i32 width, i32 height, i32 depth) {
  Local<FlatColourWords> colour;
  colour->Set(kUntinted, kOverlayAlpha);
  const F32 half_width = ToFloat(width) * 0.5f;
  const F32 half_height = ToFloat(height) * 0.5f;
  const F32 x0 = 320.0f - half_width;
  const F32 x1 = half_width + 320.0f;
  const F32 y0 = 224.0f - half_height;
  const F32 y1 = half_height + 224.0f;
  const u64 tex0 = ShownBuffer[0] == 0 ? kFirstFrameTexture : kSecondFrameTexture;
  DrawTexturedSpriteFrameCoords(Trunc(x0), Trunc(y0), depth, width, height, tex0, colour,
                                x0 * 0.25f, y0 * 0.5f, x1 * 0.25f, y1 * 0.5f);
  sceGsSyncPath(0, 0);
}

}  // namespace lifted
