/*
 * Runs MenuModeLoop with stubs in place of the routines it calls, apart from MemoryFill, and
 * checks the globals it leaves and the order of its calls. A run sets up the work area, the pools
 * and the mode's loading, then goes to the block whose address MenuModeBlocks holds for the mode.
 * A test plants globals and a block address, calls Run, then reads the call names or a stub's log
 * of arguments. Globals and logs carry over from one Run to the next, so a test that runs twice
 * either calls ForgetStubCalls or allows for the earlier calls.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lifted/flow/boot/main_data.h"
#include "lifted/hud/loading_screens/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/modes/records.h"
#include "lifted/menu/modes/routines.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/dma/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::Not;

constexpr u32 kWork = 0x00C00000;  // Up to the tests' heap.

// The blocks as the game's table holds them, mode 4 first.
constexpr u32 kScreenL = 0x1FFE5C, kScreenK = 0x1FFE7C, kScreenG = 0x1FFED4, kScreenH = 0x1FFF2C;
constexpr u32 kScreenI = 0x1FFFB4, kSubmenu2D = 0x20003C, kSubmenu = 0x2000F0;
constexpr u32 kPlainSubmenu = 0x200168, kElements = 0x2001D0, kScreenF = 0x200338;

// The constructor's stubs have behaviour where the loop uses what the routine does: pool sizes,
// rounding and the load step. A test that needs arguments or a reply puts in its own stub and then
// calls StubTheRest again.
class MenuModeLoopTest : public GameTest {
 protected:
  MenuModeLoopTest() {
    // The index is the mode minus 4, so the nine entries serve modes 4 to 12. Screen L's block
    // uploads no image and adds few calls after the set-up; a test of another block overwrites
    // just the entry it runs.
    for (i32 i = 0; i < 9; ++i) MenuModeBlocks[i] = kScreenL;
    // The pools tell their sizes; each notes where it was put.
    Pool(InitMenuLabelWork, 8192);
    // The sizes chain the addresses, since the next pool goes after the bytes the last one
    // reported. The labels' 8192 puts the sprites at +8192, and 2560 more puts the text boxes at
    // +10752.
    Pool(InitMenuSpriteWork, 2560);
    Pool(InitMenuTextBoxWork, 7680);
    Pool(InitMenuNumberWork, 1920);
    Pool(InitChoiceDialogWork, 784);
    Pool(InitChoiceCursorWork, 224);
    Pool(InitCornerSpriteWork, 144);
    Pool(InitScreenModelWork, 11072);
    Pool(InitMenuWindowPool, 82944);
    Pool(InitMenuGradientBarPool, 2177);  // An odd size shows the caller's alignment.
    Pool(InitMenuListPool, 6160);
    Pool(InitMenuListLargePool, 19248);
    Pool(InitBackdropVignetteWork, 128);
    // 1320 is no multiple of 16 either: the panels start at +25536 from the list pool and end at
    // +26856, and the next pool is expected at +26864.
    Pool(LayoutSlidePanels, 1320);
    Pool(InitMenuModelWork, 416);
    // The rounding is real because its result goes into the pool addresses. With a multiple of 16,
    // 2177 becomes (2177 + 15) / 16 * 16 = 2192 in whole-number division.
    Stub(RoundUpMultiple,
         [](u32 value, u32 multiple) { return (value + multiple - 1) / multiple * multiple; });
    // The real loader is stubbed, so this is what moves the loading on. One step per call makes
    // the number of calls equal to the final step, 28 in the tests below.
    Stub(LoadMenuData, [] {
      MenuLoadStep = MenuLoadStep + 1;
      return 0;
    });
    StubTheRest();
  }

  // The work area is cleared for real.
  void StubTheRest() { StubAllBut(MenuModeLoop, MemoryFill); }

  // P is deduced from the routine, so pools with different pointer types share this helper. The
  // size is captured by value because the stub is called after Pool has returned.
  template <class P>
  void Pool(Fn<i32(P)> init, i32 bytes) {
    Stub(init, [this, bytes](P at) {
      placed.push_back(at.address);
      return bytes;
    });
  }

  i32 Run(i32 mode) { return MenuModeLoop(mode, Ptr<u8>(kWork)); }

  // Whole names are compared, and the count covers the calls since the last ForgetStubCalls, not
  // just those of the last Run.
  i32 Count(const std::string& name) const {
    const std::vector<std::string> names = StubCallNames();
    return static_cast<i32>(std::count(names.begin(), names.end(), name));
  }

  std::vector<u32> placed;
};

TEST_F(MenuModeLoopTest, LaysOutTheWorkAreaAndThePools) {
  // Read back as 0 below, which needs MemoryFill to be real.
  Plant(Ptr<void>(kWork + 0x1234), std::vector<u8>{1, 2, 3});
  MenuModeBlocks[8 - 4] = kScreenL;

  EXPECT_EQ(Run(8), 1);

  EXPECT_EQ(*Ptr<u8>(kWork + 0x1234), 0);  // Cleared.
  EXPECT_EQ(MenuWorkBase.Load().address, kWork);
  EXPECT_EQ(MenuMode, 8);
  EXPECT_EQ(MenuChain2Base.Load().address, kWork + 0x480000);
  EXPECT_EQ(MenuSubChain2Base.Load().address, kWork + 0x4A0000);
  EXPECT_EQ(MenuChain1Base.Load().address, kWork + 0x7A0000);
  EXPECT_EQ(MenuSubChain1Base.Load().address, kWork + 0x7A1000);
  EXPECT_EQ(MenuMachineViewBuffer.Load().address, kWork + 0xA00000);
  EXPECT_EQ(MenuToolkitPools.Load().address, kWork + 0xB00000);
  EXPECT_EQ(MenuScreenBuffer4D9848.Load().address, kWork + 0x800000);
  EXPECT_EQ(MenuScreenBuffer4D9850.Load().address, kWork + 0x800000);
  EXPECT_EQ(ItemFlagTable1.Load().address, 0x483C70u);
  EXPECT_EQ(ItemFlagTable0.Load().address, 0x484470u);
  EXPECT_EQ(MenuWorkAreaTable[0].Load().address, kWork + 0x7F8000);
  EXPECT_EQ(MenuWorkAreaTable[1].Load().address, kWork + 0x819000);
  EXPECT_EQ(MenuWorkAreaTable[9].Load().address, kWork + 0x9FFC00);
  // These four slots share one address with the two screen buffers, so what is written through one
  // is seen through the others.
  for (const i32 slot : {2, 8, 10, 18}) {
    EXPECT_EQ(MenuWorkAreaTable[slot].Load().address, kWork + 0x800000);
  }

  const u32 tk = kWork + 0xB00000;
  const u32 heap_bar = kWork + 82944;
  const u32 heap_list = kWork + 82944 + 2192;  // 2177 rounded up.
  // In call order: eight pools fill the toolkit area, then the window pool starts again at the
  // base of the work area and the rest follow it.
  EXPECT_THAT(placed,
              ElementsAre(tk, tk + 8192, tk + 10752, tk + 18432, tk + 20352, tk + 21136, tk + 21360,
                          tk + 21504, kWork, heap_bar, heap_list, heap_list + 6160,
                          heap_list + 25408, heap_list + 25536, heap_list + 26864));
  // The last pool starts at +26864 and takes 416 bytes, which puts the table at +27280. The heap
  // pointer then leaves 0xB40 bytes for it.
  EXPECT_EQ(MenuTable2000.Load().address, heap_list + 27280);
  EXPECT_EQ(MenuHeapPointer.Load().address, heap_list + 27280 + 0xB40);
}

TEST_F(MenuModeLoopTest, SetsUpInTheGameOrderAndStartsTheScreen) {
  MenuInitialised = 1;
  Run(8);
  std::vector<std::string> names = StubCallNames();
  // The pool routines and the rounding are dropped, as the layout test covers them.
  // InitMenuDataAreas shares their prefix but belongs to the order checked here, so it is kept.
  std::erase_if(names, [](const std::string& n) {
    return n != "InitMenuDataAreas" &&
           (n.starts_with("Init") || n == "RoundUpMultiple" || n == "LayoutSlidePanels");
  });
  EXPECT_THAT(names, ElementsAre("SetupMenuDisplayBuffers", "SetupMenuProjection",
                                 "LoadMenuSoundData", "LoadMusicSequence", "InitMenuDataAreas",
                                 "ResetMenuState", "LoadMenuPacks", "PrepareMenuPlayerRecords",
                                 "DmaChannelAddress", "DmaStartChain", "LayoutWorkAreaSlot15B",
                                 "MenuScreenLEntry", "SetUpSlidePanels"));
  EXPECT_EQ(MenuInitialised, 1);
}

TEST_F(MenuModeLoopTest, TheFirstEntryAloneSetsUpWhatLasts) {
  // The first Run finds the flag at 0 and does the lasting set-up; the second shows that it is not
  // done again, while the data areas and the menu state are still reset.
  MenuInitialised = 0;
  Run(10);
  for (const char* name :
       {"ResetMenuStateFlags", "ResetClassFileSelections", "FillRowImageBlocks"}) {
    EXPECT_EQ(Count(name), 1) << name;
  }
  EXPECT_EQ(Count("InitCategoryGrids"), 2);

  ForgetStubCalls();
  Run(10);
  for (const char* name : {"ResetMenuStateFlags", "ResetClassFileSelections", "FillRowImageBlocks",
                           "InitCategoryGrids"}) {
    EXPECT_EQ(Count(name), 0) << name;
  }
  EXPECT_EQ(Count("InitMenuDataAreas"), 1);
  EXPECT_EQ(Count("ResetMenuState"), 1);
}

struct ModeCase {
  i32 mode;
  i32 result;  // -7: left as it was
  i8 two_players;
  u32 screen_buffer;
  // Also tells which loader runs: with the loading screen LoadMenuData is stepped and
  // LoadMenuPacks is not called.
  bool loading_screen;
  bool records;
};

TEST_F(MenuModeLoopTest, EachModeStartsWithItsResultBuffersAndLoading) {
  const ModeCase cases[] = {
      {4, 6, 0, 0x800000, false, true},  {5, 4, 1, 0x882000, true, false},
      {6, 0, 0, 0x8B4000, true, false},  {7, -7, 0, 0x800000, false, false},
      {10, 9, 1, 0x800000, true, false}, {11, -7, 0, 0x8B4000, true, false},
      {3, -7, 0, 0x800000, false, true},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.mode);
    ForgetStubCalls();
    // None of the results listed is -7 unless the mode leaves the word alone, so finding it means
    // no write. The 5 lies outside the expected 0 and 1, so it has to be overwritten in each case,
    // and the 3s show that mode 4 alone resets those two words.
    MenuResult = -7;
    MenuSecondPadMode = 5;
    MenuWordOfPlayer0 = 3;
    MissionEntry = 3;
    Run(c.mode);
    EXPECT_EQ(MenuResult, c.result);
    EXPECT_EQ(MenuSecondPadMode, c.two_players);
    EXPECT_EQ(MenuScreenBuffer4D9848.Load().address, kWork + c.screen_buffer);
    EXPECT_EQ(Count("LoadLoadingScreenData"), c.loading_screen ? 1 : 0);
    EXPECT_EQ(Count("LoadMenuData"), c.loading_screen ? 28 : 0);
    EXPECT_EQ(Count("DrawMenuLoadingScreen"), c.loading_screen ? 28 : 0);
    EXPECT_EQ(Count("LoadMenuPacks"), c.loading_screen ? 0 : 1);
    EXPECT_EQ(Count("PrepareMenuPlayerRecords"), c.records ? 1 : 0);
    EXPECT_EQ(MenuWordOfPlayer0, c.mode == 4 ? -1 : 3);
    EXPECT_EQ(MissionEntry, c.mode == 4 ? 0 : 3);
    if (c.loading_screen) {
      // The case before may have left 28 here, so 28 calls ending at 28 also show that the count
      // was started again from 0.
      EXPECT_EQ(MenuLoadStep, 28);
      EXPECT_EQ(MenuTextClassIndex, 4);
      EXPECT_EQ(MenuDisplayIndex, 0);  // Turned 28 times.
    }
  }
}

TEST_F(MenuModeLoopTest, TheLoadingScreenShowsAFrameBeforeEachStep) {
  const auto& swaps = Stub(GsSwapDoubleBuffer);
  Stub(GsWaitVerticalBlank, [](i32) { return 0; });
  const auto& offsets = Stub(GsSetDrawOffset);
  StubTheRest();
  MenuLoadStep = 40;  // Cleared first.
  Run(5);
  ASSERT_EQ(swaps.size(), 28u);
  EXPECT_THAT(swaps[0], FieldsAre(Ptr<DoubleBuffer>(0x45FD10), 0));
  EXPECT_THAT(swaps[1], FieldsAre(Ptr<DoubleBuffer>(0x45FD10), 1));
  // The drawing block changes with the index passed to the swap: 0x45FD70 goes with 0 and 0x45FE60
  // with 1.
  EXPECT_THAT(offsets[0], FieldsAre(Ptr<DrawEnvBlock>(0x45FD70), 0x800, 0x800, 1));
  EXPECT_THAT(offsets[1], FieldsAre(Ptr<DrawEnvBlock>(0x45FE60), 0x800, 0x800, 1));
  const std::vector<std::string> names = StubCallNames();
  // Eight calls make one round, and the ninth name is the next round's wait, so an extra call
  // between rounds would show. The slice is in range because the assertion above found 28 swaps.
  const auto first = std::find(names.begin(), names.end(), "GsWaitVerticalBlank");
  EXPECT_THAT(std::vector<std::string>(first, first + 9),
              ElementsAre("GsWaitVerticalBlank", "GsSetDrawOffset", "FlushCache",
                          "GsSwapDoubleBuffer", "DrawMenuLoadingScreen", "PollDiscLoad",
                          "LoadMenuData", "sceGsSyncPath", "GsWaitVerticalBlank"));
}

TEST_F(MenuModeLoopTest, TheStartupChainGoesWithItsTags) {
  // The starting bits tell adding from overwriting: 0x005 with the tag transfer bit 0x40 becomes
  // 0x045.
  hw::Vif1Channel->chcr = 0x005;
  const Ptr<hw::DmaChannel> vif1(0x10009000);
  const auto& channels = Stub(DmaChannelAddress, [vif1](u32) { return vif1; });
  const auto& chains = Stub(DmaStartChain);
  StubTheRest();
  Run(8);
  EXPECT_THAT(channels, ElementsAre(FieldsAre(1u)));
  EXPECT_EQ(MenuVif1Channel.Load(), vif1);
  EXPECT_EQ(hw::Vif1Channel->chcr, 0x045u);
  EXPECT_THAT(chains, ElementsAre(FieldsAre(vif1, Ptr<void>(0x2E41E0))));
}

// ---- The blocks

TEST_F(MenuModeLoopTest, OutsideTheTableTheScreenFBlockRunsWithoutLoadingTheImage) {
  const auto& uploads = Stub(UploadMenuTexture);
  StubTheRest();
  for (const i32 mode : {0, 3, 13, -1}) {
    SCOPED_TRACE(mode);
    ForgetStubCalls();
    // Put back to 0 for each mode: even a first entry loads no file on this path, yet the flag is
    // raised.
    MenuInitialised = 0;
    EXPECT_EQ(Run(mode), 1);
    const std::vector<std::string> names = StubCallNames();
    EXPECT_THAT(std::vector<std::string>(names.end() - 4, names.end()),
                ElementsAre("UploadMenuTexture", "LayoutWorkAreaSlot0Full", "MenuScreenFEntry",
                            "SetUpSlidePanels"));
    EXPECT_EQ(Count("LoadMenuFile"), 0);
    EXPECT_EQ(MenuInitialised, 1);
  }
  EXPECT_THAT(uploads.back(), FieldsAre(Ptr<void>(0x47A580), 0, 1, 0, 0));
}

TEST_F(MenuModeLoopTest, ScreenBlocksLoadTheImagesOnlyOnTheFirstEntry) {
  const auto& loads = Stub(LoadMenuFile);
  const auto& uploads = Stub(UploadMenuTexture);
  StubTheRest();
  MenuModeBlocks[8 - 4] = kScreenI;
  MenuInitialised = 0;
  Run(8);
  EXPECT_THAT(loads, ElementsAre(FieldsAre(3350, Ptr<void>(0x47A580)),
                                 FieldsAre(3350, Ptr<void>(0x484A30))));
  EXPECT_THAT(uploads, ElementsAre(FieldsAre(Ptr<void>(0x47A580), 0, 1, 0, 0),
                                   FieldsAre(Ptr<void>(0x484A30), 0, 1, 0x600, 0x40)));
  const std::vector<std::string> names = StubCallNames();
  EXPECT_THAT(std::vector<std::string>(names.end() - 3, names.end()),
              ElementsAre("LayoutWorkAreaSlot17", "MenuScreenIEntry", "SetUpSlidePanels"));

  // The logs go on from the first entry. The loads stay at 2, while the uploads rise from 2 to 4
  // because the block sends both images again.
  Run(8);
  EXPECT_EQ(loads.size(), 2u);
  EXPECT_EQ(uploads.size(), 4u);
}

TEST_F(MenuModeLoopTest, EachScreenBlockLaysOutAndStartsItsScreen) {
  struct BlockCase {
    u32 block;
    std::vector<std::string> tail;
  };
  const BlockCase cases[] = {
      {kScreenL, {"LayoutWorkAreaSlot15B", "MenuScreenLEntry", "SetUpSlidePanels"}},
      {kScreenK,
       {"UploadMenuTexture", "LayoutWorkAreaSlot15", "MenuScreenKEntry", "SetUpSlidePanels"}},
      {kScreenG,
       {"UploadMenuTexture", "LayoutWorkAreaSlot13", "MenuScreenG1Entry", "SetUpSlidePanels"}},
      {kScreenH,
       {"UploadMenuTexture", "LayoutWorkAreaSlot11", "MenuScreenH1Entry", "SetUpSlidePanels"}},
      {kScreenF,
       {"UploadMenuTexture", "LayoutWorkAreaSlot0Full", "MenuScreenFEntry", "SetUpSlidePanels"}},
  };
  MenuInitialised = 1;
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.block);
    ForgetStubCalls();
    // Mode 12 uses the last entry of the table. Keeping the mode fixed means that just the block
    // differs between the cases.
    MenuModeBlocks[12 - 4] = c.block;
    EXPECT_EQ(Run(12), 1);
    const std::vector<std::string> names = StubCallNames();
    EXPECT_THAT(
        std::vector<std::string>(names.end() - static_cast<i32>(c.tail.size()), names.end()),
        ElementsAreArray(c.tail));
    EXPECT_EQ(Count("LoadMenuFile"), 0);
  }
}

TEST_F(MenuModeLoopTest, TheSubmenuOverA2DScreenEndsByWhatItLeft) {
  const auto& setups = Stub(Menu2DScreenSetup);
  i32 kind_left = 0;
  // The checks sit inside the stub because they concern what the submenu finds while it runs. Its
  // last line then changes SubmenuKind, which decides the result once the submenu is over;
  // kind_left is captured by reference, so each Run uses its latest value.
  Stub(SubmenuFrameLoop, [&](i32) {
    EXPECT_EQ(MenuFrameReport, 1);
    EXPECT_EQ(MenuUnk4685C4, 7);
    EXPECT_EQ(SubmenuKind, 2);
    EXPECT_EQ(SubmenuProfile.Load().address, 0x31A700u);
    EXPECT_EQ(SubmenuPlayerData.Load().address, 0x47A580u);
    EXPECT_EQ(SubmenuUnk4D9894, 1);
    SubmenuKind = kind_left;
  });
  StubTheRest();
  MenuModeBlocks[8 - 4] = kSubmenu2D;
  MenuCursorTable[7] = 9;

  Run(8);
  EXPECT_THAT(setups, ElementsAre(FieldsAre(2, 2, 1)));
  EXPECT_EQ(MenuCursorTable[7], 0);
  EXPECT_EQ(MenuResult, 3);
  EXPECT_EQ(MenuInputLock, 1);
  EXPECT_EQ(Count("CopySavedMenuPair"), 0);

  // Leaving 2 gives result 5 and a CopySavedMenuPair, where 0 gave result 3 and none.
  kind_left = 2;
  // The first run left this at 1, so without clearing it the check below would pass with no write.
  MenuInputLock = 0;
  Run(8);
  EXPECT_EQ(MenuResult, 5);
  EXPECT_EQ(MenuInputLock, 1);
  EXPECT_EQ(Count("CopySavedMenuPair"), 1);
}

TEST_F(MenuModeLoopTest, TheOtherSubmenusGiveTheirResults) {
  MenuModeBlocks[8 - 4] = kSubmenu;
  Run(8);
  EXPECT_EQ(MenuResult, 8);
  EXPECT_EQ(SubmenuUnk4D9BB0, 1);
  EXPECT_EQ(MenuInputLock, 1);

  MenuModeBlocks[8 - 4] = kPlainSubmenu;
  MenuInputLock = 0;
  Run(8);
  EXPECT_EQ(MenuResult, 3);
  EXPECT_EQ(SubmenuKind, 3);
  // The log spans both runs, so just one of the two blocks made this call.
  EXPECT_EQ(Count("RemoveBackdropVignette"), 1);
}

TEST_F(MenuModeLoopTest, TheElementScreensThenSixtyMenuFrames) {
  const auto& loops = Stub(Menu2DScreenLoop);
  StubTheRest();
  MenuModeBlocks[9 - 4] = kElements;
  SharedScreenRecordPointer = PlayerData[0];
  PlayerData[0]->flag = 2;

  Run(9);
  EXPECT_THAT(loops,
              ElementsAre(FieldsAre(1, Ptr<void>(0x31A710), Ptr<void>(0x48495A + 0x60), 0x30)));
  EXPECT_EQ(Count("MenuVif1Kick2"), 60);
  EXPECT_EQ(Count("GsSwapDoubleBuffer"), 60);
  // Sixty frames turn the index an even number of times, so from 0 it ends at 0.
  EXPECT_EQ(MenuDisplayIndex, 0);
  const std::vector<std::string> names = StubCallNames();
  // The last kick comes straight before the clean-up, so the sixty frames are over when the
  // vignette and the model's slot are let go.
  EXPECT_THAT(std::vector<std::string>(names.end() - 4, names.end()),
              ElementsAre("MenuVif1Kick2", "RemoveBackdropVignette", "ReleaseMenuModelViewSlot",
                          "LoadMenuFile"));
}

TEST_F(MenuModeLoopTest, AWordOfTheTableInsideTheLoopThatIsNoBlockStops) {
  // Four bytes past the start of Screen L's block: within the range of the block addresses but not
  // the start of one. The loop stops with a message here.
  MenuModeBlocks[8 - 4] = 0x1FFE60;
  EXPECT_THAT(StopTextOf([this] { Run(8); }), testing::HasSubstr("no known case"));
}

}  // namespace
}  // namespace lifted
