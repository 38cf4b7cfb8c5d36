// "PITCH": two height tapes that scroll with the machine's height, in a bracket or rail frame,
// and the heights of six graduations beside the right tape.
#include <span>

#include "lifted/hud/widgets/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/records/profile.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kSheet = 2, kLabelDrawer = 4;
constexpr i32 kPeriod = 40;  // lines, for 50 height units
constexpr i32 kLabelX = 418, kLabels = 6, kLabelStep = 50;

struct Piece {
  i32 x, y, w, h, u, v;
};
constexpr Piece kBrackets[] = {
    {212, 84, 24, 4, 168, 244},
    {404, 84, 24, 4, 168, 244},
    {212, 344, 24, 4, 168, 252},
    {404, 344, 24, 4, 168, 252},
};
constexpr Piece kRails[] = {
    {224, 0, 4, 68, 232, 156},   {224, 68, 4, 68, 232, 156},  {224, 136, 12, 12, 244, 244},
    {232, 148, 4, 60, 248, 156}, {232, 208, 4, 60, 248, 156}, {224, 268, 12, 12, 232, 244},
    {224, 280, 4, 68, 232, 156}, {224, 348, 4, 68, 232, 156}, {224, 416, 4, 32, 232, 156},
    {412, 0, 4, 68, 248, 156},   {412, 68, 4, 68, 248, 156},  {404, 136, 12, 12, 232, 244},
    {404, 148, 4, 60, 232, 156}, {404, 208, 4, 60, 232, 156}, {404, 268, 12, 12, 244, 244},
    {412, 280, 4, 68, 248, 156}, {412, 348, 4, 68, 248, 156}, {412, 416, 4, 32, 248, 156},
};

// A tape's band on the sheet: its columns and the top of its 40 texel rows.
struct TapeBand {
  i32 x, u0, u1, v;
};
constexpr TapeBand kBracketTapes[2] = {{224, 224, 232, 176}, {408, 224, 232, 216}};
constexpr TapeBand kRailTapes[2] = {{224, 124, 132, 68}, {408, 124, 132, 68}};

void DrawPieces(std::span<const Piece> pieces, u64 sheet, Ptr<FlatColourWords> colour) {
  for (const Piece& piece : pieces) {
    LoopHead();
    HudDrawGlyph(piece.x, piece.y, piece.w, piece.h, sheet, colour, ToFloat(piece.u),
                 ToFloat(piece.v));
  }
}

// One row of the tapes: the left piece, then the right, from band rows v0 to v1.
void DrawTapeRow(std::span<const TapeBand> bands, u64 sheet, Ptr<FlatColourWords> colour, i32 y,
                 i32 h, i32 v0, i32 v1) {
  for (const TapeBand& band : bands) {
    HudDrawScaledSprite(band.x, y, 8, h, sheet, colour, ToFloat(band.u0), ToFloat(band.v + v0),
                        ToFloat(band.u1), ToFloat(band.v + v1));
  }
}

}  // namespace

void HudPitch::Body(Ptr<HudElementRecord> element) {
  if (element->enabled == 0) return;
  Local<char[32]> text;
  Local<HudTextPosition> position;
  const Ptr<FlatColourWords> colour = Ptr<i32>(element->values).As<FlatColourWords>();
  const i32 player = CurrentPlayer;
  SecondVectorCopy(colour, HudColourTable[PlayerProfiles[player]->hud_colour]);
  const F32 reference = CurrentMission.Load()->height_reference;
  const u64 sheet = HudTextureWords[kSheet];
  HudPacketBegin();
  HudSetAlpha(0, 1, 0, 1, 0);
  HudSetTexture(sheet);
  const bool styled = HudSheetSelector != 0;
  if (styled) {
    DrawPieces(kBrackets, sheet, colour);
  } else {
    DrawPieces(kRails, sheet, colour);  // the rails go in a packet of their own
    HudPacketFlush();
    HudPacketBegin();
    HudSetAlpha(0, 1, 0, 1, 0);
    HudSetTexture(sheet);
  }

  // The tapes scroll by the height within one period; the world's y points down.
  const F32 y = MachineObjects[player]->position->y;
  const F32 phase = styled ? HeightTapePhase.Load() : PlainHeightTapePhase.Load();
  const F32 s = (y + phase) + reference;
  const i32 quarters = Trunc(s * 4.0f);
  const i32 n = Trunc(ToFloat(quarters) / 5.0f);
  const i32 r = n % kPeriod;  // with the sign of n
  const i32 rest = 124 - r;
  const i32 even = 2 * (rest / 2);
  const i32 odd = rest - even;
  const std::span<const TapeBand> bands = styled ? kBracketTapes : kRailTapes;
  DrawTapeRow(bands, sheet, colour, 84, kPeriod - r, r, kPeriod);
  for (i32 k = 0; k < 5; ++k) {
    LoopHead();
    DrawTapeRow(bands, sheet, colour, 124 - r + kPeriod * k, kPeriod, 0, kPeriod);
  }
  // The last piece ends on field line 172 whatever the scroll.
  if (r > 20) {
    DrawTapeRow(bands, sheet, colour, 324 - r, kPeriod, 0, kPeriod);
    DrawTapeRow(bands, sheet, colour, 364 - r, 104 - even, 0, 104 - even);
  } else {
    DrawTapeRow(bands, sheet, colour, 324 - r, 20 + r + odd, 0, 20 + r + odd);
  }
  HudPacketFlush();

  // The graduations' heights, from the top one down.
  const i32 height = Trunc(-(y + reference));
  const i32 periods = height / kLabelStep;
  const i32 beyond = height - kLabelStep * periods;
  const bool on_mark = height < 0 || (beyond == 0 && r == 0);
  const i32 top = kLabelStep * periods + (on_mark ? 100 : 150);
  for (i32 k = 0; k < kLabels; ++k) {
    LoopHead();
    FormatString(text, HeightLabelFormat, {top - kLabelStep * k});
    position->x = kLabelX;
    position->y = 124 - r + kPeriod * k;
    HudTextDrawerTable[kLabelDrawer].Load()(colour, position, text);
  }
}

}  // namespace lifted
