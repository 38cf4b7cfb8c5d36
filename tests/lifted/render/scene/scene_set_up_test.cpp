// The set-up after loading: the scene's data fixed up and published, the builders in their order,
// and the link check of the link battles.

#include "lifted/library/strings/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/network/comm/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/object.h"
#include "lifted/render/scene/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Runs SetUpMissionScene and SetUpVersusScene for real over a small hand-made mission, with nearly
// everything they call stubbed, then checks the globals they leave behind and the names of the
// stubs they called, in order. The fixture hangs the mission on WorkPool, with one object in each
// of the first two pools and two entities in the third. The link battle test also scripts the comm
// stubs, so that the outcome hangs on the block that CommReceive delivers.
class SceneSetUp : public GameTest {
 protected:
  SceneSetUp() {
    StubAllBut(SetUpMissionScene, SetUpVersusScene, StringCompare, MemoryFill);
    Stub(LoadSceneEnvironment, [](Ptr<void> cursor) { return cursor; });
    WorkPool = NewBytes(0x80).As<WorkPoolRecord>();
    mission = NewBytes(0x5C280 + 64).As<MissionHeader>();
    WorkPool->mission = mission;
    mission->object_counts[0] = 1, mission->object_counts[1] = 1, mission->entity_count = 2;
    for (i32 pool = 0; pool < 3; ++pool) {
      WorkPool->object_pools[pool] = New<ObjectRecord>(2);
      WorkPool->aux_pools[pool] = New<ModelRecord>(2);
    }
    // These are offsets from the mission's start. Set-up has to add the mission's address, so 0x40
    // is expected back as mission.address + 0x40.
    mission->draw_records[0]->fog = Ptr<FogRecord>(0x40);
    mission->draw_records[1]->matrices = Ptr<Matrix4>(0x80);
  }
  Ptr<MissionHeader> mission;
};

TEST_F(SceneSetUp, TheMissionsDataIsFixedUpPublishedAndItsChainsBuilt) {
  EXPECT_EQ(SetUpMissionScene(7), 0);
  EXPECT_EQ(CurrentMission.Load(), mission);
  EXPECT_EQ(ObjectPools[2].Load(), WorkPool->object_pools[2].Load());
  EXPECT_EQ(EntityAuxRecords.Load(), WorkPool->aux_pools[2].Load());
  const Ptr<ObjectRecord> scenery = ObjectPools[0], second = ObjectPools[1];
  EXPECT_EQ(scenery->aux.Load(), WorkPool->aux_pools[0].Load());
  EXPECT_EQ(scenery->draw_record.Load(), Ptr<ObjectDrawRecord>(mission->draw_records[0]));
  EXPECT_EQ(scenery->draw_record->fog.Load().address, mission.address + 0x40);
  EXPECT_EQ(second->draw_record->matrices.Load().address, mission.address + 0x80);
  // Machine 1 and the second entity end up pointing at the very record of pool 0's first object,
  // not at a copy.
  EXPECT_EQ(MachineObjects[1]->draw_record.Load(), scenery->draw_record.Load());
  EXPECT_EQ((ObjectPools[2] + 1)->draw_record.Load(), scenery->draw_record.Load());
  const std::vector<std::string> names = StubCallNames();
  // Only the last seven calls are compared, so loading steps may change freely while the builders
  // stay last and in this order.
  const std::vector<std::string> builders(names.end() - 7, names.end());
  EXPECT_THAT(builders,
              ElementsAre("BuildCameraUploadChain", "BuildProjectionUploadChain",
                          "BuildObjectChainsA", "BuildEntityModelChains", "BuildObjectChainsB",
                          "BuildEntityAuxModelChains", "BuildMachineShadowChains"));
}

TEST_F(SceneSetUp, AVersusBattleBuildsFewerChainsAndEndsWithTheBlendedScenery) {
  SetUpVersusScene(0);
  EXPECT_EQ(StubCallNames().back(), "BuildObjectChainsB");
  EXPECT_EQ(ObjectPools[0]->draw_record->fog.Load().address, mission.address + 0x40);
  // The mission set-up fills this same field; the versus one leaves the second entity without a
  // draw record.
  EXPECT_EQ((ObjectPools[2] + 1)->draw_record.Load(), nullptr);
}

TEST_F(SceneSetUp, ALinkBattleFailsWhenTheOtherConsoleSendsAnotherBlock) {
  GameModeFlags->mode = GameMode::kLinkVersus;
  Stub(CommUpdate, [] { return 3; });
  Stub(CommReceivedCount, [] { return 128; });
  Stub(CommReceive, [](Ptr<void> to, i32) {
    // One differing first byte is enough: StringCompare runs for real, and 'X' is not the 'G'
    // planted below.
    to.As<u8>()[0] = 'X';
    return 0;
  });
  Ptr<u8>(0x4C9BC0)[0] = 'G';
  EXPECT_EQ(SetUpMissionScene(0), -1);
  // The names are copied here, before the second set-up adds its own calls to the log.
  const std::vector<std::string> names = StubCallNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "NoticeBoxUpdate"), 251);
  EXPECT_EQ(names.back(), "BlankDisplay");

  // The same block: the link is set up.
  Stub(CommReceive, [](Ptr<void> to, i32) {
    to.As<u8>()[0] = 'G';
    return 0;
  });
  const auto& sessions = Stub(CommSessionInit);
  EXPECT_EQ(SetUpMissionScene(0), 0);
  EXPECT_THAT(sessions, ElementsAre(std::tuple{2, 2, 60, 0, 2}));
}

}  // namespace
}  // namespace lifted
