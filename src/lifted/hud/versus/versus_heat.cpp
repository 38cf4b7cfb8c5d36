// The versus screen's heat gauge: a narrow frame of a body and two caps, and inside it a thin bar
// rising with the machine's heat in the player's colour.
#include "lifted/hud/markers/records.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/versus/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

// The heat shown is held below 1000.
constexpr i32 kShownHeatLimit = 1000, kShownHeatTop = 999;
// The frame's column in the two styles; it stands where it is whatever the element's place.
constexpr i32 kFrameX = 208, kPlainFrameX = 204;
constexpr i32 kBodyY = 266, kBodyW = 8, kBodyH = 108, kBodyU = 108, kPlainBodyU = 116;
constexpr i32 kCapW = 8, kCapH = 8, kCapV = 248;
constexpr i32 kTopCapY = 256, kTopCapU = 232, kBottomCapY = 376, kBottomCapU = 224;
// A bar 4 pixels wide, 250 or 254 left of the element, whose full height is 100 lines upward
// from its bottom edge 5 lines below the element.
constexpr i32 kBarLeft = 0x5C60, kPlainBarLeft = 0x5C20, kBarWidth = 0x40;
constexpr i32 kBarBottom = 0x7928, kBarTop = 0x7608;

}  // namespace

void HudVsHeat::Body(Ptr<HudElementRecord> element) {
  const i32 player = CurrentPlayer;
  const i32 heat = Trunc(PlayerRecords[player]->heat);
  const i32 shown = heat < kShownHeatLimit ? heat : kShownHeatTop;
  if (element->enabled == 0) return;

  const Ptr<FlatColourWords> colour = Ptr<i32>(element->values).As<FlatColourWords>();
  SecondVectorCopy(colour, HudColourTable[PlayerProfiles[player]->hud_colour]);
  const bool styled = HudSheetSelector != 0;
  const i32 x0 = styled ? kFrameX : kPlainFrameX;
  HudPacketBegin();
  HudSetAlpha(0, 1, 0, 1, 0);
  HudSetTexture(HudTextureWords[2]);
  HudDrawGlyph(x0, kBodyY, kBodyW, kBodyH, 0, colour, ToFloat(styled ? kBodyU : kPlainBodyU), 0.0f);
  HudSetTexture(HudTextureWords[0]);
  HudDrawGlyph(x0, kTopCapY, kCapW, kCapH, 0, colour, ToFloat(kTopCapU), ToFloat(kCapV));
  HudDrawGlyph(x0, kBottomCapY, kCapW, kCapH, 0, colour, ToFloat(kBottomCapU), ToFloat(kCapV));
  HudPacketFlush();

  Local<FlatVertexPair> bar;
  const i32 left = 16 * element->x + (styled ? kBarLeft : kPlainBarLeft);
  bar->first->x = left;
  bar->first->y = 8 * element->y + kBarBottom;
  bar->second->x = left + kBarWidth;
  bar->second->y = 8 * element->y + kBarTop;
  HudDrawGaugeFill(colour, bar, 1, ToFloat(shown) / VsHeatGaugeFull);
}

}  // namespace lifted
