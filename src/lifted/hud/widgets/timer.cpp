// "TIMER": the mission time left as minutes and seconds at the top centre. Drawing it is also
// what counts the time down, one frame a call while the world steps.
#include "lifted/hud/widgets/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

using enum gs::BlendColour;

constexpr i32 kFramesPerSecond = 60, kFramesPerMinute = 3600;
constexpr i32 kSecondsX = 324, kMinutesX = 262, kFieldsY = 40;

struct TimerPiece {
  i32 x, y, w, h, u, v;
};
constexpr TimerPiece kSeparator{318, 40, 4, 20, 252, 236};
constexpr TimerPiece kUnderline{280, 63, 80, 8, 80, 248};
constexpr TimerPiece kSides[2] = {{252, 58, 28, 12, 136, 112}, {360, 58, 28, 12, 164, 112}};
// The plain style's sides are on the second sheet.
constexpr TimerPiece kPlainSides[2] = {{260, 62, 20, 8, 236, 60}, {360, 62, 20, 8, 236, 52}};

void DrawPiece(const TimerPiece& piece, Ptr<FlatColourWords> colour) {
  HudDrawGlyph(piece.x, piece.y, piece.w, piece.h, 0, colour, ToFloat(piece.u), ToFloat(piece.v));
}

void DrawField(Ptr<char> text, Ptr<HudTextPosition> position, Ptr<FlatColourWords> colour,
               i32 value, i32 x) {
  FormatString(text, TimerFieldFormat, {value});
  position->x = x;
  position->y = kFieldsY;
  HudTextDrawerTable[kTimerTextDrawer].Load()(colour, position, text);
}

}  // namespace

void HudTimer::Body(Ptr<HudElementRecord> element) {
  const i32 left = BattleTimer;
  if (element->enabled == 0) return;
  i32 minutes = 0, seconds = 0;  // a negative time shows as zero and is left alone
  if (left >= 0) {
    minutes = left / kFramesPerMinute;
    seconds = left / kFramesPerSecond - 60 * minutes;
    if (left != 0 && GameModeFlags->world_steps != 0) BattleTimer = left - 1;
  }
  const Ptr<FlatColourWords> colour = Ptr<i32>(element->values).As<FlatColourWords>();
  SecondVectorCopy(colour, HudColourTable[PlayerProfiles[CurrentPlayer]->hud_colour]);
  SetAlphaBlend(kSource, kDestination, gs::BlendFactor::kSourceAlpha, kDestination, 0, 1);

  Local<char[32]> text;
  Local<HudTextPosition> position;
  DrawField(text, position, colour, seconds, kSecondsX);
  DrawField(text, position, colour, minutes, kMinutesX);

  // The first sprites take the sheet that the text drawer left in the GS.
  HudPacketBegin();
  DrawPiece(kSeparator, colour);
  DrawPiece(kUnderline, colour);
  if (HudSheetSelector != 0) {
    for (const TimerPiece& piece : kSides) DrawPiece(piece, colour);
  } else {
    HudSetTexture(HudTextureWords[1]);
    for (const TimerPiece& piece : kPlainSides) DrawPiece(piece, colour);
  }
  HudPacketFlush();
}

}  // namespace lifted
