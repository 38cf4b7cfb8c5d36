/*
 * Checks HudVsEnergy, which draws a frame and one or two bars for the current player's energy and
 * sounds an alarm on a deep drop. Energy above the warning limit draws the player's bar and then
 * the warning share; at or below it a single warning bar shows the energy itself.
 * EnergyAlarmLevels keeps a reference level per player between calls: low energy above the level
 * raises it, and a fall of more than 800 below it sounds the alarm and lowers it. Stubs record the
 * pieces, bars and sounds.
 */
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/versus/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// The console's quotient, which may lie a unit below the host's.
float Ratio(i32 a, i32 b) { return HostFloat(ToFloat(a) / ToFloat(b)); }

// One frame piece as drawn.
struct Piece {
  i32 x, y, w, h;
  u64 sheet;
  float u, v;
  friend bool operator==(const Piece&, const Piece&) = default;
};
// One bar: its colour's red word, the corners it was given, and its fill.
struct Bar {
  i32 red, x0, y0, x1, y1;
  float fraction;
  friend bool operator==(const Bar&, const Bar&) = default;
};

class VersusEnergyTest : public GameTest {
 protected:
  VersusEnergyTest() {
    Stub(HudPacketBegin);
    Stub(HudPacketFlush);
    for (i32 i = 0; i < 6; ++i) HudTextureWords[i] = 0x3000 + i;
    CurrentPlayer = 1;
    // Half full with the limit at a quarter, which gives the two bars 500 / 1000 = 0.5 and 250 /
    // 1000 = 0.25.
    machine->spec->starting_energy = 1000;
    machine->spec->energy_threshold = 250;
    machine->energy = 500;
    PlayerProfiles[1]->hud_colour = 3;
    HudColourTable[3]->r = 10, HudColourTable[3]->g = 20, HudColourTable[3]->b = 30;
    HudWarningColour->r = 200;
    element->enabled = 1, element->x = 2, element->y = 4;
    HudSheetSelector = 1;
    // No energy used here reaches this level, so a write to it would show.
    EnergyAlarmLevels[1] = 5000;
  }

  const Ptr<MachineRecord> machine = PlayerRecords[1];
  const Ptr<HudElementRecord> element = HudElementTable[3];
  std::vector<Piece> pieces;
  std::vector<Bar> bars;
  const Calls<u64, i32, i32, i32, u64>& alphas = Stub(HudSetAlpha);
  const Calls<u64>& textures = Stub(HudSetTexture);
  const Calls<i32, i32>& sounds = Stub(PlaySoundEffect);
  const Calls<i32, i32, i32, i32, u64, Ptr<FlatColourWords>, F32, F32>& glyphs =
      Stub(HudDrawGlyph,
           [this](i32 x, i32 y, i32 w, i32 h, u64 sheet, Ptr<FlatColourWords> c, F32 u, F32 v) {
             EXPECT_EQ(c, Ptr<i32>(element->values).As<FlatColourWords>());
             pieces.push_back({x, y, w, h, sheet, HostFloat(u), HostFloat(v)});
           });
  // Like the fill, it moves the second corner, which the next bar must not inherit.
  const Calls<Ptr<FlatColourWords>, Ptr<FlatVertexPair>, i32, F32>& fills =
      Stub(HudDrawGaugeFill,
           [this](Ptr<FlatColourWords> c, Ptr<FlatVertexPair> v, i32 along, F32 fraction) {
             EXPECT_EQ(along, 1);
             bars.push_back(
                 {c->r, v->first->x, v->first->y, v->second->x, v->second->y, HostFloat(fraction)});
             v->second->y = 0;
           });

  // Corners for the element at (2, 4): 168 and 180 columns right, 316 and 168 lines down.
  static constexpr i32 kX0 = 0x7680 + 32, kY0 = 0x82E0 + 32, kX1 = 0x7740 + 32, kY1 = 0x7E40 + 32;
  // Both bars use the same corners and differ in colour and share. The first corner has the larger
  // y and so is the lower one, and the added 32 is the element's offset, 2 * 16 across and 4 * 8
  // down.
  static Bar Player(float f) { return {10, kX0, kY0, kX1, kY1, f}; }
  static Bar Warning(float f) { return {200, kX0, kY0, kX1, kY1, f}; }
};

TEST_F(VersusEnergyTest, ADisabledGaugeDrawsAndWritesNothing) {
  element->enabled = 0;
  // Energy 10 is under the limit and 4990 below the alarm level, so an enabled gauge would sound
  // the alarm and write the level.
  machine->energy = 10;
  HudVsEnergy(element);
  EXPECT_TRUE(stub_calls().empty());
  EXPECT_EQ(element->values[0], 0);
  EXPECT_EQ(EnergyAlarmLevels[1], 5000);
}

TEST_F(VersusEnergyTest, TheFrameStandsStillAndThePlayersBarLiesUnderTheWarningShare) {
  HudVsEnergy(element);
  EXPECT_THAT(alphas, ElementsAre(FieldsAre(0, 1, 0, 1, 0)));
  EXPECT_THAT(textures, ElementsAre(0x3000));
  const u64 s = 0x3000;
  EXPECT_THAT(pieces,
              ElementsAre(Piece{180, 252, 24, 64, s, 176, 0}, Piece{180, 316, 24, 48, s, 176, 16},
                          Piece{180, 364, 28, 68, s, 176, 44}));
  // Blue is read after both draws, so the warning bar leaves the player's colour in the element.
  EXPECT_EQ(element->values[2], 30);  // the player's colour
  EXPECT_THAT(bars, ElementsAre(Player(0.5f), Warning(0.25f)));
  // Above the warning level the alarm's level is left as it was.
  EXPECT_EQ(EnergyAlarmLevels[1], 5000);
  EXPECT_TRUE(sounds.empty());

  pieces.clear();
  HudSheetSelector = 0;
  HudVsEnergy(element);
  // Selector 0 takes player 1's frame from texture 2, with other piece heights.
  const u64 p = 0x3002;
  EXPECT_THAT(pieces, ElementsAre(Piece{180, 252, 20, 84, p, 232, 140},
                                  Piece{180, 336, 20, 32, p, 232, 156},
                                  Piece{180, 368, 24, 64, p, 232, 176}));
}

TEST_F(VersusEnergyTest, AtOrBelowTheLimitOnlyTheWarningBarIsDrawnAndADeepDropSoundsTheAlarm) {
  struct Case {
    i32 energy, capacity;
    // Status 0x4 raises the limit to the whole capacity, so 900 of 1000 is low although the
    // threshold stays at 250.
    u16 status;
    i32 level_before, level_after;
    bool alarm;
    std::vector<Bar> bars;
  };
  // In the row with capacity 0 and status 0x4, energy 3 lies above the limit: the player's bar
  // shows 3 / 1, the warning share is a full 1 and the level stays 0.
  const Case cases[] = {
      {250, 1000, 0, 0, 250, false, {Warning(0.25f)}},                 // at the warning level
      {200, 1000, 0, 1000, 1000, false, {Warning(Ratio(200, 1000))}},  // 800 below
      {199, 1000, 0, 1000, 199, true, {Warning(Ratio(199, 1000))}},    // 801 below
      {900, 1000, 0x4, 0, 900, false, {Warning(Ratio(900, 1000))}},    // all of it counts as low
      {1000, 1000, 0x4, 1900, 1000, true, {Warning(1.0f)}},
      {3, 0, 0, 0, 3, false, {Warning(3.0f)}},  // no capacity divides by 1
      {3, 0, 0x4, 0, 0, false, {Player(3.0f), Warning(1.0f)}},
      {-2, 1000, 0, 900, -2, true, {Warning(Ratio(-2, 1000))}},
  };
  for (const Case& c : cases) {
    machine->energy = c.energy;
    machine->spec->starting_energy = c.capacity;
    machine->status = c.status;
    EnergyAlarmLevels[1] = c.level_before;
    bars.clear();
    // Sounds are counted from here because their record is not cleared between cases.
    const size_t sounded = sounds.size();
    HudVsEnergy(element);
    EXPECT_EQ(bars, c.bars) << c.energy;
    EXPECT_EQ(EnergyAlarmLevels[1], c.level_after) << c.energy;
    EXPECT_EQ(sounds.size() - sounded, c.alarm ? 1u : 0u) << c.energy;
  }
  // The alarms belong to energies 199, 1000 and -2, which lie 801, 900 and 902 below their levels.
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(22, 127), FieldsAre(22, 127), FieldsAre(22, 127)));
  EXPECT_EQ(EnergyAlarmLevels[0], 0);
}

TEST_F(VersusEnergyTest, TheLevelFollowsRisingEnergyAndTheAlarmRepeatsOnAFall) {
  machine->energy = 200;
  EnergyAlarmLevels[1] = 0;
  // The level climbs to 200 with the first three values. -600 is exactly 800 below it and stays
  // silent; one unit more sounds the alarm.
  for (const i32 energy : {100, 150, 200, 0, -600, -601, -1402}) {
    machine->energy = energy;
    HudVsEnergy(element);
  }
  // 200 then 0 is 200 below; -601 is 801 below 200; -1402 is 801 below -601.
  EXPECT_EQ(sounds.size(), 2u);
  EXPECT_EQ(EnergyAlarmLevels[1], -1402);
}

}  // namespace
}  // namespace lifted
