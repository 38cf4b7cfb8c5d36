// The lens flare of a light: ghosts strung from the light through the screen's centre, two glows
// on the light, and a glare while it is near the centre. The depth buffer says whether it shows.
#include "lifted/effects/flares/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/records/common_data.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {

namespace {

// The flare's three textures as the GS holds them, 192 x 64 pixels of 32 bits from block 0x3B40.
constexpr i32 kFlareTextures = 0x3B40, kFlareTexturesWidth = 3;
constexpr u64 kGhostTexture = 0x8007CD85DD30BB40;
constexpr u64 kGlowTexture = 0x8007CE05DD30BB80;
constexpr u64 kOuterGlowTexture = 0x8007CE85DD30BBC0;

constexpr i32 kDepthBuffer = 0x1180, kDepthBufferWidth = 10;
constexpr i32 kCentre = 0x8000;  // of the screen, in 12.4
constexpr u32 kBlended = 0x200000;
constexpr i32 kHalfWidth = 320, kHalfHeight = 224;
constexpr i32 kGhostDepth = 0xFFFFF0;

// Position in percent of the way from the light to the centre, size, alpha factor, quadrant.
struct Ghost {
  i32 position, size, alpha, quadrant;
};
// Position 0 would be the light itself and 100 the centre: negative ghosts lie beyond the light,
// those above 100 across the centre.
constexpr Ghost kGhosts[15] = {
    {-72, 512, 8, 3}, {-28, 64, 16, 3}, {2, 100, 48, 1},  {50, 16, 24, 3},   {56, 54, 8, 3},
    {60, 24, 24, 3},  {92, 22, 16, 2},  {128, 16, 32, 0}, {136, 46, 16, 2},  {144, 80, 8, 2},
    {146, 24, 16, 2}, {162, 30, 16, 3}, {163, 12, 12, 3}, {188, 128, 16, 3}, {212, 288, 8, 1},
};

// Working data of one call. Texture coordinates are set once, while centre and colour are
// rewritten between sprites.
struct FlareFrame : Record {
  SIZE(0xB0);
  FIELD(0x00, centre, IntVec4);
  FIELD(0x10, colour, FlatColourWords);
  FIELD(0x20, light, IntVec4);
  FIELD(0x30, quadrants, TexCoordPair[4]);
  FIELD(0x70, whole, TexCoordPair);
  FIELD(0x80, store, ImageReadbackPacket);
};

// Bit 1 of the index picks the low half of s and bit 0 the low half of t, so quadrant 3 starts at
// the texture's origin.
void SetQuadrants(Ptr<FlareFrame> frame) {
  const F32 cuts[4][4] = {{0.5f, 0.5f, 1.0f, 1.0f},
                          {0.5f, 0.0f, 1.0f, 0.5f},
                          {0.0f, 0.5f, 0.5f, 1.0f},
                          {0.0f, 0.0f, 0.5f, 0.5f}};
  for (i32 q = 0; q < 4; ++q) {
    frame->quadrants[q]->s0 = cuts[q][0];
    frame->quadrants[q]->t0 = cuts[q][1];
    frame->quadrants[q]->s1 = cuts[q][2];
    frame->quadrants[q]->t1 = cuts[q][3];
  }
  frame->whole->s0 = 0.0f;
  frame->whole->t0 = 0.0f;
  frame->whole->s1 = 1.0f;
  frame->whole->t1 = 1.0f;
}

// Takes place and colour from the frame, so both must be set before the call.
void Sprite(Ptr<FlareFrame> frame, Ptr<TexCoordPair> coordinates, u64 tex0, i32 size, i32 depth) {
  DrawCenteredSprite(frame->centre, frame->colour, coordinates, tex0, size, size, depth, kBlended,
                     kHalfWidth, kHalfHeight);
}

void SetColour(Ptr<FlareFrame> frame, i32 r, i32 g, i32 b, i32 a) {
  frame->colour->r = r, frame->colour->g = g, frame->colour->b = b, frame->colour->a = a;
}

// The alpha test always fails and its fail action writes the frame buffer only, so sprites leave
// the depth buffer unchanged.
void SetTest(gs::DepthTest depth) {
  SetPixelTest(1, gs::AlphaTest::kNever, 255, gs::AlphaFail::kFrameOnly, 0, 0, 1, depth, 1);
}

// Whether the depth buffer holds something nearer at the light's pixel.
bool Covered(Ptr<FlareFrame> frame, i32 x, i32 y, i32 depth) {
  // Cleared first: a word left at 0 can't exceed a depth of zero or more, so it counts as not
  // covered.
  const Ptr<u32> pixel = hw::Scratchpad.As<u32>();
  *pixel = 0;
  // Turns 12.4 screen coordinates into buffer pixels: x = 0x8000 is 2048, less 1728 gives column
  // 320. The same y gives row 112.
  const i32 column = static_cast<i32>((static_cast<u32>(x) << 12) - (1728u << 16)) >> 16;
  const i32 row = static_cast<i32>((static_cast<u32>(y) << 12) - (1936u << 16)) >> 16;
  BuildImageReadbackPacket(frame->store, kDepthBuffer, kDepthBufferWidth, gs::Psm::kZ32, column,
                           row, 1, 1);
  // Writes the data cache back, so that the packet just built is in memory for hardware that
  // bypasses the cache.
  FlushCache(0);
  RunImageReadback(frame->store, pixel);
  sceGsSyncPath(0, 0);
  // The shift binds before the comparison. An equal depth doesn't cover the light.
  return static_cast<i32>(*pixel & 0xFFFFFF) > depth >> 4;
}

}  // namespace

void DrawLightFlare::Body(Ptr<Vec4> light) {
  Local<FlareFrame> frame;
  Local<ImageUploadPacket> load;
  sceGsSyncPath(0, 0);
  bool on_screen = true, visible = true;
  BuildImageUploadPacket(load, kFlareTextures, kFlareTexturesWidth, gs::Psm::kCt32, 0, 0, 192, 64);
  FlushCache(0);
  SendImageUpload(load, LightFlareImage);
  // The sprites below sample these textures, so the transfer has to drain first.
  do {
    LoopHead();
  } while (hw::GifChannel->Busy() || (hw::GifStatus & 0xC00) != 0);
  frame->centre->Set(kCentre, kCentre, 0, 16);
  SetQuadrants(frame);
  ProjectToScreen(light, frame->light);
  const i32 sx = frame->light->x, sy = frame->light->y, sz = frame->light->z;
  const i32 dx = (sx >> 4) - 2048, dy = (sy >> 4) - 2048;
  if (sz < 0) return;
  const i32 to_centre_x = kCentre - sx, to_centre_y = kCentre - sy;
  // Lines count double: the distance is measured as in a frame of 640 x 448.
  const i32 square = dx * dx + (2 * dy) * (2 * dy);
  // A light 300 pixels to the side has square 90000 and faded 90, which leaves a strength of 38.
  const i32 faded = square / 1000;
  // Casting to unsigned checks both bounds at once, as values below the range wrap to huge ones.
  // Columns 1729 to 2367 and dy from -111 to 111 pass.
  if (!(static_cast<u32>((sx >> 4) - 1729) < 639 && static_cast<u32>(2 * dy + 223) < 447)) {
    on_screen = false;
  }
  const i32 strength = 128 - faded > 128 ? 128 : 128 - faded;
  sceGsSyncPath(0, 0);
  using enum gs::BlendColour;
  // Adds the source, scaled by its alpha, to the picture, so the flare can only brighten it.
  SetAlphaBlend(kSource, kZero, gs::BlendFactor::kSourceAlpha, kDestination, 0, 1);
  sceGsSyncPath(0, 0);
  // Ghosts lie away from the light, so their own pixels' depth says nothing about it; Covered
  // decides for them all.
  SetTest(gs::DepthTest::kAlways);
  sceGsSyncPath(0, 0);
  // Off screen there is no pixel to read back, so visible stays true and ghosts depend on strength
  // alone.
  if (on_screen && Covered(frame, sx, sy, sz)) visible = false;
  FlushGsTextureCache();
  if (visible) {
    frame->colour->r = 128, frame->colour->g = 128, frame->colour->b = 128;
    const i32 bright = strength < 0 ? 0 : strength;
    for (const Ghost& ghost : kGhosts) {
      LoopHead();
      // Multiplying first keeps the integer fraction: factor 48 at strength 38 gives 1824 / 128 =
      // 14.
      frame->colour->a = ghost.alpha * bright / 128;
      frame->centre->x = sx + ghost.position * to_centre_x / 100;
      frame->centre->y = sy + ghost.position * to_centre_y / 100;
      Sprite(frame, &frame->quadrants[ghost.quadrant], kGhostTexture, ghost.size, kGhostDepth);
    }
  }
  // The glows sit on the light, so the depth test clips them per pixel, whatever Covered found.
  SetTest(gs::DepthTest::kGreater);
  sceGsSyncPath(0, 0);
  // 152576 is 320 squared plus 224 squared, so root runs from 0 at the centre to 1 in a corner.
  // The inner glow shrinks from 240 to 15 and the outer from 400 to 40.
  const F32 reach = ToFloat(square) / 152576.0f;  // of the half diagonal, squared
  const F32 root = Sqrt(reach);
  frame->centre->x = sx, frame->centre->y = sy;
  SetColour(frame, 128, 128, 96, 96);
  Sprite(frame, frame->whole, kGlowTexture, 240 - Trunc(root * 225.0f), sz + 12800);
  SetColour(frame, 128, 128, 96, 64);
  Sprite(frame, frame->whole, kOuterGlowTexture, 400 - Trunc(Sqrt(reach) * 360.0f), sz + 20480);
  SetTest(gs::DepthTest::kGreater);
  if (!on_screen) return;
  frame->colour->r = 128, frame->colour->g = 128, frame->colour->b = 128;
  // 50176 is 224 squared: alpha is 48 at the centre, 24 at distance 112 and 0 at 224. Farther out
  // it turns negative and the sprite is skipped.
  const i32 glare = 48 - Trunc(Sqrt(ToFloat(square) / 50176.0f) * 48.0f);
  frame->colour->a = glare;
  if (glare > 0) Sprite(frame, frame->whole, kGlowTexture, 1400, sz + 20480);
}

}  // namespace lifted
