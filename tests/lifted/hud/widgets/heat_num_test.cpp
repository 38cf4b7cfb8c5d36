// "HEAT NUM": which entries and machines count as targets, the percentage and the gauge's alpha
// reference, and the order of its packets.
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/records/profile.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/textures/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Feeds HudHeatNum sets of mission entries and machines and captures the percentage, the gauge
// quads and their alpha reference. The stubs replace the packet and drawing routines, so the call
// list also shows the order of the work. Entry builds the targets, and the mission's entity count
// and the two machine bounds choose how many of them a case includes.
class HeatNumWidget : public GameTest {
 protected:
  HeatNumWidget() {
    Stub(HudPacketBegin);
    Stub(HudPacketFlush);
    Stub(HudSetAlpha);
    Stub(HudSetTexture);
    Stub(HudDrawGlyph);
    Stub(HudFormatPercent, [this](Ptr<char>, F32 value) {
      percents.push_back(HostFloat(value));
      return 0;
    });
    HudTextDrawerTable[2] = HudTextDrawer(0xF3200);
    Stub(HudTextDrawer(0xF3200), [](Ptr<FlatColourWords>, Ptr<HudTextPosition> at, Ptr<char>) {
      EXPECT_EQ(at->x, 573);
      EXPECT_EQ(at->y, 400);
    });
    Stub(HudDrawThresholdSprite,
         [this](Ptr<FlatColourWords>, Ptr<FlatVertexPair> v, Ptr<TexCoordPair>, u32 reference) {
           // The reference is the gauge's fill: HudDrawThresholdSprite keeps only texels whose
           // alpha reaches it, so a lower one shows more.
           references.push_back(reference);
           quads.push_back({v->first->x, v->first->y, v->second->x, v->second->y});
         });
    CurrentMission = NewBytes(0x200).As<MissionHeader>();
    MissionEntities = NewBytes(0x200 * 8).As<EntityRecord>();
    element->enabled = 1;
  }

  // An entry whose object is new: active or not, never-remaining or not, and object flags.
  void Entry(i32 i, u8 active, u8 life_flags, u16 flags, u16 word8E) {
    const Ptr<EntityRecord> entry = MissionEntities + i;
    const Ptr<ObjectRecord> object = New<ObjectRecord>();
    entry->object = object;
    entry->active = active;
    entry->life_flags = life_flags;
    object->flags = flags;
    object->unk8E = word8E;
  }
  // Empties the captured lists only; the recorded stub calls need ForgetStubCalls.
  void Clear() { percents.clear(), references.clear(), quads.clear(); }

  const Ptr<HudElementRecord> element = HudElementTable[14];
  std::vector<float> percents;
  std::vector<u32> references;
  std::vector<std::vector<i32>> quads;
  const Calls<u32, gs::AlphaTest, u32, gs::AlphaFail, u32, u32, u32, gs::DepthTest, i32>& tests =
      Stub(SetPixelTest);
};

// The percentage is remaining over counted. With five entries and machines 1 to 3, entries 0 to 2
// and all three machines count, but only entry 0 and machine 2 remain: 2 of 6, or 33.3. The
// references fit 216 - 163 * share, truncated: a third gives 161.67, so 161.
TEST_F(HeatNumWidget, TargetsCountByTheirFlagsAndMachinesByTheirAp) {
  struct Case {
    u16 entries;
    i32 first, end;
    float percent;
    u32 reference;
  };
  Entry(0, 1, 0, 0, 0);     // standing
  Entry(1, 1, 0, 0x4, 0);   // down
  Entry(2, 1, 0x80, 0, 0);  // counted, never remaining
  Entry(3, 0, 0, 0, 0);     // empty
  Entry(4, 1, 0, 0, 0x1);   // not a target
  PlayerRecords[1]->ap = 0;
  PlayerRecords[2]->ap = 50;
  PlayerRecords[3]->ap = 0;
  // No targets at all must give 0 percent, not a division by zero. With first 4 and end 1 the
  // machine range is empty, so entry 0 alone makes 100.
  for (const Case& c :
       {Case{0, 0, 0, 0.0f, 216}, Case{3, 0, 0, 33.333332f, 161}, Case{5, 1, 4, 33.333332f, 161},
        Case{1, 4, 1, 100.0f, 53}, Case{1, 2, 3, 100.0f, 53}}) {
    Clear();
    CurrentMission->entity_count = c.entries;
    PadPlayerCount = c.first;
    MachineCount = c.end;
    HudHeatNum(element);
    EXPECT_THAT(percents, ElementsAre(c.percent)) << c.entries << " " << c.first;
    EXPECT_THAT(references, ElementsAre(c.reference, c.reference)) << c.entries;
  }
}

TEST_F(HeatNumWidget, ThePacketsThenTheTwoGaugeQuadsThenTheAlphaTestIsTurnedOff) {
  element->x = 10;
  element->y = 6;
  HudHeatNum(element);
  EXPECT_THAT(StubCallNames(),
              ElementsAre("HudPacketBegin", "HudSetAlpha", "HudSetTexture", "HudDrawGlyph",
                          "HudDrawGlyph", "HudDrawGlyph", "HudDrawGlyph", "HudSetTexture",
                          "HudDrawGlyph", "HudPacketFlush", "HudPacketBegin", "HudSetTexture",
                          "HudDrawGlyph", "HudPacketFlush", "HudFormatPercent", "F_000F3200",
                          "HudDrawThresholdSprite", "HudDrawThresholdSprite", "SetPixelTest"));
  // The element's x of 10 adds 160 units and its y of 6 adds 48. The quads meet at 0x73C0: 128
  // pixels by 6 lines, then 36 by 3.
  EXPECT_THAT(quads,
              ElementsAre(ElementsAre(160 + 0x6BC0, 48 + 0x7960, 160 + 0x73C0, 48 + 0x79C0),
                          ElementsAre(160 + 0x73C0, 48 + 0x7960, 160 + 0x7600, 48 + 0x7990)));
  // HudDrawThresholdSprite sets an alpha test and does not undo it, so this last call has to, or
  // later drawing would lose texels too.
  EXPECT_THAT(tests, ElementsAre(FieldsAre(0, gs::AlphaTest::kNever, 0, gs::AlphaFail::kKeep, 0, 0,
                                           1, gs::DepthTest::kAlways, 1)));

  ForgetStubCalls();
  element->enabled = 0;
  HudHeatNum(element);
  EXPECT_TRUE(stub_calls().empty());
}

}  // namespace
}  // namespace lifted
