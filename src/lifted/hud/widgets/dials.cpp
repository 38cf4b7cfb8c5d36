// "SPEED" and "ALTITUDE": the pitch dial with its figure and needle, and the altitude readout.
#include "lifted/hud/markers/records.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/records/profile.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kSpeedDrawer = 3, kAltitudeDrawer = 2;
constexpr i32 kNeedleDepth = 0xFFFFF0;
// Both limits take three characters, the minus sign included.
constexpr i32 kAltitudeLowest = -99, kAltitudeHighest = 999;

// Screen place and size, then the texture origin, in whole numbers that Draw turns to floats where
// needed.
struct Piece {
  i32 x, y, w, h, u, v;
};

void Draw(const Piece& piece, Ptr<FlatColourWords> colour) {
  HudDrawGlyph(piece.x, piece.y, piece.w, piece.h, 0, colour, ToFloat(piece.u), ToFloat(piece.v));
}

// Overwrites the colour in the element's values and returns a pointer to it, so later draws read
// the element's own storage.
Ptr<FlatColourWords> TakePlayerColour(Ptr<HudElementRecord> element) {
  const Ptr<FlatColourWords> colour = Ptr<i32>(element->values).As<FlatColourWords>();
  SecondVectorCopy(colour, HudColourTable[PlayerProfiles[CurrentPlayer]->hud_colour]);
  return colour;
}

void DrawFigure(Ptr<FlatColourWords> colour, i32 figure, i32 drawer, i32 x, i32 y) {
  Local<char[32]> text;
  Local<HudTextPosition> position;
  FormatString(text, ExtensionAmountFormat, {figure});
  position->x = x;
  position->y = y;
  HudTextDrawerTable[drawer].Load()(colour, position, text);
}

}  // namespace

// Both the figure and the needle come from the current player's aim x, not from a velocity. The
// element gives only its enable byte and colour storage: all places are fixed on the screen, so
// its x and y have no effect here.
void HudSpeed::Body(Ptr<HudElementRecord> element) {
  if (element->enabled == 0) return;
  const Ptr<FlatColourWords> colour = TakePlayerColour(element);
  HudPacketBegin();
  HudSetAlpha(0, 1, 0, 1, 0);
  HudSetTexture(HudTextureWords[1]);
  if (HudSheetSelector != 0) {
    Draw({48, 248, 40, 92, 188, 0}, colour);
    Draw({88, 316, 28, 24, 228, 68}, colour);
  } else {
    Draw({38, 262, 38, 72, 214, 184}, colour);
    Draw({76, 320, 44, 14, 84, 128}, colour);
  }
  HudPacketFlush();
  HudPacketBegin();  // under the blend that the first packet set
  HudSetTexture(HudTextureWords[0]);
  Draw(HudSheetSelector != 0 ? Piece{96, 323, 4, 4, 252, 232} : Piece{109, 322, 4, 4, 252, 232},
       colour);
  HudPacketFlush();

  // Nothing limits the figure.
  const i32 figure = Trunc(PlayerRecords[CurrentPlayer]->aim->x * PitchDialScale);
  DrawFigure(colour, figure, kSpeedDrawer, HudSheetSelector != 0 ? 60 : 73, 324);

  // The needle, 32 pixels from the dial's centre; a rising aim turns it up.
  const bool styled = HudSheetSelector != 0;
  const i32 player = CurrentPlayer;
  // The centre belongs to the dial art chosen above and has to move with it.
  const i32 cx = styled ? 51 : 39, cy = styled ? 284 : 298;
  // Screen y grows downward, so the angle is negated to make a positive aim point up. With the
  // selector set, an aim of 0 ends the needle at (83, 284), and a quarter turn up ends it at (51,
  // 252).
  const F32 rise = FloatSine(-PlayerRecords[player]->aim->x) * 32.0f;
  const F32 run = FloatCosine(-PlayerRecords[player]->aim->x) * 32.0f;
  DrawFlatLine(colour, cx, cy, cx + Trunc(run), cy + Trunc(rise), kNeedleDepth);
}

void HudAltitude::Body(Ptr<HudElementRecord> element) {
  const i32 player = CurrentPlayer;
  const F32 offset = AltitudeOffset;
  // Worked out before the enable test, so the player's object must be valid even while the readout
  // is off. The offset is added before the fraction is dropped.
  i32 figure = Trunc(MachineObjects[player]->zone_level + offset);
  if (element->enabled == 0) return;
  const Ptr<FlatColourWords> colour = TakePlayerColour(element);
  HudPacketBegin();
  HudSetAlpha(0, 1, 0, 1, 0);
  // The selector also decides the sheet: set, both frame pieces come from sheet 0; clear, the
  // single piece comes from sheet 1. The second branch then returns to sheet 0, because the piece
  // after it is taken from there in either case.
  if (HudSheetSelector != 0) {
    HudSetTexture(HudTextureWords[0]);
    Draw({452, 104, 8, 24, 132, 124}, colour);
    Draw({460, 124, 68, 4, 140, 144}, colour);
  } else {
    HudSetTexture(HudTextureWords[1]);
    Draw({453, 102, 72, 26, 56, 142}, colour);
    HudSetTexture(HudTextureWords[0]);
  }
  Draw({502, 108, 12, 14, 120, 224}, colour);
  HudPacketFlush();

  // Limits the whole number just before it is formatted: 1200 shows as 999 and -150 as -99.
  if (figure < kAltitudeLowest) figure = kAltitudeLowest;
  if (figure > kAltitudeHighest) figure = kAltitudeHighest;
  DrawFigure(colour, figure, kAltitudeDrawer, 460, 108);
}

}  // namespace lifted
