// "BANNER": the plate behind the centre banners, nine pieces of the banner sheet around the
// element's place, each sent as a packet of its own.
#include "lifted/hud/widgets/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/textures/routines.h"

namespace lifted {

namespace {

using enum gs::BlendColour;

// Where a piece lies from the element's place, in GS words, and which edges it takes: an index
// into the edges, or one of the fixed edges below. A piece that keeps the previous texture
// corners has none.
constexpr i32 kEdgeZero = -1, kEdgeOne = -2;
struct PlatePiece {
  GsBox box;
  bool keeps_st;
  i32 s0, t0, s1, t1;
};
constexpr PlatePiece kPlate[] = {
    {{0x6C00, 0x7940, 0x6CC0, 0x7A60}, false, 2, 1, 0, 3},
    {{0x6C00, 0x7A60, 0x6CC0, 0x7AE0}, false, 2, 4, 0, 5},
    {{0x7940, 0x7940, 0x7A00, 0x7A60}, false, 0, 1, kEdgeOne, 3},
    {{0x7940, 0x7A60, 0x7A00, 0x7AE0}, false, 0, 4, kEdgeOne, 5},
    {{0x6D20, 0x7900, 0x78E0, 0x79E0}, false, kEdgeZero, kEdgeZero, 8, 6},
    {{0x6CC0, 0x7AA0, 0x6F60, 0x7AE0}, false, 9, 10, 11, 1},
    {{0x76A0, 0x7AA0, 0x7940, 0x7AE0}, true, 0, 0, 0, 0},  // the same strip as the last
    {{0x6E80, 0x7A40, 0x7740, 0x7A80}, false, kEdgeZero, 6, 12, 7},
    {{0x6F80, 0x7AA0, 0x7680, 0x7AE0}, false, 13, 6, 14, 7},
};

F32 Edge(i32 which) {
  if (which == kEdgeZero) return 0.0f;
  if (which == kEdgeOne) return 1.0f;
  return BannerPlateEdges[which];
}

}  // namespace

void HudBanner::Body(Ptr<HudElementRecord> element) {
  if (element->enabled == 0) return;
  Local<FlatVertexPair> corners;
  Local<TexCoordPair> st;
  SetAlphaBlend(kSource, kDestination, gs::BlendFactor::kSourceAlpha, kDestination, 0, 1);
  const Ptr<FlatColourWords> colour = Ptr<i32>(element->values).As<FlatColourWords>();
  for (const PlatePiece& piece : kPlate) {
    LoopHead();
    const i32 x = element->x;
    const i32 y = element->y;
    corners->first->x = x * 16 + piece.box.x0;
    corners->first->y = y * 8 + piece.box.y0;
    corners->second->x = x * 16 + piece.box.x1;
    corners->second->y = y * 8 + piece.box.y1;
    if (!piece.keeps_st) {
      st->s0 = Edge(piece.s0);
      st->t0 = Edge(piece.t0);
      st->s1 = Edge(piece.s1);
      st->t1 = Edge(piece.t1);
    }
    HudDrawSpriteDepthFFFD(colour, corners, HudTextureWords[3], st);
  }
}

}  // namespace lifted
