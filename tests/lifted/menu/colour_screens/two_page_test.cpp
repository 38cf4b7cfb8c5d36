// Screen D2, the colour screen, over made-up text tables and game data: its set-up, the first
// build of page A, page A's confirm, the build of page B, the colour keys, page B's accept and
// back, the rebuild of page A, and the leave with back that brings the prompt back.
#include <string>
#include <vector>

#include "lifted/menu/colour_list/records.h"
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/records.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

constexpr u64 kConfirm = 0x20000000, kBack = 0x40000000, kSlot = 0x10000000;
// Numerically, up with down is 0x50 and right with left is 0xA0, the two masks that the tests look
// for in the pads' repeat_mask.
constexpr u64 kUp = 0x10, kRight = 0x20, kDown = 0x40, kLeft = 0x80;
// The set-up finds its texts by key, so the expected addresses count from this record: page A's
// six items at +0 to +5, the selector's five texts up to +10, the components' names up to +13.
constexpr i32 kTexts = 60;       // the record with key 3 in table 3300
constexpr i32 kDialogText = 12;  // the record with key 9 in table 3302
// Jump targets inside the routine that builds page B, one for each value of part_cursor from 0 to
// 4. A value from outside the routine makes it leave there, which one test below relies on.
constexpr u32 kPartNames[5] = {0x1EFB88, 0x1EFBA0, 0x1EFBB8, 0x1EFBD0, 0x1EFBE8};
// Not 0, so code that ignored class_file_row would read entry 0 and miss the planted colours.
constexpr i32 kEntry = 1;  // the active entry of the game data

// The address of text n in table 3300, whose records are 44 bytes apart: n = 65 gives 0x46F154 +
// 2860 = 0x46FC80.
u32 Text3300(i32 n) { return 0x46F154u + 44 * u32(n); }

// Runs the screen frame by frame with the routines that create windows, labels, lists and views
// replaced by stubs. Each stub adds a line such as "window 15" to `built`, so a test can check
// what was created, in which order and, by clearing the list before each frame, at which frame.
// Sounds are collected the same way in `sounds`. The constructor's body can use `work` and `data`
// because members are initialised before it runs.
class TwoPage : public GameTest, public MenuPresses {
 public:
  // Each Press runs one frame of the screen with the keys down, so the press itself counts as the
  // first frame of whatever it starts.
  TwoPage() : MenuPresses([] { RunTwoPageScreen(0); }) {
    TwoPageWorkPointer = work;
    SharedScreenRecordPointer = data;
    data->class_file_row = kEntry;
    // The set-up's argument indexes these: SetUpTwoPageScreen(2) puts the headers' left edge at
    // 120.
    PlantFloats(GarageTopWindowLeft, {164.0, 100.0, 120.0});
    // Three different values, so that the order in which the model view receives them can be told
    // apart: 2.5, 1.5, 3.5 and 1.5 again.
    PlantFloats(ColourViewGlide, {1.5, 2.5, 3.5});
    MenuTexts3300[kTexts]->record = 3;
    MenuTexts3302[kDialogText]->record = 9;
    for (i32 k = 0; k < 5; ++k) PartNameCases[k] = kPartNames[k];
    for (i32 n = 0; n < 15; ++n) MenuNumbers3301[n]->value = 100 + n;
    // From the sixteenth number on the record changes, so the table's colours are the fifteen
    // values 100 to 114.
    for (i32 n = 15; n < 200; ++n) MenuNumbers3301[n]->record = 1;
    // Each value tells its place: 3007 is group 3, word 7. A group holds five colours of three
    // components in words 0 to 14; word 15 lies past them and shows whether a copy goes too far.
    for (i32 g = 0; g < 4; ++g) {
      for (i32 w = 0; w < 16; ++w) Stored()->groups[g][w] = 1000 * g + w;
    }
    Stub(CreateMenuWindow,
         [this](Ptr<MenuWindowParams> p) { return Note("window", p->slot_request); });
    Stub(CreateMenuLabel, [this](Ptr<MenuLabelParams> p) {
      Note("label", p->slot_request);
      return Ptr<MenuLabelRecord>();
    });
    Stub(CreateMenuList, [this](Ptr<MenuListParams> p) { Note("list", p->slot_request); });
    // The parameters are not looked at here; the number is a fixed tag, as it is for the other
    // creators that take no slot.
    Stub(CreateMenuSelector, [this](Ptr<MenuSelectorParams>) { Note("selector", 41); });
    Stub(CreateColourComponentMarker,
         [this](Ptr<MenuListParams> p) { Note("marker", p->slot_request); });
    Stub(CreateMachineModelView, [this] { Note("machine", 51); });
    Stub(CreateItemModelView, [this](i32 group) { Note("item", group); });
    Stub(CreateColourComponentValues, [this] { Note("values", 48); });
    Stub(CreateColourSwatchRow, [this] { Note("swatches", 321); });
    Stub(CreateColourComponentBars, [this] { Note("bars", 50); });
    Stub(CreateSwatchMarkers, [this] {
      Note("slots", 46);
      return Ptr<SwatchMarkerBlock>();
    });
    StubPending();
  }

  Ptr<ColourValues> Stored() { return data->entries[kEntry].As<ColourValues>(); }

  // Returns 0 so that a stub can pass it straight on as the creator's result.
  i32 Note(const char* what, i32 n) {
    built.push_back(std::string(what) + " " + std::to_string(n));
    return 0;
  }

  // Set up, with page A built and open.
  void OpenPageA() {
    // Runs past frame 30, where page A's list is created and the input phase reaches 2; before
    // that a confirm would not be taken.
    SetUpTwoPageScreen(2);
    while (work->frames <= 30) RunTwoPageScreen(0);
    built.clear();
  }

  // Page B open for this entry of page A.
  void OpenPageB(i32 part) {
    OpenPageA();
    // Both copies of the cursor are set, as the cursor keys would leave them, because the page
    // change reads part_cursor.
    MenuUnk4685CC = part;
    ColourSettings->part_cursor = part;
    Press(kConfirm);
    // The press was frame 1 of the change and frame 50 ends it, so the last of these runs is
    // already an ordinary frame of page B.
    for (i32 n = 0; n < 50; ++n) RunTwoPageScreen(0);
    built.clear();
    sounds.clear();
  }

  const Ptr<TwoPageScreenWork> work = New<TwoPageScreenWork>();
  const Ptr<SharedScreenRecord> data = New<SharedScreenRecord>();
  std::vector<std::string> built;
  std::vector<std::pair<i32, i32>> sounds;
  // Stubbed while the fixture is constructed, so sounds are recorded from the first frame on
  // without any test asking for it.
  const Calls<i32, i32>& played = Stub(PlaySoundEffect, [this](i32 sound, i32 parameter) {
    sounds.emplace_back(sound, parameter);
    return 0;
  });
};

TEST_F(TwoPage, SetUpFillsTheBlocksAndTakesTheColours) {
  // The entry holds 2015 in this word, so 77 surviving the set-up proves that only fifteen words
  // of the group are copied.
  ColourSettings->values->groups[2][15] = 77;  // the last word of a group stays
  SetUpTwoPageScreen(2);

  EXPECT_EQ(MenuSlotTables->screen_tasks[0].Load().pc, RunTwoPageScreen.pc);
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[0].Load().pc, ColourEditScreenExit.pc);
  EXPECT_EQ(work->text_record, kTexts);
  // Both headers take HeaderLeftTable[a0].
  EXPECT_THAT(HostFloats(work->page_a_windows + 0, 4), ElementsAre(120, 24, 464, 40));
  EXPECT_THAT(HostFloats(work->page_b_windows + 0, 4), ElementsAre(120, 24, 380, 40));
  // Rows lie 32 apart from 56 down, and window 6 is the sixth row: 56 + 5 * 32 = 216. Window 0 is
  // the header, so the row's item_word is one less than its index.
  EXPECT_THAT(HostFloats(work->page_a_windows + 6, 4), ElementsAre(16, 216, 196, 240));
  EXPECT_EQ(work->page_a_windows[6]->item_word, 5);
  EXPECT_EQ(work->page_a_windows[6]->highlight_group, 0);
  EXPECT_EQ(work->page_a_windows[6]->style, 1);
  EXPECT_THAT(HostFloats(work->page_b_windows + 2, 14),
              ElementsAre(16, 80, 280, 252, 16, 16, 5, 50, 2, 59, 69, 128, 1, -1));
  EXPECT_THAT(HostFloats(work->page_b_windows + 5, 6), ElementsAre(40, 292, 316, 348, 32, 52));
  EXPECT_EQ(work->page_b_windows[5]->texture, 4);
  EXPECT_EQ(work->page_b_windows[5]->style, 3);
  // The five slot boxes are windows 6 to 10, 56 apart and 52 wide: the last starts at 40 + 4 * 56
  // = 264 and ends at 316. Its slot is 23 + 10 = 33, as page B's slots start at 23.
  EXPECT_THAT(HostFloats(work->page_b_windows + 10, 4), ElementsAre(264, 352, 316, 392));
  EXPECT_EQ(work->page_b_windows[10]->slot_request, 33);
  EXPECT_EQ(work->page_b_windows[10]->texture, 4);
  // Compared as bits because a float comparison treats +0.0 and -0.0 as equal.
  EXPECT_EQ(work->page_b_windows[0]->bottom_row_offset.Load().bits, 0u);  // +0.0, not -0.0
  // Texts: page A's items, the selector's slots, page B's components.
  EXPECT_EQ(work->page_a_labels[5]->text.Load().address, Text3300(kTexts + 5));
  EXPECT_EQ(HostFloat(work->page_a_labels[5]->y), 221.0f);
  EXPECT_EQ(work->selector->texts[4].Load().address, Text3300(kTexts + 10));
  // A placeholder address: the part's name is put here when page B is built, since it depends on
  // the entry confirmed on page A.
  EXPECT_EQ(work->page_b_labels[0]->text.Load().address, 0x4D97B0u);
  EXPECT_EQ(work->page_b_labels[3]->text.Load().address, Text3300(kTexts + 13));
  EXPECT_EQ(HostFloat(work->page_b_labels[3]->y), 332.0f);
  EXPECT_EQ(work->page_b_labels[3]->font, 0);
  EXPECT_EQ(work->list->count, 6);
  EXPECT_EQ(work->component_list->count, 3);
  EXPECT_EQ(work->component_list->slot_request, 47);
  EXPECT_EQ(u8(work->selector->input_mode), 2);
  EXPECT_EQ(work->selector->gate, -1);
  // Every group of the table values is the same fifteen numbers; the edited ones are the entry's.
  for (i32 g = 0; g < 4; ++g) {
    EXPECT_EQ(ColourSettings->table_values->groups[g][14], 114);
    EXPECT_EQ(ColourSettings->values->groups[g][14], 1000 * g + 14);
  }
  EXPECT_EQ(ColourSettings->values->groups[2][15], 77);
  // Up and down repeat from the start; left and right are added when page B opens and removed when
  // it is left.
  EXPECT_EQ(PadRecords[4]->repeat_mask, 0x50);
}

TEST_F(TwoPage, WithNoFreeTaskEntryTheScreenIsNotOpened) {
  for (i32 k = 0; k < kScreenTasks; ++k) MenuSlotTables->screen_tasks[k] = Fn<void(i32)>(0x100000);
  // A search that fails with index -1 and is used anyway would write to this word, so it must stay
  // unchanged.
  const u32 before = Ptr<u32>(0x4956CC)[0];  // the word in front of the post-task table
  SetUpTwoPageScreen(0);
  EXPECT_EQ(Ptr<u32>(0x4956CC)[0].Load(), before);
  EXPECT_EQ(work->list->count, 0);
  EXPECT_EQ(PadRecords[0]->repeat_mask, 0);
}

TEST_F(TwoPage, PageAComesOverThirtyFramesAndBackOnlyFromFrameTwenty) {
  SetUpTwoPageScreen(0);
  // A leftover cursor from elsewhere; the check at the end shows that the page starts on its first
  // entry all the same.
  MenuUnk4685CC = 4;
  while (work->frames < 20) RunTwoPageScreen(0);
  EXPECT_EQ(MenuInputPhase, 0);
  RunTwoPageScreen(0);
  // Phase 1 already lets back through while the page is still being built, as the next test shows
  // at frame 24; phase 2 comes with the finished page.
  EXPECT_EQ(MenuInputPhase, 1);
  while (work->frames <= 30) RunTwoPageScreen(0);
  EXPECT_THAT(built, ElementsAre("window 15", "window 16", "label 35", "window 17", "label 36",
                                 "window 18", "label 37", "window 19", "label 38", "window 20",
                                 "label 39", "window 21", "label 40", "window 22", "list 410"));
  EXPECT_EQ(MenuInputPhase, 2);
  EXPECT_EQ(MenuUnk4685CC, 0);
}

TEST_F(TwoPage, BackLeavesForThePromptAfterTwentyFrames) {
  SetUpTwoPageScreen(0);
  while (work->frames < 24) RunTwoPageScreen(0);
  MenuScreenStates->two_choice_result = 1;
  // The leave fills in the first argument from two_choice_result and does not touch the second, so
  // the 3 must still be there at the end.
  MenuCallArguments->late[0]->second = 3;  // what an earlier late call left
  Press(kBack);
  EXPECT_THAT(sounds, ElementsAre(std::pair(1003, 127)));
  EXPECT_EQ(work->closing, 1);
  EXPECT_EQ(MenuLeaveRequest, 5);
  EXPECT_EQ(MenuInputPhase, 0);
  built.clear();
  // The press was the first of the twenty frames, so nineteen more are run, and close_request must
  // still be 0 before each of them.
  for (i32 n = 1; n < 20; ++n) {
    EXPECT_EQ(work->close_request, 0);
    RunTwoPageScreen(0);
  }
  EXPECT_TRUE(built.empty());  // the build of page A stopped
  EXPECT_EQ(work->close_request, 1);
  EXPECT_EQ(MenuLeaveRequest, 0);
  EXPECT_EQ(MenuSlotTables->late[0].Load().pc, SetUpTwoChoiceScreen.pc);
  EXPECT_EQ(MenuCallArguments->late[0]->first, 1);
  EXPECT_EQ(MenuCallArguments->late[0]->second, 3);
}

TEST_F(TwoPage, WithTheLateQueueFullTheLeaveOverwritesNoCall) {
  SetUpTwoPageScreen(0);
  for (i32 k = 0; k < kLateCalls; ++k) MenuSlotTables->late[k] = Fn<void(i32, i32)>(0x100000 + k);
  // Skips the build of page A by setting the frame count and input phase that a finished page
  // would have.
  work->frames = 40;
  MenuInputPhase = 2;
  Press(kBack);
  for (i32 n = 1; n < 20; ++n) RunTwoPageScreen(0);
  EXPECT_EQ(work->close_request, 1);
  EXPECT_EQ(MenuSlotTables->late[0].Load().pc, 0x100000u);
}

TEST_F(TwoPage, ConfirmOfAllPartsGivesEveryGroupGroupOnesColoursAndSavesThem) {
  OpenPageA();
  // Entry 0 stands for all parts: the confirm copies group 1, with 1000 to 1014, over the other
  // groups before page B opens.
  ColourSettings->part_cursor = 0;
  const Calls<i32, i32, i32>& closed = Stub(RequestWindowsClose);
  Press(kConfirm);
  EXPECT_THAT(sounds, ElementsAre(std::pair(1002, 127)));
  EXPECT_EQ(work->state, kStateToPageB);
  EXPECT_EQ(MenuInputPhase, 0);
  EXPECT_EQ(MenuFadeAllLists, 1);
  // Slots 15 to 22 are page A's windows, from its header to its bottom bar.
  EXPECT_THAT(closed, ElementsAre(FieldsAre(15, 22, 1)));
  for (i32 g = 0; g < 4; ++g) {
    EXPECT_EQ(ColourSettings->values->groups[g][0], 1000);
    EXPECT_EQ(ColourSettings->values->groups[g][14], 1014);
    EXPECT_EQ(work->saved_values->groups[g][14], 1014);
    EXPECT_EQ(work->saved_values->groups[g][15], 0);  // never copied
  }
  // Group 3's word 15 is 3015 in the entry, but neither the set-up nor this copy carries it over.
  EXPECT_EQ(ColourSettings->values->groups[3][15], 0);
}

TEST_F(TwoPage, ConfirmOfOnePartKeepsTheColours) {
  OpenPageA();
  ColourSettings->part_cursor = 3;
  Press(kConfirm);
  EXPECT_EQ(ColourSettings->values->groups[0][7], 7);
  // The saved copy is taken for a single part too; back on page B needs it to tell whether
  // anything was changed.
  EXPECT_EQ(work->saved_values->groups[3][7], 3007);
}

TEST_F(TwoPage, ConfirmOfFinishAsksThroughTheChoiceDialog) {
  OpenPageA();
  ColourSettings->part_cursor = 5;
  std::vector<float> places;
  std::vector<u32> words;
  // The block starts with 17 floats, which end at byte 0x44. Words 0x11 and 0x12 follow, then a
  // byte at 0x4C, words 0x14 and 0x15, and a byte at 0x58, each read here at its own width.
  Stub(OpenChoiceDialog, [&](Ptr<ChoiceDialogArgs> args) {
    places = HostFloats(args, 17);
    const Ptr<u32> w = args.As<u32>();
    words = {w[0x11], w[0x12], u32(args.As<u8>()[0x4C]),
             w[0x14], w[0x15], u32(args.As<u8>()[0x58])};
  });
  // Gives a fixed result, which must turn up as the eleventh of the places below.
  Stub(CenteredTextX, [](Ptr<char>, Ptr<F32> x) {
    *x = 250.0f;
    return 0;
  });
  Press(kConfirm);
  EXPECT_THAT(sounds, ElementsAre(std::pair(1017, 127)));
  EXPECT_THAT(places, ElementsAre(124, 158, 516, 246, 132, 166, 508, 238, 140, 170, 250, 198, 188,
                                  246, 370, 246, 104));
  EXPECT_THAT(words, ElementsAre(2, 100, 1, 0x4D97B8u, 0x474954u + 76 * kDialogText, 2));
  // The confirm changes nothing itself: the state stays on page A and the routine stored here acts
  // on the dialog's answer.
  EXPECT_EQ(MenuDialogRoutine.Load().pc, ApplyTableColourSetChoice.pc);
  EXPECT_EQ(work->state, kStatePageA);
  EXPECT_EQ(MenuInputPhase, 2);
}

TEST_F(TwoPage, PageBComesInFourWavesThenTakesTheInput) {
  struct Case {
    i32 part;
    const char* view;
    u32 name;
    bool uploaded;
  };
  // Part 0 shows the whole machine and uploads the colours; part p from 1 to 4 shows item p - 1
  // and uploads nothing here.
  const Case cases[] = {{0, "machine 51", Text3300(kTexts), true},
                        {3, "item 2", Text3300(kTexts + 3), false}};
  for (const Case& c : cases) {
    OpenPageA();
    ColourSettings->part_cursor = c.part;
    Press(kConfirm);
    built.clear();
    const Calls<i32, F32, F32, F32, F32>& views = Stub(QueueModelView);
    const Calls<Ptr<void>>& uploads = Stub(SendMenuImageToGs);
    std::vector<std::string> by_frame;  // the press frame was the change's first
    for (u32 f = 2; f <= 50; ++f) {
      built.clear();
      RunTwoPageScreen(0);
      for (const std::string& b : built) by_frame.push_back(std::to_string(f) + " " + b);
    }
    EXPECT_THAT(views, ElementsAre(FieldsAre(0, F32(2.5f), F32(1.5f), F32(3.5f), F32(1.5f))));
    EXPECT_EQ(MenuUnk4685C4, 8);
    // The waves come at frames 25, 28, 31 and 34; the slot and component markers wait for frame
    // 50, the frame that also opens the input.
    EXPECT_THAT(by_frame,
                ElementsAre("25 window 23", "28 window 24", "28 window 25", "28 window 26",
                            "31 window 27", "31 window 28", "31 selector 41", "31 values 48",
                            std::string("31 ") + c.view, "31 label 42", "31 label 43",
                            "31 label 44", "31 label 45", "34 window 29", "34 window 30",
                            "34 window 31", "34 window 32", "34 window 33", "34 swatches 321",
                            "34 bars 50", "34 window 34", "50 slots 46", "50 marker 47"));
    EXPECT_EQ(work->page_b_labels[0]->text.Load().address, c.name);
    EXPECT_EQ(uploads.size(), c.uploaded ? 1u : 0u);
    EXPECT_EQ(work->state, kStatePageB);
    // The count starts again with each state, so a later page change is timed from its own press.
    EXPECT_EQ(work->state_frame, 0u);
    EXPECT_EQ(MenuInputPhase, 2);
    EXPECT_EQ(PadRecords[0]->repeat_mask & 0xA0, 0xA0);
    // Repeat entries are indexed by key bit: 7 is left (0x80) and 5 is right (0x20).
    EXPECT_EQ(PadRecords[0]->repeats[7]->interval, 1);
    EXPECT_EQ(PadRecords[4]->repeats[5]->delay, 20);
  }
}

TEST_F(TwoPage, APartNameCaseOutsideTheRoutineEndsItThere) {
  OpenPageA();
  ColourSettings->part_cursor = 2;
  // The routine jumps through this table, so an address outside it is called as a routine of its
  // own, and the rest of the build for that frame, the labels included, is dropped.
  PartNameCases[2] = 0x100000;
  const Calls<>& elsewhere = Stub(Fn<void()>(0x100000));
  Press(kConfirm);
  for (i32 n = 0; n < 31; ++n) RunTwoPageScreen(0);
  EXPECT_EQ(elsewhere.size(), 1u);
  EXPECT_EQ(built.back(), "item 1");  // no label after the jump
  // Only that one frame was cut short; the next one counts on as usual.
  const u32 frames = work->frames;
  RunTwoPageScreen(0);
  EXPECT_EQ(work->frames, frames + 1);
}

TEST_F(TwoPage, TheColourKeysStepTheSelectedValueWithinZeroToTwoHundred) {
  struct Case {
    i32 part, before;
    u64 key;
    i32 after;
    bool sound;
  };
  // The limit is tested before the step and values are not clamped: right adds 1 while the value
  // is below 200, so 250 stays and -4 becomes -3; left subtracts 1 while it is above 0, so -4
  // stays.
  const Case cases[] = {
      {2, 199, kRight, 200, true}, {2, 200, kRight, 200, false}, {2, 250, kRight, 250, false},
      {2, -4, kRight, -3, true},   {2, 1, kLeft, 0, true},       {2, 0, kLeft, 0, false},
      {2, -4, kLeft, -4, false},   {0, 200, kRight, 200, false}, {0, 9, kLeft, 8, true}};
  for (const Case& c : cases) {
    OpenPageB(c.part);
    ColourSettings->colour_slot = 3;
    ColourSettings->component = 2;
    // Parts 1 to 4 edit groups 0 to 3. With all parts, group 0 is edited and then copied to the
    // others.
    const i32 group = c.part == 0 ? 0 : c.part - 1;
    *ColourSettings->values->At(group, 3, 2) = c.before;
    Press(c.key);
    EXPECT_EQ(*ColourSettings->values->At(group, 3, 2), c.after) << c.before;
    EXPECT_EQ(sounds.size(), c.sound ? 1u : 0u) << c.before;
    if (c.sound) EXPECT_EQ(sounds[0], std::pair(1012, 45));
    // With all parts the other groups take group 0's value, changed or not.
    for (i32 g = 0; g < 4; ++g) {
      if (g == group) continue;
      // Colour 3, component 2 is word 3 * 3 + 2 = 11 of its group, so an untouched group 2 still
      // holds 2011.
      const i32 expected = c.part == 0 ? c.after : 1000 * g + 11;
      EXPECT_EQ(*ColourSettings->values->At(g, 3, 2), expected) << c.before;
    }
  }
}

TEST_F(TwoPage, TheCursorKeysMoveTheEntryOnPageAAndTheComponentElsewhere) {
  OpenPageA();
  // Up from entry 0 wraps round to 5, the last of the six, and all three copies of the cursor must
  // follow.
  Press(kUp);
  EXPECT_EQ(MenuUnk4685CC, 5);
  EXPECT_EQ(ColourSettings->part_cursor, 5);
  EXPECT_EQ(MenuCursorTable[0], 5);
  Press(kDown);
  EXPECT_EQ(MenuUnk4685CC, 0);
  Press(kLeft | kRight);  // nothing on page A, and no sound
  EXPECT_EQ(sounds.size(), 2u);
  // Five presses go once round the five colours, back to 0, each with a sound; this key works on
  // page A too.
  for (i32 n = 0; n < 5; ++n) Press(kSlot);
  EXPECT_EQ(ColourSettings->colour_slot, 0);
  EXPECT_EQ(sounds.size(), 7u);

  OpenPageB(2);
  // The same key now wraps over the three components, 0 to 2, and must leave the part being edited
  // alone.
  Press(kUp);
  EXPECT_EQ(ColourSettings->component, 2);
  Press(kDown);
  EXPECT_EQ(ColourSettings->component, 0);
  EXPECT_EQ(MenuUnk4685CC, 2);
  EXPECT_EQ(ColourSettings->part_cursor, 2);
}

TEST_F(TwoPage, NoKeyActsWhileADialogIsOpen) {
  OpenPageB(1);
  // Set by hand while the page's state and input phase still allow input, so this flag alone is
  // what holds the keys back.
  MenuDialogOpen = 1;
  for (const u64 key : {kConfirm, kBack, kSlot, kUp, kDown, kLeft, kRight}) Press(key);
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(work->state, kStatePageB);
  EXPECT_EQ(ColourSettings->colour_slot, 0);
}

TEST_F(TwoPage, AcceptOnPageBStoresTheColoursAndRebuildsPageA) {
  OpenPageB(1);
  *ColourSettings->values->At(0, 4, 1) = 55;
  // Differs from anything the screen holds, so its survival shows that storing, like loading,
  // stops after fifteen words.
  Stored()->groups[0][15] = 99;
  const Calls<i32, i32, i32>& closed = Stub(RequestWindowsClose);
  Press(kConfirm);
  EXPECT_THAT(sounds, ElementsAre(std::pair(1002, 127)));
  EXPECT_EQ(*Stored()->At(0, 4, 1), 55);
  EXPECT_EQ(Stored()->groups[0][15], 99);
  EXPECT_EQ(work->state, kStateToPageA);
  EXPECT_EQ(MenuInputPhase, 0);
  // Slots 23 to 34 are page B's windows.
  EXPECT_THAT(closed, ElementsAre(FieldsAre(23, 34, 1)));
  EXPECT_EQ(PadRecords[0]->repeat_mask & 0xA0, 0);
  EXPECT_EQ(PadRecords[4]->repeat_mask & 0xA0, 0);
  EXPECT_EQ(work->state_frame, 1u);  // the rebuild counts the press frame

  // Moved off 0 to show that the return to page A resets the selected colour and component, while
  // part_cursor keeps the entry.
  ColourSettings->colour_slot = 3;
  ColourSettings->component = 1;
  const Calls<>& ended = Stub(EndModelView);
  built.clear();
  std::vector<std::string> by_frame;
  for (u32 f = 2; f <= 50; ++f) {
    built.clear();
    RunTwoPageScreen(0);
    // The model view is ended once and before the first new window at frame 25.
    if (f == 20) EXPECT_EQ(ended.size(), 1u);
    for (const std::string& b : built) by_frame.push_back(std::to_string(f) + " " + b);
  }
  EXPECT_EQ(by_frame.front(), "25 window 15");
  EXPECT_EQ(by_frame[2], "28 label 35");
  EXPECT_EQ(by_frame.back(), "50 list 410");
  EXPECT_EQ(MenuUnk4685C4, 7);
  EXPECT_EQ(work->state, kStatePageA);
  EXPECT_EQ(MenuInputPhase, 2);
  EXPECT_EQ(ColourSettings->colour_slot, 0);
  EXPECT_EQ(ColourSettings->component, 0);
  EXPECT_EQ(ColourSettings->part_cursor, 1);
}

TEST_F(TwoPage, BackWithoutAChangeRevertsAtOnceAndLeavesTheScreenToo) {
  OpenPageB(0);  // group 1 copied over the others
  const Calls<Ptr<void>>& uploads = Stub(SendMenuImageToGs);
  Press(kBack);
  EXPECT_THAT(uploads, ElementsAre(FieldsAre(ColourSettings->values.As<void>())));
  // The confirm had put 1002 here. That copy does not count as a change, because the comparison is
  // with the values saved after it, so no dialog opens and the entry's own 3002 comes back.
  EXPECT_EQ(ColourSettings->values->groups[3][2], 3002);  // from the entry again
  EXPECT_EQ(work->state, kStateToPageA);
  EXPECT_THAT(sounds, ElementsAre(std::pair(1003, 127)));  // the leave's, none of its own
  // One press does both: page B reverts to page A, and the same back then also starts the leave.
  EXPECT_EQ(MenuLeaveRequest, 5);
  EXPECT_EQ(work->close_delay, 1);
}

TEST_F(TwoPage, BackAfterAChangeAsksThroughTheBorderedDialog) {
  OpenPageB(4);
  *ColourSettings->values->At(3, 0, 0) = 1;
  u8 open_during = 0;
  u32 text = 0;
  Stub(OpenBorderedChoiceDialog, [&](Ptr<ChoiceDialogArgs> args) {
    // Read inside the call to show that the flag is already set when the dialog opens.
    open_during = MenuDialogOpen;
    text = args.As<u32>()[0x15];
  });
  Press(kBack);
  EXPECT_EQ(open_during, 1);
  // The text after the one used by the finish dialog: record 13, at 0x474954 + 76 * 13 = 0x474D30.
  EXPECT_EQ(text, 0x474954u + 76 * (kDialogText + 1));
  EXPECT_THAT(sounds, ElementsAre(std::pair(1017, 127)));
  EXPECT_EQ(MenuDialogRoutine.Load().pc, DiscardColourEditChoice.pc);
  EXPECT_EQ(work->state, kStatePageB);
  // Unlike the unchanged case, the press ends with the question: no leave is started and the
  // edited value stays until the answer.
  EXPECT_EQ(MenuLeaveRequest, 0);
  EXPECT_EQ(*ColourSettings->values->At(3, 0, 0), 1);
}

TEST_F(TwoPage, DuringAPageChangeConfirmEndsTheChainWithoutEffect) {
  OpenPageB(2);
  // Only the state is changed; the input phase stays at 2, so the press does reach the key
  // handling.
  work->state = kStateToPageA;
  Press(kConfirm | kUp);
  EXPECT_TRUE(sounds.empty());
  // Up alone would have wrapped the component to 2; it stays 0 because the confirm ends the
  // handling before the cursor keys are looked at.
  EXPECT_EQ(ColourSettings->component, 0);
}

}  // namespace
}  // namespace lifted
