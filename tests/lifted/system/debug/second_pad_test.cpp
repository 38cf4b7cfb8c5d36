/*
 * Checks RunDebugPage, the debug pages worked from the second pad, with the camera, entity and
 * menu routines stubbed. A test sets the buttons with Press, runs a page once, and then reads the
 * debug globals and the calls that the stubs recorded. The pad words keep their state between
 * runs, so a press counts again on the next run unless Press is called in between. The entity
 * index is shared by the entity page and the camera page.
 */
#include "lifted/camera/control/routines.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/entity.h"
#include "lifted/records/pad.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/debug/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// The numbers are the page arguments of RunDebugPage. Tests that need only the behaviour common to
// the pages pass 0 instead.
enum Page : i32 { kCounter = 1, kEntity, kCamera, kTuning, kName, kEmpty };

struct SecondPad : GameTest {
  SecondPad() {
    const u32 entries[7] = {0x2AA618, 0x2AA64C, 0x2AA798, 0x2AAB30, 0x2AAC44, 0x2AAC7C, 0x2AAC7C};
    for (i32 i = 0; i < 7; ++i) DebugPageTable[i] = entries[i];
    CurrentMission = NewBytes(0x100).As<MissionHeader>();
    // Three entities make 2 the last index, which the wrapping tests below rely on.
    CurrentMission.Load()->entity_count = 3;
    follows = &Stub(SetCameraFollowEntity);
    requests = &Stub(SetEntityRequests);
    modes = &Stub(SetCameraMode);
    // The mode is read from the member at each call. SetCameraMode is stubbed too and changes
    // nothing, so a test has to assign camera_mode itself to move on.
    Stub(GetCameraMode, [this](i32) { return camera_mode; });
    menus = &Stub(RunDebugMenu, [this](i32 count, VarArgs lines) {
      std::vector<u64> slots;
      // Each menu line is six 64-bit slots: a leading number, the label's address, the value's
      // address, and three numbers. They are copied out here because the argument list can be read
      // only during the call.
      for (i32 i = 0; i < 6 * count; ++i) slots.push_back(lines.Next<u64>());
      menu_slots.push_back(slots);
    });
  }

  // Held, and newly pressed where `pressed` says so.
  static void Press(u32 held, u32 pressed = 0) {
    // A newly pressed button is also a held one, so it goes into both words.
    PadEdgeWords[1]->held = held | pressed;
    PadEdgeWords[1]->up_before = pressed;
  }

  i32 camera_mode = 0;
  std::vector<std::vector<u64>> menu_slots;
  const Calls<i32, i32>* follows;
  const Calls<i32, u32>* requests;
  const Calls<i32, i32>* modes;
  const Calls<i32, VarArgs>* menus;
};

TEST_F(SecondPad, L3SlowsEveryPageAndTheLatchIsClearedOnTheWayOut) {
  const auto& waits = Stub(GsWaitVerticalBlank);
  DebugPageLatch = 5;
  Press(kButtonL3);
  // The latch is handed out once: this call returns 5 and clears it, and the next returns 0. Each
  // call with L3 held waits 30 blanks, also for page 9, which does not exist.
  EXPECT_EQ(RunDebugPage(0), 5);
  EXPECT_EQ(waits.size(), 30u);
  EXPECT_EQ(DebugPageLatch, 0);
  EXPECT_EQ(RunDebugPage(9), 0);
  EXPECT_EQ(waits.size(), 60u);
}

TEST_F(SecondPad, R1WithANewCrossReloadsTheDataAndTheObjectsSizes) {
  const auto& loads = Stub(LoadCommonDataPack);
  CommonDataPackAt = Ptr<u8>(0x1ADA500);
  const Ptr<EntityRecord> entities = New<EntityRecord>(3);
  MissionEntities = entities;
  for (i32 i = 0; i < 3; ++i) {
    const Ptr<ObjectRecord> object = NewBytes(0x180).As<ObjectRecord>();
    const Ptr<SpawnParameters> spawn = NewBytes(16).As<SpawnParameters>();
    // The sizes are scale times factor: the radius is 2.0 * 1.5 = 3.0 and the height 3.0 * 0.5 =
    // 1.5. Checking the last entity shows that the walk covers the mission's whole count.
    object->scale->x = 2.0f;
    object->scale->y = 3.0f;
    spawn->radius_factor = 1.5f;
    spawn->height_factor = 0.5f;
    object->spawn_parameters = spawn;
    entities[i]->object = object;
  }
  Press(kButtonCross);  // Cross alone does nothing here
  RunDebugPage(0);
  EXPECT_THAT(loads, IsEmpty());
  Press(kButtonR1, kButtonCross);
  RunDebugPage(0);
  EXPECT_THAT(loads, ElementsAre(FieldsAre(Ptr<void>(0x1ADA500))));
  EXPECT_EQ(entities[2]->object.Load()->radius, F32(3.0f));
  EXPECT_EQ(entities[2]->object.Load()->height, F32(1.5f));
}

TEST_F(SecondPad, TheCounterRunsThroughThreeStates) {
  DebugCycleCounter = 0;
  std::vector<i32> counts;
  for (int i = 0; i < 4; ++i) {
    Press(0, kButtonTriangle);
    RunDebugPage(kCounter);
    counts.push_back(DebugCycleCounter);
  }
  EXPECT_THAT(counts, ElementsAre(1, 2, 0, 1));
  // Triangle still counts as newly pressed from the loop, so the counter steps on from 7, and a
  // value beyond the three states falls back to 0.
  DebugCycleCounter = 7;
  RunDebugPage(kCounter);
  EXPECT_EQ(DebugCycleCounter, 0);
}

TEST_F(SecondPad, TheEntityPageSwitchesWithL2AndR2HeldAndAlwaysDrivesTheEntity) {
  const Ptr<EntityRecord> entity = New<EntityRecord>();
  Stub(GetMissionEntity,
       [&](i32 index) { return index == 2 ? entity : Ptr<EntityRecord>(nullptr); });
  DebugEntityIndex = 0;
  // Without L2 and R2 the buttons change nothing on the page and go to entity 0 as its requests.
  Press(kButtonUp | kButtonCross);
  RunDebugPage(kEntity);
  EXPECT_THAT(*follows, IsEmpty());
  EXPECT_THAT(*requests, ElementsAre(FieldsAre(0, kButtonUp | kButtonCross)));

  // Back from the first entity to the last, which camera 0 then follows.
  Press(kButtonL2 | kButtonR2, kButtonTriangle);
  RunDebugPage(kEntity);
  EXPECT_EQ(DebugEntityIndex, 2);
  EXPECT_THAT(*follows, ElementsAre(FieldsAre(0, 2)));
  Press(kButtonL2 | kButtonR2, kButtonCircle);
  RunDebugPage(kEntity);
  EXPECT_EQ(entity->flag_bits, u64{1} << 54);
  Press(kButtonL2 | kButtonR2, kButtonLeft);
  RunDebugPage(kEntity);
  EXPECT_EQ(entity->flag_bits, u64{1} << 54 | u64{1} << 59);
  DebugEntityFlag = 0;
  Press(kButtonL2 | kButtonR2, kButtonDown);
  RunDebugPage(kEntity);
  EXPECT_EQ(DebugEntityFlag, 1);
  const auto& attacks = Stub(SetEntityAttackFlag);
  Press(kButtonL2 | kButtonR2, kButtonSquare | kButtonCircle);  // the first that applies
  RunDebugPage(kEntity);
  EXPECT_THAT(attacks, ElementsAre(FieldsAre(2, 0)));
  EXPECT_EQ(entity->flag_bits, u64{1} << 54 | u64{1} << 59);
  // From index 2 the step gives 3, the entity count, so the index returns to 0.
  Press(kButtonL2 | kButtonR2, kButtonCross);  // forward past the last
  RunDebugPage(kEntity);
  EXPECT_EQ(DebugEntityIndex, 0);
  Press(0);
  // A fresh record is needed here, since the old one already holds requests from the steps above.
  // With no button down, none may be sent.
  requests = &Stub(SetEntityRequests);
  RunDebugPage(kEntity);
  EXPECT_THAT(*requests, IsEmpty());
}

TEST_F(SecondPad, TheCameraPageStepsThroughFiveModesAndDrivesTheBlend) {
  // Square steps back and Circle forward through modes 0 to 4, so 0 wraps to 4 and 4 wraps to 0.
  Press(0, kButtonSquare);
  RunDebugPage(kCamera);
  camera_mode = 4;
  Press(0, kButtonCircle);
  RunDebugPage(kCamera);
  EXPECT_THAT(*modes, ElementsAre(FieldsAre(0, 4), FieldsAre(0, 0)));
  EXPECT_EQ(menu_slots.size(), 1u);  // mode 0 has a menu, mode 4 none

  i32 fed = 0;
  Stub(FeedCameraTarget, [&](i32 player, Ptr<Vec4> target) {
    EXPECT_EQ(player, 0);
    EXPECT_EQ(target, Ptr<Vec4>(nullptr));
    // The stub answers 0 and then 1, and the page must have called it exactly twice within one
    // run.
    return ++fed == 2 ? 1 : 0;
  });
  const auto& resets = Stub(ResetCameraBlend);
  camera_mode = 3;
  CameraRecords[0]->blend_length = 40;
  Press(kButtonR1, kButtonTriangle);
  RunDebugPage(kCamera);
  EXPECT_EQ(fed, 2);
  EXPECT_EQ(resets.size(), 1u);
  const std::vector<u64>& blend = menu_slots.back();
  ASSERT_EQ(blend.size(), 78u);
  EXPECT_EQ(blend[0], 2u);
  EXPECT_EQ(static_cast<u32>(blend[2]), Ptr<u16>(&CameraRecords[0]->blend_count).address);
  EXPECT_EQ(static_cast<i32>(blend[4]), 40);
  EXPECT_EQ(static_cast<u32>(blend[6 * 4 + 2]),
            Ptr<F32>(&CameraRecords[0]->blend_vectors[2]->x).address);
  EXPECT_EQ(blend[6 * 4 + 5], F64(1.0).bits);

  // In mode 2 Cross moves the entity index, the same global that the entity page uses, from 1 to
  // 2.
  camera_mode = 2;
  Press(0, kButtonCross);
  DebugEntityIndex = 1;
  RunDebugPage(kCamera);
  EXPECT_EQ(DebugEntityIndex, 2);
}

TEST_F(SecondPad, TheTuningAndNamePagesRunTheirMenus) {
  // The step is a variable rather than a constant of the page, so the value set here must turn up
  // in the first line's sixth slot.
  TuningBalanceStep = F64(0.125);
  RunDebugPage(kTuning);
  ASSERT_EQ(menu_slots.size(), 1u);
  EXPECT_THAT(std::vector<u64>(menu_slots[0].begin(), menu_slots[0].begin() + 6),
              ElementsAre(8u, Ptr<char>(&DebugPageLabels[15][0]).address,
                          Ptr<F32>(&DebugTuningValues[0]).address, F64(-5.0).bits, F64(5.0).bits,
                          F64(0.125).bits));
  const auto& names = Stub(CopyTaskTypeName);
  DebugNameIndex = 48;
  RunDebugPage(kName);
  EXPECT_EQ(static_cast<i32>(menu_slots[1][3]), -1);
  EXPECT_EQ(names.size(), 1u);
  EXPECT_EQ(std::get<1>(names[0]), 48u);
}

}  // namespace
}  // namespace lifted
