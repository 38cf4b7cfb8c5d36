// Draw routines of particular missions that shake the picture: the frame buffer is drawn back over
// itself as a grid of sprites, each taken from its own area shifted by a wave that runs along the
// diagonals and moves on with the clock. The amplitude is the only state kept between calls.
#include "lifted/mission/runtime/grid.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/screen.h"
#include "lifted/records/tables.h"
#include "lifted/render/primitives/records.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/sdk/gs/routines.h"

namespace lifted {

namespace {

// The frame buffer at block 0 or 0x8C0 as a 1024 x 256 texture of 32-bit texels, 640 wide.
inline constexpr u64 kFirstFrameTexture = 0x8007E08628028000;
inline constexpr u64 kSecondFrameTexture = 0x8007E086280288C0;
inline constexpr i32 kColumns = 16;
inline constexpr i32 kRows = 14;
inline constexpr i32 kLeft = 0x6BF8;  // 1728 pixels less half a pixel, in 12.4
inline constexpr i32 kRightOfFirst = 0x6E78;
inline constexpr i32 kTopOfEvenField = 0x78F8;
inline constexpr i32 kTopOfOddField = 0x7900;
inline constexpr i32 kRowHeight = 0x100;
inline constexpr i32 kDepth = 0xFFFFFA;
inline constexpr i32 kFog = 16;
inline constexpr i32 kHalfAlpha = 64;

// The horizontal and the vertical amplitude in pixels: the first two words of the mission's
// scratch block, which a picture drawn in between game steps saves and restores around a call.
Ptr<F32> DistortionAmplitude() { return Ptr<u32>(MissionScratchB).As<F32>(); }

}  // namespace

// Blended as (Cs - Cd) x As / 128 + Cd, with the texel's alpha halved.
void DrawShiftedFrameGrid(Ptr<F32> amplitude) {
  SetPixelTest(1, gs::AlphaTest::kLess, 255, gs::AlphaFail::kKeep, 0, 0, 1, gs::DepthTest::kAlways,
               1);
  sceGsSyncPath(0, 0);
  {
    using enum gs::BlendColour;
    SetAlphaBlend(kSource, kDestination, gs::BlendFactor::kSourceAlpha, kDestination, 0, 1);
  }
  sceGsSyncPath(0, 0);
  Local<FlatVertexPair> vertices;
  Local<TexCoordPair> coordinates;
  Local<FlatColourWords> colour;
  const u64 tex0 = ShownBuffer[0] == 0 ? kFirstFrameTexture : kSecondFrameTexture;
  colour->Set(kUntinted, kHalfAlpha);
  const i32 top = OddField == 0 ? kTopOfEvenField : kTopOfOddField;
  const F32 s_scale = F32::FromBits(0x3A800000);  // 1/1024
  const F32 t_scale = F32::FromBits(0x3B800000);  // 1/256
  for (i32 column = 0; column < kColumns; ++column) {
    const F32 x0 = 40.0f * ToFloat(column);
    const F32 x1 = 40.0f + x0;
    const i32 ix = Trunc(x0);
    const i32 left = 16 * ix + kLeft;
    const i32 right = 16 * ix + kRightOfFirst;
    for (i32 row = 0; row < kRows; ++row) {
      const F32 y0 = 16.0f * ToFloat(row);
      const u32 entry = (BattleFrameCounter + static_cast<u32>(2 * column + row)) & 0xFF;
      const F32 wave = RandomFloatTable[static_cast<i32>(entry)] - 0.5f;
      const F32 dx = amplitude[0] * wave;
      const F32 dy = amplitude[1] * wave;
      const i32 iy = Trunc(y0);
      const F32 y1 = y0 + 16.0f;
      vertices->first->Set(left, 16 * iy + top, kDepth, kFog);
      vertices->second->Set(right, 16 * iy + top + kRowHeight, kDepth, kFog);
      coordinates->s0 = (x0 + dx) * s_scale;
      coordinates->s1 = (x1 + dx) * s_scale;
      coordinates->t0 = (y0 + dy) * t_scale;
      coordinates->t1 = (y1 + dy) * t_scale;
      // The texture repeats, so the picture's edges hold it in: 640 of 1024 and 224 of 256.
      if (coordinates->s0 < 0.0f) coordinates->s0 = 0.0f;
      if (coordinates->t0 < 0.0f) coordinates->t0 = 0.0f;
      if (coordinates->s1 > 0.625f) coordinates->s1 = 0.625f;
      if (coordinates->t1 > 0.875f) coordinates->t1 = 0.875f;
      DrawTexturedSpriteFiltered(colour, vertices, tex0, coordinates, kBlendedSprite);
    }
  }
}

// While the flag is set the shaking grows or dies away by the scale; without it, it starts over.
void DrawScreenDistortionA::Body() {
  const Ptr<F32> amplitude = DistortionAmplitude();
  if (DistortionFlagA != 0) {
    const F32 scale = DistortionScaleA;
    const F32 x = amplitude[0] * scale;
    const F32 y = amplitude[1] * scale;
    amplitude[0] = x;
    amplitude[1] = y;
  } else {
    amplitude[0] = 6.0f;
    amplitude[1] = 3.0f;
  }
  DrawShiftedFrameGrid(amplitude);
}

// While the flag is set the shaking starts again once it has died below the threshold, and grows
// no further than 6 by 3; without it there is none.
void DrawScreenDistortionB::Body() {
  const Ptr<F32> amplitude = DistortionAmplitude();
  if (DistortionFlagB == 0) {
    amplitude[0] = 0.0f;
    amplitude[1] = 0.0f;
  } else if (amplitude[0] < DistortionRestartBelow) {
    amplitude[0] = DistortionRestartX;
    amplitude[1] = DistortionRestartY;
  } else {
    const F32 y = amplitude[1];
    const F32 x = amplitude[0] * DistortionScaleX;
    const F32 scaled_y = y * DistortionScaleY;
    amplitude[0] = x;
    amplitude[1] = scaled_y;
    if (x > 6.0f) amplitude[0] = 6.0f;
    if (amplitude[1] > 3.0f) amplitude[1] = 3.0f;
  }
  DrawShiftedFrameGrid(amplitude);
}

}  // namespace lifted
