// The colour list screen's set-up over made-up tables and menu data, the colour editor's exit and
// its two dialog answers, and a scripted run of the editor: every widget made over a made-up work
// area, run by the menu's slot passes through swatch moves, component changes and a discard that
// closes them all.
#include <string>
#include <vector>

#include "lifted/menu/colour_list/records.h"
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/pads/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

constexpr u32 kUp = 0x10, kRight = 0x20, kDown = 0x40, kLeft = 0x80;
constexpr u64 kChangeTrigger = 0x10000000;

class ColourScreen : public GameTest {
 protected:
  ColourScreen() {
    SharedScreenRecordPointer = data;
    // Makes row 1 the current one, so RowSet(1) is the set that the editor's answers store to or
    // restore from.
    data->class_file_row = 1;
    ColourPresetWorkPointer = New<ColourPresetWork>();
    TwoPageWorkPointer = New<TwoPageScreenWork>();
    for (i32 i = 0; i < 8; ++i) MenuPaletteSlots[i] = static_cast<u16>(0x3D40 + 4 * i);
    // With the packet building, the sending and the cache flush stubbed, the real upload routine
    // can run and still copy the set it is given into the shown one.
    Stub(BuildImageUploadPacket);
    Stub(SendImageUpload);
    Stub(FlushCache);
  }
  Ptr<ColourValues> RowSet(i32 row) const { return data->entries[row].As<ColourValues>(); }
  void Fill(Ptr<ColourValues> set, i32 base) const {
    // Covers all 64 words, the spare last word of each group included. Component c of colour k in
    // group g then reads base + 16g + 3k + c, which is how the expected numbers below are made up.
    for (i32 w = 0; w < 64; ++w) set.As<i32>()[w] = base + w;
  }
  const Ptr<SharedScreenRecord> data = New<SharedScreenRecord>();
};

// ---- The colour list screen's set-up

class ColourList : public ColourScreen {
 protected:
  ColourList() {
    MenuTexts3300[100]->record = 2;
    GarageTopWindowLeft.As<u32>()[3] = 0x7FC00001;  // not a number the arithmetic would keep
    // Both call records are kept so that a test can check the calls, or that there were none.
    backups = &Stub(StoreOriginalColourBlock);
    repeats = &Stub(PadSetRepeat);
    Fill(RowSet(1), 1000);
  }
  Ptr<ColourPresetWork> Block() const { return ColourPresetWorkPointer; }
  const Calls<>* backups = nullptr;
  const Calls<i32, i32, u32, u32, u32>* repeats = nullptr;
};

TEST_F(ColourList, TheSetUpRegistersItsTasksFillsEveryBlockAndTakesTheRowsColours) {
  // Entry 0 is taken beforehand, so the screen has to register its tasks in entry 1 and record
  // that number in its block.
  MenuSlotTables->screen_tasks[0] = MenuSlotRoutine(0x1234);
  // Marks the spare word of each group, to show that the colour copy steps over it.
  for (i32 g = 0; g < 4; ++g) ColourSettings->values->groups[g].As<u32>()[15] = 0xABAB;
  // Values left from an earlier visit. The set-up has to reset them, and a freshly made block
  // would not show that it does.
  Block()->opening_stopped = 1, Block()->finished = 1, Block()->frames = 50;
  OpenColourListScreen(3);

  EXPECT_EQ(MenuSlotTables->screen_tasks[1].Load().pc, ColourPresetScreenTask.pc);
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[1].Load().pc, ColourPresetScreenPostTask.pc);
  EXPECT_EQ(Block()->task, 1);
  EXPECT_EQ(Block()->frames, 0u);
  EXPECT_EQ(Block()->opening_stopped + Block()->finished, 0);
  const Ptr<MenuWindowParams> title = Block()->windows;
  // Compared as bits, because a NaN is not equal even to itself when compared as a float.
  EXPECT_EQ(title->left.Load().bits, 0x7FC00001u);
  EXPECT_THAT(HostFloats(&title->top, 3), ElementsAre(24, 464, 40));
  EXPECT_EQ(title->slot_request, 15);
  EXPECT_EQ(title->item_word, -1);
  // The slot requests run on from the title's 15: window 12 asks for 15 + 12 = 27 and window 13
  // for 28.
  const Ptr<MenuWindowParams> last = Block()->windows + 12;
  EXPECT_THAT(HostFloats(last), ElementsAre(16, 364, 196, 388));
  EXPECT_THAT(HostFloats(&last->left_cap_width, 4), ElementsAre(16, 16, 5, 50));
  EXPECT_THAT(HostFloats(last->colour, 4), ElementsAre(5, 125, 150, 128));
  EXPECT_EQ(last->item_word, 11);
  EXPECT_EQ(last->highlight_group, 10);
  EXPECT_EQ(last->slot_request, 27);
  EXPECT_EQ(last->cursor_entry, 0);
  EXPECT_EQ(last->style, 1);
  EXPECT_EQ(last->extra, 0xFF);
  EXPECT_EQ((Block()->windows + 1)->highlight_group, 65);
  EXPECT_EQ((Block()->windows + 13)->slot_request, 28);
  EXPECT_THAT(HostFloats(Block()->windows + 13), ElementsAre(16, 408, 624, 424));
  const Ptr<MenuLabelParams> label = Block()->labels + 11;
  EXPECT_EQ(HostFloat(label->y), 369);
  EXPECT_EQ(label->slot_request, 41);
  EXPECT_EQ(label->text.Load().address, 0x46F154u + 44 * 111);
  EXPECT_EQ(label->font, 1);
  EXPECT_EQ(HostFloat(label->fade_in_frames), 10);
  const Ptr<MenuListParams> list = Block()->list;
  EXPECT_THAT(HostFloats(list, 5), ElementsAre(12, 52, 200, 84, 28));
  EXPECT_EQ(list->count, 12);
  EXPECT_EQ(list->slot_request, 410);
  // The row's colours, 15 words a group; the last word of each group is left.
  EXPECT_EQ(*ColourSettings->values->At(3, 4, 2), 1000 + 48 + 14);
  EXPECT_EQ(ColourSettings->values->groups[2].As<u32>()[15], 0xABABu);
  EXPECT_EQ(backups->size(), 1u);
  // Only up and down get a repeat here, in this order, for first arguments 0 and 1. The editor's
  // exit clears the same four.
  EXPECT_THAT(*repeats,
              ElementsAre(FieldsAre(0, 0, kUp, 20u, 10u), FieldsAre(0, 0, kDown, 20u, 10u),
                          FieldsAre(1, 0, kUp, 20u, 10u), FieldsAre(1, 0, kDown, 20u, 10u)));
}

TEST_F(ColourList, WithEveryTaskEntryTakenNothingIsSetUpOrSwitchedOn) {
  for (i32 k = 0; k < kScreenTasks; ++k) MenuSlotTables->screen_tasks[k] = MenuSlotRoutine(0x1234);
  // The word just before the table is where an entry number of -1 would write, so it is remembered
  // and compared after the call.
  const u32 before_tables = (&MenuSlotTables->screen_tasks[0]).As<u32>()[-1];
  OpenColourListScreen(3);
  EXPECT_EQ((&MenuSlotTables->screen_tasks[0]).As<u32>()[-1], before_tables);
  EXPECT_EQ((&MenuSlotTables->screen_post_tasks[0]).As<u32>()[-1], 0u);
  // A request still at 0 shows that the set-up left before filling its window blocks, not just
  // before registering its tasks.
  EXPECT_EQ(Block()->windows->slot_request, 0);
  EXPECT_TRUE(repeats->empty());
  EXPECT_TRUE(backups->empty());
}

// ---- The editor's exit and answers

TEST_F(ColourScreen, TheExitWaitsForTheEndThenClearsTheRepeatAndItsOwnTaskEntries) {
  const auto& clears = Stub(PadClearRepeat);
  for (i32 k = 0; k < kScreenTasks; ++k) {
    // Every entry gets its own made-up address, so clearing a wrong entry or moving the others up
    // would be noticed.
    MenuSlotTables->screen_tasks[k] = MenuSlotRoutine(0x100 + k);
    MenuSlotTables->screen_post_tasks[k] = MenuSlotRoutine(0x200 + k);
  }
  TwoPageWorkPointer->task = 3;
  // With close_request still 0 the exit must do nothing at all. It is called again each frame
  // until the request is set.
  ColourEditScreenExit(3);
  EXPECT_TRUE(clears.empty());
  EXPECT_EQ(MenuSlotTables->screen_tasks[3].Load().pc, 0x103u);
  TwoPageWorkPointer->close_request = 1;
  ColourEditScreenExit(3);
  EXPECT_THAT(clears, ElementsAre(FieldsAre(0, 0, kUp), FieldsAre(0, 0, kDown),
                                  FieldsAre(1, 0, kUp), FieldsAre(1, 0, kDown)));
  for (i32 k = 0; k < kScreenTasks; ++k) {
    // Only the entry whose number is in the work block is emptied, in both tables; its neighbours
    // keep their addresses.
    EXPECT_EQ(MenuSlotTables->screen_tasks[k].Load().pc, k == 3 ? 0 : 0x100u + k);
    EXPECT_EQ(MenuSlotTables->screen_post_tasks[k].Load().pc, k == 3 ? 0 : 0x200u + k);
  }
}

TEST_F(ColourScreen, AnAnswerOtherThanTheFirstItemLeavesEverythingAsItWas) {
  // Everything but the two answer routines is stubbed, so an empty call list proves that neither
  // called anything.
  StubAllBut(ApplyTableColourSetChoice, DiscardColourEditChoice);
  // Answer 0 is the one that acts, as the next two tests show; 1 and 0xFF stand for the rest.
  for (const u8 result : {1, 0xFF}) {
    DialogChoiceResult = result;
    ApplyTableColourSetChoice();
    DiscardColourEditChoice();
  }
  EXPECT_TRUE(stub_calls().empty());
  EXPECT_EQ(MenuFadeAllLists, 0);
  EXPECT_EQ(TwoPageWorkPointer->state, 0);
}

TEST_F(ColourScreen, TakingTheTableSetSendsItAndThenStoresItAsTheRowsSet) {
  Fill(ColourSettings->table_values, 500);
  // Word 31 is the spare last word of group 1 in the row's set, and it has to outlive the store.
  RowSet(1).As<u32>()[31] = 0xCDCD;
  DialogChoiceResult = 0;
  ApplyTableColourSetChoice();
  // Group 1 starts at word 16, and colour 2's component 1 is word 3 * 2 + 1 = 7 within it, so 523
  // is expected in both the shown set and the row.
  EXPECT_EQ(*ColourSettings->values->At(1, 2, 1), 500 + 16 + 7);
  EXPECT_EQ(*RowSet(1)->At(1, 2, 1), 500 + 16 + 7);
  EXPECT_EQ(*RowSet(1)->At(3, 4, 2), 500 + 48 + 14);
  EXPECT_EQ(RowSet(1).As<u32>()[31], 0xCDCDu);
  EXPECT_EQ(*RowSet(0)->At(0, 0, 0), 0);
}

TEST_F(ColourScreen, DiscardingRestoresTheRowsSetSendsItAndClosesTheScreen) {
  Fill(RowSet(1), 2000);
  // The shown set starts out different from the row's, so the equal values checked later can only
  // come from the restore.
  Fill(ColourSettings->values, 7);
  // The order is checked from inside the call: by the time the upload runs, word 3 of the shown
  // set must already be the row's 2003 and no longer 10.
  const auto& images = Stub(SendMenuImageToGs, [](Ptr<void> set) {
    EXPECT_EQ(*set.As<ColourValues>()->At(0, 1, 0), 2003);  // restored before it is sent
    return 0;
  });
  const auto& windows = Stub(RequestWindowsClose);
  const auto& clears = Stub(PadClearRepeat);
  // Set before the answer and checked after it, since discarding must leave this flag alone.
  MenuFadeAllLists = 1;
  DialogChoiceResult = 0;
  DiscardColourEditChoice();
  EXPECT_EQ(TwoPageWorkPointer->state, 3);
  EXPECT_EQ(MenuFadeAllLists, 1);
  for (i32 g = 0; g < 4; ++g) {
    for (i32 k = 0; k < 5; ++k) {
      for (i32 c = 0; c < 3; ++c)
        ASSERT_EQ(*ColourSettings->values->At(g, k, c), *RowSet(1)->At(g, k, c));
    }
  }
  // The restore copies 15 words a group, so the sixteenth still holds what Fill put there, 7 + 15
  // = 22.
  EXPECT_EQ(ColourSettings->values->groups[0].As<i32>()[15], 7 + 15);
  EXPECT_THAT(images, ElementsAre(FieldsAre(Ptr<void>(ColourSettings->values))));
  EXPECT_THAT(windows, ElementsAre(FieldsAre(23, 34, 1)));
  EXPECT_THAT(clears, ElementsAre(FieldsAre(0, 0, kLeft), FieldsAre(0, 0, kRight),
                                  FieldsAre(1, 0, kLeft), FieldsAre(1, 0, kRight)));
}

// ---- A scripted run of the editor's widgets

class EditorRun : public ColourScreen, public MenuFrames<EditorRun> {
 protected:
  EditorRun() : MenuFrames({.passes = kMenuSlotPasses | kSlotDrawsPass}) {
    SwatchMarkersPointer = New<SwatchMarkerBlock>();
    ComponentMarkerPointer = New<ComponentMarkerBlock>();
    SwatchRowPointer = New<SwatchRowBlock>();
    ComponentBarsPointer = New<ComponentBarsBlock>();
    ComponentValuesPointer = New<ComponentValuesBlock>();
    MachineModelViewPointer = New<MachineModelViewWork>();
    MenuPack3000 = New<u8>(0x200).As<DataPack>();
    (MenuPack3000->entries + 0)->offset = 0x100;  // one node, no keys
    // A tree's first node lies 16 bytes into it, so the pack entry at 0x100 puts this one at
    // 0x110.
    MenuPack3000.Load().As<MenuModelNode>(0x110)->posed = 0xFFFF;
    // The seventeen values are planted one after another from this address, so their order
    // matters: adding or dropping one shifts every constant behind it.
    PlantFloats(&SwatchMarkerCloseStep, {32.0, 8.0, 4.0, 32.0, 8.0, 4.0, 32.0, 32.0, 1.0, 300.0,
                                         32.0, 32.0, 32.0, 32.0, 32.0, 400.0, 500.0});
    PlantString(&ComponentValueFormat, "%d");
    for (i32 k = 0; k < 5; ++k) *ColourSettings->values->At(0, k, 0) = 10 * k;
    chain = NewBytes(0x10000), sub_chain = NewBytes(0x20000);
    // The routines named here run for real and all others are stubbed. A routine that a widget
    // needs must therefore be added to the list, or its work silently does not happen.
    StubAllBut(CreateSwatchMarkers, UpdateSwatchMarkers, DrawSwatchMarkers, FinishSwatchMarkers,
               CreateColourComponentMarker, UpdateColourComponentMarker, DrawColourComponentMarker,
               FinishColourComponentMarker, CreateColourSwatchRow, UpdateColourSwatchRow,
               DrawColourSwatchRow, FinishColourSwatchRow, CreateColourComponentBars,
               UpdateColourComponentBars, DrawColourComponentBars, FinishColourComponentBars,
               CreateColourComponentValues, UpdateColourComponentValues, DrawColourComponentValues,
               FinishColourComponentValues, CreateMachineModelView, UpdateMachineModelView,
               DrawMachineModelView, FinishMachineModelView, DiscardColourEditChoice,
               ColourEditScreenExit, RunMenuScreenPostTasks, RunMenuSlotUpdates, RunMenuSlotDraws,
               RunMenuSlotFinals, FindFreeMenuSlot, CopyWidgetParams, CopyMatrix, PackEntryAddress);
  }
  // What the editor's update does in the screen task pass, then the slot passes.
  void Frame(u64 input = 0) {
    // Both chains start again at each frame, so a long run does not write past the two buffers.
    MenuChain2Ptr = chain;
    MenuSubChain2Ptr = sub_chain;
    MenuFrames::Frame(input);
  }
  std::vector<i32> Installed() const {
    std::vector<i32> slots;
    // The slots are listed in rising order, which the ordered comparisons in the test rely on.
    for (const i32 s : {46, 47, 48, 50, 51, 321}) {
      // A slot counts as in use while its draw routine is set; a widget that has finished leaves
      // the entry empty.
      if (MenuSlotTables->draws[s].Load()) slots.push_back(s);
    }
    return slots;
  }
  Ptr<void> chain, sub_chain;
};

TEST_F(EditorRun, SwatchMovesAndComponentChangesAreFollowedAndADiscardClosesEveryWidget) {
  // The editor's tasks as its set-up registers them, at entry 2.
  TwoPageWorkPointer->task = 2;
  MenuSlotTables->screen_tasks[2] = MenuSlotRoutine(0x1EEED8);
  MenuSlotTables->screen_post_tasks[2] = ColourEditScreenExit;
  CreateColourComponentValues();
  CreateMachineModelView();
  CreateColourSwatchRow();
  CreateColourComponentBars();
  CreateSwatchMarkers();
  const Ptr<MenuListParams> components = TwoPageWorkPointer->component_list;
  // Three rows of 16: the first spans 296 to 312 and the next two start at 312 and 328. The marker
  // takes slot 47 from this record.
  components->left = GuestFloat(20), components->top = GuestFloat(296);
  components->right = GuestFloat(36), components->bottom = GuestFloat(312);
  components->step = GuestFloat(16), components->count = 3, components->slot_request = 47;
  CreateColourComponentMarker(components);
  EXPECT_THAT(Installed(), ElementsAre(46, 47, 48, 50, 51, 321));

  // Twenty frames are enough for the fade-in to reach its full 128.
  for (i32 f = 0; f < 20; ++f) Frame();
  EXPECT_EQ(HostFloat(CurrentSwatchRow()->alpha), 128);
  EXPECT_EQ(CurrentSwatchMarkers()->visible[0], 1);
  // The swatch moves right twice; the numbers cross-fade to colour 2.
  ColourSettings->colour_slot = 1;
  Frame(kChangeTrigger);
  ColourSettings->colour_slot = 2;
  Frame(kChangeTrigger);
  // Gives the markers and the cross-fade time to settle, so the checks see the end state and not a
  // frame in between.
  for (i32 f = 0; f < 10; ++f) Frame();
  EXPECT_THAT(HostBytes(CurrentSwatchMarkers()->visible, 5), ElementsAre(0, 0, 1, 0, 0));
  EXPECT_EQ(CurrentComponentValues()->shown_index, 2);
  // Down twice: the component marker follows to blue.
  ColourSettings->component = 1;
  Frame(kDown);
  ColourSettings->component = 2;
  Frame(kDown);
  for (i32 f = 0; f < 10; ++f) Frame();
  EXPECT_THAT(HostBytes(CurrentComponentMarker()->visible, 3), ElementsAre(0, 0, 1));
  // The discard's close: the machine view at once, the others once faded.
  DialogChoiceResult = 0;
  DiscardColourEditChoice();
  Frame();
  EXPECT_THAT(Installed(), ElementsAre(46, 47, 48, 50, 321));
  for (i32 f = 0; f < 8; ++f) Frame();
  EXPECT_TRUE(Installed().empty());
  EXPECT_EQ(TwoPageWorkPointer->state, 3);
  // Once the editor's update has marked its end, its exit takes the task away in the post pass.
  RunMenuScreenPostTasks();
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[2].Load().pc, ColourEditScreenExit.pc);
  TwoPageWorkPointer->close_request = 1;
  RunMenuScreenPostTasks();
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[2].Load().pc, 0u);
  EXPECT_EQ(MenuSlotTables->screen_tasks[2].Load().pc, 0u);
}

}  // namespace
}  // namespace lifted
