// "TARGET AP": the two players' stat ratios side by side, the current player's bars growing
// leftward and the other player's rightward from a gap in the middle.
#include <span>

#include "lifted/hud/widgets/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

struct Piece {
  i32 x, y, w, h, u, v;
};
constexpr Piece kFrame[] = {
    {208, 16, 8, 20, 0, 92},   {216, 16, 32, 20, 32, 92},  {248, 16, 32, 20, 32, 92},
    {280, 16, 32, 20, 32, 92}, {312, 16, 16, 20, 8, 92},   {328, 16, 32, 20, 32, 92},
    {360, 16, 32, 20, 32, 92}, {392, 16, 32, 20, 32, 92},  {424, 16, 8, 20, 24, 92},
    {196, 18, 12, 16, 0, 112}, {432, 18, 12, 16, 12, 112},
};
constexpr Piece kPlainFrame[] = {
    {212, 16, 24, 20, 208, 128}, {236, 16, 20, 20, 212, 128}, {256, 16, 20, 20, 212, 128},
    {276, 16, 20, 20, 212, 128}, {296, 16, 22, 20, 214, 128}, {322, 16, 24, 20, 204, 108},
    {346, 16, 20, 20, 212, 128}, {366, 16, 20, 20, 212, 128}, {386, 16, 20, 20, 212, 128},
    {406, 16, 22, 20, 210, 108}, {196, 16, 16, 20, 220, 148}, {428, 16, 16, 20, 236, 148},
};

// A bar's corners from the element, in GS words; the first is where it grows from.
struct BarPlace {
  bool own;
  i32 ratio, x0, y0, x1, y1;
};
constexpr BarPlace kBars[] = {
    {true, 0, 0x7360, 0x7910, 0x6D20, 0x7930},  {true, 1, 0x7360, 0x7940, 0x6D20, 0x7960},
    {true, 2, 0x7360, 0x7970, 0x6D20, 0x7990},  {false, 0, 0x7420, 0x7910, 0x7A60, 0x7930},
    {false, 1, 0x7420, 0x7940, 0x7A60, 0x7960}, {false, 2, 0x7420, 0x7970, 0x7A60, 0x7990},
};

}  // namespace

// It draws whatever its enable byte holds: the driver tests that.
void HudTargetAp::Body(Ptr<HudElementRecord> element) {
  Local<FlatVertexPair> bar;
  const Ptr<FlatColourWords> colour = Ptr<i32>(element->values).As<FlatColourWords>();
  SecondVectorCopy(colour, HudColourTable[PlayerProfiles[CurrentPlayer]->hud_colour]);
  HudPacketBegin();
  HudSetAlpha(0, 1, 0, 1, 0);
  HudSetTexture(HudTextureWords[0]);
  const std::span<const Piece> frame =
      HudSheetSelector != 0 ? std::span<const Piece>(kFrame) : kPlainFrame;
  for (const Piece& piece : frame) {
    LoopHead();
    HudDrawGlyph(piece.x, piece.y, piece.w, piece.h, 0, colour, ToFloat(piece.u), ToFloat(piece.v));
  }
  HudPacketFlush();

  for (const BarPlace& place : kBars) {
    LoopHead();
    const i32 x = element->x;
    const i32 y = element->y;
    const i32 player = place.own ? CurrentPlayer : (CurrentPlayer == 0 ? 1 : 0);
    const F32 fraction = StatRatios[kStatRatiosPerPlayer * player + place.ratio] / 100.0f;
    bar->first->x = 16 * x + place.x0;
    bar->first->y = 8 * y + place.y0;
    bar->second->x = 16 * x + place.x1;
    bar->second->y = 8 * y + place.y1;
    HudDrawGaugeFill(colour, bar, 0, fraction);
  }
}

}  // namespace lifted
