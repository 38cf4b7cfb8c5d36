/*
 * Checks the menu's frame routine, its display and projection set-up, and the loop that runs while
 * a menu mode exits. The callees are stubbed, so the tests read control flow from the recorded
 * calls, their arguments and return addresses. The exit loop would not end by itself on a fixed
 * state, so its fixture counts frames at the second VIF1 kick and can change globals there for the
 * loop to see. After its last frame the loop commits the selections, releases the sound and, in
 * some modes, goes through a link set-up or check with further frames.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lifted/library/stubs/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/modes/records.h"
#include "lifted/menu/modes/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ::testing::ElementsAreArray;

// The draw environments of the two halves of the double buffer at 0x45FD10. They are 0xF0 apart,
// as are the two clear colours checked further down.
constexpr u32 kFirstHalf = 0x45FD70, kSecondHalf = 0x45FE60;

TEST_F(GameTest, AMenuFrameRunsItsStepsInOrderAndTurnsTheBuffer) {
  i32 field = 1;
  // The field is captured by reference, so changing the variable between frames changes the
  // answer.
  Stub(GsWaitVerticalBlank, [&](i32) { return field; });
  const auto& offsets = Stub(GsSetDrawOffset);
  const auto& swaps = Stub(GsSwapDoubleBuffer);
  StubAllBut(MenuFrame);
  MenuDisplayIndex = 0;

  MenuFrame();
  const std::vector<StubCall> expected = {
      {SoundTick.pc, "SoundTick", 0x204894},
      {MenuFrameStart.pc, "MenuFrameStart", 0x20489C},
      {0x20DDC8, "EmptyFunction", 0x2048A4},
      {MenuReadInput.pc, "MenuReadInput", 0x2048AC},
      {RunMenuScreenTasks.pc, "RunMenuScreenTasks", 0x2048B4},
      {RunMenuSlotUpdates.pc, "RunMenuSlotUpdates", 0x2048BC},
      {RunMenuSlotDraws.pc, "RunMenuSlotDraws", 0x2048C4},
      {RunMenuScreenPostTasks.pc, "RunMenuScreenPostTasks", 0x2048CC},
      {RunMenuSlotFinals.pc, "RunMenuSlotFinals", 0x2048D4},
      {RunDeferredCalls.pc, "RunDeferredCalls", 0x2048DC},
      {RunLateDeferredCalls.pc, "RunLateDeferredCalls", 0x2048E4},
      {sceGsSyncPath.pc, "sceGsSyncPath", 0x2048F0},
      {GsWaitVerticalBlank.pc, "GsWaitVerticalBlank", 0x2048F8},
      {GsSetDrawOffset.pc, "GsSetDrawOffset", 0x204928},
      {FlushCache.pc, "FlushCache", 0x204934},
      {GsSwapDoubleBuffer.pc, "GsSwapDoubleBuffer", 0x204940},
      {ResetTickCounter.pc, "ResetTickCounter", 0x204948},
      {MenuVif1Kick1.pc, "MenuVif1Kick1", 0x20495C},
      {MenuVif1Kick2.pc, "MenuVif1Kick2", MenuFrame.pc + 4},
  };
  // Has to stop the test on a mismatch, because the loop indexes the calls by the length of the
  // expected list.
  ASSERT_EQ(stub_calls().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(stub_calls()[i].pc, expected[i].pc) << i;
    EXPECT_EQ(stub_calls()[i].return_address, expected[i].return_address) << i;
  }
  EXPECT_EQ(MenuDisplayIndex, 1);

  field = 0;
  MenuFrame();
  // The first frame has index 0 and field 1 and sets up the first half with a last argument of 0.
  // The second has index 1 and field 0 and sets up the other half with 1. The swap gets the index
  // from before it turns.
  EXPECT_THAT(offsets, ElementsAre(FieldsAre(Ptr<DrawEnvBlock>(kFirstHalf), 0x800, 0x800, 0),
                                   FieldsAre(Ptr<DrawEnvBlock>(kSecondHalf), 0x800, 0x800, 1)));
  EXPECT_THAT(swaps, ElementsAre(FieldsAre(Ptr<DoubleBuffer>(0x45FD10), 0),
                                 FieldsAre(Ptr<DoubleBuffer>(0x45FD10), 1)));
  EXPECT_EQ(MenuDisplayIndex, 0);
}

TEST_F(GameTest, TheMenuDisplayClearsToOpaqueBlackWhateverTheSetUpLeft) {
  const auto& made =
      Stub(GsMakeDoubleBuffer, [](Ptr<DoubleBuffer> buffers, gs::Psm, i32, i32, i32, i32, i32) {
        // Stands in for the set-up by leaving 0x33 in both clear colours. The black must therefore
        // be written after this call, and to both halves.
        for (const i32 half : {0, 1}) {
          for (i32 i = 0; i < 4; ++i) buffers->packets[half]->clear->colour[i] = 0x33;
        }
      });
  EXPECT_EQ(SetupMenuDisplayBuffers(), 0x80);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(std::get<0>(made[0]).address, 0x45FD10u);
  EXPECT_EQ(std::get<2>(made[0]), 640);
  EXPECT_EQ(std::get<3>(made[0]), 224);
  EXPECT_EQ(std::get<4>(made[0]), 3);
  EXPECT_EQ(std::get<5>(made[0]), 0x31);
  EXPECT_EQ(std::get<6>(made[0]), 1);
  EXPECT_EQ(HostBytes(Ptr<void>(0x45FE10), 4), (std::vector<u8>{0, 0, 0, 0x80}));
  EXPECT_EQ(HostBytes(Ptr<void>(0x45FF00), 4), (std::vector<u8>{0, 0, 0, 0x80}));
}

TEST_F(GameTest, TheMenuProjectionResetsTheBufferIndexAndWritesTheViewDataBack) {
  const auto& projections = Stub(Menu3DProjection);
  const auto& syncs = Stub(SyncDataCacheRange);
  // The depth is handed on as the projection's eighth argument, so a value unlike the others shows
  // that it is read from the global.
  MenuProjectionDepth = GuestFloat(0.25);
  MenuDisplayIndex = 1;
  MenuUnk45FFAC = 9;
  SetupMenuProjection();
  EXPECT_THAT(projections, ElementsAre(FieldsAre(Ptr<Matrix4>(0x45FFB0), GuestFloat(512),
                                                 GuestFloat(1), GuestFloat(0.5), GuestFloat(2048),
                                                 GuestFloat(2048), GuestFloat(1), GuestFloat(0.25),
                                                 GuestFloat(1), GuestFloat(65536))));
  // The range starts at the double buffer and runs past the matrix at 0x45FFB0, so one write-back
  // covers both.
  EXPECT_THAT(syncs, ElementsAre(FieldsAre(Ptr<void>(0x45FD10), Ptr<void>(0x460070))));
  EXPECT_EQ(MenuDisplayIndex, 0);
  EXPECT_EQ(MenuUnk45FFAC, 0);
}

TEST_F(GameTest, ClearingTheInitialisedFlagLeavesTheOtherBytes) {
  MenuInitialised = 1;
  // No byte of the load step is zero, so a clear wide enough to reach it would show.
  MenuLoadStep = 0x01010101;
  ClearMenuInitialisedFlag();
  EXPECT_EQ(MenuInitialised, 0);
  EXPECT_EQ(MenuLoadStep, 0x01010101);
}

// ---- The exit loop

class ExitLoopTest : public GameTest {
 protected:
  // The second kick closes a frame, so counting there gives the number of frames finished. The
  // hook runs after the count and sees 1 on the first frame; what it changes is in place when the
  // loop tests its state at the frame's end.
  ExitLoopTest() {
    Stub(MenuVif1Kick2, [this] {
      ++frames;
      if (on_frame) on_frame(frames);
    });
    StubAllBut(MenuModeExitLoop);
  }

  i32 Count(const std::string& name) const {
    const std::vector<std::string> names = StubCallNames();
    return static_cast<i32>(std::count(names.begin(), names.end(), name));
  }

  i32 frames = 0;
  std::function<void(i32)> on_frame;
};

TEST_F(ExitLoopTest, EndsOnTheHundredAndFirstFrameThatEndsDoneCountedOrNot) {
  // Frames 1 to 50 count 50 done frames, and 51 to 70 add none but do not reset the count. The
  // 101st done frame is then 70 + 51 = 121, and the frame counter goes from 10 to 131.
  MenuMode = 8;
  // Done for 50 frames, not for 20, then done again.
  on_frame = [](i32 frame) { MenuInputLock = (frame <= 50 || frame > 70) ? 1 : 0; };
  MenuResult = 7;
  MenuFrameCounter = 10;
  EXPECT_EQ(MenuModeExitLoop(), 7);
  EXPECT_EQ(frames, 121);
  EXPECT_EQ(MenuFrameCounter, 131);
  EXPECT_EQ(Count("GsSwapDoubleBuffer"), 121);
  EXPECT_EQ(Count("CommitMenuSelections"), 1);
}

TEST_F(ExitLoopTest, AnEndingModeOnlyPollsAndKicks) {
  // This mode does not wait for MenuInputLock, which the test leaves unset: the loop still ends
  // after 101 frames, without a vertical blank or a sound tick.
  MenuMode = 4;
  MenuResult = 6;
  MenuInitialised = 1;
  EXPECT_EQ(MenuModeExitLoop(), 6);
  EXPECT_EQ(frames, 101);
  EXPECT_EQ(Count("GsWaitVerticalBlank"), 0);
  EXPECT_EQ(Count("SoundTick"), 0);
  EXPECT_EQ(Count("MenuVif1Kick1"), 101);
  EXPECT_EQ(Count("PollDiscLoad"), 101);
  EXPECT_EQ(MenuInitialised, 1);
  const std::vector<std::string> names = StubCallNames();
  EXPECT_THAT(std::vector<std::string>(names.end() - 3, names.end()),
              ElementsAre("CommitMenuSelections", "ReleaseMusicSequence", "ReleaseMenuSoundData"));
}

TEST_F(ExitLoopTest, TheMachineViewLoadsThenDrawsAfterEachKick) {
  Stub(GsWaitVerticalBlank, [](i32) { return 0; });
  const auto& draws = Stub(MachineViewDraw);
  StubAllBut(MenuModeExitLoop);
  MenuMode = 8;
  MenuInputLock = 1;
  MenuMachineViewState = 1;
  MenuModeExitLoop();
  EXPECT_EQ(MenuMachineViewState, 2);
  EXPECT_EQ(Count("MachineViewLoadStep"), 101);
  EXPECT_EQ(Count("CheckStreamFinished"), 101);
  // Two draws for each of the 101 frames, one after either kick, with the kick's number from 0 as
  // the first argument. The GS path is synchronised before and after each draw.
  ASSERT_EQ(draws.size(), 202u);
  EXPECT_THAT(draws[0], FieldsAre(0, 1));
  EXPECT_THAT(draws[1], FieldsAre(1, 1));
  const std::vector<std::string> names = StubCallNames();
  const auto kick = std::find(names.begin(), names.end(), "MenuVif1Kick1");
  EXPECT_THAT(std::vector<std::string>(kick, kick + 8),
              ElementsAre("MenuVif1Kick1", "sceGsSyncPath", "MachineViewDraw", "sceGsSyncPath",
                          "MenuVif1Kick2", "sceGsSyncPath", "MachineViewDraw", "sceGsSyncPath"));
}

// `link_frames` counts the frames run after the usual 101, and `handed_over` tells whether the
// match data reached the link globals. The two are separate: a set-up that answers 0 has had its
// data but runs no further frames.
struct LinkCase {
  i32 mode;
  i32 result;
  i32 check;   // What the link check answers.
  i32 set_up;  // What the set-up answers.
  i32 returned;
  i32 link_frames;
  bool handed_over;
};

TEST_F(ExitLoopTest, TheLinkModesFinishWithThePeer) {
  // Modes 6 and 12 return 3 after 300 more frames when the set-up answers 1, and otherwise return
  // the menu's own result. Result 8 in mode 6 skips the set-up altogether. Mode 11 makes the link
  // check instead, and mode 8 does neither.
  const LinkCase cases[] = {
      {6, 8, 0, 1, 8, 0, false},  {6, 1, 0, 1, 3, 300, true},   {6, 1, 0, 0, 1, 0, true},
      {11, 1, 1, 1, 1, 0, false}, {12, -1, 0, 1, 3, 300, true}, {12, 20, 0, 0, 20, 0, true},
      {8, 1, 0, 1, 1, 0, false},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.result);
    const auto& checks = Stub(RunCommSessionCheck, [&](i32, i32) { return c.check; });
    const auto& set_ups = Stub(RunCommSessionSetup, [&](i32) { return c.set_up; });
    // Replaces the fixture's stub with a plain counter; no hook is needed, because the lock stays
    // set while the loop counts its frames.
    Stub(MenuVif1Kick2, [this] { ++frames; });
    frames = 0;
    ForgetStubCalls();
    MenuMode = c.mode;
    MenuResult = c.result;
    MenuInputLock = 1;
    MenuInitialised = 1;
    // A value the hand-over replaces with 1, so a 9 left at the end means that none took place.
    MenuLinkBattleTime = 9;
    Assemblies[0]->unk22 = 100;
    Assemblies[0]->unk70 = 0x5A;
    Assemblies[0]->battle_timer = 18000;
    MenuLinkUnk468634 = 0;

    EXPECT_EQ(MenuModeExitLoop(), c.returned);
    EXPECT_EQ(frames - 101, c.link_frames);
    // The flag is cleared on the path that returns 3, and kept when the set-up answers 0.
    EXPECT_EQ(MenuInitialised, c.returned == 3 ? 0 : 1);
    if (c.handed_over) {
      EXPECT_EQ(MenuLinkUnk468634, 0xFFBA);
      EXPECT_EQ(MenuLinkUnk468639, 0x5A);
      EXPECT_EQ(MenuLinkBattleTime, 1);
      EXPECT_EQ(MenuInputLock, 1);
      ASSERT_EQ(set_ups.size(), 1u);
      // The argument tells the two link modes apart: 0 for mode 6 and 2 for mode 12.
      EXPECT_EQ(std::get<0>(set_ups[0]), c.mode == 6 ? 0 : 2);
    } else {
      EXPECT_EQ(MenuLinkUnk468634, 0);
      EXPECT_EQ(MenuLinkBattleTime, 9);
    }
    if (c.mode == 11) {
      EXPECT_THAT(checks, ElementsAre(FieldsAre(0, 0)));
      EXPECT_EQ(MenuInputLock, 0);
      EXPECT_TRUE(set_ups.empty());
    }
  }
}

TEST_F(ExitLoopTest, ALinkFrameRunsTheFinalsBeforeThePostTasksAndNoInput) {
  Stub(RunCommSessionSetup, [](i32) { return 1; });
  StubAllBut(MenuModeExitLoop);
  MenuMode = 6;
  MenuResult = 1;
  MenuInputLock = 1;
  MenuModeExitLoop();
  const std::vector<std::string> names = StubCallNames();
  const auto set_up = std::find(names.begin(), names.end(), "RunCommSessionSetup");
  // Seventeen calls make up one link frame, and the eighteenth is the start of the next. Unlike
  // MenuFrame, it has no sound tick, input read or tick counter reset, it sets up the view matrix,
  // and it runs the finals ahead of the post tasks.
  EXPECT_THAT(std::vector<std::string>(set_up + 1, set_up + 19),
              ElementsAre("MenuFrameStart", "EmptyFunctionAt20DDC8", "SetupMenuViewMatrix",
                          "RunMenuScreenTasks", "RunMenuSlotUpdates", "RunMenuSlotDraws",
                          "RunMenuSlotFinals", "RunMenuScreenPostTasks", "RunDeferredCalls",
                          "RunLateDeferredCalls", "sceGsSyncPath", "GsWaitVerticalBlank",
                          "GsSetDrawOffset", "FlushCache", "GsSwapDoubleBuffer", "MenuVif1Kick1",
                          "MenuVif1Kick2", "MenuFrameStart"));
}

TEST_F(ExitLoopTest, APendingLinkCheckRunsAfterTheSoundIsShutDown) {
  const auto& checks = Stub(RunCommSessionCheck, [](i32, i32) { return 1; });
  StubAllBut(MenuModeExitLoop);
  MenuMode = 8;
  MenuInputLock = 1;
  MenuLinkCheckPending = 1;
  // Made-up addresses that are not null, so that the null checks below show the loop clearing the
  // three pointers.
  MenuPack3000 = Ptr<DataPack>(0x123400);
  MenuDataPack = Ptr<DataPack>(0x123450);
  MenuHeapData3105 = Ptr<void>(0x123460);
  MenuModeExitLoop();
  // The first argument is 1 here, where the check made for mode 11 passes 0.
  EXPECT_THAT(checks, ElementsAre(FieldsAre(1, 0)));
  EXPECT_EQ(stub_calls().back().return_address, 0x2005DCu);
  EXPECT_EQ(MenuPack3000.Load(), nullptr);
  EXPECT_EQ(MenuDataPack.Load(), nullptr);
  EXPECT_EQ(MenuHeapData3105.Load(), nullptr);
}

}  // namespace
}  // namespace lifted
