/*
 * Runs the update of garage panel 7, the stats panel, on a record filled by hand. A direction
 * press requests a new page, which fades in while the shown one fades out, and the eleven next
 * totals replace the shown ones when both fades have ended. The triangle button sets closing
 * instead, which fades both pages out and sets release, the condition for the final routine to
 * empty the slot.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class GaragePanel7Test : public GameTest {
 protected:
  GaragePanel7Test() {
    GarageStatsPanelPointer = New<GarageStatsPanelRecord>();
    // Closing steps by 40, the outgoing page by 30 and the incoming one by 50, so a level tells
    // which step was applied.
    GaragePanel7FadeOutStep = 40.0f;
    GaragePanel7OutgoingStep = 30.0f;
    GaragePanel7IncomingStep = 50.0f;
    // The two sets of totals do not overlap, so a single word shows which page is on display.
    for (i32 i = 0; i < 11; ++i) panel()->shown_totals[i] = i;
    for (i32 i = 0; i < 11; ++i) panel()->next_totals[i] = 100 + i;
    // Triangle is ignored while the count is 0, so the panel starts past its first frame.
    panel()->frame_count = 5;
  }
  Ptr<GarageStatsPanelRecord> panel() { return GarageStatsPanelPointer; }
  // `n` runs of the panel's update alone.
  void Frames(i32 n) {
    for (i32 i = 0; i < n; ++i) GaragePanel7Update(80);
  }
  std::vector<i32> Shown() {
    std::vector<i32> words;
    for (i32 i = 0; i < 11; ++i) words.push_back(panel()->shown_totals[i]);
    return words;
  }
};

TEST_F(GaragePanel7Test, TheIncomingPageBecomesTheShownOneOnlyAtExactlyZeroAnd128) {
  panel()->text_alpha = 128.0f;
  GaragePreviewLoadStatus = 3;
  GaragePartIndex = 12;
  MenuInputBlock[0]->all = 0x20;
  Frames(1);
  EXPECT_EQ(panel()->refresh_request, 1);
  EXPECT_EQ(panel()->cross_fade_running, 0);

  // Releasing the button prevents a second request; the pending one is accepted as soon as the
  // status is 1.
  MenuInputBlock[0]->all = 0;
  GaragePreviewLoadStatus = 1;
  // Shown 128, 98, 68, 38, 8, 0; incoming 50, 100, 128, ...
  Frames(4);
  EXPECT_EQ(panel()->cross_fade_running, 1);
  EXPECT_EQ(HostFloat(panel()->text_alpha), 8.0f);
  EXPECT_EQ(HostFloat(panel()->fade_level), 128.0f);
  EXPECT_EQ(Shown()[10], 10);
  // The last outgoing step would go from 8 to -22 and stops at 0. The incoming page has waited at
  // 128 since its third step.
  Frames(1);
  EXPECT_EQ(panel()->cross_fade_running, 0);
  EXPECT_EQ(HostFloat(panel()->text_alpha), 128.0f);
  EXPECT_EQ(HostFloat(panel()->fade_level), 0.0f);
  EXPECT_EQ(panel()->shown_selection, 12);
  EXPECT_EQ(Shown(), (std::vector<i32>{100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110}));
  // Five to start with, one frame of waiting and five of fading.
  EXPECT_EQ(panel()->frame_count, 11u);
}

// Closing needs triangle without the 0x20000000 button, no dialog and a nonzero frame count. When
// it is refused for another reason than the dialog, the direction in the same input still counts,
// whereas panel 2 ignores a direction pressed together with triangle.
TEST_F(GaragePanel7Test, TriangleClosesOnlyAfterTheFirstFrameAndThenTakesNoDirection) {
  struct Case {
    u64 input;
    u32 frames;
    u8 dialog;
    i32 closing;
    u8 request;
  } const cases[] = {{0x10000010, 5, 0, 1, 0},
                     {0x10000010, 0, 0, 0, 1},
                     {0x30000010, 5, 0, 0, 1},
                     {0x10000010, 5, 1, 0, 0},
                     {0x20000080, 5, 0, 0, 1}};
  GaragePreviewLoadStatus = 0;
  for (const Case& c : cases) {
    panel()->closing = 0;
    panel()->refresh_request = 0;
    panel()->frame_count = c.frames;
    MenuDialogOpen = c.dialog;
    MenuInputBlock[0]->all = c.input;
    Frames(1);
    EXPECT_EQ(panel()->closing, c.closing) << std::hex << c.input << " " << c.frames;
    EXPECT_EQ(panel()->refresh_request, c.request) << std::hex << c.input << " " << c.frames;
  }
}

TEST_F(GaragePanel7Test, ItsOwnCloseFadesBothPagesOutEvenUnderADialogThenReleases) {
  panel()->text_alpha = 70.0f;
  panel()->fade_level = 30.0f;
  panel()->cross_fade_running = 1;
  panel()->closing = 1;
  MenuDialogOpen = 1;
  Frames(1);
  EXPECT_EQ(HostFloat(panel()->text_alpha), 30.0f);
  EXPECT_EQ(HostFloat(panel()->fade_level), 0.0f);
  EXPECT_EQ(panel()->release, 0);
  Frames(1);
  EXPECT_EQ(panel()->release, 1);
  EXPECT_EQ(panel()->cross_fade_running, 1);
  EXPECT_EQ(Shown()[0], 0);
  // The dialog stops the count but not the close.
  EXPECT_EQ(panel()->frame_count, 5u);

  const u32 record = panel().address;
  panel()->slot = 80;
  MenuSlotTables->updates[80] = GaragePanel7Update;
  MenuSlotTables->draws[80] = GarageStatsPanelDraw;
  GarageStatsPanelFinal(80);
  EXPECT_EQ(MenuSlotTables->updates[80].Load().pc, 0u);
  EXPECT_EQ(MenuSlotTables->draws[80].Load().pc, 0u);
  EXPECT_EQ(GarageStatsPanelPointer.Load().address, record);  // the pointer stays
}

TEST_F(GaragePanel7Test, AnOpenPanelKeepsItsSlot) {
  // Release is still 0 in the new record, so the final routine must leave the draw entry alone.
  panel()->slot = 80;
  MenuSlotTables->draws[80] = GarageStatsPanelDraw;
  GarageStatsPanelFinal(80);
  EXPECT_EQ(MenuSlotTables->draws[80].Load(), GarageStatsPanelDraw);
}

}  // namespace
}  // namespace lifted
