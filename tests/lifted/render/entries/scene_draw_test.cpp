// The scene's draw pass: the fog it hands the draw routines, the player machines it updates, and
// the order of the entries' draw routines.

#include "lifted/kit/vu0.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/render/animation/routines.h"
#include "lifted/render/entries/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using DrawRoutine = Fn<void(Ptr<ModelRecord>, Ptr<TaskRecord>, Ptr<Matrix4>)>;

class SceneDraw : public GameTest {
 protected:
  SceneDraw() {
    Stub(FlushGsTextureCache);
    Stub(sceGsSyncPath);
    Stub(UpdateRootNodeMatrix);
    Stub(UpdateNodeTree);
    Stub(UpdateAttachmentMatrix);
    Stub(AlignAttachmentMatrix);
    // The viewed player's ground gives the fog.
    CurrentPlayer = 1;
    const Ptr<ObjectRecord> ground = New<ObjectRecord>();
    const Ptr<ObjectDrawRecord> draw = New<ObjectDrawRecord>();
    const Ptr<Vec4> fog = New<Vec4>(2);
    PlantFloats(fog + 1, {1, 2, 3, 4});
    draw->fog = fog.As<FogRecord>();
    ground->draw_record = draw;
    MachineObjects[1]->ground = ground;
    // One machine, two of whose slots carry parts.
    MachineCount = 1;
    PlayerRecords[0]->object = MachineObjects[0];
    PlayerRecords[0]->parts = New<ModelPart>(5);
    PlayerRecords[0]->parts[3]->first_child = PlayerRecords[0]->parts + 4;
    PlayerRecords[0]->spec->part_ids[10] = 5;
    PlayerRecords[0]->spec->part_ids[9] = 1;
    PlantFloats(&PlayerRecords[0]->rotation->x, {7, -5, 0.5, 0});
    PlantFloats(MachineAngleBounds, {3, 2, -9, 9, 9, 9, -1, 2, 9, 9, -9, 9});
  }
};

TEST_F(SceneDraw, MachinesAreUpdatedThenEntriesDrawnInTwoPassesWithTheGroundsFog) {
  const Ptr<TaskRecord> tasks = New<TaskRecord>(3);
  std::vector<std::pair<u32, u32>> drawn;
  const DrawRoutine draw(0xF0000);
  Stub(draw, [&](Ptr<ModelRecord>, Ptr<TaskRecord> task, Ptr<Matrix4> matrix) {
    drawn.push_back({static_cast<u32>(task - tasks), (matrix.address - 0x435500) / 64});
    EXPECT_EQ(vu0::Read(vu0::vf12.w), F32(3.0f));
    EXPECT_EQ(vu0::Read(vu0::vf13.w), F32(4.0f));
  });
  for (u32 i = 0; i < 3; ++i) {
    tasks[i]->draw_routine = draw;
    SortedSceneEntries[i] = tasks + i;
  }
  tasks[1]->kind_flags = 0x10;
  activeTaskCount = 3;
  const auto& tests = Stub(SetPixelTest);
  DrawSceneEntries();
  EXPECT_THAT(drawn, ElementsAre(std::pair{1u, 1u}, std::pair{0u, 0u}, std::pair{2u, 2u}));
  EXPECT_THAT(HostFloats(FogParameters), ElementsAre(1, 2, 3, 4));
  // Stepped down to the bound and up to it, each by whole steps; z lay within its bounds.
  EXPECT_THAT(HostFloats(MachineObjects[0]->angles, 3), ElementsAre(3, -1, 0.5));
  EXPECT_THAT(HostFloats(&PlayerRecords[0]->rotation->x, 3), ElementsAre(3, -1, 0.5));
  using gs::AlphaTest, gs::AlphaFail, gs::DepthTest;
  EXPECT_THAT(tests, ElementsAre(FieldsAre(1, AlphaTest::kNotEqual, 0, AlphaFail::kKeep, 0, 0, 1,
                                           DepthTest::kGreater, 2),
                                 FieldsAre(1, AlphaTest::kNever, 0, AlphaFail::kFrameOnly, 0, 0, 1,
                                           DepthTest::kGreater, 2)));
  const std::vector<std::string> names = StubCallNames();
  EXPECT_THAT(std::vector<std::string>(names.begin(), names.begin() + 7),
              ElementsAre("FlushGsTextureCache", "UpdateRootNodeMatrix", "UpdateNodeTree",
                          "UpdateAttachmentMatrix", "AlignAttachmentMatrix",
                          "AlignAttachmentMatrix", "SetPixelTest"));
  EXPECT_EQ(names.back(), "sceGsSyncPath");
}

// Part 3's children hang under its matrix; without a child there is no tree to update, and no
// matrix is written through the missing link.
TEST_F(SceneDraw, Part3sChildTreeIsUpdatedUnderPart3AndAPartWithoutChildrenHasNone) {
  activeTaskCount = 0;
  Stub(SetPixelTest);
  const Ptr<ModelPart> parts = PlayerRecords[0]->parts;
  const auto& trees = Stub(UpdateNodeTree);
  DrawSceneEntries();
  EXPECT_THAT(trees, ElementsAre(FieldsAre(parts + 4, &parts[3]->node_matrix)));
  parts[3]->first_child = nullptr;
  ForgetStubCalls();
  DrawSceneEntries();
  EXPECT_EQ(trees.size(), 1u);
  EXPECT_THAT(StubCallNames(),
              ElementsAre("FlushGsTextureCache", "UpdateRootNodeMatrix", "UpdateAttachmentMatrix",
                          "AlignAttachmentMatrix", "AlignAttachmentMatrix", "SetPixelTest",
                          "SetPixelTest", "FlushGsTextureCache", "sceGsSyncPath"));
}

// In two-player play the models take the position and angles but no matrix is rebuilt; with no
// entries both tests are still sent.
TEST_F(SceneDraw, TwoPlayersLeaveTheMatricesAlone) {
  GameModeFlags->two_players = 1;
  activeTaskCount = 0;
  Stub(SetPixelTest);
  DrawSceneEntries();
  EXPECT_THAT(StubCallNames(), ElementsAre("FlushGsTextureCache", "SetPixelTest", "SetPixelTest",
                                           "FlushGsTextureCache", "sceGsSyncPath"));
  EXPECT_THAT(HostFloats(MachineObjects[0]->angles, 3), ElementsAre(3, -1, 0.5));
}

// Angle-wrap constants that leave the angle where it is would keep the game stepping it for ever:
// a step of 0, a step of the wrong sign, and one lost beside a huge angle stop the run instead.
TEST_F(SceneDraw, AWrapStepThatCannotReachTheBoundsStopsTheRun) {
  activeTaskCount = 0;
  Stub(SetPixelTest);
  const struct {
    float angle;
    std::vector<double> bounds;  // of x: upper, subtracted, lower, added
    const char* stop;
  } cases[] = {
      {7, {3, 0, -9, 9}, "does not lower the angle"},
      {7, {3, -2, -9, 9}, "does not lower the angle"},
      {1e20f, {3, 2, -9, 9}, "does not lower the angle"},
      {-20, {9, 9, -3, 0}, "does not raise the angle"},
  };
  for (const auto& c : cases) {
    PlantFloats(&PlayerRecords[0]->rotation->x, {c.angle});
    std::vector<double> bounds = c.bounds;
    bounds.insert(bounds.end(), {9, 9, -9, 9, 9, 9, -9, 9});
    PlantFloats(MachineAngleBounds, bounds);
    EXPECT_THAT(StopTextOf([] { DrawSceneEntries(); }), testing::HasSubstr(c.stop)) << c.angle;
  }
}

}  // namespace
}  // namespace lifted
