/*
 * Checks two versus warning lamps and the beep that goes with the first. The area lamp follows its
 * element's flag and beeps faster as the player's machine nears the outer box, while the lock-on
 * lamp follows a bit in the player's status and clears it. Both draw a grey pass and a coloured
 * one. The beep depends on state kept between calls, the frame of the last beep for the player, so
 * tests set that and the frame counter before they run the routine.
 */
#include <bit>

#include "lifted/hud/markers/records.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/versus/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/records/tables.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

struct Glyph {
  i32 x, y, w, h;
  float u, v;
  std::vector<i32> colour;
  friend bool operator==(const Glyph&, const Glyph&) = default;
};

// The host floats are stored bit for bit, so no conversion can change a coordinate. The fourth
// component is left as it was.
void SetVec(Ptr<Vec4> v, float x, float y, float z) {
  v->x = F32::FromBits(std::bit_cast<u32>(x));
  v->y = F32::FromBits(std::bit_cast<u32>(y));
  v->z = F32::FromBits(std::bit_cast<u32>(z));
}

class VersusWarnTest : public GameTest {
 protected:
  VersusWarnTest() {
    Stub(HudPacketBegin);
    Stub(HudPacketFlush);
    for (i32 i = 0; i < 6; ++i) HudTextureWords[i] = 0x3000 + i;
    CurrentPlayer = 1;
    for (const Ptr<HudElementRecord> row : {area, lock}) {
      row->enabled = 1;
      row->values[1] = 21;
      row->values[2] = 31;
    }
    // The mission block must exist before the boxes in it are filled. Box 0 is the inner one at
    // 100 and box 1 the outer one at 200, which leaves a band 100 wide on each side.
    CurrentMission = NewBytes(0x200).As<MissionHeader>();
    SetVec(&CurrentMission->area_boxes[0]->upper, 100, 100, 100);
    SetVec(&CurrentMission->area_boxes[0]->lower, -100, -100, -100);
    SetVec(&CurrentMission->area_boxes[1]->upper, 200, 200, 200);
    SetVec(&CurrentMission->area_boxes[1]->lower, -200, -200, -200);
    // This is larger than any distance in these tests, which suits a search for the least one.
    PlantFloats(&AreaWarnDistanceStart, {1e30});
  }

  // The beep's interval, found by the first frame count since the last beep that sounds it.
  i32 Interval() {
    // Every try starts again from a last beep at frame 1000. The limit of 100 lies above the
    // longest interval expected, 64, and -1 means that no beep came.
    for (i32 frames = 1; frames <= 100; ++frames) {
      AreaWarnBeepFrames[1] = 1000;
      BattleFrameCounter = static_cast<u32>(1000 + frames);
      const size_t before = sounds.size();
      HudVsWarn(area);
      if (sounds.size() != before) return frames;
      // A call that is not yet due must leave the last beep alone, or the interval would keep
      // moving.
      EXPECT_EQ(AreaWarnBeepFrames[1], 1000);
    }
    return -1;
  }

  const Ptr<HudElementRecord> area = HudElementTable[21], lock = HudElementTable[22];
  std::vector<Glyph> glyphs;
  const Calls<u64, i32, i32, i32, u64>& alphas = Stub(HudSetAlpha);
  const Calls<u64>& textures = Stub(HudSetTexture);
  const Calls<i32, i32>& sounds = Stub(PlaySoundEffect);
  const Calls<i32, i32, i32, i32, u64, Ptr<FlatColourWords>, F32, F32>& glyph_calls = Stub(
      HudDrawGlyph, [this](i32 x, i32 y, i32 w, i32 h, u64, Ptr<FlatColourWords> c, F32 u, F32 v) {
        glyphs.push_back({x, y, w, h, HostFloat(u), HostFloat(v), {c->r, c->g, c->b, c->a}});
      });
};

TEST_F(VersusWarnTest, DisabledLampsDrawNothingAndKeepTheWarning) {
  area->enabled = 0, area->flag = 1;
  lock->enabled = 0;
  // The warning bit is set, so its survival shows that a disabled lamp does not consume it.
  PlayerRecords[1]->status = 0x0040;
  HudVsWarn(area);
  HudVsWarn2(lock);
  EXPECT_TRUE(stub_calls().empty());
  EXPECT_EQ(PlayerRecords[1]->status, 0x0040);
  EXPECT_EQ(area->values[0], 0);
}

TEST_F(VersusWarnTest, LampsAreDimWhileTheirWarningIsOff) {
  // An unrelated status bit is set to show that it neither lights the lock-on lamp nor gets
  // cleared.
  PlayerRecords[1]->status = 0x0008;
  HudVsWarn(area);
  HudVsWarn2(lock);
  EXPECT_TRUE(sounds.empty());
  EXPECT_THAT(alphas, ElementsAre(FieldsAre(2, 0, 0, 1, 0), FieldsAre(0, 2, 0, 1, 0),
                                  FieldsAre(2, 0, 0, 1, 0), FieldsAre(0, 2, 0, 1, 0)));
  EXPECT_THAT(textures, ElementsAre(FieldsAre(0x3002u), FieldsAre(0x3002u)));
  EXPECT_THAT(glyphs, ElementsAre(Glyph{368, 296, 108, 10, 124, 178, {128, 128, 128, 80}},
                                  Glyph{368, 296, 108, 10, 124, 178, {80, 21, 31, 80}},
                                  Glyph{368, 308, 108, 10, 124, 188, {128, 128, 128, 80}},
                                  Glyph{368, 308, 108, 10, 124, 188, {80, 21, 31, 80}}));
  EXPECT_EQ(PlayerRecords[1]->status, 0x0008);
}

TEST_F(VersusWarnTest, TheLockOnLampPulsesEvery32FramesAndConsumesTheWarning) {
  SineTable[0] = 0.0f;
  SineTable[1024] = 1.0f;
  SineTable[3072] = -1.0f;
  struct Case {
    u32 frame;
    i32 r, a;
  };
  // The table entry is frame * 128, so 40 gives 5120, which wraps to 1024, the same as frame 8.
  // The results fit 167 + 88 * sine for red and 103 + 24 * sine for alpha.
  for (const Case c :
       {Case{0, 167, 103}, Case{8, 255, 127}, Case{24, 79, 79}, Case{40, 255, 127}}) {
    // The routine clears 0x0040 on each run, so the warning has to be raised again for every case.
    PlayerRecords[1]->status = 0x0048;
    BattleFrameCounter = c.frame;
    glyphs.clear();
    HudVsWarn2(lock);
    EXPECT_THAT(glyphs, ElementsAre(Glyph{368, 308, 108, 10, 124, 188, {128, 128, 128, c.a}},
                                    Glyph{368, 308, 108, 10, 124, 188, {c.r, 21, 31, c.a}}))
        << c.frame;
    EXPECT_EQ(PlayerRecords[1]->status, 0x0008) << c.frame;
  }
  EXPECT_EQ(PlayerRecords[0]->status, 0);
}

TEST_F(VersusWarnTest, TheAreaBeepQuickensTowardTheOuterBox) {
  area->flag = 1;
  const Ptr<Vec4> position = &MachineObjects[1]->position;
  const Ptr<MissionHeader> mission = CurrentMission;
  struct Case {
    float x, y, z;
    i32 interval;
  };
  // 50 beyond the side of a band 100 wide: level 16; the least penetration chooses the side.
  const Case cases[] = {
      {150, 0, 0, 52},  {0, 0, -150, 52}, {150, 0, -190, 52},
      {0, 0, -190, 17}, {0, -199, 0, 6},  // level 62
      {50, 50, 50, 64},                   // inside on every side
  };
  // The figures fit a level of 64 times the square of the share of the band crossed, and an
  // interval of 68 minus the level. Crossing 90 of 100 gives 51 and so 17 frames; crossing 50
  // gives 16 and so 52. At (150, 0, -190) x is 50 over and z is 90 over, and the smaller one
  // counts.
  for (const Case& c : cases) {
    SetVec(position, c.x, c.y, c.z);
    EXPECT_EQ(Interval(), c.interval) << c.x << " " << c.y << " " << c.z;
  }
  EXPECT_THAT(sounds, ::testing::Each(FieldsAre(21, 0x003C0050)));

  // Equal sides: the first in the order holds; a band of 50 would give level 64.
  SetVec(&mission->area_boxes[1]->lower, -200, -150, -200);
  // Both x and y are 50 over, but x has a band of 100 and y now one of 50, so 52 shows that x was
  // taken.
  SetVec(position, 150, -150, 0);
  EXPECT_EQ(Interval(), 52);
  // With y alone outside, its whole band is crossed. Level 64 still gives 6 frames, the same as
  // level 62, so the interval stops shrinking there.
  SetVec(position, 0, -150, 0);
  EXPECT_EQ(Interval(), 6);
  // A band of no width saturates the level.
  SetVec(&mission->area_boxes[1]->upper, 100, 200, 200);
  SetVec(position, 150, 0, 0);
  EXPECT_EQ(Interval(), 6);
}

TEST_F(VersusWarnTest, ADueBeepIsRecordedEvenWhenMutedAndACounterBelowTheLastIsDueAtOnce) {
  area->flag = 1;
  SetVec(&MachineObjects[1]->position, 150, 0, 0);  // every 52 frames
  // The last beep lies ahead of the counter, so the difference is negative; the beep must sound
  // now and not wait for the counter to catch up.
  AreaWarnBeepFrames[1] = 500;
  BattleFrameCounter = 400;
  HudVsWarn(area);
  EXPECT_EQ(AreaWarnBeepFrames[1], 400);
  EXPECT_EQ(sounds.size(), 1u);

  PlayerRecords[1]->out_of_area = 1;
  // 452 is exactly 52 frames after the beep recorded at 400, the first frame on which the next is
  // due.
  BattleFrameCounter = 452;
  HudVsWarn(area);
  EXPECT_EQ(AreaWarnBeepFrames[1], 452);
  EXPECT_EQ(sounds.size(), 1u);
  EXPECT_EQ(AreaWarnBeepFrames[0], 0);
  EXPECT_EQ(glyphs.size(), 4u);  // the lamp pulses all the same
}

}  // namespace
}  // namespace lifted
