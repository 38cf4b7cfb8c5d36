/*
 * Checks how one frame of a match chooses between playing on, pausing and ending. The pause tests
 * call PauseCheck with hand-made button words and read the shared GameModeFlags. The link tests
 * run MissionPlayerStep over a stubbed PauseCheck and a stubbed exchange, so that each answer can
 * be chosen. The last two tests run the object list builder and the versus world step on their
 * own. State carries over between the calls inside a test, so later expectations rest on the
 * earlier frames.
 */
#include <string>
#include <vector>

#include "lifted/camera/views/routines.h"
#include "lifted/flow/match/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/machine/input/routines.h"
#include "lifted/network/comm/routines.h"
#include "lifted/network/link/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/records/pad.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

class PauseCheckTest : public GameTest {
 protected:
  // The stick has to rest at its centre, because PauseCheck turns a deflected stick into direction
  // buttons. The replay views write to both players' objects, so each player needs one.
  PauseCheckTest() {
    StubAllBut(PauseCheck, MissionPlayerStep);
    PadBuffers[0]->left_x = PadReading::kStickCentre;
    PadBuffers[0]->left_y = PadReading::kStickCentre;
    for (i32 player = 0; player < 2; ++player) PlayerRecords[player]->object = New<ObjectRecord>();
  }

  // One frame in which `held` is held and nothing was held the frame before.
  i32 Frame(u32 held) {
    pads[0] = held;
    // A set bit means the button was up, so all ones make each held button a new press.
    up_before[0] = ~0u;
    return PauseCheck(pads, up_before);
  }

  Ptr<u32> pads = New<u32>(2);
  Ptr<u32> up_before = New<u32>(2);
};

TEST_F(PauseCheckTest, StartPausesInTheNextFrameWithTheHudHiddenMeanwhile) {
  const auto& menus = Stub(PauseMenu);
  GameModeFlags->hud_hidden = 0;
  // The request's frame raises the stage at once, so it is drawn without the HUD.
  EXPECT_EQ(Frame(kButtonStart), 0);
  EXPECT_EQ(GameModeFlags->hud_hidden, 1);
  EXPECT_EQ(GameModeFlags->pause_stage, 2);
  EXPECT_THAT(menus, IsEmpty());
  // A second START while it is pending makes no second request.
  EXPECT_EQ(Frame(kButtonStart), 2);
  EXPECT_EQ(menus.size(), 1u);
  EXPECT_EQ(GameModeFlags->pause_stage, 0);
  EXPECT_EQ(GameModeFlags->hud_hidden, 0);
}

TEST_F(PauseCheckTest, SelectOpensTheMapAtOnceAndWinsOverStart) {
  const auto& maps = Stub(MapOverlay);
  EXPECT_EQ(Frame(kButtonSelect | kButtonStart), 2);
  EXPECT_EQ(maps.size(), 1u);
  // START was new in the same frame, but its request is not raised, so no pause menu follows the
  // map.
  EXPECT_EQ(GameModeFlags->pause_stage, 0);
  // Held from the frame before, it does nothing.
  pads[0] = kButtonSelect;
  up_before[0] = ~u32{kButtonSelect};
  EXPECT_EQ(PauseCheck(pads, up_before), 0);
  EXPECT_EQ(maps.size(), 1u);
}

TEST_F(PauseCheckTest, AnEndedMissionAnswersThreeAfterTheStickAndTheLists) {
  GameModeFlags->result_code = 1;
  // 65 off the centre is enough for a direction: 63 on the vertical axis reads as up, and 193 on
  // the horizontal one would read as right.
  PadBuffers[0]->left_y = 0x80 - 65;
  PadBuffers[0]->left_x = 0x80 + 65;
  EXPECT_EQ(Frame(kButtonLeft), 3);
  // Up is added; right is not, since left is held.
  EXPECT_EQ(pads[0], u32{kButtonLeft | kButtonUp});
  EXPECT_EQ(StubCallNames(), std::vector<std::string>{"CollectObjectLists"});
}

TEST_F(PauseCheckTest, AReplayCyclesItsViewsWithSquareAndEndsWithCross) {
  GameModeFlags->mode = GameMode::kComputerDuel;
  GameModeFlags->replay = 1;
  GameModeFlags->view = 3;
  const auto& images = Stub(RestoreGsHighByteImage);
  Frame(kButtonSquare);
  // The view wraps from 3 to 0. Two more presses reach 2, the view checked below for the hidden
  // HUD and the reset visible areas.
  EXPECT_EQ(GameModeFlags->view, 0);
  EXPECT_EQ(CurrentPlayer, 0);
  EXPECT_THAT(images, ElementsAre(FieldsAre(0)));
  Frame(kButtonSquare);
  Frame(kButtonSquare);
  EXPECT_EQ(GameModeFlags->view, 2);
  EXPECT_EQ(GameModeFlags->hud_hidden, 1);
  EXPECT_EQ(PlayerRecords[0]->object.Load()->last_visible_area, 0xFF);
  EXPECT_EQ(PlayerRecords[1]->object.Load()->last_visible_area, 0xFF);

  Frame(kButtonCross);
  EXPECT_EQ(GameModeFlags->match_state, 5);
  EXPECT_EQ(GameModeFlags->replay_cut, 1);
}

// ---- The link step

class LinkStepTest : public PauseCheckTest {
 protected:
  LinkStepTest() {
    GameModeFlags->mode = GameMode::kLinkVersus;
    MachineCount = 2;
    // Both logs share one array, interleaved: player 0 takes the even words and player 1 the odd
    // ones, so each pointer moves on by two words for a recorded frame.
    log[0] = recorded;
    log[1] = recorded + 1;
    Stub(CommUpdate, [this] { return connection; });
    Stub(CommFrameStep, [this] { return status; });
    Stub(CommTakeFrame, [](Ptr<u16> frame) {
      frame[0] = 0x0011;
      frame[1] = 0x0022;
      return 1;
    });
    // Replaces the routine that the base fixture left running, so that a link test picks its
    // answer.
    Stub(PauseCheck, [this](Ptr<u32>, Ptr<u32>) { return pause_answer; });
    Stub(LinkGetNodeIdCopy2B89D0, [] { return 1; });
  }

  i32 Step() { return MissionPlayerStep(pads, up_before, log, 0, 1); }

  i32 connection = 3;
  u32 status = 0x08;
  i32 pause_answer = 0;
  Ptr<Ptr<u16>> log = New<Ptr<u16>>(2);
  Ptr<u16> recorded = New<u16>(8);
};

TEST_F(LinkStepTest, TheWorldAdvancesOnlyOnTheReceivedWords) {
  const auto& inputs = Stub(MapPlayerInput);
  EXPECT_EQ(Step(), 0);
  EXPECT_THAT(inputs, ElementsAre(FieldsAre(0, 0x11u), FieldsAre(1, 0x22u)));
  EXPECT_EQ(CurrentPlayer, 1);
  EXPECT_EQ(GameModeFlags->world_steps, 1);
  EXPECT_EQ(recorded[0], 0x11);
  EXPECT_EQ(recorded[1], 0x22);
  EXPECT_EQ(log[0], recorded + 2);
  EXPECT_EQ(log[1], recorded + 3);
  // This entry joins the buttons of both players: 0x11 | 0x22 = 0x33.
  EXPECT_EQ(PadEdgeWords[2]->held, 0x33u);

  // A frame without a packet, or without a connection, does not touch the world.
  status = 0;
  connection = 2;
  EXPECT_EQ(Step(), 0);
  EXPECT_EQ(inputs.size(), 2u);
  // The count covers the latest frame alone, so it falls from 1 back to 0.
  EXPECT_EQ(GameModeFlags->world_steps, 0);
}

TEST_F(LinkStepTest, TheEndOfTheMissionLeavesAndAFailedConnectionIsClosed) {
  pause_answer = 3;
  EXPECT_EQ(Step(), 1);

  connection = -1;
  // The pause answer is still 3, yet with the connection failed the step returns 0. It takes the
  // result code set below to make it leave.
  EXPECT_EQ(Step(), 0);
  EXPECT_EQ(GameModeFlags->connection_failed, 1);
  EXPECT_EQ(GameModeFlags->match_state, 5);

  const auto& closes = Stub(CommClose);
  GameModeFlags->result_code = 1;
  EXPECT_EQ(Step(), 1);
  EXPECT_THAT(closes, ElementsAre(FieldsAre(1)));
}

// ---- The object lists

TEST_F(GameTest, TheListsHoldThePoolsObjectsThatTakePartInCollisions) {
  CurrentMission = New<u8>(0x40).As<MissionHeader>();
  CurrentMission->object_counts[0] = 3;
  CurrentMission->object_counts[1] = 0;
  ObjectPools[0] = New<ObjectRecord>(3);
  const Ptr<ObjectRecord> objects = ObjectPools[0];
  const u32 kinds[] = {4, 3, 9};
  for (i32 i = 0; i < 3; ++i) {
    objects[i]->mesh = New<u8>(0x20).As<CollisionMesh>();
    objects[i]->mesh.Load()->vertex_count = kinds[i];
  }
  // Object 1, with 3 vertices, and object 2, with this flag, are both left out, so object 0 with
  // its 4 vertices is the one listed.
  objects[2]->flags = 0x0002;
  const Ptr<Ptr<ObjectRecord>> first = New<Ptr<ObjectRecord>>(3);
  const Ptr<Ptr<ObjectRecord>> second = New<Ptr<ObjectRecord>>(3);
  const Ptr<u32> lists = Ptr<u32>(0x4D92F4);
  // A list is two words, the address of its array and its count. The 7s are stale counts that the
  // collector has to overwrite.
  lists[0] = first.address;
  lists[1] = 7;
  lists[2] = second.address;
  lists[3] = 7;
  // A marker: it must still be there after the empty pool has been handled.
  second[0] = objects;

  CollectObjectLists();
  EXPECT_EQ(lists[1], 1u);
  EXPECT_EQ(first[0], objects);
  // An empty pool clears its count and leaves its array.
  EXPECT_EQ(lists[3], 0u);
  EXPECT_EQ(second[0], objects);
}

TEST_F(GameTest, TheVersusWorldStandsStillWhileHeld) {
  StubAllBut(VersusWorldStep);
  WorldHoldCount = 1;
  VersusWorldStep();
  EXPECT_THAT(StubCallNames(), IsEmpty());
  WorldHoldCount = 0;
  VersusWorldStep();
  EXPECT_EQ(StubCallNames(),
            (std::vector<std::string>{"UpdateAreaEffects", "MissionFrameUpdate",
                                      "StepMissionEntities", "RunEntityCallbacks"}));
}

}  // namespace
}  // namespace lifted
