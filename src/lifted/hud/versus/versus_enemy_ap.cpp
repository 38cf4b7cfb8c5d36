// The versus screen's enemy AP readout: a gauge frame in the player's half with the opponent's
// AP beside it. The versus driver leaves it out; a call draws whatever the element's switch.
#include <span>

#include "lifted/hud/markers/records.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/versus/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/machine.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

// A piece of the frame: x from the half's base column, y, and its texel rectangle.
struct FramePiece {
  i32 x, y, w, h, u, v;
};
// Six frame pieces, then the bar strip, which is always on texture 0.
constexpr FramePiece kFrame[] = {
    {16, 60, 8, 20, 232, 108}, {24, 76, 64, 4, 140, 144},  {88, 76, 20, 4, 140, 144},
    {108, 76, 8, 8, 240, 124}, {116, 80, 52, 4, 140, 144}, {168, 60, 8, 24, 248, 108},
};
constexpr FramePiece kStrip{27, 64, 88, 8, 120, 238};
constexpr FramePiece kPlainFrame[] = {
    {16, 64, 32, 14, 112, 158}, {48, 64, 24, 14, 120, 158}, {72, 64, 24, 14, 120, 158},
    {96, 64, 12, 14, 120, 158}, {108, 54, 40, 24, 0, 132},  {148, 54, 28, 24, 20, 132},
};
constexpr FramePiece kPlainStrip{21, 68, 88, 8, 120, 238};

constexpr i32 kBase = 160, kOtherBase = 288;
constexpr i32 kApX = 120, kApY = 64, kPlainApX = 122, kPlainApY = 60;
// The opponent's figure goes through the third text drawer.
constexpr i32 kApDrawer = 2;

void Draw(i32 base, const FramePiece& piece, Ptr<FlatColourWords> colour) {
  HudDrawGlyph(base + piece.x, piece.y, piece.w, piece.h, 0, colour, ToFloat(piece.u),
               ToFloat(piece.v));
}

}  // namespace

void HudVsEnemyAp::Body(Ptr<HudElementRecord> element) {
  Local<char[32]> text;
  Local<HudTextPosition> position;

  const i32 opponent = CurrentPlayer != 0 ? 0 : 1;
  const Ptr<FlatColourWords> colour = Ptr<i32>(element->values).As<FlatColourWords>();
  if ((PlayerRecords[opponent]->status & MachineRecord::kLowAp) != 0) {
    SecondVectorCopy(colour, &HudAlertColour);
  } else {
    SecondVectorCopy(colour, &HudSecondaryColour);
  }
  const i32 base = CurrentPlayer != 0 ? kOtherBase : kBase;

  HudPacketBegin();
  HudSetAlpha(0, 1, 0, 1, 0);
  HudSetTexture(HudSheetSelector != 0 ? HudTextureWords[0] : HudTextureWords[3]);
  if (HudSheetSelector != 0) {
    for (const FramePiece& piece : kFrame) {
      LoopHead();
      Draw(base, piece, colour);
    }
    Draw(base, kStrip, colour);
  } else {
    for (const FramePiece& piece : kPlainFrame) {
      LoopHead();
      Draw(base, piece, colour);
    }
    HudSetTexture(HudTextureWords[0]);
    Draw(base, kPlainStrip, colour);
  }
  HudPacketFlush();

  // A quarter of the opponent's AP, with 3 added and truncated toward zero.
  FormatString(text, ReplayApFormat, {(PlayerRecords[opponent]->ap + 3) / 4});
  position->x = base + (HudSheetSelector != 0 ? kApX : kPlainApX);
  position->y = HudSheetSelector != 0 ? kApY : kPlainApY;
  HudTextDrawerTable[kApDrawer].Load()(colour, position, text);
}

}  // namespace lifted
