// The item screen's entry: its state, the parameter blocks it lays out, and the tables it guards.
#include <initializer_list>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/item_screen/records.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/pads/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// The guest's format string for numbers. The fixture fills it with "%d", as the screen prints the
// capacity through it.
GLOBAL(0x4D9A38, CountFormat, char[]);

// Lays out the screen in a fresh work block with made-up tables. Each table value is distinct, so
// that a result shows which entry was read. Tests put items on offer and set the capacity first,
// then call ScreenNEnter and look at the blocks it filled.
class ScreenNEntry : public GameTest {
 public:
  ScreenNEntry() {
    ScreenNWorkRecordPtr = work;
    ItemFlagTable1 = NewBytes(16 * 64).As<u8>();
    SharedScreenRecordPointer = PlayerData;
    PlayerData[0]->class_file_row = 1;
    PlayerData[0]->halfwords[1] = 7;
    SetText(CountFormat, "%d");
    // One left edge for each screen that can open this one: coming from screen 2 gives 102.
    for (i32 k = 0; k < 5; ++k) GarageTopWindowLeft[k] = ToFloat(100 + k);
    MenuTexts3300[40]->record = 18;
    SetText(MenuTexts3300[40]->text, "ITEMS");
    MenuTexts3303[9]->record = 13;
    MenuTexts3302[2]->record = 0;
    MenuTexts3302[0]->record = 99;
    Stub(BeginScreenTask);
  }

  // Items belong to group 14 of table 1. Calls add up, and the flag is i + 1 because item 0 would
  // otherwise be stored as not on offer.
  void Offer(std::initializer_list<i32> items) {
    for (i32 i : items) ItemFlagTable1.Load()[14 * 64 + i] = static_cast<u8>(i + 1);
  }

  // Stops before the ending zero, so the bytes after the text must already be zero.
  static void SetText(Ptr<char> to, const char* text) {
    for (i32 i = 0; text[i] != 0; ++i) to[i] = text[i];
  }

  // Left, top, right and bottom, the first four floats of a block.
  static std::vector<float> Edges(Ptr<MenuWindowParams> block) { return HostFloats(block, 4); }

  Ptr<ScreenNWorkRecord> work = New<ScreenNWorkRecord>();
};

TEST_F(ScreenNEntry, FiveItemsGiveFiveRowsMarksAndLabels) {
  const auto& repeats = Stub(PadSetRepeat);
  // The gaps in the item numbers keep rows and items apart: row 3 shows item 7.
  Offer({0, 2, 3, 7, 10});
  PlayerData[0]->item_capacity = 3;
  ScreenNEnter(2);

  EXPECT_EQ(MenuSlotTables->screen_tasks[0].Load().pc, ScreenNFrame.pc);
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[0].Load().pc, ScreenNCloseStep.pc);
  EXPECT_EQ(work->return_screen, 2);
  EXPECT_EQ(work->entry_count, 5);
  EXPECT_EQ(work->visible_rows, 5);
  EXPECT_EQ(work->bottom_entry, 4);
  EXPECT_EQ(work->unk1F48, 1);
  EXPECT_EQ(SelectedItemIndex, 0);
  EXPECT_EQ(ItemCostTotal, 7);  // The current slot's saved total.

  // The blocks run on without gaps: the title at 0, five rows from 1, the panel under them at 6,
  // five mark boxes from 7, five more panels from 12 and three cells from 17. Every index after
  // the rows moves with the item count.
  const Ptr<MenuWindowParams> w = work->window_params;
  EXPECT_EQ(HostFloat(w->left), 102.0f);  // The title's left edge comes with the opener.
  // Rows start at 52 and stand 28 apart, so row 2 has its top at 52 + 56 = 108.
  EXPECT_THAT(Edges(w + 3), ElementsAre(16.0f, 108.0f, 196.0f, 132.0f));  // Row 2.
  EXPECT_EQ((w + 3)->item_word, 2);
  EXPECT_EQ((w + 3)->highlight_group, 25);
  EXPECT_EQ((w + 3)->slot_request, 18);
  EXPECT_THAT(Edges(w + 6), ElementsAre(16.0f, 392.0f, 624.0f, 424.0f));   // Under the rows.
  EXPECT_THAT(Edges(w + 9), ElementsAre(200.0f, 108.0f, 224.0f, 132.0f));  // Row 2's mark box.
  EXPECT_EQ((w + 9)->highlight_group, -1);
  EXPECT_THAT(Edges(w + 16), ElementsAre(372.0f, 304.0f, 564.0f, 328.0f));
  EXPECT_EQ((w + 16)->style, 0);
  // The capacity cells grow leftwards under the last panel.
  EXPECT_THAT(Edges(w + 17), ElementsAre(556.0f, 328.0f, 564.0f, 344.0f));
  EXPECT_THAT(Edges(w + 19), ElementsAre(540.0f, 328.0f, 548.0f, 344.0f));
  EXPECT_EQ((w + 19)->slot_request, 34);
  // The capacity is 3, so the block after the third cell stays untouched.
  EXPECT_EQ((w + 20)->slot_request, 0);

  // A label per item, each with its item's text.
  const Ptr<MenuLabelParams> labels = work->label_params;
  for (i32 h = 0; h < 5; ++h) {
    EXPECT_EQ(HostFloat((labels + 3 + h)->y), 57.0f + 28.0f * h);
    EXPECT_EQ((labels + 3 + h)->slot_request, 106 + h);
  }
  // Row 3 is item 7, and its record is the 9 planted for key 13 plus 7, which makes 16. Records in
  // this table are 32 bytes long.
  EXPECT_EQ((labels + 6)->text.Load().address, 0x4778D4u + 32 * 16);
  EXPECT_EQ(labels->text.Load().address, 0x46F154u + 44 * 40);
  EXPECT_EQ((labels + 1)->font, 0);
  // "3" is twelve pixels wide and ends at 400.
  EXPECT_EQ(HostFloat((labels + 2)->x), 388.0f);
  EXPECT_EQ(work->large_list_params->count, 5u);
  EXPECT_EQ(work->list_params->count, 12);
  EXPECT_EQ((work->scroll_cursor_params + 1)->cursor_kind, 1);
  EXPECT_EQ(work->scroll_sprite_params->blend & 0xFF, 0x44u);

  EXPECT_THAT(repeats,
              ElementsAre(FieldsAre(0, 0, 0x10u, 20u, 10u), FieldsAre(0, 0, 0x40u, 20u, 10u),
                          FieldsAre(1, 0, 0x10u, 20u, 10u), FieldsAre(1, 0, 0x40u, 20u, 10u)));
}

TEST_F(ScreenNEntry, WithNoItemThePanelsFollowTheTitle) {
  Stub(PadSetRepeat);
  ScreenNEnter(3);
  EXPECT_EQ(work->entry_count, 0);
  // The last row is the count less one, here -1, compared as its 16 bits.
  EXPECT_EQ(static_cast<u16>(work->bottom_entry.Load()), 0xFFFF);
  // 64 is one past the last item: the search for a first item found none.
  EXPECT_EQ(SelectedItemIndex, 64);
  // Without rows or mark boxes the panels follow at once, so the one at block 6 above is at block
  // 1 here.
  EXPECT_THAT(Edges(work->window_params + 1), ElementsAre(16.0f, 392.0f, 624.0f, 424.0f));
  EXPECT_EQ((work->window_params + 6)->slot_request, 21);
  EXPECT_EQ(work->large_list_params->count, 0u);
}

TEST_F(ScreenNEntry, TheFirstItemOnOfferIsSelectedAndRowsPastTwelveAreCapped) {
  Stub(PadSetRepeat);
  for (i32 i = 5; i < 19; ++i) Offer({i});
  ScreenNEnter(1);
  EXPECT_EQ(SelectedItemIndex, 5);
  EXPECT_EQ(work->entry_count, 14);
  EXPECT_EQ(work->visible_rows, 12);
  EXPECT_EQ(work->bottom_entry, 11);
  // Row 13 still gets a block, at 52 + 28 * 13 = 416, although only twelve rows show. Its
  // highlight group is 0, where a shown row had 25.
  EXPECT_THAT(Edges(work->window_params + 14), ElementsAre(16.0f, 416.0f, 196.0f, 440.0f));
  EXPECT_EQ((work->window_params + 14)->highlight_group, 0);
  EXPECT_THAT(Edges(work->window_params + 15), ElementsAre(16.0f, 392.0f, 624.0f, 424.0f));
}

// So many items that the rows, panels and cells would pass the 75 window blocks and the labels the
// 27 label blocks: what lies behind each table keeps its contents.
TEST_F(ScreenNEntry, BlocksPastTheirTablesAreLeftOut) {
  Stub(PadSetRepeat);
  // Forty rows with their mark boxes, the title, six panels and eight cells need 95 window blocks,
  // and three labels plus forty need 43.
  for (i32 i = 0; i < 40; ++i) Offer({i});
  PlayerData[0]->item_capacity = 8;
  ScreenNEnter(1);
  const Ptr<u8> label18 = (work->label_params + 18).As<u8>();
  for (i32 b = 12; b < 16; ++b) EXPECT_EQ(label18[b], 0) << b;  // No window's style landed here.
  EXPECT_EQ(HostFloat(work->list_params->step), 28.0f);         // No label's x landed here.
  // The last label block is still filled: label 26 belongs to row 23, and 106 + 23 = 129.
  EXPECT_EQ((work->label_params + 26)->slot_request, 129);
}

TEST_F(ScreenNEntry, WithEveryTaskTakenTheScreenDoesNotOpen) {
  const auto& repeats = Stub(PadSetRepeat);
  // With all ten tasks taken the entry must leave before it changes anything, so the item on offer
  // is not even counted.
  for (i32 k = 0; k < 10; ++k) MenuSlotTables->screen_tasks[k] = MenuSlotRoutine(0x100000);
  Offer({1});
  ScreenNEnter(1);
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[0].Load().pc, 0u);
  EXPECT_EQ(work->entry_count, 0);
  EXPECT_TRUE(repeats.empty());
}

}  // namespace
}  // namespace lifted
