// One row of a HUD indicator list: a 5-line strip of the third sheet whose place and texture band
// follow the row number.
#include "lifted/hud/widgets/routines.h"
#include "lifted/render/textures/routines.h"

namespace lifted {

namespace {

constexpr i32 kRowStep = 96, kRowHeight = 80;  // 6 and 5 lines
constexpr i32 kBandStep = 10;
constexpr i32 kRowDepth = 0xFFFE0;
constexpr F32 kTexelsPerSt = 255.0f;
constexpr i32 kRowSheet = 2;

struct RowKind {
  i32 width;  // in the GS's 12.4 units
  i32 band;   // the texel row of row 0's band
};

// The four lists draw their rows alike; only the width, the band and the S edges differ.
void DrawRow(Ptr<FlatColourWords> colour, Ptr<HudOrigin> origin, i32 row, RowKind kind, F32 s0,
             F32 s1, u32 return_address) {
  const i32 y = origin->y;
  const i32 x = origin->x;
  Local<FlatVertexPair> corners;
  Local<TexCoordPair> st;
  const i32 band = kBandStep * row + kind.band;
  corners->first->Set(x, y + kRowStep * row, kRowDepth, 0);
  corners->second->Set(x + kind.width, y + kRowStep * row + kRowHeight, kRowDepth, 0);
  st->s0 = s0;
  st->t0 = ToFloat(band) / kTexelsPerSt;
  st->s1 = s1;
  st->t1 = ToFloat(band + kBandStep) / kTexelsPerSt;
  HudDrawSprite.From(return_address, colour, corners, HudTextureWords[kRowSheet], st,
                     kBlendedSprite);
}

}  // namespace

void HudDrawBoostRow::Body(Ptr<FlatColourWords> colour, Ptr<HudOrigin> origin, i32 row) {
  DrawRow(colour, origin, row, {2688, 144}, 0.0f, BoostRowS1, 0x11532C);
}

void HudDrawVsIndicatorRow::Body(Ptr<FlatColourWords> colour, Ptr<HudOrigin> origin, i32 row) {
  const F32 s1 = VsIndicatorRowS1;
  DrawRow(colour, origin, row, {1728, 68}, VsIndicatorRowS0, s1, 0x115410);
}

void HudDrawSubWeaponRow::Body(Ptr<FlatColourWords> colour, Ptr<HudOrigin> origin, i32 row) {
  DrawRow(colour, origin, row, {1792, 80}, SubWeaponRowS0, 1.0f, 0x1154FC);
}

void HudDrawVsSubWeaponRow::Body(Ptr<FlatColourWords> colour, Ptr<HudOrigin> origin, i32 row) {
  DrawRow(colour, origin, row, {1344, 148}, 0.0f, VsSubWeaponRowS1, 0x1155DC);
}

}  // namespace lifted
