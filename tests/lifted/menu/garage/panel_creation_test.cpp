/*
 * Checks what the creation routines of garage panels 1 and 3 to 7 leave behind: the routines in
 * the menu slot, the starting values in the record and, for some, the calls made on the way. A
 * creation routine works on a record that its global pointer already refers to, so the fixtures
 * allocate the records first. Several tests go on to the final routine, which empties the slot
 * once release is set; panels 4 and 5 also lose their pointer there, while panel 6 keeps it. Panel
 * 6 is also run through its fades.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class GaragePanelCreationTest : public GameTest {
 protected:
  GaragePanelCreationTest() {
    GaragePanel1Record = New<GaragePanelRecord>();
    GaragePanel3Record = New<GaragePanelRecord>();
    GarageStatsPanelPointer = New<GarageStatsPanelRecord>();
    // With a part in every category, the starting entry is 1 wherever a panel looks it up.
    for (i32 k = 0; k < kPartSlots; ++k) PartSlotTables[0][k] = k;
    GarageCursorSlot = 6;
  }
};

TEST_F(GaragePanelCreationTest, PanelsOneAndThreeTakeTheirSlotsAndAskForARefreshAtTheirFirstRun) {
  // Lambdas without captures convert to plain function pointers, so both panels share one table.
  // The record is fetched through a call because the fixture allocates it at run time.
  struct Case {
    void (*create)();
    Ptr<GaragePanelRecord> (*record)();
    i32 slot;
    MenuSlotRoutine update, draw, final;
    float x;
  } const cases[] = {
      {[] { GaragePanel1Create(); }, [] { return GaragePanel1Record.Load(); }, 53,
       GaragePanel1Update, GaragePanel1Draw, GaragePanel1Final, 328.0f},
      {[] { GaragePanel3Create(); }, [] { return GaragePanel3Record.Load(); }, 54,
       GaragePanel3Update, GaragePanel3Draw, GaragePanel3Final, 0.0f},
  };
  for (const Case& c : cases) {
    const Ptr<GaragePanelRecord> panel = c.record();
    // Values from an earlier use. Creation must reset release, close_request and text_alpha, while
    // the entry and category show whether a panel sets them itself.
    panel->shown_entry = 9;
    panel->next_category = 9;
    panel->release = 1;
    panel->close_request = 2;
    panel->text_alpha = 5.0f;
    c.create();
    EXPECT_EQ(MenuSlotTables->updates[c.slot].Load(), c.update);
    EXPECT_EQ(MenuSlotTables->draws[c.slot].Load(), c.draw);
    EXPECT_EQ(MenuSlotTables->finals[c.slot].Load(), c.final);
    EXPECT_EQ(panel->slot, c.slot);
    // The panel's own first request is 2, whereas a direction press on panel 2 raises 1.
    EXPECT_EQ(panel->refresh_request, 2);
    EXPECT_EQ(panel->release, 0);
    EXPECT_EQ(panel->close_request, 0);
    EXPECT_EQ(panel->cross_fade_running, 1);
    EXPECT_EQ(HostFloat(panel->text_alpha), 0.0f);
    EXPECT_EQ(HostFloat(panel->x), c.x);
    EXPECT_EQ(HostFloat(panel->y), 60.0f);
    EXPECT_EQ(HostFloat(panel->base_y), 60.0f);
  }
  // Panel 1's entries are its refresh's to set; panel 3 starts on the cursor's category.
  EXPECT_EQ(GaragePanel1Record.Load()->shown_entry, 9);
  // Still the planted 9, because panel 1 leaves this to its refresh; panel 3 has taken the
  // cursor's category 6 instead.
  EXPECT_EQ(GaragePanel1Record.Load()->next_category, 9);
  EXPECT_EQ(GaragePanel3Record.Load()->shown_entry, 1);
  EXPECT_EQ(GaragePanel3Record.Load()->next_category, 6);
  EXPECT_EQ(GaragePanel3Record.Load()->shown_category, 6);
}

TEST_F(GaragePanelCreationTest, PanelSevenStartsWithTheTotalsOfTheMachineAsItStands) {
  // Stubbed so that the call is recorded and no totals are computed. The test checks where the
  // result would go and what it would be computed from.
  const auto& totals = Stub(ComputeGarageStatTotals);
  GaragePartIndex = 41;
  GaragePanel7Create();
  const Ptr<GarageStatsPanelRecord> panel = GarageStatsPanelPointer;
  EXPECT_EQ(MenuSlotTables->updates[80].Load(), GaragePanel7Update);
  EXPECT_EQ(MenuSlotTables->draws[80].Load(), GarageStatsPanelDraw);
  EXPECT_EQ(MenuSlotTables->finals[80].Load(), GarageStatsPanelFinal);
  EXPECT_EQ(panel->slot, 80);
  EXPECT_EQ(panel->shown_selection, 41);
  EXPECT_EQ(panel->cross_fade_running, 1);
  EXPECT_EQ(HostFloat(panel->base_y), 232.0f);
  EXPECT_EQ(HostFloat(panel->y), 232.0f);
  // Exactly one computation, writing at offset 0x40 of the panel's own record.
  EXPECT_THAT(totals, ElementsAre(FieldsAre(Ptr<i32>(panel.address + 0x40), PartRecords(0x45ED60),
                                            PartChoices(0x1CD2A60))));
}

TEST_F(GaragePanelCreationTest, TakenSlotsMakeNoPanels) {
  // A draw routine alone is enough to make a slot count as taken.
  for (const i32 slot : {53, 54, 80}) MenuSlotTables->draws[slot] = Fn<void(i32)>(0x100000);
  // A marker in an unrelated entry: a refused creation must not write there either.
  MenuSlotTables->updates[kMenuSlots - 1] = Fn<void(i32)>(0x200000);
  const auto& totals = Stub(ComputeGarageStatTotals);
  GaragePanel1Create();
  GaragePanel3Create();
  GaragePanel7Create();
  EXPECT_EQ(MenuSlotTables->updates[kMenuSlots - 1].Load().pc, 0x200000u);
  EXPECT_EQ(GaragePanel1Record.Load()->cross_fade_running, 0);
  EXPECT_EQ(GaragePanel3Record.Load()->cross_fade_running, 0);
  // Panel 7 has to find its slot before it computes anything, so a refusal leaves no call.
  EXPECT_TRUE(totals.empty());
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

// Sets up panels 5 and 6. The caption pointers are made-up addresses 0x100 apart, so an address
// names both its table and its category: 0x100300 is the current caption of category 3. Tests
// compare these addresses and never read text through them.
class GarageSidePanelsTest : public GameTest {
 protected:
  GarageSidePanelsTest() {
    GaragePanel5Record = New<GaragePartNamePanelRecord>();
    GaragePanel6Record = New<GarageTotalsBoxRecord>();
    for (i32 k = 0; k < kPartSlots; ++k) PartSlotTables[0][k] = k;
    for (i32 k = 0; k < kPartSlots; ++k) {
      CurrentCaptionTable[k] = Ptr<CaptionTextBlock>(0x100000 + 0x100 * k);
      NextCaptionTable[k] = Ptr<CaptionTextBlock>(0x200000 + 0x100 * k);
    }
    // Different steps tell the fades apart: 60 up and 50 down.
    GaragePanel6FadeOutStep = 50.0f;
    GaragePanel6FadeInStep = 60.0f;
  }
};

TEST_F(GarageSidePanelsTest, PanelFiveStartsOnTheCategorysTextsAndStillWithoutAPart) {
  GarageCursorSlot = 3;
  GaragePartIndex = 88;
  GaragePanel5Create();
  const Ptr<GaragePartNamePanelRecord> panel = GaragePanel5Record;
  EXPECT_EQ(MenuSlotTables->updates[52].Load(), GaragePanel5Update);
  EXPECT_EQ(MenuSlotTables->draws[52].Load(), GaragePanel5Draw);
  EXPECT_EQ(panel->slot, 52);
  EXPECT_EQ(panel->shown_selection, 88);
  EXPECT_EQ(panel->shown_text.Load().address, 0x100300u);
  EXPECT_EQ(panel->next_text.Load().address, 0x200300u);
  EXPECT_EQ(panel->font, 1);
  EXPECT_EQ(panel->cross_fade_running, 1);
  EXPECT_EQ(HostFloat(panel->x), 48.0f);
  EXPECT_EQ(HostFloat(panel->y), 90.0f);

  // Without a part in the category the panel starts at rest, with no cross-fade. The draw entry is
  // cleared as well, since creation would otherwise find the slot taken.
  PartSlotTables[0][3] = -1;
  MenuSlotTables->draws[52] = nullptr;
  GaragePanel5Create();
  EXPECT_EQ(panel->cross_fade_running, 0);

  // Set by hand in place of a fade-out, because the final routine acts only on a released panel.
  panel->release = 1;
  GaragePanel5Final(52);
  EXPECT_EQ(MenuSlotTables->updates[52].Load().pc, 0u);
  EXPECT_EQ(GaragePanel5Record.Load().address, 0u);
}

TEST_F(GarageSidePanelsTest, PanelSixOpensItsWindowInTheSlotBeforeItsOwn) {
  // The window's fields are checked inside the stub, at the moment of the call, so creation must
  // have filled them before it asks for the window.
  const auto& windows = Stub(CreateBorderedWindow, [](Ptr<MenuWindowParams> window) {
    EXPECT_EQ(HostFloat(window->left), 368.0f);
    EXPECT_EQ(HostFloat(window->bottom), 376.0f);
    EXPECT_EQ(HostFloat(window->bottom_row_offset), -1.0f);
    // One below the panel's own slot 79.
    EXPECT_EQ(window->slot_request, 78);
    EXPECT_EQ(window->item_word, -1);
    EXPECT_EQ(window->cursor_entry, -1);
    EXPECT_EQ(window->texture, 1);
    EXPECT_EQ(window->style, 2);
    EXPECT_EQ(window->extra, 0xFF);
    return 0;
  });
  GaragePanel6Create();
  const Ptr<GarageTotalsBoxRecord> panel = GaragePanel6Record;
  EXPECT_EQ(MenuSlotTables->updates[79].Load(), GaragePanel6Update);
  EXPECT_EQ(MenuSlotTables->draws[79].Load(), GaragePanel6Draw);
  EXPECT_EQ(MenuSlotTables->finals[79].Load(), GaragePanel6Final);
  EXPECT_EQ(panel->fade_in_running, 1);
  EXPECT_EQ(HostFloat(panel->x), 376.0f);
  EXPECT_EQ(HostFloat(panel->base_y), 232.0f);
  ASSERT_EQ(windows.size(), 1u);
  // The window parameters are part of the panel's record, at offset 0x40, and are passed by
  // address.
  EXPECT_EQ(std::get<0>(windows[0]).address, panel.address + 0x40);
}

TEST_F(GarageSidePanelsTest, PanelSixFadesInThenOutOnTriangleAfterItsFirstFrameAndReleases) {
  const Ptr<GarageTotalsBoxRecord> panel = GaragePanel6Record;
  panel->fade_in_running = 1;
  // The frame count is still 0, so the press is ignored and the fade-in takes its first step to
  // 60.
  MenuInputBlock[0]->all = 0x10000000;  // not taken on the first frame
  GaragePanel6Update(79);
  EXPECT_EQ(panel->closing, 0);
  EXPECT_EQ(HostFloat(panel->colour[3]), 60.0f);
  MenuInputBlock[0]->all = 0;
  // The level goes from 60 to 120 and then stops at 128 instead of reaching 180.
  GaragePanel6Update(79);
  GaragePanel6Update(79);
  EXPECT_EQ(HostFloat(panel->colour[3]), 128.0f);
  MenuInputBlock[0]->all = 0x10000000;
  // The frame that accepts triangle already takes the first step down, 128 - 50 = 78.
  GaragePanel6Update(79);  // 78
  GaragePanel6Update(79);  // 28
  EXPECT_EQ(panel->closing, 1);
  EXPECT_EQ(HostFloat(panel->colour[3]), 28.0f);
  EXPECT_EQ(panel->release, 0);
  // From 28 the next step ends at 0, and release is set in the same frame. Three frames up and
  // three down make the count of 6.
  GaragePanel6Update(79);
  EXPECT_EQ(panel->release, 1);
  EXPECT_EQ(panel->frame_count, 6u);
  panel->slot = 79;
  MenuSlotTables->draws[79] = GaragePanel6Draw;
  GaragePanel6Final(79);
  EXPECT_EQ(MenuSlotTables->draws[79].Load().pc, 0u);
  EXPECT_NE(GaragePanel6Record.Load().address, 0u);
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

// Builds a TextListParams for panel 4 with a different value in nearly every field, so that a
// value copied to the wrong place shows. It plants 25 text addresses, more than the record's 20
// items, and leaves line_count for each test to choose.
class GarageSlotListTest : public GameTest {
 protected:
  GarageSlotListTest() {
    GaragePanel4Record = New<GarageSlotListRecord>();
    params = New<TextListParams>();
    params->red = 1.0f;
    params->blue = 3.0f;
    params->x = 40.0f;
    params->y = 50.0f;
    params->fade_frames = 8.0f;
    params->id = 12;
    params->gate_index = -1;
    params->gate_value = 4;
    params->unk88 = 0x21;
    params->unk8B = 0x22;
    for (i32 i = 0; i < 25; ++i) params->text[i] = Ptr<char>(0x300000 + i);
  }
  Ptr<TextListParams> params;
};

TEST_F(GarageSlotListTest, TakesItsSlotFromTheListAndCopiesItsItems) {
  params->line_count = 3;
  const Ptr<GarageSlotListRecord> list = GaragePanel4Record;
  // Lies just past the three lines to be copied, so it shows that the copy stops at line_count.
  list->items[3] = Ptr<char>(0x77);
  list->unk0C = 9;
  GaragePanel4Create(params);
  EXPECT_EQ(MenuSlotTables->updates[12].Load(), GaragePanel4Update);
  EXPECT_EQ(MenuSlotTables->draws[12].Load(), GaragePanel4Draw);
  EXPECT_EQ(MenuSlotTables->finals[12].Load(), GaragePanel4Final);
  EXPECT_EQ(list->slot, 12);
  EXPECT_EQ(list->item_count, 3);
  EXPECT_EQ(list->items[2].Load().address, 0x300002u);
  EXPECT_EQ(list->items[3].Load().address, 0x77u);
  EXPECT_EQ(HostFloat(list->colour[2]), 3.0f);
  EXPECT_EQ(list->unk0C, 0u);
  // The fade covers 128 in the given number of frames: 128 / 8 = 16 a frame.
  EXPECT_EQ(HostFloat(list->fade_step), 16.0f);
  EXPECT_EQ(HostFloat(list->x), 40.0f);
  EXPECT_EQ(list->page_slot, -1);
  EXPECT_EQ(list->page_value, 4);
  EXPECT_EQ(list->unk88, 0x21);
  EXPECT_EQ(list->unk8C, 0x22);
  EXPECT_EQ(list->cross_fade_running, 1);

  list->release = 1;
  GaragePanel4Final(12);
  EXPECT_EQ(MenuSlotTables->draws[12].Load().pc, 0u);
  EXPECT_EQ(GaragePanel4Record.Load().address, 0u);
}

TEST_F(GarageSlotListTest, ALongListKeepsToTheRecordsTwentyItems) {
  params->line_count = 25;
  const Ptr<GarageSlotListRecord> list = GaragePanel4Record;
  GaragePanel4Create(params);
  // The count is cut from 25 to 20, so the last item is text 19, at 0x300000 + 0x13. The checks
  // after it make sure that the five surplus lines have not overwritten other fields of the
  // record.
  EXPECT_EQ(list->item_count, 20);
  EXPECT_EQ(list->items[19].Load().address, 0x300013u);
  EXPECT_EQ(list->unk88, 0x21);
  EXPECT_EQ(list->cross_fade_running, 1);
  EXPECT_EQ(list->unk8C, 0x22);
}

TEST_F(GarageSlotListTest, NoFadeFramesStepByTheLargestFloatAndNoLinesCopyNothing) {
  params->line_count = -2;
  params->fade_frames = 0.0f;
  GaragePanel4Create(params);
  const Ptr<GarageSlotListRecord> list = GaragePanel4Record;
  // Compared as bits: 0x7F7FFFFF is the largest finite float, so zero frames give neither an
  // infinity nor a NaN.
  EXPECT_EQ(list->fade_step.Load().bits, 0x7F7FFFFFu);
  // The negative line count copies nothing, so the first item is still null as in the new record.
  EXPECT_EQ(list->items[0].Load().address, 0u);
}

}  // namespace
}  // namespace lifted
