// "HEAT", "OVERBOOST" and "STATUS": a label and a bar each. The first shows the player's heat,
// the other two the other player's heat and energy, all in the current player's colour.
#include "lifted/hud/markers/records.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// Tested on the other player's record in HudStatus, where it turns the whole bar to the warning
// colour whatever the threshold says.
constexpr u16 kAllEnergyLow = 0x0004;  // of the player's status
// A heat of 1000 or more reads 999, so the figure never grows past three digits; there is no lower
// limit.
constexpr i32 kHeatShownLimit = 1000, kHeatShownMost = 999;
constexpr i32 kHeatDrawer = 3, kOverboostDrawer = 4;

// Screen place and size, then the texture origin. The places are fixed on the screen, so moving an
// element shifts its bar but not its label or figure.
struct Piece {
  i32 x, y, w, h, u, v;
};

void Draw(const Piece& piece, Ptr<FlatColourWords> colour) {
  HudDrawGlyph(piece.x, piece.y, piece.w, piece.h, 0, colour, ToFloat(piece.u), ToFloat(piece.v));
}

// There are just two players here: 0 gives 1, and any other index gives 0.
i32 OtherPlayer() { return CurrentPlayer != 0 ? 0 : 1; }

// The result points into the element's own values, which are overwritten with the player's table
// colour at each draw. A colour stored there beforehand does not survive.
Ptr<FlatColourWords> TakePlayerColour(Ptr<HudElementRecord> element) {
  const Ptr<FlatColourWords> colour = Ptr<i32>(element->values).As<FlatColourWords>();
  SecondVectorCopy(colour, HudColourTable[PlayerProfiles[CurrentPlayer]->hud_colour]);
  return colour;
}

// The heat as shown: truncated, and held below a thousand.
i32 ShownHeat(F32 heat) {
  const i32 whole = Trunc(heat);
  return whole < kHeatShownLimit ? whole : kHeatShownMost;
}

// The caller lends both the text buffer and the position, and the position is overwritten.
void DrawHeatText(Ptr<char> text, Ptr<HudTextPosition> position, Ptr<FlatColourWords> colour,
                  i32 shown, i32 drawer, i32 x, i32 y) {
  FormatString(text, ExtensionAmountFormat, {shown});
  position->x = x;
  position->y = y;
  HudTextDrawerTable[drawer].Load()(colour, position, text);
}

// The bar's corners in GS words, from the element's place.
void PlaceBar(Ptr<FlatVertexPair> bar, i32 x0, i32 y0, i32 x1, i32 y1) {
  // Only x and y are written; the corners' other words keep what they held.
  bar->first->x = x0;
  bar->first->y = y0;
  bar->second->x = x1;
  bar->second->y = y1;
}

// The bar is 100 pixels wide with the selector set (0x7300 - 0x6CC0 = 0x640, at 16 to the pixel)
// and 104 without it.
void PlaceStatusBar(Ptr<FlatVertexPair> bar, Ptr<HudElementRecord> element) {
  const i32 x = element->x;
  const i32 y = element->y;
  if (HudSheetSelector != 0) {
    PlaceBar(bar, x * 16 + 0x6CC0, y * 8 + 0x7910, (x + 0x730) * 16, y * 8 + 0x7930);
  } else {
    PlaceBar(bar, x * 16 + 0x6D80, y * 8 + 0x7910, (x + 0x740) * 16, y * 8 + 0x7930);
  }
}

}  // namespace

void HudHeat::Body(Ptr<HudElementRecord> element) {
  // Read before the enable test, so the player's record must be valid even while the gauge is off.
  const i32 shown = ShownHeat(PlayerRecords[CurrentPlayer]->heat);
  if (element->enabled == 0) return;
  Local<char[32]> text;
  Local<FlatVertexPair> bar;
  const Ptr<FlatColourWords> colour = TakePlayerColour(element);
  HudPacketBegin();
  HudSetAlpha(0, 1, 0, 1, 0);
  HudSetTexture(HudTextureWords[1]);
  Draw(HudSheetSelector != 0 ? Piece{461, 420, 108, 12, 128, 116}
                             : Piece{462, 420, 108, 12, 128, 104},
       colour);
  HudSetTexture(HudTextureWords[0]);
  Draw({620, 421, 4, 4, 252, 232}, colour);
  Draw({572, 422, 8, 8, 232, 248}, colour);
  Draw({452, 422, 8, 8, 224, 248}, colour);
  HudPacketFlush();
  // The text's position takes the place of the bar's first corner.
  DrawHeatText(text, Ptr<void>(bar).As<HudTextPosition>(), colour, shown, kHeatDrawer, 584, 422);
  const i32 x = element->x;
  const i32 y = element->y;
  // This must follow the text, whose position used the same storage. The bar is 0x640 GS units, or
  // 100 pixels, wide.
  PlaceBar(bar, x * 16 + 0x6C30, y * 8 + 0x7AD0, x * 16 + 0x7270, y * 8 + 0x7B10);
  // The fill uses the limited figure and not the raw heat, so bar and number agree: 1200 draws as
  // 999 over the full mark.
  HudDrawGaugeFill(colour, bar, 0, ToFloat(shown) / HeatBarFull);
}

void HudOverboost::Body(Ptr<HudElementRecord> element) {
  const i32 shown = ShownHeat(PlayerRecords[OtherPlayer()]->heat);
  if (element->enabled == 0) return;
  Local<char[32]> text;
  Local<FlatVertexPair> bar;
  const Ptr<FlatColourWords> colour = TakePlayerColour(element);
  HudPacketBegin();
  HudSetAlpha(0, 1, 0, 1, 0);
  HudSetTexture(HudTextureWords[0]);
  Draw(HudSheetSelector != 0 ? Piece{292, 368, 108, 8, 24, 120} : Piece{292, 368, 112, 8, 24, 112},
       colour);
  Draw({439, 367, 4, 4, 252, 232}, colour);
  Draw({404, 368, 8, 8, 232, 248}, colour);
  Draw({280, 368, 8, 8, 224, 248}, colour);
  HudPacketFlush();
  DrawHeatText(text, Ptr<void>(bar).As<HudTextPosition>(), colour, shown, kOverboostDrawer, 416,
               368);
  const i32 x = element->x;
  const i32 y = element->y;
  // The end is in whole pixels and is multiplied by 16 below: 0x730 gives a bar of 100 pixels,
  // 0x734 one of 104.
  const i32 end = HudSheetSelector != 0 ? 0x730 : 0x734;
  PlaceBar(bar, x * 16 + 0x6CC0, y * 8 + 0x7918, (x + end) * 16, y * 8 + 0x7938);
  HudDrawGaugeFill(colour, bar, 0, ToFloat(shown) / OverboostBarFull);
}

// Shows the other player's energy as a share of the starting energy, in up to two fills that begin
// at the same left edge. The record and its spec are read before the enable test and must be valid
// even when nothing is drawn.
void HudStatus::Body(Ptr<HudElementRecord> element) {
  const Ptr<MachineRecord> other = PlayerRecords[OtherPlayer()];
  const i32 energy = other->energy;
  const i32 capacity = other->spec->starting_energy;
  const i32 warning = other->spec->energy_threshold;
  // A capacity of zero becomes 1, as both fills divide by it.
  const i32 full = capacity != 0 ? capacity : 1;
  if (element->enabled == 0) return;
  Local<FlatVertexPair> bar;
  const Ptr<FlatColourWords> colour = TakePlayerColour(element);
  HudPacketBegin();
  HudSetAlpha(0, 1, 0, 1, 0);
  HudSetTexture(HudTextureWords[0]);
  const bool styled = HudSheetSelector != 0;
  Draw(styled ? Piece{292, 356, 108, 8, 24, 120} : Piece{304, 356, 112, 8, 24, 112}, colour);
  Draw({HudSheetSelector != 0 ? 404 : 418, 356, 8, 8, 214, 248}, colour);
  Draw({HudSheetSelector != 0 ? 280 : 294, 356, 8, 8, 200, 248}, colour);
  HudPacketFlush();

  // The warning colour runs to the lower of the limit and the energy, the player's beyond it.
  const i32 limit = (other->status & kAllEnergyLow) != 0 ? full : warning;
  PlaceStatusBar(bar, element);
  // The longer fill goes first and the warning fill is laid over its left part; in the other order
  // the player's colour would lie on top. With full 600, warning 200 and energy 450, this fills
  // 0.75 and the next fills 0.33. At energy 150 this one is skipped and the warning fills 0.25.
  if (limit < energy) HudDrawGaugeFill(colour, bar, 0, ToFloat(energy) / ToFloat(full));
  // Placed anew, so the second fill does not depend on what the first left in the corners.
  PlaceStatusBar(bar, element);
  HudDrawGaugeFill(HudWarningColour, bar, 0,
                   ToFloat(limit < energy ? limit : energy) / ToFloat(full));
}

}  // namespace lifted
