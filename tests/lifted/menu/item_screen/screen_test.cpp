// The item screen from its opening to its hand-over: the staged build, the load of each selected
// item's list file, toggling items within the capacity, the moves with their scrolling rows, the
// cancel and the way back to the opener.
#include <string>
#include <tuple>
#include <vector>

#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/item_screen/records.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/link_settings/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/two_player_battle/routines.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

using testing::IsEmpty;

constexpr u64 kConfirm = u64{0x2000} << 16;
constexpr u64 kCancel = u64{0x4000} << 16;
constexpr u64 kTriangle = u64{0x1000} << 16;
constexpr u64 kUp = u64{0x10} << 32;
constexpr u64 kDown = u64{0x40} << 32;
constexpr i32 kListFiles = 500;

class ItemScreen : public GameTest, public MenuFrames<ItemScreen> {
 public:
  ItemScreen() : MenuFrames({.passes = kMenuScreenFrame, .gated = true}) {
    MenuWorkAreaTable[4] = NewBytes(0x2A40 + 0x90000).As<u8>();
    ItemFlagTable1 = NewBytes(16 * 64).As<u8>();
    SharedScreenRecordPointer = PlayerData;
    FileNumberBases[14] = kListFiles;
    MenuScreenStates->unk18[0] = 77;
    Stub(InitGarageTextWork, [](Ptr<void>) { return 736; });
    StubPending();
    Stub(BeginScreenTask, [this](i32 show) {
      transitions.push_back(show);
      return 0;
    });
    Stub(PadSetRepeat);
    Stub(PlaySoundEffect, [this](i32 sound, i32 volume) {
      sounds.emplace_back(sound, volume);
      return 0;
    });
    Stub(CreateMenuWindow, [this](Ptr<MenuWindowParams> block) {
      made.push_back("w" + std::to_string(block->slot_request));
      return 0;
    });
    Stub(SetWindowsColors, [this](i32 first, i32 last, i32 red, i32, i32) {
      colours.emplace_back(first, last, red);
    });
    Stub(OpenChoiceDialog);
    Stub(ToggleMenuListLargeMark, [this](i32, i32 row) { marks.push_back(row); });
    Stub(LoadDiscFile, [this](i32 entry, Ptr<void> to, u32, i32) {
      requests.push_back(entry);
      DiscLoader->finished_entry = 0;
      PutFile(entry - kListFiles, to);
      return 0;
    });
  }

  // Item i's list file: no image to upload, and a record of texts with the item's cost.
  void PutFile(i32 item, Ptr<void> to) {
    const Ptr<DialogBufferEntry> file = to.As<DialogBufferEntry>();
    file->kinds[0] = 1;
    file->kinds[1] = 3;
    file->kinds[2] = -1;
    file->offsets[0] = 0x60;
    file->offsets[1] = 0x71;  // Records need no alignment.
    *file.As<i32>(0x60) = 119;
    const Ptr<char> record = file.As<char>(0x71);
    for (i32 i = 0; i < 144; ++i) record[i] = ' ';
    record[0] = static_cast<char>('A' + item);
    record[0x29] = 'x';
    record[0x80] = static_cast<char>(costs[item]);
  }

  void Offer(std::initializer_list<i32> items, u8 capacity) {
    for (i32 i : items) ItemFlagTable1.Load()[14 * 64 + i] = 1;
    PlayerData[0]->item_capacity = capacity;
  }

  // As the openers do it: the work area, then the entry through the deferred queue.
  void Open(i32 opener) {
    const i32 i = FindFreeDeferredCall();
    MenuSlotTables->deferred[i] = ScreenNEnter;
    MenuCallArguments->deferred[i] = opener;
    LayoutWorkAreaSlot4(0);
    RunDeferredCalls();
    work = ScreenNWorkRecordPtr;
  }

  // The load finishes, and the screen runs until it takes input.
  void OpenReady(i32 opener) {
    Open(opener);
    Frame();
    DiscLoader->finished_entry = 1;
    while (MenuInputPhase != 2) Frame();
    Clear();
  }

  // The model view brings in the newly selected item's file and, once it is shown, opens the input.
  void Arrive() {
    PutFile(SelectedItemIndex, DialogBufferEntryA.Load());
    Frame();
    MenuInputPhase = 2;
  }

  void Clear() {
    made.clear();
    sounds.clear();
    colours.clear();
    marks.clear();
    ForgetStubCalls();
  }

  i32 Mask() { return PlayerData[0]->class_file_rows[0][14]; }

  Ptr<ScreenNWorkRecord> work;
  i32 costs[65] = {};  // With nothing on offer the screen asks for item 64.
  std::vector<std::string> made;
  std::vector<std::tuple<i32, i32>> sounds;
  std::vector<std::tuple<i32, i32, i32>> colours;
  std::vector<i32> marks;
  std::vector<i32> requests;
  std::vector<i32> transitions;
};

TEST_F(ItemScreen, AVisitSetsAnItemIsRefusedPastTheCapacityAndReturnsToTheOpener) {
  Offer({1, 4, 9, 20, 40}, 4);
  costs[4] = 3;
  costs[9] = 2;
  Open(3);
  EXPECT_EQ(MenuScreenStep, 0);
  Frame();
  EXPECT_THAT(requests, ElementsAre(kListFiles + 1));  // The first item's list file.
  EXPECT_EQ(work->frame_count, 0u);                    // Loading frames are not counted.
  Frame();
  EXPECT_THAT(requests, ElementsAre(kListFiles + 1));  // Asked for once.
  DiscLoader->finished_entry = 1;
  Frame();
  EXPECT_EQ(MenuScreenStep, 30);
  EXPECT_EQ(StagedTextRecord()->name[0], 'B');
  EXPECT_EQ(StagedTextRecord()->name[1], 0);  // Cut at its first blank.
  EXPECT_EQ(StagedTextRecord()->second_text[1], 0);

  // Five rows and the lists are built by frame 23; the input opens at 44.
  Frames(40);
  EXPECT_NE(MenuInputPhase, 2);
  while (MenuInputPhase != 2) Frame();
  EXPECT_EQ(work->frame_count, 45u);
  EXPECT_THAT(made, testing::Contains("w35"));  // The last capacity cell: 2n + 22 + 3.
  Clear();

  Frame(kDown);
  EXPECT_EQ(SelectedItemIndex, 4);
  EXPECT_EQ(work->selected_entry, 1);
  EXPECT_EQ(MenuCursorTable[1], 1);
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(1001, 127)));
  EXPECT_EQ(MenuInputPhase, 0);
  Arrive();
  EXPECT_EQ(StagedTextRecord()->stat128, 3);

  Clear();
  Frame(kConfirm);
  EXPECT_EQ(ItemCostTotal, 3);
  EXPECT_EQ(Mask(), 1 << 4);
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(1009, 127)));
  EXPECT_THAT(marks, ElementsAre(1));
  EXPECT_THAT(colours,
              ElementsAre(FieldsAre(23, 23, 255), FieldsAre(32, 34, 255), FieldsAre(35, 35, 2)));

  Frame(kDown);
  Arrive();
  Clear();
  Frame(kConfirm);  // 3 + 2 would pass 4.
  EXPECT_EQ(ItemCostTotal, 3);
  EXPECT_EQ(Mask(), 1 << 4);
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(1017, 127)));
  EXPECT_EQ(StubCallNames().size(), 4u);
  EXPECT_EQ(StubCallNames()[1], "OpenChoiceDialog");
  EXPECT_TRUE(marks.empty());

  Frame(kUp);
  Arrive();
  Clear();
  Frame(kConfirm);  // Clears the item again.
  EXPECT_EQ(ItemCostTotal, 0);
  EXPECT_EQ(Mask(), 0);
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(1009, 80)));

  Clear();
  Frame(kCancel);
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(1003, 127)));
  EXPECT_EQ(MenuLeaveRequest, 5);
  Frames(18);
  EXPECT_EQ(ScreenNWorkRecordPtr.Load(), work);
  const auto& back = Stub(F_002390E8);
  Frame();  // The twentieth frame of the exit.
  EXPECT_EQ(ScreenNWorkRecordPtr.Load().address, 0u);
  EXPECT_EQ(MenuSlotTables->screen_tasks[0].Load().pc, 0u);
  EXPECT_EQ(MenuLeaveRequest, 0);
  EXPECT_THAT(back, ElementsAre(FieldsAre(77)));
  EXPECT_EQ(transitions.back(), 1);
  EXPECT_EQ(PlayerData[0]->halfwords[0], 0);
}

// Paging through a screen with nothing on offer ends at once and selects nothing.
TEST_F(ItemScreen, AnEmptyListTakesNoMoveAndNoToggle) {
  Offer({}, 4);
  OpenReady(3);
  for (const u64 button : {kDown, kUp, kConfirm, kDown}) Frame(button);
  EXPECT_THAT(sounds, IsEmpty());
  EXPECT_EQ(SelectedItemIndex, 64);
  EXPECT_EQ(work->selected_entry, 0);
  EXPECT_EQ(MenuCursorTable[0], 0);
  EXPECT_EQ(MenuCursorTable[1], 0);
  EXPECT_EQ(MenuInputPhase, 2);
  Frame(kCancel);
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(1003, 127)));
}

TEST_F(ItemScreen, MovesWrapRoundTheListAndSkipItemsNotOnOffer) {
  Offer({3, 30, 63}, 4);
  OpenReady(3);
  EXPECT_EQ(SelectedItemIndex, 3);
  Frame(kUp);
  EXPECT_EQ(SelectedItemIndex, 63);
  EXPECT_EQ(work->selected_entry, 2);
  EXPECT_EQ(MenuCursorTable[1], 2);
  Arrive();
  Frame(kDown);
  EXPECT_EQ(SelectedItemIndex, 3);
  EXPECT_EQ(MenuCursorTable[1], 0);
  Arrive();
  Frame(kDown | kUp);  // Up is taken first.
  EXPECT_EQ(SelectedItemIndex, 63);
  Arrive();
  Frame(kDown | kTriangle);
  EXPECT_EQ(SelectedItemIndex, 63);
  Frame(kConfirm | kCancel);  // The toggle runs and the cancel waits.
  EXPECT_EQ(work->exit_requested, 0);
}

class ItemScreenScroll : public ItemScreen {
 public:
  ItemScreenScroll() {
    for (i32 i = 0; i < 20; ++i) Offer({i}, 4);
    Stub(DuplicateMenuWindow, [this](i32 from, i32 to) {
      made.push_back("copy" + std::to_string(from) + ">" + std::to_string(to));
      return 0;
    });
    Stub(DestroyWindows, [this](i32 first, i32) { made.push_back("x" + std::to_string(first)); });
    Stub(CreateMenuLabelB, [this](i32 from, i32 to) {
      made.push_back("label" + std::to_string(from) + ">" + std::to_string(to));
      return 0;
    });
    Stub(ShiftMenuWindow, [this](i32 id, i32 direction, F32 distance) {
      if (id == 16) shifted += direction == 2 ? HostFloat(distance) : -HostFloat(distance);
    });
  }
  float shifted = 0.0f;
};

TEST_F(ItemScreenScroll, MovingUpFromTheTopBringsInTheLastEntryAndSlidesTheRestDown) {
  OpenReady(3);
  Frame(kUp);
  EXPECT_EQ(work->selected_entry, 19);
  EXPECT_EQ(work->top_entry, 19);
  EXPECT_EQ(work->bottom_entry, 10);
  EXPECT_EQ(MenuCursorTable[1], 0);
  EXPECT_EQ(BrowseLock, 1);
  EXPECT_THAT(made,
              ElementsAre("w35", "copy27>80", "x27", "w56", "copy48>81", "x48", "label117>122"));
  EXPECT_EQ(HostFloat((work->window_params + 20)->top), 52.0f);
  Frame(kUp);  // No move while the rows slide, and none in the load frame.
  EXPECT_EQ(work->selected_entry, 19);
  Frames(6);
  EXPECT_EQ(shifted, 28.0f);  // Seven shifts of 4.0; the load frame makes none.
  EXPECT_EQ(BrowseLock, 0);
  EXPECT_EQ(*work->SlideWindowSlotBusy(0), 0);
}

TEST_F(ItemScreenScroll, WithEverySlideSlotTakenTheLeavingEntryGoesWithoutItsCopies) {
  Stub(AnyWindowInRange, [](i32, i32) { return 1; });
  Stub(AnyMenuLabelInRange, [](i32, i32) { return 1; });
  OpenReady(3);
  for (i32 i = 0; i < 12; ++i) {  // Down to the bottom row, then past it.
    Frame(kDown);
    Arrive();
    Frames(7);
  }
  EXPECT_EQ(work->top_entry, 1);
  EXPECT_EQ(work->bottom_entry, 12);
  EXPECT_THAT(made, testing::Contains("x16"));
  EXPECT_THAT(made, testing::Not(testing::Contains(testing::StartsWith("copy"))));
  EXPECT_THAT(made, testing::Not(testing::Contains(testing::StartsWith("label"))));
  EXPECT_EQ((work->label_params + 1).As<u8>()[30], 0);  // Where an eleventh slot's byte would be.
}

// Each opener's way back: the layout of its work area and its routine, in the deferred or the
// late queue; the late one in a free entry although the deferred index found is past five.
TEST_F(ItemScreen, EachOpenerIsReturnedTo) {
  Offer({2}, 1);
  Stub(CreateGaragePartText);  // Stands in for the calls of other screens in the queue.
  const auto& d = Stub(MenuScreenD2Entry);
  const auto& g = Stub(MenuScreenG2Entry);
  const auto& h = Stub(MenuScreenH2Entry);
  const auto& i = Stub(F_002390E8);
  struct Case {
    i32 opener;
    size_t d, g, h, i;
  };
  for (const Case c : {Case{0, 1, 0, 0, 0}, Case{1, 1, 1, 0, 0}, Case{2, 1, 1, 1, 0},
                       Case{3, 1, 1, 1, 1}, Case{4, 1, 2, 1, 1}, Case{5, 1, 2, 1, 1}}) {
    Open(c.opener);
    MenuScreenStep = 30;
    MenuLeaveRequest = 5;
    work->exit_requested = 1;
    Frames(19);
    for (i32 k = 0; k < 7; ++k)
      MenuSlotTables->deferred[k] = Fn<void(i32)>(CreateGaragePartText.pc);
    Frame();
    EXPECT_EQ(ScreenNWorkRecordPtr.Load().address, 0u) << c.opener;
    EXPECT_EQ(d.size(), c.d) << c.opener;
    EXPECT_EQ(g.size(), c.g) << c.opener;
    EXPECT_EQ(h.size(), c.h) << c.opener;
    EXPECT_EQ(i.size(), c.i) << c.opener;
    EXPECT_EQ(MenuCallArguments->deferred[7], 77) << c.opener;
    EXPECT_EQ(MenuCursorTable[0], 0) << c.opener;  // The word behind the late queue.
  }
  EXPECT_THAT(g, ElementsAre(FieldsAre(77, 0), FieldsAre(77, 1)));
  EXPECT_THAT(h, ElementsAre(FieldsAre(77)));
}

TEST_F(ItemScreen, TheExitCountsOnlyWhileTheLeaveRequestIsFiveAndTheCounterStops) {
  Offer({2}, 1);
  Open(3);
  MenuScreenStep = 30;
  work->exit_requested = 1;
  MenuLeaveRequest = 4;
  Frames(30);
  EXPECT_EQ(work->exit_delay, 0);
  EXPECT_EQ(ScreenNWorkRecordPtr.Load(), work);
  work->frame_count = 99999;
  Frames(2);
  EXPECT_EQ(work->frame_count, 100000u);
}

}  // namespace
}  // namespace lifted
