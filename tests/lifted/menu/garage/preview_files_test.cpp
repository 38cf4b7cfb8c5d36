// The parts panel's preview files: loaded by turns into two buffers, and taken apart.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/library/support/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/files/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Each test gets a fresh panel record and its own 0x30000-byte pack, which GaragePreviewFiles
// points at, so UnpackGaragePreviewFile reads what PlantEntry wrote.
class GaragePreviewFileTest : public GameTest {
 protected:
  GaragePreviewFileTest() {
    GaragePartsPanelWorkPointer = New<GaragePartsPanelWork>();
    pack_ = NewBytes(0x30000).As<u8>();
    GaragePreviewFiles->pack = pack_;
  }

  // Entry e of the pack: its kind, and `bytes` bytes of `fill` at `offset`.
  void PlantEntry(i32 e, u8 kind, u32 offset, u32 bytes, u8 fill) {
    pack_[6 + e] = kind;
    // Sizes start at 0x14 and offsets at 0x34, which leaves room for eight sizes: e must stay
    // below 8, or entry 8's size would land on entry 0's offset.
    pack_.As<u32>(0x14 + 4 * e)[0] = bytes;
    pack_.As<u32>(0x34 + 4 * e)[0] = offset;
    for (u32 i = 0; i < bytes; ++i) pack_[static_cast<i32>(offset + i)] = fill;
  }

  Ptr<u8> pack_;
};

TEST_F(GaragePreviewFileTest, LoadsAlternateBetweenTheBuffersAndAnEmptySlotTakesTheNoPartFile) {
  const auto& loads = Stub(LoadDiscFile);
  GaragePreviewFiles->buffer_a = Ptr<u8>(0x100000);
  GaragePreviewFiles->buffer_b = Ptr<u8>(0x200000);
  FileNumberBases[4] = 1500;
  GarageCursorSlot = 4;
  PartSlotTables[0][4] = 6;
  DiscLoader->finished_entry = 0;
  // The first two calls share one load: with finished_entry at 0 the call returns 2, and once it
  // is 1 the next returns 0 without asking for a file again.
  EXPECT_EQ(LoadGaragePreviewFile(), 2);
  EXPECT_EQ(GaragePreviewLoadStatus, 2);
  DiscLoader->finished_entry = 1;
  EXPECT_EQ(LoadGaragePreviewFile(), 0);
  EXPECT_EQ(GaragePreviewFiles->next_buffer, 1);
  // An empty slot's -1 is not added to the base, which would give 1499; file 3790 is loaded
  // instead, into the other buffer.
  PartSlotTables[0][4] = -1;
  LoadGaragePreviewFile();
  EXPECT_EQ(GaragePreviewLoadStatus, 3);
  EXPECT_EQ(GaragePreviewFiles->next_buffer, 0);
  EXPECT_THAT(loads, ElementsAre(FieldsAre(1506, Ptr<void>(0x100000), 0u, 0),
                                 FieldsAre(3790, Ptr<void>(0x200000), 0u, 0)));
}

TEST_F(GaragePreviewFileTest, ImagesGoToTheirBuffersInOrderAndTheCategoryPicksItsModel) {
  // Kind 0 is a real kind, the entry that work->model ends up pointing at, so unused entries need
  // 0xFF to be passed over.
  for (i32 e = 0; e < 10; ++e) pack_[6 + e] = 0xFF;
  PlantEntry(0, 1, 0x100, 0x10, 0xA1);
  PlantEntry(1, 2, 0x200, 4, 0);
  PlantEntry(2, 1, 0x300, 0x10, 0);
  pack_.As<u32>(0x300)[0] = 119;  // not copied, but it uses up its buffer
  PlantEntry(3, 0, 0x400, 4, 0);
  PlantEntry(4, 2, 0x500, 4, 0);
  const Ptr<GaragePartsPanelWork> work = GaragePartsPanelWorkPointer;
  // Stale pointers tell an entry that is left alone from one that is cleared: images[1] belongs to
  // the skipped image and keeps its value, images[3] has no image in the pack and becomes null.
  work->images[1] = Ptr<u8>(0x123450);
  work->images[3] = Ptr<u8>(0x123460);
  GarageCursorSlot = 10;
  PartSlotTables[1][10] = 2;

  UnpackGaragePreviewFile();

  EXPECT_EQ(work->images[0].Load().address, (&work->image_buffers[0]).address);
  // One byte more than the image's 0x10 is read, so the closing 0 shows where the copy stopped.
  EXPECT_EQ(HostBytes(work->image_buffers[0], 0x11),
            (std::vector<u8>{0xA1, 0xA1, 0xA1, 0xA1, 0xA1, 0xA1, 0xA1, 0xA1, 0xA1, 0xA1, 0xA1, 0xA1,
                             0xA1, 0xA1, 0xA1, 0xA1, 0}));
  EXPECT_EQ(work->images[1].Load().address, 0x123450u);
  EXPECT_EQ(work->images[2].Load().address, 0u);
  EXPECT_EQ(work->images[3].Load().address, 0u);
  EXPECT_EQ(work->category_model.Load().address, pack_.address + 0x500);  // the second
  EXPECT_EQ(work->model.Load().address, pack_.address + 0x400);
}

TEST_F(GaragePreviewFileTest, AnImageLargerThanItsBufferStopsAtTheBuffersEnd) {
  for (i32 e = 0; e < 10; ++e) pack_[6 + e] = 0xFF;
  // 0x18010 is 0x10 bytes more than an image buffer holds, so an uncut copy would put 0x5C at the
  // start of image_buffers[1].
  PlantEntry(0, 1, 0x100, 0x18010, 0x5C);
  PlantEntry(1, 0, 0x100, 4, 0x5C);
  const Ptr<GaragePartsPanelWork> work = GaragePartsPanelWorkPointer;
  GarageCursorSlot = 6;
  UnpackGaragePreviewFile();
  EXPECT_EQ(work->image_buffers[0][0x17FFF], 0x5C);
  EXPECT_EQ(work->image_buffers[1][0], 0) << "the next buffer is not touched";
}

TEST_F(GaragePreviewFileTest, APackWithoutTheCategorysModelLeavesTheLastOne) {
  for (i32 e = 0; e < 10; ++e) pack_[6 + e] = 0xFF;
  PlantEntry(0, 0, 0x100, 4, 0);
  PlantEntry(1, 2, 0x200, 4, 0);
  const Ptr<GaragePartsPanelWork> work = GaragePartsPanelWorkPointer;
  work->category_model = Ptr<u8>(0x777770);
  GarageCursorSlot = 9;  // the third model entry, which this pack lacks
  PartSlotTables[1][9] = 1;
  UnpackGaragePreviewFile();
  EXPECT_EQ(work->category_model.Load().address, 0x777770u);
}

}  // namespace
}  // namespace lifted
