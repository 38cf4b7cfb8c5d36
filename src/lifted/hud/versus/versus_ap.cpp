// The versus screen's AP readout: a label plate across the top of the player's half, a small
// marker at the element's place and the player's AP, all in the player's colour until the machine
// is destroyed.
#include <span>

#include "lifted/hud/markers/records.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/markers/top_plates.h"
#include "lifted/hud/versus/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

// The other player's plates, both on texture 2.
constexpr PlatePiece kOtherPlate[] = {{16, 80, 44, 92, 212}, {96, 80, 44, 96, 212}};
constexpr PlatePiece kOtherPlainPlate[] = {
    {16, 48, 40, 0, 208}, {64, 40, 48, 8, 208}, {104, 72, 48, 20, 208}};

// The first player's half begins at column 160, the other's 128 further right.
constexpr i32 kBase = 160, kOtherBase = 288;
// The marker: 24 pixels by 8 frame lines, from the element's place plus an offset in GS 12.4
// words by player and style.
constexpr i32 kMarkerWidth = 0x180, kMarkerHeight = 0x40;
constexpr i32 kFirstMarkerX = 0x6C50, kFirstPlainMarkerX = 0x6C80;
constexpr i32 kOtherMarkerX = 0x7400, kOtherPlainMarkerX = 0x7430;
constexpr i32 kMarkerY = 0x7910, kPlainMarkerY = 0x7A18;
constexpr i32 kApX = 21, kApY = 28, kPlainApY = 20;

}  // namespace

void HudVsAp::Body(Ptr<HudElementRecord> element) {
  if (element->enabled == 0) return;
  Local<char[32]> text;
  Local<FlatVertexPair> vertices;
  Local<TexCoordPair> st;

  const Ptr<FlatColourWords> colour = Ptr<i32>(element->values).As<FlatColourWords>();
  SecondVectorCopy(colour, HudColourTable[PlayerProfiles[CurrentPlayer]->hud_colour]);
  if ((PlayerRecords[CurrentPlayer]->status & MachineRecord::kLowAp) != 0) {
    SecondVectorCopy(colour, &HudAlertColour);
  }
  const bool other = CurrentPlayer != 0;
  const i32 base = other ? kOtherBase : kBase;

  HudPacketBegin();
  HudSetAlpha(0, 1, 0, 1, 0);
  const u64 sheet = other                   ? HudTextureWords[2]
                    : HudSheetSelector != 0 ? HudTextureWords[0]
                                            : HudTextureWords[3];
  HudSetTexture(sheet);
  std::span<const PlatePiece> plate;
  if (other) {
    plate = HudSheetSelector != 0 ? std::span<const PlatePiece>(kOtherPlate) : kOtherPlainPlate;
  } else {
    plate = HudSheetSelector != 0 ? std::span<const PlatePiece>(kFirstPlate) : kFirstPlainPlate;
  }
  for (const PlatePiece& piece : plate) {
    LoopHead();
    HudDrawGlyph(base + piece.x, kPlateY, piece.w, piece.h, 0, colour, ToFloat(piece.u),
                 ToFloat(piece.v));
  }
  HudSetTexture(HudTextureWords[0]);
  HudPacketFlush();

  const bool styled = HudSheetSelector != 0;
  const i32 marker_x = other ? (styled ? kOtherMarkerX : kOtherPlainMarkerX)
                             : (styled ? kFirstMarkerX : kFirstPlainMarkerX);
  const i32 x0 = (element->x + base) * 16 + marker_x;
  const i32 y0 = element->y * 8 + (HudSheetSelector != 0 ? kMarkerY : kPlainMarkerY);
  vertices->first->x = x0;
  vertices->first->y = y0;
  vertices->second->x = x0 + kMarkerWidth;
  vertices->second->y = y0 + kMarkerHeight;
  st->s0 = ApMarkerTexCoords->s0;
  st->t0 = ApMarkerTexCoords->t0;
  st->s1 = ApMarkerTexCoords->s1;
  st->t1 = ApMarkerTexCoords->t1;
  HudDrawSpriteDepthFFFE(colour, vertices, HudTextureWords[0], st);

  // A quarter of the AP, with 3 added and truncated toward zero.
  FormatString(text, ReplayApFormat, {(PlayerRecords[CurrentPlayer]->ap + 3) / 4});
  // The text's position takes the place of the marker's first corner.
  const Ptr<HudTextPosition> position = Ptr<void>(vertices).As<HudTextPosition>();
  position->x = base + kApX;
  position->y = HudSheetSelector != 0 ? kApY : kPlainApY;
  HudTextDrawerTable[0].Load()(colour, position, text);
}

}  // namespace lifted
