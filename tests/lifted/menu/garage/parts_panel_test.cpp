/*
 * Checks what CreateGaragePartsPanel leaves in the menu slot tables and in the panel's work
 * record. The fixture plants the record, a caption block with the placement and a run of matrix
 * values; a test then sets the cursor slot and part tables, which creation reads, and calls it
 * once. No frame is run, so the values checked come from creation alone.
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

class GaragePartsPanelTest : public GameTest {
 protected:
  GaragePartsPanelTest() {
    GaragePartsPanelWorkPointer = New<GaragePartsPanelWork>();
    // Creation reads the depth as a float at 0x78 and the centre as two signed 16-bit values at
    // 0x7C and 0x7E; the negative x shows that the sign is kept.
    const Ptr<u8> placement = NewBytes(0x80).As<u8>();
    PlantFloats(placement + 0x78, {7.5});
    placement.As<i16>(0x7C)[0] = -12;
    placement.As<i16>(0x7E)[0] = 30;
    CurrentCaptionTable[0] = placement.As<CaptionTextBlock>();
    // 32 floats make two 4x4 matrices. The last is 31 * 0.5 = 15.5, so finding it in the record
    // shows that the copy reaches the end.
    for (i32 i = 0; i < 32; ++i) PlantFloats(GaragePanelMatrices.As<F32>(4 * i), {i * 0.5});
  }
};

TEST_F(GaragePartsPanelTest, TakesSlotElevenAndStartsSlidingInWithTheCursorSlotsPart) {
  GarageCursorSlot = 5;
  PartSlotTables[0][5] = 3;
  PartSlotTables[1][5] = -1;
  GaragePartIndex = 53;
  MenuTextureBankSelect = 1;
  const Ptr<GaragePartsPanelWork> work = GaragePartsPanelWorkPointer;
  work->images[2] = Ptr<u8>(0x1000);
  work->blend_empty = 0xFFFFFFFF00000000;

  CreateGaragePartsPanel();

  EXPECT_EQ(MenuSlotTables->updates[11].Load(), UpdateGaragePartsPanel);
  EXPECT_EQ(MenuSlotTables->draws[11].Load(), DrawGaragePreview);
  EXPECT_EQ(MenuSlotTables->finals[11].Load(), UploadGaragePreviewImages);
  EXPECT_EQ(work->slot, 11);
  EXPECT_EQ(work->category, 5);
  EXPECT_EQ(work->committed_part, 0xFF);
  EXPECT_EQ(work->unkA70, 3);
  EXPECT_EQ(work->part_index, 53);
  EXPECT_EQ(work->slide_state, 1);
  EXPECT_EQ(HostFloat(work->unkA08), 7.5f);
  EXPECT_EQ(HostFloat(work->centre_x), -12);
  EXPECT_EQ(HostFloat(work->centre_y), 30);
  EXPECT_EQ(work->blend_empty, 0x48u);
  EXPECT_EQ(work->upload_rows, 64);
  EXPECT_EQ(work->upload_offset, 1536);
  EXPECT_EQ(work->images[2].Load().address, 0u);
  EXPECT_EQ(HostFloat(work->matrices.As<F32>(4 * 31)[0]), 15.5f);
  EXPECT_EQ(HostFloat(work->slide_positions[2]), 202);
}

TEST_F(GaragePartsPanelTest, AnEmptySlotStartsFromTheFixedDistance) {
  GarageCursorSlot = 2;
  // An empty slot has no caption to read, so the depth is the constant 15, and -1 is held in
  // unkA70 as the byte 0xFF.
  PartSlotTables[0][2] = -1;
  CreateGaragePartsPanel();
  EXPECT_EQ(HostFloat(GaragePartsPanelWorkPointer.Load()->unkA08), 15);
  EXPECT_EQ(GaragePartsPanelWorkPointer.Load()->unkA70, 0xFF);
  EXPECT_EQ(GaragePartsPanelWorkPointer.Load()->upload_rows, 0);
}

TEST_F(GaragePartsPanelTest, ATakenSlotMakesNoPanel) {
  MenuSlotTables->draws[11] = Fn<void(i32)>(0x100000);
  // A marker in the last update entry: a refused creation must leave the tables as they were,
  // whatever slot index it was given.
  MenuSlotTables->updates[kMenuSlots - 1] = Fn<void(i32)>(0x200000);
  CreateGaragePartsPanel();
  EXPECT_EQ(MenuSlotTables->updates[kMenuSlots - 1].Load().pc, 0x200000u);
  EXPECT_EQ(GaragePartsPanelWorkPointer.Load()->slot, 0);
}

}  // namespace
}  // namespace lifted
