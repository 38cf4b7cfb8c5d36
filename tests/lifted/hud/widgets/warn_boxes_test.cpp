// "AREA WARN" and "WARN BOX": the beep's period from the machine's place between the two boxes,
// the pulse, and the one-frame lock-on request.
#include <cmath>

#include "lifted/hud/widgets/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/records/tables.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Sets up two nested boxes centred on the origin, reaching 10 and 20 units along each axis, and
// records the glyph colours and the beeps.
class WarnBoxes : public GameTest {
 protected:
  WarnBoxes() {
    Stub(HudPacketBegin);
    Stub(HudPacketFlush);
    Stub(HudSetAlpha);
    Stub(HudSetTexture);
    // The colour is copied during the call, because the pointer may show other values by the time
    // the test looks.
    Stub(HudDrawGlyph, [this](i32, i32 y, i32, i32, u64, Ptr<FlatColourWords> c, F32, F32) {
      drawn.push_back({y, c->r, c->a});
    });
    std::vector<double> sine;
    // One full turn in 4096 steps, so entry 1024 is the crest and entry 3072 the trough.
    for (i32 k = 0; k < 4096; ++k) sine.push_back(std::sin(2 * 3.141592653589793 * k / 4096));
    PlantFloats(SineTable, sine);
    CurrentMission = NewBytes(0x200).As<MissionHeader>();
    // The eight floats run from the upper corner into the lower one. The mission pointer must be
    // set first, since the boxes are reached through it.
    PlantFloats(&CurrentMission.Load()->area_boxes[0]->upper, {10, 10, 10, 1, -10, -10, -10, 1});
    PlantFloats(&CurrentMission.Load()->area_boxes[1]->upper, {20, 20, 20, 1, -20, -20, -20, 1});
    element->enabled = 1;
  }
  void Place(float x, float y, float z) { PlantFloats(&MachineObjects[0]->position, {x, y, z, 1}); }
  const Ptr<HudElementRecord> element = HudElementTable[21];
  std::vector<std::vector<i32>> drawn;
  std::vector<std::pair<i32, i32>> beeps;
  const Calls<i32, i32>& beep_calls = Stub(PlaySoundEffect, [this](i32 sound, i32 request) {
    beeps.push_back({sound, request});
    return 0;
  });
};

TEST_F(WarnBoxes, TheBeepComesFasterTowardTheOuterBox) {
  element->flag = 1;
  struct Case {
    float at;
    u32 period;
  };
  // Inside on every axis counts as halfway: 15 each, so 64 - 2375 * 64 / 7000, and 4 more.
  for (const Case c : {Case{0, 46}, Case{10, 64}, Case{20, 6}, Case{35, 6}, Case{-12, 61}}) {
    Place(c.at, c.at, c.at);
    BattleFrameCounter = 1000;
    // One frame short of the period must stay silent. Exactly one period must beep and store the
    // current frame as the last beep.
    AreaWarnBeepFrames[0] = static_cast<i32>(1000 - c.period + 1);
    HudAreaWarn(element);
    EXPECT_TRUE(beeps.empty()) << c.at;
    AreaWarnBeepFrames[0] = static_cast<i32>(1000 - c.period);
    HudAreaWarn(element);
    EXPECT_THAT(beeps, ElementsAre(std::pair{21, 0x3C0050})) << c.at;
    EXPECT_EQ(AreaWarnBeepFrames[0], 1000);
    beeps.clear();
  }
}

TEST_F(WarnBoxes, BothPulseWhileTheirWarningHoldsAndTheLockRequestIsConsumed) {
  element->flag = 1;
  Place(0, 0, 0);
  // The pulse repeats every 32 frames, so frame 8 is a quarter turn and frame 24 three quarters.
  BattleFrameCounter = 8;  // the sine's crest
  HudAreaWarn(element);
  BattleFrameCounter = 24;  // its trough
  HudAreaWarn(element);
  EXPECT_THAT(drawn, ElementsAre(ElementsAre(58, 128, 127), ElementsAre(58, 255, 127),
                                 ElementsAre(58, 128, 79), ElementsAre(58, 79, 79)));

  drawn.clear();
  element->flag = 0;
  AreaWarnBeepFrames[0] = 5;
  HudAreaWarn(element);
  EXPECT_THAT(drawn, ElementsAre(ElementsAre(58, 128, 80), ElementsAre(58, 80, 80)));
  // With no warning the glyphs hold a steady alpha of 80 and the last beep's frame is left alone.
  EXPECT_EQ(AreaWarnBeepFrames[0], 5);

  drawn.clear();
  const Ptr<HudElementRecord> box = HudElementTable[22];
  box->enabled = 1;
  PlayerRecords[0]->status = 0x7F;
  BattleFrameCounter = 8;
  // The first call pulses and clears bit 6 of the status. The second finds the bit gone and draws
  // the quiet colours.
  HudWarnBox(box);
  HudWarnBox(box);
  EXPECT_THAT(drawn, ElementsAre(ElementsAre(86, 128, 127), ElementsAre(86, 255, 127),
                                 ElementsAre(86, 128, 80), ElementsAre(86, 80, 80)));
  EXPECT_EQ(PlayerRecords[0]->status, 0x3F);

  // A disabled box returns without consuming the request, so the bit stays set.
  box->enabled = 0;
  PlayerRecords[0]->status = 0x40;
  HudWarnBox(box);
  EXPECT_EQ(PlayerRecords[0]->status, 0x40);
}

}  // namespace
}  // namespace lifted
