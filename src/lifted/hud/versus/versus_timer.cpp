// The versus screen's top centre: the battle time left, a frame over both halves, each player's
// panel in that player's style, and each player's share of the score. Drawing it is also what
// counts the battle time down.
#include "lifted/hud/markers/records.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/versus/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/textures/routines.h"

namespace lifted {

namespace {

using enum gs::BlendColour;

constexpr Rgb kTimerColour{208, 143, 24};
constexpr i32 kFramesPerSecond = 60, kFramesPerMinute = 3600;
constexpr i32 kSecondsX = 324, kMinutesX = 262, kClockY = 16;
constexpr i32 kShareY = 20, kFirstShareX = 200, kSecondShareX = 388;

struct Glyph {
  i32 x, y, w, h, u, v;
};
constexpr Glyph kColon{318, 16, 4, 20, 252, 236};
constexpr Glyph kClockLabel{280, 39, 80, 8, 80, 248};
constexpr Glyph kFrame[] = {
    {240, 25, 12, 8, 232, 238}, {195, 39, 56, 8, 156, 228}, {243, 39, 8, 8, 8, 248},
    {428, 25, 12, 8, 232, 238}, {389, 39, 56, 8, 156, 228}, {437, 39, 8, 8, 16, 248},
};
// Each player's panel, by style (styled first), as two glyphs.
struct Panel {
  Glyph first, second;
};
constexpr Panel kPanels[2][2] = {
    {{{252, 34, 28, 12, 136, 112}, {196, 16, 60, 20, 4, 52}},
     {{260, 38, 20, 8, 236, 60}, {196, 16, 60, 20, 128, 64}}},
    {{{360, 34, 28, 12, 164, 112}, {384, 16, 60, 20, 4, 72}},
     {{360, 38, 20, 8, 236, 52}, {384, 16, 60, 20, 128, 84}}},
};

void DrawGlyph(const Glyph& glyph, Ptr<FlatColourWords> colour) {
  HudDrawGlyph(glyph.x, glyph.y, glyph.w, glyph.h, 0, colour, ToFloat(glyph.u), ToFloat(glyph.v));
}

void DrawClockField(Ptr<char> text, Ptr<HudTextPosition> position, Ptr<FlatColourWords> colour,
                    i32 value, i32 x) {
  FormatString(text, TimerFieldFormat, {value});
  position->x = x;
  position->y = kClockY;
  HudTextDrawerTable[kTimerTextDrawer].Load()(colour, position, text);
}

void DrawShareField(Ptr<char> text, Ptr<HudTextPosition> position, Ptr<FlatColourWords> colour,
                    F32 share, i32 x) {
  HudFormatPercent(text, share);
  position->x = x;
  position->y = kShareY;
  HudTextDrawerTable[kShareTextDrawer].Load()(colour, position, text);
}

F32 Score(i32 player) {
  const Ptr<F32> ratios = &StatRatios[kStatRatiosPerPlayer * player];
  return (ratios[0] + ratios[1]) + ratios[2];
}

}  // namespace

void HudVsTimer::Body(Ptr<HudElementRecord> element) {
  if (element->enabled == 0) return;
  const i32 left = BattleTimer;
  i32 minutes = 0, seconds = 0;  // no time limit shows as zero and is left alone
  if (left >= 0) {
    minutes = left / kFramesPerMinute;
    seconds = left / kFramesPerSecond - 60 * minutes;
    if (left != 0) BattleTimer = left - 1;
  }
  const Ptr<FlatColourWords> colour = Ptr<i32>(element->values).As<FlatColourWords>();
  colour->Set(kTimerColour);
  SetAlphaBlend(kSource, kDestination, gs::BlendFactor::kSourceAlpha, kDestination, 0, 1);

  Local<char[32]> text;
  Local<HudTextPosition> position;
  DrawClockField(text, position, colour, seconds, kSecondsX);
  DrawClockField(text, position, colour, minutes, kMinutesX);

  // The block's first glyphs take the sheet that the clock's text drawer left in the GS.
  HudPacketBegin();
  DrawGlyph(kColon, colour);
  DrawGlyph(kClockLabel, colour);
  for (i32 pass = 0; pass < 2; ++pass) {  // the frame is drawn twice over
    for (const Glyph& glyph : kFrame) DrawGlyph(glyph, colour);
  }
  for (i32 player = 0; player < 2; ++player) {
    const Ptr<u8> entry = PlayerRecords[player]->spec->mission_entry;
    const bool styled = static_cast<i8>(entry[0x28]) != 0;
    HudSetTexture(styled ? HudTextureWords[0] : HudTextureWords[1]);
    const Panel& panel = kPanels[player][styled ? 0 : 1];
    DrawGlyph(panel.first, colour);
    DrawGlyph(panel.second, colour);
  }
  HudPacketFlush();

  const F32 first = Score(0);
  const F32 second = Score(1);
  DrawShareField(text, position, colour, VsShareOffset + first * 100.0f / (first + second),
                 kFirstShareX);
  DrawShareField(text, position, colour, VsShareOffset + 100.0f * second / (second + first),
                 kSecondShareX);
}

}  // namespace lifted
