// The HUD pieces whose look needs more than a texture: the filled part of a gauge, a sprite that
// shows only its opaque texels, and the radar's frame.
#include "lifted/hud/widgets/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/textures/routines.h"

namespace lifted {

namespace {

using enum gs::BlendColour;

constexpr i32 kGaugeDepth = 0xFFFD0, kRadarDepth = 0xFFFE0;
constexpr i32 kRadarCell = 44, kRadarCellWords = kRadarCell * 16;
constexpr F32 kTexelsPerSt = 255.0f;
constexpr i32 kThresholdSheet = 5, kRadarSheet = 4;
constexpr u32 kUnblendedSprite =
    TagWord(3, {.type = gs::PrimType::kSprite, .tme = true});  // 0x300B4000

i32 Shortened(i32 from, i32 to, F32 fraction) {
  return from + Trunc(fraction * ToFloat(to - from));
}

}  // namespace

// The texture piece does not depend on the fraction: it is stretched over what is drawn.
void HudDrawGaugeFill::Body(Ptr<FlatColourWords> colour, Ptr<FlatVertexPair> vertices, i32 along_y,
                            F32 fraction) {
  Local<TexCoordPair> st;
  st->s0 = GaugeTextureS0;
  st->t0 = GaugeTextureT0;
  st->s1 = 1.0f;
  st->t1 = GaugeTextureT1;
  vertices->second->z = kGaugeDepth;
  vertices->first->z = kGaugeDepth;
  vertices->first->w = 0;
  vertices->second->w = 0;
  if ((along_y & 1) != 0) {
    vertices->second->y = Shortened(vertices->first->y, vertices->second->y, fraction);
  } else {
    vertices->second->x = Shortened(vertices->first->x, vertices->second->x, fraction);
  }
  HudDrawSprite.From(0x1156A0, colour, vertices, HudTextureWords[0], st, kUnblendedSprite);
}

// The source colour replaces the picture, and only texels whose alpha reaches the reference are
// drawn. Both settings stay for what is drawn next.
void HudDrawThresholdSprite::Body(Ptr<FlatColourWords> colour, Ptr<FlatVertexPair> vertices,
                                  Ptr<TexCoordPair> st, u32 alpha_reference) {
  SetAlphaBlend.From(0x1156F4, kSource, kDestination, gs::BlendFactor::kFixed, kDestination, 128,
                     1);
  SetPixelTest.From(0x115720, 1, gs::AlphaTest::kGreaterEqual, alpha_reference,
                    gs::AlphaFail::kKeep, 0, 0, 1, gs::DepthTest::kAlways, 1);
  vertices->first->w = 0;
  vertices->second->w = 0;
  const u64 sheet = HudTextureWords[kThresholdSheet];
  vertices->second->z = kGaugeDepth;
  vertices->first->z = kGaugeDepth;
  HudDrawSprite.From(0x115758, colour, vertices, sheet, st, kBlendedSprite);
}

// Cell k of the radar sheet, added onto the picture, and beside it the same cell mirrored.
void HudDrawRadarFrame::Body(Ptr<FlatColourWords> colour, Ptr<HudOrigin> origin, i32 cell) {
  SetAlphaBlend.From(0x1157C4, kSource, kZero, gs::BlendFactor::kSourceAlpha, kDestination, 0, 1);
  SetPixelTest.From(0x1157F4, 1, gs::AlphaTest::kAlways, 0, gs::AlphaFail::kKeep, 0, 0, 1,
                    gs::DepthTest::kAlways, 1);
  Local<FlatVertexPair> corners;
  Local<TexCoordPair> st;
  const i32 x = origin->x;
  const i32 y = origin->y;
  const F32 lower_edge = RadarFrameT1;
  corners->first->Set(x, y, kRadarDepth, 0);
  const u64 sheet = HudTextureWords[kRadarSheet];
  corners->second->Set(x + kRadarCellWords, y + kRadarCellWords, kRadarDepth, 0);
  st->s0 = ToFloat(kRadarCell * cell) / kTexelsPerSt;
  st->t0 = 0.0f;
  st->s1 = ToFloat(kRadarCell * cell + kRadarCell - 1) / kTexelsPerSt;
  st->t1 = lower_edge;
  HudDrawSprite.From(0x1158A4, colour, corners, sheet, st, kBlendedSprite);
  const i32 top = origin->y;
  const i32 left = origin->x;
  corners->first->Set(left + 2 * kRadarCellWords, top, kRadarDepth, 0);
  HudDrawSprite.From(0x1158DC, colour, corners, sheet, st, kBlendedSprite);
}

}  // namespace lifted
