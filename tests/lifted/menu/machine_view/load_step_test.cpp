// The machine view's driver over a planted table of sub-screen routines: the first step lays the
// view out, then a load step, the disc poll, the set-up and the updates follow in order. The
// planted routines are named by their addresses: load step 0xEE000, set-up 0xEE100, window step
// 0xEE200 and update 0xEE300.

#include "lifted/flow/boot/main_data.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/files/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// The call log names these routines by address: PlantedLoad at 0xEE000 appears in StubCallNames as
// F_000EE000, and the expected lists below have to be read that way.
PENDING(0x0EE000, 0, i32, PlantedLoad)
PENDING(0x0EE100, 0, i32, PlantedSetup)
PENDING(0x0EE200, 0, i32, PlantedWindowStep)
PENDING(0x0EE300, 0, i32, PlantedUpdate)

class LoadStepTest : public GameTest {
 protected:
  // Row 1 is filled because the view starts on sub-screen 1. The default initialisers of base and
  // finish have run before this body, so base can be used here although it is declared further
  // down.
  LoadStepTest() {
    MenuMachineViewBuffer = base;
    const Ptr<MachineViewScreenRow> row = MachineViewScreenTable + 1;
    row->load_step = PlantedLoad;
    row->setup = PlantedSetup;
    row->window_step = PlantedWindowStep;
    row->update = PlantedUpdate;
    MachineViewSetupCounts[1] = 1;
    MenuWordOfPlayer0 = -1;
    Stub(PlantedLoad, [] { return 0x101; });  // only the low byte counts
    Stub(PlantedSetup, [] { return 1; });
    Stub(PlantedWindowStep);
    Stub(PlantedUpdate, [] { return 1; });
    // The result stays 0 whether or not the load is done; the end of a load is told by
    // finished_entry. A test sets finish to choose the step on which the disc is ready.
    Stub(PollDiscLoad, [this] {
      if (finish) DiscLoader->finished_entry = 2001;
      return 0;
    });
  }
  // Loads the global pointer anew at each call, because the view's first step is what places it.
  Ptr<MachineViewWork> work() const { return MachineViewWorkPointer; }

  const Ptr<u8> base = NewBytes(0xA600).As<u8>();
  bool finish = false;
};

TEST_F(LoadStepTest, TheFirstStepLaysTheViewOutAndRunsTheFirstSubScreensLoadStep) {
  work();  // not yet placed
  EXPECT_EQ(MachineViewLoadStep(), 1);
  EXPECT_EQ(i32{MachineViewReady}, 1);
  EXPECT_EQ(MachineViewWorkPointer.Load(), (base + 0x4790).As<MachineViewWork>());
  EXPECT_EQ(ItemEntryTablePointer.Load(), base);
  EXPECT_EQ(MachineViewAreaEnd.Load(), base + 0xA5E0);
  EXPECT_EQ(i32{MissionEntry}, -1);
  EXPECT_EQ(i32{work()->item_index}, -1);
  EXPECT_EQ(work()->current_screen, 1);
  EXPECT_EQ(work()->load_pending, 1);
  EXPECT_EQ(work()->window_step_frames, 1);
  EXPECT_THAT(StubCallNames(), ElementsAre("F_000EE200", "F_000EE000"));
}

// A saved word hands its low byte to the entry list as the item to show at once; a word whose
// item is negative names no entry and counts as none.
TEST_F(LoadStepTest, ASavedWordWhoseItemIsNegativeCountsAsNone) {
  // The low byte is taken with its sign: 0x80 is -128 and 0x7FFF ends in 0xFF, which is -1, so
  // both are dropped and the word is reset to -1. 0x100 ends in 0 and is kept whole.
  const struct {
    i32 word;
    bool skips;
    i32 word_after;
  } cases[] = {{-1, false, -1},   {5, true, 5},    {0x100, true, 0x100},
               {0x80, false, -1}, {-2, false, -1}, {0x7FFF, false, -1}};
  for (const auto& c : cases) {
    // Makes the next step lay the view out again, so that no case inherits the work of the one
    // before.
    MachineViewReady = 0;
    MenuWordOfPlayer0 = c.word;
    MachineViewLoadStep();
    EXPECT_EQ(work()->skip_entry_list, c.skips ? 1 : 0) << c.word;
    EXPECT_EQ(i32{work()->item_index}, c.skips ? 0 : -1) << c.word;
    EXPECT_EQ(i32{MenuWordOfPlayer0}, c.word_after) << c.word;
  }
}

TEST_F(LoadStepTest, TheSetUpWaitsForTheDiscAndTheUpdatesFollowIt) {
  MachineViewLoadStep();
  ForgetStubCalls();
  EXPECT_EQ(MachineViewLoadStep(), 2);  // the load has not finished
  EXPECT_EQ(MachineViewLoadStep(), 3);
  finish = true;
  EXPECT_EQ(MachineViewLoadStep(), 4);
  EXPECT_EQ(MachineViewLoadStep(), 5);
  // Steps two and three are a window step and a poll each. Step four polls, finds the load
  // finished and runs the set-up and the first update at once; step five no longer polls.
  EXPECT_THAT(StubCallNames(),
              ElementsAre("F_000EE200", "PollDiscLoad", "F_000EE200", "PollDiscLoad", "F_000EE200",
                          "PollDiscLoad", "F_000EE100", "F_000EE300", "F_000EE200", "F_000EE300"));
  EXPECT_EQ(work()->setup_count, 1);
  EXPECT_EQ(work()->frame_count, 2);
}

TEST_F(LoadStepTest, ASubScreenWithoutALoadStepIsSetUpOnItsSecondStepAndCountersStopAtMinusOne) {
  MachineViewScreenTable[1]->load_step = nullptr;
  MachineViewLoadStep();
  // One more would take the counter from -1 to 0, so it has to stay where it is even though the
  // window step runs again.
  work()->window_step_frames = -1;
  MachineViewLoadStep();
  EXPECT_THAT(StubCallNames(), ElementsAre("F_000EE200", "F_000EE200", "F_000EE100", "F_000EE300"));
  EXPECT_EQ(work()->window_step_frames, -1);
}

TEST_F(LoadStepTest, AnotherSubScreenStartsAfreshAndTheSelectionTakesOverWhileTheViewIsShown) {
  Stub(PlantedUpdate, [] { return 2; });
  MachineViewScreenTable[1]->load_step = nullptr;
  MachineViewScreenTable[2]->window_step = PlantedWindowStep;
  MachineViewLoadStep();
  MachineViewLoadStep();
  EXPECT_EQ(work()->requested_screen, 2);
  // The request is acted on one step after the update that made it: this third step changes
  // current_screen, and the flags and the frame counter begin again for the new screen.
  MachineViewLoadStep();
  EXPECT_EQ(work()->current_screen, 2);
  EXPECT_EQ(work()->setup_done, 0);
  EXPECT_EQ(work()->load_started, 1);
  EXPECT_EQ(work()->window_step_frames, 1);

  // While the view is shown no window step runs, and screen 1's selection asks for screen 2.
  MachineViewReady = 0;
  MenuMachineViewState = 2;
  ForgetStubCalls();
  MachineViewLoadStep();
  MachineViewLoadStep();
  EXPECT_THAT(StubCallNames(), ElementsAre("F_000EE100"));  // and no update
  EXPECT_EQ(work()->requested_screen, 2);
}

TEST_F(LoadStepTest, TheSelectionCopiesAHalfOfTheChosenBlockRecord) {
  MachineViewLoadStep();
  // Each byte holds the low part of its own offset, so a copied word tells where it came from.
  for (u32 i = 0; i < 0x100; ++i) base[i] = static_cast<u8>(i);
  work()->list_slots[3]->entry = 1;
  MenuScreenStates->unk18[0] = 2;
  struct Case {
    i32 mode;
    i8 index;
    u32 first;
  };
  // Entry 1 lies at 0x80. Mode 1 takes its first half, so the first word is 0x83828180; mode 2
  // takes the half at 0xC0 and adds 20 to the index, giving 21. Mode 3 sets the index but copies
  // nothing.
  for (const Case& c : {Case{1, 1, 0x03020100u + 0x80808080u},
                        Case{2, 21, 0x43424140u + 0x80808080u}, Case{3, 1, 0}}) {
    MachineViewSelectedBlock[0] = 0;
    MenuMachineViewState = 2;
    MenuUnk4685CC = c.mode;
    work()->item_index = 0;
    EXPECT_EQ(MachineViewSelectBlock(), 2);
    EXPECT_EQ(i32{work()->item_index}, c.index);
    EXPECT_EQ(u32{MachineViewSelectedBlock[0]}, c.first) << c.mode;
  }
}

TEST_F(LoadStepTest, APartsFileIsItsKindsBasePlusTheLastTwoDigitsOfItsNumber) {
  const auto& loads = Stub(LoadDiscFile);
  const Ptr<PartSelectionRecord> selection = NewBytes(0x50).As<PartSelectionRecord>();
  PartFileBaseTable[4] = 3000;
  // The remainder keeps the sign of the number: 1234 gives 34 and file 3034, while -150 gives -50
  // and file 2950, below the base.
  for (const i16 part : {i16{291}, i16{1234}, i16{-150}, i16{-1}}) {
    selection->part_ids[4] = part;
    StartPartFileLoad(selection, 4, base);
  }
  EXPECT_THAT(loads, ElementsAre(FieldsAre(3091, base, 0u, 0), FieldsAre(3034, base, 0u, 0),
                                 FieldsAre(2950, base, 0u, 0), FieldsAre(2999, base, 0u, 0)));
}

TEST_F(LoadStepTest, ABlockRecordIsReadWholeAndItsFirstHalfSelected) {
  const auto& loads = Stub(LoadDiscFile);
  for (u32 i = 0; i < 0x200; ++i) base[i] = static_cast<u8>(i);
  EXPECT_EQ(MachineViewLoadBlock(2, base), -1);
  EXPECT_THAT(loads, ElementsAre(FieldsAre(2000, base, 0u, 1)));
  // Word 15 is the last of the 64 bytes selected, read from offsets 0x3C to 0x3F. The load is
  // stubbed, so the bytes planted in base stand as the record.
  EXPECT_EQ(u32{MachineViewSelectedBlock[15]}, 0x3F3E3D3Cu);
  EXPECT_EQ(i32{MissionEntry}, 2);
  EXPECT_EQ(i32{MenuWordOfPlayer0}, -1);
}

TEST_F(LoadStepTest, TheThreeBuffersAreSixtyFourKilobytesApartFromTheNextQuadword) {
  // 0x100000 is already a multiple of 16 and stays; 0x100001 moves up to 0x100010. The result is
  // the first byte after three buffers of 0x10000.
  for (const u32 free : {0x100000u, 0x100001u}) {
    const u32 first = free == 0x100000u ? 0x100000u : 0x100010u;
    EXPECT_EQ(LayoutMachineViewBuffers(Ptr<u8>(free)).address, first + 0x30000);
    EXPECT_EQ(MachineViewBuffers[0].Load().address, first);
    EXPECT_EQ(MachineViewBuffers[2].Load().address - MachineViewBuffers[0].Load().address,
              0x20000u);
  }
}

TEST_F(LoadStepTest, APackModelsNodesAreWalkedFromTheViewsBaseMatrix) {
  const Ptr<u8> model = base + 0x200;
  Stub(PackEntryAddress, [&](Ptr<DataPack>, i32) { return model.As<void>(); });
  PlantFloats(MachineViewBaseMatrix, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  // A stale count, which has to be 0 again by the time the walk starts.
  MenuPoseNodeCounter = 9;
  std::vector<float> parents;
  const auto& walks = Stub(BuildMenuModelPose, [&](Ptr<u8>, Ptr<void>, Ptr<void> parent, u32 second,
                                                   Ptr<void>, i32, u32) {
    EXPECT_EQ(i32{MenuPoseNodeCounter}, 0);
    parents = HostFloats(parent, 16);
    EXPECT_EQ(HostFloats(Ptr<void>(second), 16), parents);
    return 3;
  });
  const Ptr<Matrix4> out = New<Matrix4>(3);
  EXPECT_EQ(BuildPackModelMatrices(out, 5, 1, -2), 3);
  ASSERT_EQ(walks.size(), 1u);
  EXPECT_EQ(std::get<0>(walks[0]), model);
  EXPECT_EQ(std::get<1>(walks[0]).address, model.address + 0x10);
  EXPECT_EQ(std::get<2>(walks[0]).address + 0x40, std::get<3>(walks[0]));
  EXPECT_EQ(std::get<4>(walks[0]).address, out.address);
  EXPECT_EQ(std::get<5>(walks[0]), 1);
  EXPECT_EQ(std::get<6>(walks[0]), u32(-2));
  EXPECT_EQ(parents[15], 16.0f);
}

}  // namespace
}  // namespace lifted
