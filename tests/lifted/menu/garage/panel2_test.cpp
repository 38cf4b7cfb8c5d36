/*
 * Drives garage panel 2 frame by frame through creation, a refresh request, the cross-fade and the
 * close. A direction press raises refresh_request, the update accepts it once the preview load
 * status is 1, and two levels then move in opposite directions until the incoming layer is
 * committed as the shown one. The commit also copies the incoming part records over the shown
 * ones, so the fixture fills that memory with a recognisable pattern. Closing takes a different
 * path: both levels fall to zero, release is set, and only then does the final routine empty the
 * slot. The last test covers the close of panels 1 and 3.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Exclusive end of the record pairs: the last pair checked here starts at 0x490388 and is 0x120
// bytes long.
constexpr u32 kPairsEnd = 0x4904A8;

class GaragePanel2Test : public GameTest {
 protected:
  GaragePanel2Test() {
    GaragePanel2Record = New<GaragePanelRecord>();
    // Three different step sizes show which one a fade used: 50 when closing, 48 for the outgoing
    // layer and 40 for the incoming one.
    GaragePanel2FadeOutStep = 50.0f;
    GaragePanel2OutgoingStep = 48.0f;
    GaragePanel2IncomingStep = 40.0f;
    // Gives every category a part. Tests write -1 into one entry to take its part away.
    for (i32 k = 0; k < kPartSlots; ++k) PartSlotTables[0][k] = k;
    // Every byte of the pairs tells where it lies.
    for (u32 a = kPartRecordPairs; a < kPairsEnd; ++a) Ptr<u8>{a}[0] = static_cast<u8>(a * 7);
  }

  // Reads the global again on each call, so it yields null once GaragePanel2Final has cleared the
  // pointer.
  Ptr<GaragePanelRecord> panel() { return GaragePanel2Record; }
  // `n` runs of the panel's update alone.
  void Frames(i32 n) {
    for (i32 i = 0; i < n; ++i) GaragePanel2Update(56);
  }
  // Copies the bytes out, so the result stays a snapshot when the panel writes to that memory
  // later.
  std::vector<u8> Bytes(u32 from, u32 count) {
    std::vector<u8> bytes;
    for (u32 i = 0; i < count; ++i) bytes.push_back(Ptr<u8>(from + i)[0]);
    return bytes;
  }
  // A panel at rest on the shown layer, a refresh for category 5 accepted.
  void StartCrossFade() {
    // Only the request is planted; cross_fade_running is left for the update to set. Shown
    // category 2 and cursor 5 differ, so a test can see when the commit happens.
    panel()->text_alpha = 128.0f;
    panel()->fade_level = 0.0f;
    panel()->shown_category = 2;
    GarageCursorSlot = 5;
    GaragePartIndex = 77;
    GarageRefreshDone = 1;
    GaragePreviewLoadStatus = 1;
    panel()->refresh_request = 1;
  }
};

TEST_F(GaragePanel2Test, CreationTakesSlot56AndStartsFadedOutWithTheCategorysEntry) {
  GarageCursorSlot = 4;
  // A category without a part gets entry -1; with a part, as for category 3 below, the entry is 1.
  PartSlotTables[0][4] = -1;
  panel()->style_bits = 0x1234567890ABCDFFu;
  // Creation leaves the shown selection alone, so this marker must survive.
  panel()->shown_selection = 99;
  GaragePanel2Create();

  EXPECT_EQ(MenuSlotTables->updates[56].Load(), GaragePanel2Update);
  EXPECT_EQ(MenuSlotTables->draws[56].Load(), GaragePanel2Draw);
  EXPECT_EQ(MenuSlotTables->finals[56].Load(), GaragePanel2Final);
  EXPECT_EQ(panel()->slot, 56);
  // The selectors' byte becomes 0x48; the byte at +0x24 within the same word is cleared too.
  EXPECT_EQ(panel()->style_bits, 0x1234560090ABCD48u);
  EXPECT_EQ(panel()->shown_entry, -1);
  EXPECT_EQ(panel()->next_entry, -1);
  EXPECT_EQ(panel()->shown_selection, 99);
  EXPECT_EQ(panel()->cross_fade_running, 1);
  EXPECT_EQ(panel()->blended, 1);
  EXPECT_EQ(HostFloat(panel()->y), 280.0f);
  EXPECT_EQ(HostFloat(panel()->base_y), 280.0f);
  EXPECT_EQ(HostFloat(panel()->z), 1.0f);
  EXPECT_EQ(HostFloat(panel()->colour[1]), 210.0f);

  GarageCursorSlot = 3;
  // A set draw routine marks the slot as taken. Without clearing it the second creation would be
  // refused; the update routine still in place does not prevent it.
  MenuSlotTables->draws[56] = nullptr;
  GaragePanel2Create();
  EXPECT_EQ(panel()->shown_entry, 1);
}

TEST_F(GaragePanel2Test, ATakenSlotMakesNoPanel) {
  MenuSlotTables->draws[56] = Fn<void(i32)>(0x100000);
  MenuSlotTables->updates[kMenuSlots - 1] = Fn<void(i32)>(0x200000);
  panel()->slot = 3;
  GaragePanel2Create();
  EXPECT_EQ(MenuSlotTables->updates[kMenuSlots - 1].Load().pc, 0x200000u);
  EXPECT_EQ(panel()->slot, 3);
}

TEST_F(GaragePanel2Test, OnlyAPlainDirectionPressWithNoDialogAsksForARefresh) {
  struct Case {
    u64 input;
    u8 dialog, request;
  } const cases[] = {{0x10, 0, 1},       {0x80, 0, 1}, {0x01, 0, 0},
                     {0x10000020, 0, 0}, {0x40, 1, 0}, {0x0F00000000, 0, 0}};
  // With the load status at 3 the request stays pending after the frame, so the flag can still be
  // read. At status 1 the same update could accept it and reset it to 0.
  GaragePreviewLoadStatus = 3;  // no request is taken yet
  for (const Case& c : cases) {
    panel()->refresh_request = 0;
    MenuInputBlock[0]->all = c.input;
    MenuDialogOpen = c.dialog;
    Frames(1);
    EXPECT_EQ(panel()->refresh_request, c.request) << std::hex << c.input;
  }
}

TEST_F(GaragePanel2Test, ARequestWaitsForTheLoadThenCrossFadesAndCommitsAtExactlyZeroAnd128) {
  StartCrossFade();
  GaragePreviewLoadStatus = 2;
  Frames(3);
  EXPECT_EQ(panel()->refresh_request, 1);
  EXPECT_EQ(HostFloat(panel()->text_alpha), 128.0f);

  GaragePreviewLoadStatus = 1;
  // Taken before the commit to show later that the copy runs one way and stops after category 13:
  // neither the incoming record 13 nor the pair behind it may change.
  const std::vector<u8> incoming13 = Bytes(UpperPartRecord(13), 0xB0);
  const std::vector<u8> pair14 = Bytes(0x490388, 0x120);
  // The shown layer falls 128, 80, 32, 0 and the incoming rises 40, 80, 120, 128.
  Frames(3);
  EXPECT_EQ(panel()->refresh_request, 0);
  EXPECT_EQ(panel()->next_category, 5);
  EXPECT_EQ(panel()->next_entry, 1);
  EXPECT_EQ(HostFloat(panel()->text_alpha), 0.0f);
  EXPECT_EQ(HostFloat(panel()->fade_level), 120.0f);
  EXPECT_EQ(panel()->cross_fade_running, 1);
  EXPECT_EQ(panel()->shown_category, 2);
  // The two halves of the first pair still differ, so nothing was copied early. The fill
  // guarantees a difference: 0xA0 bytes apart, the pattern differs by 0xA0 * 7 = 0x460, or 0x60 in
  // a byte.
  EXPECT_NE(Bytes(kPartRecordPairs, 0xA0), Bytes(kPartRecordPairs + 0xA0, 0xA0));

  // The outgoing level reached 0 a frame ago, but the commit waits for the incoming one to go from
  // 120 to 128. The levels then swap roles: the new shown layer is at 128 and the incoming level
  // returns to 0.
  Frames(1);
  EXPECT_EQ(panel()->cross_fade_running, 0);
  EXPECT_EQ(panel()->shown_category, 5);
  EXPECT_EQ(panel()->shown_entry, 1);
  EXPECT_EQ(panel()->shown_selection, 77);
  EXPECT_EQ(GarageRefreshDone, 0);
  EXPECT_EQ(HostFloat(panel()->text_alpha), 128.0f);
  EXPECT_EQ(HostFloat(panel()->fade_level), 0.0f);
  for (i32 c = 0; c < kPartSlots; ++c) {
    // Records are stored in pairs, shown half first, so a pair starts at twice the offset that the
    // record would have in a single list.
    const u32 shown = kPartRecordPairs + 2 * PartRecordOffset(c);
    EXPECT_EQ(Bytes(shown, kPartRecordBytes[c]), Bytes(UpperPartRecord(c), kPartRecordBytes[c]))
        << c;
  }
  EXPECT_EQ(Bytes(UpperPartRecord(13), 0xB0), incoming13);
  EXPECT_EQ(Bytes(0x490388, 0x120), pair14);
  // Three frames of waiting and four of fading: the count also runs while a request is pending.
  EXPECT_EQ(panel()->frame_count, 7u);
}

TEST_F(GaragePanel2Test, ACategoryWithoutAPartCommitsTheLayerButCopiesNoRecords) {
  StartCrossFade();
  PartSlotTables[0][5] = -1;
  const std::vector<u8> before = Bytes(kPartRecordPairs, kPairsEnd - kPartRecordPairs);
  Frames(4);
  EXPECT_EQ(panel()->cross_fade_running, 0);
  EXPECT_EQ(panel()->shown_entry, -1);
  EXPECT_EQ(panel()->shown_category, 5);
  EXPECT_EQ(GarageRefreshDone, 0);
  EXPECT_EQ(HostFloat(panel()->text_alpha), 128.0f);
  EXPECT_EQ(Bytes(kPartRecordPairs, kPairsEnd - kPartRecordPairs), before);
}

TEST_F(GaragePanel2Test, ADialogHoldsTheCrossFadeAndTheCountButNotTheAcceptance) {
  // The request is accepted under the dialog, but the levels stay at their starting values and the
  // frame count stays at 10.
  StartCrossFade();
  MenuDialogOpen = 1;
  panel()->frame_count = 10;
  Frames(5);
  EXPECT_EQ(panel()->refresh_request, 0);
  EXPECT_EQ(panel()->next_category, 5);
  EXPECT_EQ(HostFloat(panel()->text_alpha), 128.0f);
  EXPECT_EQ(panel()->frame_count, 10u);
}

TEST_F(GaragePanel2Test, ClosingFadesBothLayersThenTheFinalRoutineEmptiesTheSlot) {
  GaragePanel2Create();
  StartCrossFade();
  // Withdraws the helper's request, so that only the close moves the two levels.
  panel()->refresh_request = 0;
  panel()->fade_level = 30.0f;
  MenuLeaveRequest = 1;
  // Release is not set yet, so this call must leave the slot in place.
  GaragePanel2Final(56);
  EXPECT_EQ(MenuSlotTables->draws[56].Load(), GaragePanel2Draw);

  Frames(2);  // 128, 78, 28 and 30, 0
  EXPECT_EQ(HostFloat(panel()->text_alpha), 28.0f);
  EXPECT_EQ(HostFloat(panel()->fade_level), 0.0f);
  EXPECT_EQ(panel()->release, 0);
  EXPECT_EQ(panel()->cross_fade_running, 1);
  Frames(1);
  EXPECT_EQ(panel()->release, 1);

  // Keeps the record reachable, because the final routine clears the global pointer that panel()
  // reads.
  const Ptr<GaragePanelRecord> record = panel();
  GaragePanel2Final(56);
  EXPECT_EQ(MenuSlotTables->updates[56].Load().pc, 0u);
  EXPECT_EQ(MenuSlotTables->draws[56].Load().pc, 0u);
  EXPECT_EQ(MenuSlotTables->finals[56].Load().pc, 0u);
  EXPECT_EQ(GaragePanel2Record.Load().address, 0u);
  EXPECT_EQ(record->release, 1);
}

TEST_F(GaragePanel2Test, TheFrameCountStopsAtOneMillion) {
  panel()->frame_count = 999999;
  Frames(3);
  EXPECT_EQ(panel()->frame_count, 1000000u);
}

TEST_F(GaragePanel2Test, PanelsOneAndThreeCloseOnRequestAndKeepTheirPointers) {
  GaragePanel1Record = New<GaragePanelRecord>();
  GaragePanel3Record = New<GaragePanelRecord>();
  GaragePanel1Record.Load()->close_request = 7;
  // The request overwrites whatever was there, here 7, with 2 and also returns 2.
  EXPECT_EQ(GaragePanel1RequestClose(), 2);
  EXPECT_EQ(GaragePanel3RequestClose(), 2);
  EXPECT_EQ(GaragePanel1Record.Load()->close_request, 2);
  EXPECT_EQ(GaragePanel3Record.Load()->close_request, 2);

  GaragePanel3Record.Load()->slot = 54;
  GaragePanel3Record.Load()->release = 1;
  MenuSlotTables->updates[54] = Fn<void(i32)>(0x1E1278);
  MenuSlotTables->finals[54] = GaragePanel3Final;
  GaragePanel1Final(53);  // still open: nothing changes
  GaragePanel3Final(54);
  EXPECT_EQ(MenuSlotTables->updates[54].Load().pc, 0u);
  EXPECT_EQ(MenuSlotTables->finals[54].Load().pc, 0u);
  // Unlike panel 2, panel 3 empties its slot without clearing its record pointer.
  EXPECT_NE(GaragePanel3Record.Load().address, 0u);
}

}  // namespace
}  // namespace lifted
