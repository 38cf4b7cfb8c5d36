// The filled part of a HUD gauge: the caller's bar shortened to a fraction of its length.
#include "lifted/hud/widgets/routines.h"
#include "lifted/render/textures/routines.h"

namespace lifted {

namespace {

constexpr i32 kGaugeDepth = 0xFFFD0;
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

}  // namespace lifted
