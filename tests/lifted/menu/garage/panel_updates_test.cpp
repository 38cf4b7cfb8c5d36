/*
 * Steps the garage panels' update routines frame by frame and checks the record each one leaves. A
 * direction press raises a request; once the preview load status is 1 the request is accepted, the
 * next entry is filled in and a cross-fade starts. text_alpha then falls to 0.0 while fade_level
 * rises to 128.0, and when both have arrived the next entry becomes the shown one. Closing fades
 * the panel out instead and ends by setting release. The tests drive all this through shared
 * globals: the pad input, the cursor slot, the load status and the menu's dialog and leave flags.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Presses of the current frame are in the input's low word; the held buttons use the same bits 32
// places higher.
constexpr u64 kUp = 0x10, kRight = 0x20, kDown = 0x40, kLeft = 0x80, kTriangle = 0x10000000,
              kCircle = 0x20000000;
constexpr u64 kHeldUp = u64{0x10} << 32, kHeldL1 = u64{0x400} << 32, kHeldRight = u64{0x20} << 32;

class GaragePanelUpdateTest : public GameTest {
 protected:
  GaragePanelUpdateTest() {
    GaragePanel1Record = New<GaragePanelRecord>();
    GaragePanel3Record = New<GaragePanelRecord>();
    GaragePanel4Record = New<GarageSlotListRecord>();
    GaragePanel5Record = New<GaragePartNamePanelRecord>();
    // Each panel fades by its own steps per frame. Panel 1's outgoing 48 and incoming 40 differ,
    // so a test can tell which step was applied to which alpha.
    GaragePanel1FadeOutStep = 30.0f;
    GaragePanel1OutgoingStep = 48.0f;
    GaragePanel1IncomingStep = 40.0f;
    GaragePanel3FadeOutStep = 30.0f;
    GaragePanel3OutgoingStep = 64.0f;
    GaragePanel3IncomingStep = 64.0f;
    GaragePanel1AltOutgoingStep = 128.0f;
    GaragePanel1AltIncomingStep = 128.0f;
    GaragePanel3AltOutgoingStep = 128.0f;
    GaragePanel3AltIncomingStep = 128.0f;
    GaragePanel4FadeOutStep = 30.0f;
    GaragePanel5FadeOutStep = 30.0f;
    GaragePanel5OutgoingStep = 64.0f;
    GaragePanel5IncomingStep = 64.0f;
    // A slot value of -1 means that the category has no part; these values are all at least 10, so
    // each category starts with one.
    for (i32 k = 0; k < kPartSlots; ++k) PartSlotTables[0][k] = 10 + k;
    // The part file of the last load, whose word at +0x58 names the part's description text.
    const Ptr<DialogBufferEntry> file = New<u8>(0x60).As<DialogBufferEntry>();
    // Panel 1 takes this as its next entry when it accepts a request, hence the 17 in the tests
    // below.
    file->text_entry = 17;
    GaragePreviewFiles->last_load = file.As<u8>();
  }

  Ptr<GaragePanelRecord> one() { return GaragePanel1Record; }
  Ptr<GaragePanelRecord> three() { return GaragePanel3Record; }
  Ptr<GarageSlotListRecord> four() { return GaragePanel4Record; }
  Ptr<GaragePartNamePanelRecord> five() { return GaragePanel5Record; }
  // The input stays until the next Press, so a test must press 0 or the following update sees the
  // same button again.
  static void Press(u64 input) { MenuInputBlock[0]->all = input; }
};

// The creator leaves a request of 2, which is accepted even while a load runs; the later request
// of 1, from the pad, has to wait for the load status to become 1.
TEST_F(GaragePanelUpdateTest, Panel1TakesItsFirstRefreshAtOnceAndCommitsWhenBothAlphasArrive) {
  // Empties the slot first, as a creator writes nothing when its slot is taken.
  MenuSlotTables->draws[53] = nullptr;
  GaragePanel1Create();
  GarageCursorSlot = 3;
  GaragePreviewLoadStatus = 3;  // a load runs: only the creator's request of 2 is taken

  // Shown 0, 0, 0, 0; incoming 40, 80, 120, 128: the commit comes with the fourth frame.
  for (i32 frame = 0; frame < 3; ++frame) GaragePanel1Update(53);
  EXPECT_EQ(one()->refresh_request, 0);
  EXPECT_EQ(one()->next_entry, 17);
  EXPECT_EQ(one()->cross_fade_running, 1);
  EXPECT_EQ(HostFloat(one()->fade_level), 120.0f);
  GaragePanel1Update(53);
  EXPECT_EQ(one()->cross_fade_running, 0);
  EXPECT_EQ(one()->shown_entry, 17);
  // The commit swaps the roles: the new shown text takes over the full 128.0 and the incoming
  // alpha goes back to 0.0, so nothing jumps on screen.
  EXPECT_EQ(HostFloat(one()->text_alpha), 128.0f);
  EXPECT_EQ(HostFloat(one()->fade_level), 0.0f);
  EXPECT_EQ(one()->frame_count, 4u);

  // A later change waits for the load; a category without a part shows nothing, and the
  // part file is not read for it.
  GaragePreviewFiles->last_load = Ptr<u8>();
  PartSlotTables[0][3] = -1;
  Press(kRight);
  GaragePanel1Update(53);
  Press(0);
  EXPECT_EQ(one()->refresh_request, 1);
  EXPECT_EQ(HostFloat(one()->text_alpha), 128.0f);
  GaragePreviewLoadStatus = 1;
  // Accepting the request and taking the first fade step happen in one call: 128 - 48 = 80 and 0 +
  // 40 = 40.
  GaragePanel1Update(53);  // 80 and 40
  EXPECT_EQ(one()->next_entry, -1);
  EXPECT_EQ(HostFloat(one()->text_alpha), 80.0f);
  for (i32 frame = 0; frame < 3; ++frame) GaragePanel1Update(53);  // 32, 0, 0 and 80, 120, 128
  EXPECT_EQ(one()->shown_entry, -1);
  EXPECT_EQ(one()->cross_fade_running, 0);
}

// Starts in the middle of a cross-fade and makes one call per case, with 48 off the shown alpha
// and 40 onto the incoming one.
TEST_F(GaragePanelUpdateTest, TheCommitWaitsForTheSlowerLayerAndStoresExactly128) {
  struct Case {
    F32 shown, incoming;
    bool commits;
    F32 shown_after, incoming_after;
  };
  // In the first case 8 - 48 is held at 0.0 and 120 + 40 at 128.0, so the commit follows and
  // stores 128.0 and 0.0. In the third, 60 - 48 leaves 12.0, so the full incoming layer has to
  // wait.
  static constexpr Case cases[] = {
      {8.0f, 120.0f, true, 128.0f, 0.0f},     // both arrive in one call
      {48.0f, 100.0f, true, 128.0f, 0.0f},    // the incoming one is held at 128.0
      {60.0f, 120.0f, false, 12.0f, 128.0f},  // it waits there for the shown one
      {0.0f, 70.0f, false, 0.0f, 110.0f},     // the shown one waits at 0.0
  };
  for (const Case& c : cases) {
    one()->cross_fade_running = 1;
    one()->text_alpha = c.shown;
    one()->fade_level = c.incoming;
    one()->next_entry = 9;
    one()->shown_entry = 2;
    GaragePanel1Update(53);
    const float shown = HostFloat(c.shown);
    EXPECT_EQ(one()->cross_fade_running, c.commits ? 0 : 1) << shown;
    EXPECT_EQ(one()->shown_entry, c.commits ? 9 : 2) << shown;
    EXPECT_EQ(HostFloat(one()->text_alpha), HostFloat(c.shown_after)) << shown;
    EXPECT_EQ(HostFloat(one()->fade_level), HostFloat(c.incoming_after)) << shown;
  }
}

// Closing takes two presses: the first sets close_request to 1 and fades nothing, the second sets
// it to 2 and starts the fade-out.
TEST_F(GaragePanelUpdateTest, TriangleArmsThenClosesAndWinsOverADirectionOfTheSameFrame) {
  one()->text_alpha = 128.0f;
  GaragePreviewLoadStatus = 1;

  Press(kTriangle | kRight);
  GaragePanel1Update(53);
  EXPECT_EQ(one()->close_request, 1);
  EXPECT_EQ(one()->refresh_request, 0) << "the direction of a close frame is lost";
  EXPECT_EQ(HostFloat(one()->text_alpha), 128.0f);

  Press(kTriangle | kCircle | kRight);  // both together are no close input
  GaragePanel1Update(53);
  EXPECT_EQ(one()->close_request, 1);
  EXPECT_EQ(one()->cross_fade_running, 1) << "the direction was taken and accepted";
  // Ends the cross-fade that the accepted direction began, so that the close below starts from a
  // full alpha.
  one()->cross_fade_running = 0;
  one()->text_alpha = 128.0f;
  one()->fade_level = 0.0f;

  Press(kTriangle);
  GaragePanel1Update(53);  // closing in the same call: 98, then 68, 38, 8, 0
  EXPECT_EQ(one()->close_request, 2);
  EXPECT_EQ(HostFloat(one()->text_alpha), 98.0f);
  Press(0);
  // After these three frames the alpha is 8, still above zero, so release stays 0; the next step
  // of 30 is held at 0.0 and releases the panel.
  for (i32 frame = 0; frame < 3; ++frame) GaragePanel1Update(53);
  EXPECT_EQ(one()->release, 0);
  GaragePanel1Update(53);
  EXPECT_EQ(one()->release, 1);
}

// With a dialog open the pending request is still accepted, but the triangle is ignored and
// neither the alphas nor the frame count move.
TEST_F(GaragePanelUpdateTest, ADialogHoldsInputFadeAndCountButNotAcceptanceOrClosing) {
  MenuDialogOpen = 1;
  GaragePreviewLoadStatus = 1;
  one()->refresh_request = 1;
  one()->text_alpha = 128.0f;
  one()->frame_count = 5;
  Press(kTriangle);
  GaragePanel1Update(53);
  EXPECT_EQ(one()->close_request, 0);
  EXPECT_EQ(one()->refresh_request, 0);
  EXPECT_EQ(one()->cross_fade_running, 1);
  EXPECT_EQ(HostFloat(one()->text_alpha), 128.0f);
  EXPECT_EQ(one()->frame_count, 5u);

  MenuLeaveRequest = 1;  // the menu's close fades the panel with a dialog up, and without a request
  GaragePanel1Update(53);
  // The menu's close takes off its own step, 128 - 30 = 98, and leaves cross_fade_running set, so
  // the fade can go on once the request is gone.
  EXPECT_EQ(HostFloat(one()->text_alpha), 98.0f);
  EXPECT_EQ(one()->cross_fade_running, 1);
  MenuLeaveRequest = 0;
  MenuDialogOpen = 0;
  Press(0);
  GaragePanel1Update(53);  // the cross-fade resumes from where it stood
  // 98 less the outgoing step of 48.
  EXPECT_EQ(HostFloat(one()->text_alpha), 50.0f);
}

// The creator takes its category from the cursor at that time, 6. The cursor then moves to 8,
// which has no part, and the first update picks that up without a button press. Both steps are 64,
// so the second call commits.
TEST_F(GaragePanelUpdateTest, Panel3CommitsTheSelectionEntryAndCategoryTheFrameItArrives) {
  MenuSlotTables->draws[54] = nullptr;
  GarageCursorSlot = 6;
  GaragePanel3Create();
  GarageCursorSlot = 8;
  PartSlotTables[0][8] = -1;
  GaragePartIndex = 44;
  GaragePanel3Update(54);
  EXPECT_EQ(three()->next_category, 8);
  EXPECT_EQ(three()->next_entry, -1);
  EXPECT_EQ(three()->shown_category, 6);
  GaragePartIndex = 45;  // read at the commit
  GaragePanel3Update(54);
  EXPECT_EQ(three()->cross_fade_running, 0);
  EXPECT_EQ(three()->shown_selection, 45);
  EXPECT_EQ(three()->shown_entry, -1);
  EXPECT_EQ(three()->shown_category, 8);
  EXPECT_EQ(three()->next_category, 8);
}

// The other screen's updates react to the held word: the same up bit counts when held and not when
// merely pressed. They also wait for the screen step and the model stage instead of the preview
// load status.
TEST_F(GaragePanelUpdateTest, TheOtherScreensUpdatesReadHeldButtonsAndWaitForItsModel) {
  struct Case {
    u64 input;
    u8 request;
  } const cases[] = {{kHeldUp, 1}, {kHeldL1, 1}, {kHeldRight, 0}, {kUp | kDown, 0}};
  // At this step no request is accepted, so it can still be read after the call.
  MenuScreenStep = 99;
  for (const Case& c : cases) {
    three()->refresh_request = 0;
    Press(c.input);
    GaragePanel3UpdateAlt(221);
    EXPECT_EQ(three()->refresh_request, c.request) << std::hex << c.input;
  }

  // A request of 2 has no meaning of its own there.
  Press(0);
  one()->refresh_request = 2;
  one()->shown_selection = 3;
  // The other screen's panel 1 takes its entry from this buffer, not from the last loaded preview
  // file.
  DialogBufferEntryA = New<u8>(0x60).As<DialogBufferEntry>();
  DialogBufferEntryA.Load()->text_entry = 23;
  // Both conditions are needed: step 99 fails with stage 2, and step 100 fails with stage 1.
  struct Gate {
    i8 step, stage;
    bool taken;
  } const gates[] = {{99, 2, false}, {100, 1, false}, {100, 2, true}};
  for (const Gate& g : gates) {
    MenuScreenStep = g.step;
    ModelSetUpStage = g.stage;
    GaragePanel1UpdateAlt(220);
    EXPECT_EQ(one()->refresh_request, g.taken ? 0 : 2) << +g.step << " " << +g.stage;
  }
  EXPECT_EQ(one()->next_entry, 23);
  // Both alt steps are 128: the commit comes with the same call, and leaves the selection.
  EXPECT_EQ(one()->shown_entry, 23);
  EXPECT_EQ(one()->shown_selection, 3);

  three()->refresh_request = 1;
  // Differs from the shown category of 0, so a commit that copied the category would show.
  three()->next_category = 4;
  GaragePanel3UpdateAlt(221);
  EXPECT_EQ(three()->next_entry, 1);
  EXPECT_EQ(three()->shown_category, 0) << "the other screen's panel 3 keeps its category";
}

// These creators fill in the entry at once, without a request: panel 1 from the dialog buffer,
// panel 3 with a fixed 1 and its category from the second argument.
TEST_F(GaragePanelUpdateTest, TheOtherScreensCreatorsTakeTheirHintAndTheirEntries) {
  DialogBufferEntryA = New<u8>(0x60).As<DialogBufferEntry>();
  DialogBufferEntryA.Load()->text_entry = 31;
  // Leftovers from an earlier use: panel 1's creator clears its request, while panel 3's does not
  // touch it.
  one()->refresh_request = 2;
  three()->refresh_request = 1;
  GaragePanel1CreateAlt(220);
  GaragePanel3CreateAlt(221, 9);
  EXPECT_EQ(MenuSlotTables->updates[220].Load(), GaragePanel1UpdateAlt);
  EXPECT_EQ(MenuSlotTables->draws[220].Load(), GaragePanel1Draw);
  EXPECT_EQ(MenuSlotTables->finals[220].Load(), GaragePanel1Final);
  EXPECT_EQ(MenuSlotTables->updates[221].Load(), GaragePanel3UpdateAlt);
  EXPECT_EQ(MenuSlotTables->draws[221].Load(), GaragePanel3Draw);
  EXPECT_EQ(one()->slot, 220);
  EXPECT_EQ(one()->shown_entry, 31);
  EXPECT_EQ(one()->next_entry, 31);
  EXPECT_EQ(one()->refresh_request, 0);
  EXPECT_EQ(HostFloat(one()->x), 328.0f);
  EXPECT_EQ(three()->slot, 221);
  EXPECT_EQ(three()->shown_entry, 1);
  EXPECT_EQ(three()->next_category, 9);
  EXPECT_EQ(three()->shown_category, 9);
  EXPECT_EQ(three()->refresh_request, 1) << "left as the last use left it";
  EXPECT_EQ(three()->cross_fade_running, 1);

  // Taken: nothing is written, and nothing in front of the tables.
  three()->slot = 5;
  GaragePanel3CreateAlt(221, 2);
  EXPECT_EQ(three()->slot, 5);
  EXPECT_EQ(three()->shown_category, 9);
}

// The count rises only while it is below 1000000. A value already beyond that, such as 0xFFFFFFFF,
// stays as it is and does not wrap to 0.
TEST_F(GaragePanelUpdateTest, TheFrameCountsStopAtOneMillionAndOnlyPanel4CountsUnderADialog) {
  struct Case {
    u32 before;
    u8 dialog;
    u32 one, four, five;
  } const cases[] = {{999999, 0, 1000000, 1000000, 1000000},
                     {1000000, 0, 1000000, 1000000, 1000000},
                     {0xFFFFFFFF, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
                     {7, 1, 7, 8, 7}};
  for (const Case& c : cases) {
    MenuDialogOpen = c.dialog;
    one()->frame_count = c.before;
    four()->frame_count = c.before;
    five()->frame_count = c.before;
    GaragePanel1Update(53);
    GaragePanel4Update(0);
    GaragePanel5Update(52);
    EXPECT_EQ(one()->frame_count, c.one) << c.before;
    EXPECT_EQ(four()->frame_count, c.four) << c.before;
    EXPECT_EQ(five()->frame_count, c.five) << c.before;
  }
}

// With five items the target runs from 0 to 4: down from 4 gives 0 and up from 0 gives 4. Down
// wins over up, and triangle or circle in the same frame blocks the step.
TEST_F(GaragePanelUpdateTest, Panel4StepsItsTargetWithWrapAroundOnceThePreviewHasLoaded) {
  four()->item_count = 5;
  // With no page slot the pad is read without the page check tested further down.
  four()->page_slot = -1;
  four()->fade_step = 12.8f;
  struct Case {
    u64 input;
    u8 from, to;
  } const cases[] = {{kDown, 3, 4},
                     {kDown, 4, 0},
                     {kUp, 0, 4},
                     {kUp, 3, 2},
                     {kUp | kDown, 1, 2},
                     {kDown | kTriangle, 1, 1},
                     {kDown | kCircle, 1, 1}};
  GaragePreviewLoadStatus = 1;
  for (const Case& c : cases) {
    four()->target_item = c.from;
    four()->cross_fade_running = 0;
    Press(c.input);
    GaragePanel4Update(0);
    EXPECT_EQ(four()->target_item, c.to) << std::hex << c.input << " from " << +c.from;
    EXPECT_EQ(four()->step_request, 0);
  }
  // A request of 3 steps back, and a request waits while a load runs, whatever the gate.
  Press(0);
  four()->target_item = 2;
  // A request left in the record works without the pad. The page check fails here, 0 against -1,
  // yet the step from 2 to 1 is taken as soon as the load status is 1.
  four()->step_request = 3;
  four()->page_slot = 3;
  four()->page_value = -1;
  MenuCursorTable[3] = 0;
  GaragePreviewLoadStatus = 2;
  GaragePanel4Update(0);
  EXPECT_EQ(four()->step_request, 3);
  GaragePreviewLoadStatus = 1;
  GaragePanel4Update(0);
  EXPECT_EQ(four()->target_item, 1);
  EXPECT_EQ(four()->cross_fade_running, 1);

  // The gate: the page's word at 0x49088C must hold the page value for the pad to be read.
  Press(kDown);
  GaragePanel4Update(0);
  EXPECT_EQ(four()->target_item, 1);
  // Now the cursor word equals page_value, so the same press that was ignored one call earlier
  // moves the target.
  MenuCursorTable[3] = -1;
  GaragePanel4Update(0);
  EXPECT_EQ(four()->target_item, 2);
  four()->unk34 = 1;  // buttons off
  GaragePanel4Update(0);
  EXPECT_EQ(four()->target_item, 2);
}

// This panel cross-fades by the step in its record, 8 - 8 = 0 and 120 + 8 = 128, but closes by the
// shared fade-out step of 30.
TEST_F(GaragePanelUpdateTest, Panel4CrossFadesByItsOwnStepAndClosesForGoodOnTheListsClose) {
  four()->fade_step = 8.0f;
  four()->cross_fade_running = 1;
  four()->text_alpha = 8.0f;
  four()->fade_level = 120.0f;
  four()->target_item = 3;
  GaragePanel4Update(0);
  EXPECT_EQ(four()->cross_fade_running, 0);
  EXPECT_EQ(four()->shown_item, 3);
  EXPECT_EQ(HostFloat(four()->text_alpha), 128.0f);
  EXPECT_EQ(HostFloat(four()->fade_level), 0.0f);

  four()->cross_fade_running = 1;
  MenuFadeAllLists = 1;
  GaragePanel4Update(0);  // 98 and 0
  // The first update has copied the request into closing, so clearing the flag doesn't stop the
  // fade: 98 goes on to 68, 38, 8 and 0.
  MenuFadeAllLists = 0;
  EXPECT_EQ(four()->closing, 1);
  EXPECT_EQ(HostFloat(four()->text_alpha), 98.0f);
  for (i32 frame = 0; frame < 3; ++frame) GaragePanel4Update(0);
  EXPECT_EQ(four()->release, 0);
  GaragePanel4Update(0);
  EXPECT_EQ(four()->release, 1);
  // While it closes, the cross-fade is neither advanced nor ended.
  EXPECT_EQ(four()->cross_fade_running, 1);
}

// The two caption tables get different address ranges with the category as the last digit, so a
// pointer shows both which table it came from and for which category.
TEST_F(GaragePanelUpdateTest, Panel5ShowsTheRecordOfTheCategoryCurrentAtTheCommit) {
  for (i32 k = 0; k < kPartSlots; ++k) {
    NextCaptionTable[k] = Ptr<CaptionTextBlock>(0x100000 + k);
    CurrentCaptionTable[k] = Ptr<CaptionTextBlock>(0x200000 + k);
  }
  struct Case {
    u64 input;
    u8 request;
  } const cases[] = {{kLeft, 1}, {kUp | kCircle, 1}, {kUp | kTriangle, 0}, {0x100, 0}};
  // Keeps requests from being accepted, so each case can read the one its input raised.
  GaragePreviewLoadStatus = 3;
  for (const Case& c : cases) {
    five()->refresh_request = 0;
    Press(c.input);
    GaragePanel5Update(52);
    EXPECT_EQ(five()->refresh_request, c.request) << std::hex << c.input;
  }

  Press(0);
  five()->text_alpha = 128.0f;
  GarageCursorSlot = 4;
  GaragePreviewLoadStatus = 1;
  five()->refresh_request = 1;
  GaragePanel5Update(52);  // 64 and 64
  EXPECT_EQ(five()->next_text.Load().address, 0x100004u);
  EXPECT_EQ(five()->next_entry, 1);
  // The cursor moves on in the middle of the fade. At the commit the shown text comes from the
  // current table for category 7, not from the next_text stored for category 4.
  GarageCursorSlot = 7;
  PartSlotTables[0][7] = -1;
  MenuLeaveRequest = 1;  // the close does not latch
  GaragePanel5Update(52);
  // The close lowers both alphas, 64 - 30 = 34, which is why the incoming one continues at 34 + 64
  // = 98 in the next call.
  EXPECT_EQ(HostFloat(five()->text_alpha), 34.0f);
  MenuLeaveRequest = 0;
  GaragePanel5Update(52);  // 0 and 98
  GaragePanel5Update(52);  // 0 and 128
  EXPECT_EQ(five()->cross_fade_running, 0);
  EXPECT_EQ(five()->shown_text.Load().address, 0x200007u);
  EXPECT_EQ(five()->shown_entry, 1) << "the entry of the accepted request";
  EXPECT_EQ(HostFloat(five()->text_alpha), 128.0f);
}

}  // namespace
}  // namespace lifted
