// The part slots of the view's machine record: the kept models of a kind with a draw record for
// each group, its colour ramps and its node trees.

#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/kernel/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;

PENDING(0x0EE500, 0, i32, KindCase, Ptr<PartSelectionRecord> selection, Ptr<PartSlot> slot,
        i32 kind, Ptr<void> unused, Ptr<Ptr<u8>> cursor)

class PartSlotTest : public GameTest {
 protected:
  PartSlotTest() {
    for (i32 k = 0; k < 15; ++k) {
      // The numbers differ by kind, so a part_id of 1006 in a slot shows that kind 6's entry was
      // read.
      selection->part_ids[k] = static_cast<i16>(1000 + k);
      // Keeps each kind within the routine itself; a test that wants another way out writes its
      // own address here.
      PartKindCaseTable[k] = 0x2858EC;
    }
    for (u32 i = 0; i < 75; ++i) selection->colour_sets[0][i] = static_cast<u8>(i);
    // Model A of three groups, whose offsets are group n's 0x100 n + 1, 2 and 3.
    model_a->parts = 3;
    for (i32 n = 0; n < 3; ++n) {
      // Once the model's address has been added, the low digit still tells the field and the
      // hundreds tell the group.
      model_a->part[n]->strips = Ptr<ModelStrip>(0x100 * n + 1);
      model_a->part[n]->positions = Ptr<Vec4>(0x100 * n + 2);
      model_a->part[n]->normals = Ptr<Vec4>(0x100 * n + 3);
    }
    model_b->parts = 1;
    for (i32 i = 0; i < 3; ++i) MachineViewBuffers[i] = Ptr<u8>(0x700000 + 0x10000 * i);
    // The last digit is the row number, which lets a test read from the address which row a node
    // tree came from.
    for (i32 m = 0; m < 6; ++m) PlayerData[0]->block_rows[m]->buffer = Ptr<u8>(0x600000 + m);
    *cursor = Ptr<u8>(0x100004);
  }
  void Keep(i32 kind, Ptr<MenuModelData> a, Ptr<MenuModelData> b) {
    // Each kind has two pointers side by side, model A and then model B; kind 6 has entries 12 and
    // 13.
    const Ptr<Ptr<u8>> models = PlayerData[0]->class_buffers[0] + 2 * kind;
    models[0] = a.As<u8>();
    models[1] = b.As<u8>();
  }

  const Ptr<PartSelectionRecord> selection = NewBytes(0xA0).As<PartSelectionRecord>();
  const Ptr<PartSlot> slot = New<PartSlot>();
  const Ptr<MenuModelData> model_a = NewBytes(0x10 + 3 * 80).As<MenuModelData>();
  const Ptr<MenuModelData> model_b = NewBytes(0x10 + 80).As<MenuModelData>();
  const Ptr<Ptr<u8>> cursor = New<Ptr<u8>>();
};

TEST_F(PartSlotTest, AKindsModelsGetAlignedDrawRecordsFromTheCursor) {
  Keep(6, model_a, Ptr<MenuModelData>());
  slot->group_draws[1] = Ptr<void>(0x1234);
  // The cursor starts at 0x100004, is raised to 0x100010 and moves on by three records of 0x20
  // bytes, one for each group, to 0x100070.
  EXPECT_EQ(SetUpPartSlot(selection, slot, 6, Ptr<void>(), cursor), 0);
  EXPECT_EQ(slot->part_id, 1006);
  EXPECT_EQ(slot->models[0].Load(), model_a);
  EXPECT_FALSE(slot->models[1]);
  EXPECT_EQ(slot->group_counts[0], 3u);
  EXPECT_EQ(slot->group_draws[0].Load().address, 0x100010u);
  EXPECT_EQ(slot->group_draws[1].Load().address, 0x1234u);  // kept without a model B
  EXPECT_EQ(cursor[0].Load().address, 0x100070u);
  EXPECT_FALSE(slot->node_models[0]);

  const Ptr<GroupDrawRecord> second = Ptr<GroupDrawRecord>(0x100010) + 1;
  const u32 base = model_a.address;
  EXPECT_EQ(second->strips.Load().address, base + 0x101);
  EXPECT_EQ(second->positions.Load().address, base + 0x102);
  EXPECT_EQ(second->normals.Load().address, base + 0x103);
  EXPECT_EQ(second->buffers[2].Load().address, 0x720000u);
}

TEST_F(PartSlotTest, TheFirstFourKindsBuildTheirColourSetsRamps) {
  const auto& ramps = Stub(BuildColourRamps);
  SetUpPartSlot(selection, slot, 2, Ptr<void>(), cursor);
  // Set 3 is bytes 45 to 59 of the sets.
  std::vector<u32> words;
  // Kind 2 takes set 3, which starts at 3 * 15 = 45. Its five colours of three bytes are spread to
  // one word per byte.
  for (u32 c = 0; c < 5; ++c) {
    for (u32 j = 0; j < 3; ++j) words.push_back(PartColourWords[c][j]);
  }
  EXPECT_EQ(words.front(), 45u);
  EXPECT_EQ(words.back(), 59u);
  EXPECT_THAT(ramps, ElementsAre(FieldsAre(Ptr<void>(0x1D09AA0), Ptr<void>(0x1D09BA0))));
  // Kind 4 is the first without ramps, so the count stays at 1.
  SetUpPartSlot(selection, slot, 4, Ptr<void>(), cursor);
  EXPECT_EQ(ramps.size(), 1u);
}

TEST_F(PartSlotTest, WithoutAModelAModelBTakesRoomButGetsNoRecords) {
  // Model B has one group, so the cursor goes from 0x100010 to 0x100030, but the record there is
  // left unfilled.
  Keep(5, Ptr<MenuModelData>(), model_b);
  SetUpPartSlot(selection, slot, 5, Ptr<void>(), cursor);
  EXPECT_EQ(slot->group_draws[1].Load().address, 0x100010u);
  EXPECT_EQ(cursor[0].Load().address, 0x100030u);
  EXPECT_FALSE(Ptr<GroupDrawRecord>(0x100010)->strips);
}

TEST_F(PartSlotTest, HungKindsTakeTheirNodeTreesByTheirCase) {
  Keep(10, model_a, model_b);
  // The node table starts at kind 9, so kind 10 reads entry 1. This case gives model A the tree of
  // row 3 and model B that of row 2.
  PartNodeCaseTable[1] = 0x28575C;
  SetUpPartSlot(selection, slot, 10, Ptr<void>(), cursor);
  EXPECT_EQ(slot->node_models[0].Load().address, 0x600003u);
  EXPECT_EQ(slot->node_models[1].Load().address, 0x600002u);

  // Only the models present take a tree.
  Keep(9, model_a, Ptr<MenuModelData>());
  PartNodeCaseTable[0] = 0x285718;
  SetUpPartSlot(selection, slot, 9, Ptr<void>(), cursor);
  EXPECT_EQ(slot->node_models[0].Load().address, 0x600000u);
  // The slot still held kind 10's tree for model B, which has to be cleared when the new kind has
  // no such model.
  EXPECT_FALSE(slot->node_models[1]);
}

TEST_F(PartSlotTest, AKindCaseOutsideTheRoutineIsATailCallThatLeavesTheCursor) {
  const auto& cases = Stub(KindCase, [](Ptr<PartSelectionRecord>, Ptr<PartSlot>, i32, Ptr<void>,
                                        Ptr<Ptr<u8>>) { return 9; });
  Keep(7, model_a, Ptr<MenuModelData>());
  // The address is outside the routine, so its result 9 is passed on, and neither a record nor the
  // cursor is written before leaving.
  PartKindCaseTable[7] = KindCase.pc;
  EXPECT_EQ(SetUpPartSlot(selection, slot, 7, Ptr<void>(), cursor), 9);
  // a0 holds the word that the routine jumped through.
  ASSERT_EQ(cases.size(), 1u);
  EXPECT_EQ(std::get<0>(cases[0]).address, KindCase.pc);
  EXPECT_EQ(cursor[0].Load().address, 0x100004u);
  EXPECT_FALSE(Ptr<GroupDrawRecord>(0x100010)->strips);

  // The node trees' switch leaves the same way.
  Keep(9, model_a, Ptr<MenuModelData>());
  PartNodeCaseTable[0] = KindCase.pc;
  EXPECT_EQ(SetUpPartSlot(selection, slot, 9, Ptr<void>(), cursor), 9);
  ASSERT_EQ(cases.size(), 2u);
  EXPECT_EQ(std::get<0>(cases[1]).address, KindCase.pc);
}

// Adds a part block laid out as the routine reads it: a header of 0x60 bytes with the kinds and
// sizes of eight entries, then the entries one after another. The arena receives the copies, and
// the cursor points into it.
class LoadedPartSlotTest : public PartSlotTest {
 protected:
  static constexpr u32 kImageBytes = 0x420;
  LoadedPartSlotTest() {
    Stub(FlushCache);
    Stub(BuildColourRamps);
    // Returns the end of the image by the image's own size, which is how the routine finds the
    // next entry; the size listed for the image in the block is 0.
    Stub(UploadSubmenuImages, [](Ptr<TextureImage> image) {
      return (image.As<u8>() + static_cast<i32>(image->size.Load())).As<TextureImage>();
    });
    // By the slot expected below, 0 is a model, 1 an image, 2 a node tree and 3 a data record; the
    // places with -1 and size 0 add nothing.
    const i8 kinds[8] = {1, 0, 2, 3, -1, 4, -1, -1};
    const i32 sizes[8] = {0, 0x80, 0x13, 0x20, 0, 0, 0, 0};
    for (u32 i = 0; i < 8; ++i) block->kinds[i] = kinds[i], block->sizes[i] = sizes[i];
    image()->size = kImageBytes;
    image()->tex0 = (u64{0x80} << 37) | 0x10;  // CBP 0x80, TBP0 0x10
    const Ptr<MenuModelData> model =
        (block->entries + static_cast<i32>(kImageBytes)).As<MenuModelData>();
    model->parts = 1;
    model->part[0]->strip_count = 1;
    model->part[0]->strips = Ptr<ModelStrip>(0x60);
    model->part[0]->positions = Ptr<Vec4>(0x20);
    (model.As<u8>() + 0x68).As<u64>()[0] = 0x20;  // the strip's TEX0: TBP0 0x20
    (block->entries + static_cast<i32>(kImageBytes + 0x80)).As<u32>()[0] = 0xAB;  // the node tree
    // Each palette entry starts with its own index, so a recoloured pixel shows its source entry.
    for (u32 i = 0; i < 256; ++i) PartPaletteArea[4 * i] = static_cast<u8>(i);
    PartImageTable[0][0] = 1;
    *cursor = arena;
  }
  Ptr<TextureImage> image() const { return block->entries.As<TextureImage>(); }

  const Ptr<PartBlock> block = NewBytes(0x60 + kImageBytes + 0x200).As<PartBlock>();
  const Ptr<u8> arena = NewBytes(0x400).As<u8>();
};

TEST_F(LoadedPartSlotTest, ABlocksImagesAreSentWhereTheyLieAndItsOtherEntriesCopiedAndListed) {
  const Ptr<u8> next = SetUpLoadedPartSlot(selection, slot, 0, block, cursor);
  // The header, the image by its own size, the model, the tree cut to 0x10 and the record.
  EXPECT_EQ(next.address, block.address + 0x60 + kImageBytes + 0x80 + 0x10 + 0x20);
  // The copies start 0x60 into the arena: the model runs to 0xE0, the tree to 0xF0 and the data to
  // 0x110. The one draw record of 32 bytes follows there.
  EXPECT_EQ(cursor[0].Load(), arena + 0x110 + 32);
  EXPECT_EQ(slot->part_id, 1000);
  EXPECT_EQ(slot->models[0].Load().As<u8>(), arena + 0x60);
  EXPECT_FALSE(slot->models[1]);
  EXPECT_EQ(slot->node_models[0].Load(), arena + 0xE0);
  EXPECT_EQ(slot->data[0].Load(), arena + 0xF0);
  EXPECT_EQ(slot->group_counts[0], 1u);
  EXPECT_EQ(slot->group_draws[0].Load().As<u8>(), arena + 0x110);
  const Ptr<GroupDrawRecord> record = (arena + 0x110).As<GroupDrawRecord>();
  EXPECT_EQ(record->positions.Load(), arena + 0x60 + 0x20);
  EXPECT_EQ((arena + 0xE0).As<u32>()[0], 0xABu);

  // Recoloured from the whole palette, then moved: the image's and the model's bases.
  EXPECT_EQ(image()->pixels[4 * 255], 255);
  EXPECT_EQ(image()->tex0, (u64{0x80 + 0x40} << 37) | (0x10 + 0x600));
  // The strip's TEX0 moves by the same 0x600 and 0x40 as the image's, which keeps the two in step.
  EXPECT_EQ((arena + 0x60 + 0x68).As<u64>()[0], 0x20u + 0x600 + (u64{0x40} << 37));
}

TEST_F(LoadedPartSlotTest, KindFourPutsItsTexturesAtItsOwnBasesWithoutRecolouring) {
  PartImageTable[4][0] = 2;
  SetUpLoadedPartSlot(selection, slot, 4, block, cursor);
  EXPECT_EQ(image()->tex0, (u64{0x3CA0} << 37) | 0x3140);
  // Recolouring would have put palette entry 1 here, whose first byte is 1.
  EXPECT_EQ(image()->pixels[4], 0);
  EXPECT_THAT(StubCallNames(), testing::Not(testing::Contains("BuildColourRamps")));
}

TEST_F(LoadedPartSlotTest, AnImageWhoseWordIsZeroIsOnlySteppedOver) {
  PartImageTable[0][0] = 0;
  SetUpLoadedPartSlot(selection, slot, 0, block, cursor);
  EXPECT_EQ(image()->tex0, (u64{0x80} << 37) | 0x10);
  EXPECT_EQ(image()->pixels[4], 0);
  EXPECT_EQ((arena + 0x60 + 0x68).As<u64>()[0], 0x20u);  // nor are the models moved
}

TEST_F(LoadedPartSlotTest, AThirdEntryOfAKindIsCopiedButNotStoredOverTheSlot) {
  // Three models without groups: a third would land on the first's address and the trees.
  const i8 kinds[8] = {0, 0, 0, -1, -1, -1, -1, -1};
  const i32 sizes[8] = {0x10, 0x10, 0x10, 0, 0, 0, 0, 0};
  for (u32 i = 0; i < 8; ++i) block->kinds[i] = kinds[i], block->sizes[i] = sizes[i];
  // Cleared, each model has 0 groups and takes no draw records; the cursor then ends at 0x60 + 3 *
  // 0x10 = 0x90, which includes the third copy.
  FillBlock(block->entries, 0, 0x30);
  PartImageTable[0][0] = 0;
  SetUpLoadedPartSlot(selection, slot, 0, block, cursor);
  EXPECT_EQ(slot->models[0].Load().As<u8>(), arena + 0x60);
  EXPECT_EQ(slot->models[1].Load().As<u8>(), arena + 0x70);
  EXPECT_FALSE(slot->node_models[0]);
  EXPECT_EQ(cursor[0].Load(), arena + 0x90);
}

}  // namespace
}  // namespace lifted
