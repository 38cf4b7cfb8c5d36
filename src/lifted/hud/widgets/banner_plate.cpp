// The plates behind and around the centre banners: pieces of the banner sheet laid around an
// element's place, each sent as a packet of its own, some over a darkened box.
#include <span>

#include "lifted/hud/widgets/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

using enum gs::BlendColour;

constexpr i32 kBannerSheet = 3;
constexpr i32 kSmallPlateElement = 25;

// A piece: where it lies from the element's place, in GS words, and its texture edges, each an
// index into the plate's edges or one of the fixed edges below. A piece that keeps the previous
// piece's texture corners has none.
constexpr i32 kEdgeZero = -1, kEdgeOne = -2;
struct PlateSprite {
  GsBox box;
  bool keeps_st;
  i32 s0, t0, s1, t1;
};
constexpr bool kKeeps = true, kOwn = false;

constexpr PlateSprite kBannerPlate[] = {
    {{0x6C00, 0x7940, 0x6CC0, 0x7A60}, kOwn, 2, 1, 0, 3},
    {{0x6C00, 0x7A60, 0x6CC0, 0x7AE0}, kOwn, 2, 4, 0, 5},
    {{0x7940, 0x7940, 0x7A00, 0x7A60}, kOwn, 0, 1, kEdgeOne, 3},
    {{0x7940, 0x7A60, 0x7A00, 0x7AE0}, kOwn, 0, 4, kEdgeOne, 5},
    {{0x6D20, 0x7900, 0x78E0, 0x79E0}, kOwn, kEdgeZero, kEdgeZero, 8, 6},
    {{0x6CC0, 0x7AA0, 0x6F60, 0x7AE0}, kOwn, 9, 10, 11, 1},
    {{0x76A0, 0x7AA0, 0x7940, 0x7AE0}, kKeeps, 0, 0, 0, 0},  // the same strip as the last
    {{0x6E80, 0x7A40, 0x7740, 0x7A80}, kOwn, kEdgeZero, 6, 12, 7},
    {{0x6F80, 0x7AA0, 0x7680, 0x7AE0}, kOwn, 13, 6, 14, 7},
};

// Right square, left bar, left square, right bar; both drawers of the small plate take these
// indices, each into its own edges.
constexpr PlateSprite kSmallPlate[] = {
    {{0x7540, 0x7900, 0x76C0, 0x79C0}, kOwn, 0, kEdgeZero, 1, 2},
    {{0x6DC0, 0x7940, 0x7240, 0x79C0}, kOwn, 5, 3, 0, 4},
    {{0x6C00, 0x7900, 0x6D80, 0x79C0}, kOwn, 1, kEdgeZero, 6, 2},
    {{0x7700, 0x7940, 0x7A00, 0x79C0}, kOwn, 0, 3, 6, 4},
};

// The panel banner's frame in the element's colour, then its two faint bars.
constexpr PlateSprite kPanelFrame[] = {
    {{0x6C00, 0x7940, 0x6CC0, 0x7A60}, kOwn, 2, 1, 0, 3},
    {{0x6C00, 0x7A60, 0x6CC0, 0x7AE0}, kOwn, 2, 4, 0, 5},
    {{0x7940, 0x7940, 0x7A00, 0x7A60}, kOwn, 0, 1, kEdgeOne, 3},
    {{0x7940, 0x7A60, 0x7A00, 0x7AE0}, kOwn, 0, 4, kEdgeOne, 5},
    {{0x6D20, 0x7900, 0x78E0, 0x79E0}, kOwn, kEdgeZero, kEdgeZero, 8, 6},
    {{0x6CC0, 0x7AA0, 0x6F40, 0x7AE0}, kOwn, 9, 10, 11, 1},
    {{0x76C0, 0x7AA0, 0x7940, 0x7AE0}, kKeeps, 0, 0, 0, 0},
};
constexpr PlateSprite kPanelBars[] = {
    {{0x6E80, 0x7A40, 0x7740, 0x7A80}, kOwn, kEdgeZero, 6, 12, 7},
    {{0x6F50, 0x7AA0, 0x7690, 0x7AE0}, kOwn, kEdgeZero, 7, 13, 14},
};
constexpr i32 kPanelBarAlpha = 48;

// The plate panel's frame: six pieces in the element's colour, then two in a copy of it.
constexpr PlateSprite kPlatePanelFrame[] = {
    {{0x6D00, 0x7900, 0x7400, 0x79E0}, kOwn, kEdgeZero, 3, 4, 5},
    {{0x7400, 0x7900, 0x8080, 0x79E0}, kOwn, kEdgeZero, 7, 8, 9},
    {{0x6C00, 0x7940, 0x6CC0, 0x7B60}, kOwn, kEdgeZero, 2, 1, 0},
    {{0x80C0, 0x7940, 0x8180, 0x7B60}, kOwn, 10, 2, 11, 0},
    {{0x6CC0, 0x7B20, 0x6FC0, 0x7B60}, kOwn, kEdgeZero, 0, 1, 6},
    {{0x7DC0, 0x7B20, 0x80C0, 0x7B60}, kOwn, kEdgeZero, 0, 1, 6},
};
constexpr PlateSprite kPlatePanelBars[] = {
    {{0x7010, 0x7B20, 0x78D0, 0x7B60}, kOwn, kEdgeZero, 12, 13, 14},
    {{0x7910, 0x7B20, 0x7D90, 0x7B60}, kOwn, kEdgeZero, 15, 16, 17},
};

// The grey boxes that the panels darken, fixed on the screen.
constexpr GsBox kPanelShade{0x78C0, 0x7EA0, 0x8380, 0x80C0};
constexpr GsBox kPlatePanelShade{0x7500, 0x7E60, 0x8B00, 0x8100};
constexpr i32 kShadeGrey = 64, kShadeDepth = 0xFFFF28, kShadeFog = 16;
constexpr Rgb kVersusPlateColour{208, 143, 24};

F32 Edge(Ptr<F32> edges, i32 which) {
  if (which == kEdgeZero) return 0.0f;
  if (which == kEdgeOne) return 1.0f;
  return edges[which];
}

// Each piece reads the element's place afresh, as the game does.
void DrawPieces(std::span<const PlateSprite> pieces, Ptr<HudElementRecord> element, i32 dx, i32 dy,
                Ptr<F32> edges, Ptr<FlatColourWords> colour, Ptr<FlatVertexPair> corners,
                Ptr<TexCoordPair> st) {
  for (const PlateSprite& piece : pieces) {
    LoopHead();
    const i32 x = element->x;
    const i32 y = element->y;
    corners->first->x = (x + dx) * 16 + piece.box.x0;
    corners->first->y = (y + dy) * 8 + piece.box.y0;
    corners->second->x = (x + dx) * 16 + piece.box.x1;
    corners->second->y = (y + dy) * 8 + piece.box.y1;
    if (!piece.keeps_st) {
      st->s0 = Edge(edges, piece.s0);
      st->t0 = Edge(edges, piece.t0);
      st->s1 = Edge(edges, piece.s1);
      st->t1 = Edge(edges, piece.t1);
    }
    HudDrawSpriteDepthFFFD(colour, corners, HudTextureWords[kBannerSheet], st);
  }
}

Ptr<FlatColourWords> ColourOf(Ptr<HudElementRecord> element) {
  return Ptr<i32>(element->values).As<FlatColourWords>();
}

void OrdinaryBlend() {
  SetAlphaBlend(kSource, kDestination, gs::BlendFactor::kSourceAlpha, kDestination, 0, 1);
}

// Takes a grey of 64 from each channel of the picture inside the box.
void DarkenBox(Ptr<FlatColourWords> grey, Ptr<FlatVertexPair> corners, GsBox box) {
  SetAlphaBlend(kZero, kSource, gs::BlendFactor::kSourceAlpha, kDestination, 0, 1);
  grey->Set({kShadeGrey, kShadeGrey, kShadeGrey});
  corners->first->Set(box.x0, box.y0, kShadeDepth, kShadeFog);
  corners->second->Set(box.x1, box.y1, kShadeDepth, kShadeFog);
  DrawFlatRect(grey, corners, kBlendedRect);
}

}  // namespace

// "BANNER": nine pieces 224 pixels wide and 60 lines high.
void HudBanner::Body(Ptr<HudElementRecord> element) {
  if (element->enabled == 0) return;
  Local<FlatVertexPair> corners;
  Local<TexCoordPair> st;
  OrdinaryBlend();
  DrawPieces(kBannerPlate, element, 0, 0, BannerPlateEdges, ColourOf(element), corners, st);
}

// The small plate in whatever colour its element holds.
void HudBannerPlate::Body(Ptr<HudElementRecord> element) {
  if (element->enabled == 0) return;
  Local<FlatVertexPair> corners;
  Local<TexCoordPair> st;
  OrdinaryBlend();
  DrawPieces(kSmallPlate, element, 0, 0, SmallPlateEdges, ColourOf(element), corners, st);
}

// The small plate at an offset, whatever its enable byte, after giving it the versus colour or
// the current player's.
void HudDrawBannerPlate::Body(Ptr<HudElementRecord> element, i32 dx, i32 dy) {
  Local<FlatVertexPair> corners;
  Local<TexCoordPair> st;
  const Ptr<FlatColourWords> colour = ColourOf(element);
  if (GameModeFlags->mode != GameMode::kMission) {
    colour->Set(kVersusPlateColour);
  } else {
    SecondVectorCopy(colour, HudColourTable[PlayerProfiles[CurrentPlayer]->hud_colour]);
  }
  OrdinaryBlend();
  DrawPieces(kSmallPlate, element, dx, dy, PlacedSmallPlateEdges, colour, corners, st);
}

void HudPanelBanner::Body(Ptr<HudElementRecord> element) {
  if (element->enabled == 0) return;
  Local<FlatColourWords> faint;
  Local<FlatVertexPair> corners;
  Local<TexCoordPair> st;
  DarkenBox(faint, corners, kPanelShade);
  OrdinaryBlend();
  DrawPieces(kPanelFrame, element, 0, 0, PanelBannerEdges, ColourOf(element), corners, st);
  SecondVectorCopy(faint, ColourOf(element));
  faint->a = kPanelBarAlpha;
  DrawPieces(kPanelBars, element, 0, 0, PanelBannerEdges, faint, corners, st);
}

void HudPlatePanelBanner::Body(Ptr<HudElementRecord> element) {
  if (element->enabled == 0) return;
  Local<FlatColourWords> copy;
  Local<FlatVertexPair> corners;
  Local<TexCoordPair> st;
  DarkenBox(copy, corners, kPlatePanelShade);
  HudDrawBannerPlate(HudElementTable[kSmallPlateElement], 0, 0);
  OrdinaryBlend();
  DrawPieces(kPlatePanelFrame, element, 0, 0, PlatePanelEdges, ColourOf(element), corners, st);
  SecondVectorCopy(copy, ColourOf(element));
  DrawPieces(kPlatePanelBars, element, 0, 0, PlatePanelEdges, copy, corners, st);
}

}  // namespace lifted
