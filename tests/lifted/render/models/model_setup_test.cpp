// Models set up from small made-up data blocks: the record's fields, the part array and the lists.

#include "lifted/flow/boot/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/stubs/routines.h"
#include "lifted/records/mission.h"
#include "lifted/render/models/routines.h"
#include "lifted/render/objects/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Puts a made-up work pool in place of the global one, so that the tests can read from its cursor
// how much memory a loader took. Loaders told to keep the parts, and those that take memory
// elsewhere, must leave the cursor at its starting value.
class ModelSetup : public GameTest {
 protected:
  ModelSetup() {
    WorkPool = pool;
    // The cursor starts off a 16-byte boundary on purpose: an array taken from here begins at
    // 0x01A000D0, so a loader that forgot to round up would show.
    pool->cursor = Ptr<void>(0x01A000C4);
  }

  // A model data block of two parts: entries, part records with their poses, then 0x40 more bytes.
  Ptr<ModelDataBlock> TwoPartBlock() {
    // The layout behind the offsets: a 0x10-byte header, two 16-byte entries up to 0x30, two
    // 0x50-byte part records up to 0xD0, then packet bytes up to the length of 0x110.
    const Ptr<ModelDataBlock> block = NewBytes(0x200).As<ModelDataBlock>();
    block->part_count = 2;
    block->length = 0x110;
    for (u32 i = 0; i < 2; ++i) {
      const Ptr<PartDataRecord> part = block.As<PartDataRecord>(0x30) + static_cast<i32>(i);
      // Each part gets its own x (1 and 2), which lets a test tell from one float whose pose was
      // copied.
      PlantFloats(part->translation, {1.0 + i, 2.0 + i, 3.0 + i, 1});
      PlantFloats(part->angles, {0.5 * i, 0.25, -0.5, 0});
    }
    return block;
  }

  // Members are initialised before the constructor body runs, so pool is already valid when
  // WorkPool is pointed at it.
  const Ptr<WorkPoolRecord> pool = NewBytes(0x50).As<WorkPoolRecord>();
  const Ptr<ModelRecord> model = New<ModelRecord>();
};

// The start is rounded up to 16 bytes and the result is the first address after the array:
// 0x2EB8C4 becomes 0x2EB8D0, and three parts of 0x100 bytes end at 0x2EB8D0 + 0x300. An aligned
// start such as 0x2EB8E0 stays where it is.
TEST_F(ModelSetup, ThePoolGivesAnAlignedArrayOfAPartPerBlockOf256Bytes) {
  model->part_count = 3;
  EXPECT_EQ(PoolAllocParts(Ptr<void>(0x2EB8C4), model), Ptr<void>(0x2EB8D0 + 0x300));
  EXPECT_EQ(model->parts, Ptr<ModelPart>(0x2EB8D0));
  EXPECT_EQ(PoolAllocParts(Ptr<void>(0x2EB8E0), model), Ptr<void>(0x2EB8E0 + 0x300));
  EXPECT_EQ(model->parts, Ptr<ModelPart>(0x2EB8E0));
  // The count passed in decides the size here, not the record's part_count, which is still 3: five
  // parts take 0x500 bytes.
  EXPECT_EQ(PoolAllocPartsForCount(Ptr<void>(0x2EB8C1), model, 5), Ptr<void>(0x2EB8D0 + 0x500));
}

// The last argument, 0, asks for a new part array. The loader takes it from the pool, copies each
// part's translation and angles into it, and returns the address just past the block, found from
// the block's own length.
TEST_F(ModelSetup, ADataBlockFillsTheRecordAndSeedsThePartsFromThePool) {
  const Ptr<ModelDataBlock> block = TwoPartBlock();
  model->model_flags = 0x0101;
  EXPECT_EQ(InitModelFromData(block.As<u8>(), model, 0), block.As<u8>(0x110));

  EXPECT_EQ(model->part_count, 2);
  EXPECT_EQ(model->shape_count, 2);
  EXPECT_EQ(model->shapes, block.As<ShapeEntry>(0x10));
  EXPECT_EQ(model->part_data, block.As<PartDataRecord>(0x30));
  EXPECT_EQ(model->packet_base, block.As<void>(0xD0));
  // Bit 0x8000 is added to the flags the model already had; 0x0101 must survive.
  EXPECT_EQ(model->model_flags, 0x8101);
  EXPECT_EQ(model->data_length, 0x110u);
  EXPECT_EQ(model->parts, Ptr<ModelPart>(0x01A000D0));
  EXPECT_EQ(pool->cursor, Ptr<void>(0x01A000D0 + 0x200));
  EXPECT_THAT(HostFloats(model->parts[1]->translation), ElementsAre(2, 3, 4, 1));
  EXPECT_THAT(HostFloats(model->parts[1]->angles), ElementsAre(0.5, 0.25, -0.5, 0));
  // Only the poses are seeded. This loader builds no matrices, so the node matrix is still zero.
  EXPECT_THAT(HostFloats(model->parts[0]->node_matrix, 4), ElementsAre(0, 0, 0, 0));
}

// A last argument of 1 keeps the caller's array: its poses are not overwritten either, so the zero
// translation stays. The block itself is still recorded, as the data length shows.
TEST_F(ModelSetup, KeepingThePartsLeavesTheArrayAndThePoolAlone) {
  const Ptr<ModelPart> parts = New<ModelPart>(2);
  model->parts = parts;
  InitModelFromData(TwoPartBlock().As<u8>(), model, 1);
  EXPECT_EQ(model->parts, parts);
  EXPECT_EQ(pool->cursor, Ptr<void>(0x01A000C4));
  EXPECT_THAT(HostFloats(parts[0]->translation), ElementsAre(0, 0, 0, 0));
  EXPECT_EQ(model->data_length, 0x110u);
}

// Attaching only stores pointers into the block: no parts are allocated and the data length stays
// 0, unlike a full set-up. The Alt form fills the second pair of shape and packet pointers and
// leaves the first pair null, while part_data goes to the same field in both forms.
TEST_F(ModelSetup, AttachingRecordsTheBlockInTheFirstOrTheSecondShapes) {
  const Ptr<ModelDataBlock> block = TwoPartBlock();
  EXPECT_EQ(AttachModelData(block, model), block.As<void>(0x110));
  EXPECT_EQ(model->shapes, block.As<ShapeEntry>(0x10));
  EXPECT_EQ(model->packet_base, block.As<void>(0xD0));
  EXPECT_EQ(model->data_length, 0u);
  EXPECT_FALSE(model->parts);

  const Ptr<ModelRecord> other = New<ModelRecord>();
  EXPECT_EQ(AttachModelDataAlt(block, other), block.As<void>(0x110));
  EXPECT_FALSE(other->shapes);
  EXPECT_FALSE(other->packet_base);
  EXPECT_EQ(other->second_shapes, block.As<ShapeEntry>(0x10));
  EXPECT_EQ(other->second_packet_base, block.As<void>(0xD0));
  EXPECT_EQ(other->part_data, block.As<PartDataRecord>(0x30));
  EXPECT_EQ(other->model_flags, ModelRecord::kHasDataBlock);
}

// The order matters to BuildNodeLocalMatrix, which is handed the part: a build made before the
// pose was copied would see a zero translation. The stub therefore notes the translation's x at
// the moment of each call, and 1 then 2 shows that both poses had arrived.
TEST_F(ModelSetup, WithMatricesEachPartIsBuiltAfterItsPoseArrivesFromTheRecordsParts) {
  const Ptr<ModelDataBlock> block = TwoPartBlock();
  // The fixture leaves part_data null, so it is set before the call for the poses to be read from.
  model->part_data = block.As<PartDataRecord>(0x30);
  std::vector<float> poses;
  const auto& builds =
      Stub(BuildNodeLocalMatrix, [&](Ptr<ModelRecord>, Ptr<ModelPart> part, Ptr<Matrix4>) {
        poses.push_back(HostFloats(part->translation)[0]);
      });
  EXPECT_EQ(InitModelWithMatrices(block, model, 0), block.As<void>(0x110));
  const Ptr<ModelPart> parts = model->parts;
  EXPECT_THAT(builds, ElementsAre(FieldsAre(model, parts, &parts[0]->node_matrix),
                                  FieldsAre(model, parts + 1, &parts[1]->node_matrix)));
  EXPECT_THAT(poses, ElementsAre(1, 2));
  EXPECT_EQ(model->data_length, 0u);

  // Keeping the parts also skips the matrices: the count of builds stays at the two from the first
  // call.
  InitModelWithMatrices(block, model, 1);
  EXPECT_EQ(builds.size(), 2u);
}

// Two parts: the first has strips of 1 and 0 vertices, a position and two normals; the second has
// no lists at all.
class PartMeshes : public ModelSetup {
 protected:
  // The base constructor has already installed the pool. The counts set here give these lists: a
  // strip takes 32 bytes plus 32 for each vertex, so the strips fill 64 + 32 = 96 bytes, the
  // position 16 and the normals 32, which ends them at 144.
  PartMeshes() {
    block->part_count = 2;
    block->parts[0]->strip_count = 2;
    block->parts[0]->position_count = 1;
    block->parts[0]->normal_count = 2;
    PlantFloats(block->parts[0]->translation, {7, 8, 9, 1});
    *lists.As<u16>() = 1;
    *lists.As<u16>(64) = 0;
  }

  // Lists lie one after another in the order strips, positions, normals, part by part. A part
  // without lists still gets pointers, not nulls: all three hold the address where the previous
  // part's lists ended.
  void ExpectLinked() {
    EXPECT_EQ(block->parts[0]->strips, lists.As<ModelStrip>());
    EXPECT_EQ(block->parts[0]->positions, (lists + 96).As<Vec4>());
    EXPECT_EQ(block->parts[0]->normals, (lists + 112).As<Vec4>());
    for (const Ptr<u8> empty :
         {block->parts[1]->strips.Load().As<u8>(), block->parts[1]->positions.Load().As<u8>(),
          block->parts[1]->normals.Load().As<u8>()}) {
      EXPECT_EQ(empty, lists + 144);
    }
  }

  // Must stay declared before lists, whose initialiser reads it; members are initialised in the
  // order of declaration.
  const Ptr<PartMeshBlock> block = NewBytes(0x400).As<PartMeshBlock>();
  const Ptr<u8> lists = block.As<u8>(0x10 + 2 * 0x50);
};

// The end of the lists can't be read from a length field as in a data block; it comes from walking
// the counts, strip by strip.
TEST_F(PartMeshes, EachPartPointsAtItsThreeListsAndTheResultFollowsThem) {
  EXPECT_EQ(InitModelPartMeshes(block, model, 0), lists + 144);
  ExpectLinked();
  EXPECT_EQ(model->part_data, block->parts);
  EXPECT_EQ(pool->cursor, Ptr<void>(0x01A000D0 + 0x200));
  EXPECT_THAT(HostFloats(model->parts[0]->translation), ElementsAre(7, 8, 9, 1));
}

// The keep argument governs only the part array. The pointers inside the block are needed in
// either case and are set all the same.
TEST_F(PartMeshes, KeepingThePartsStillLinksTheLists) {
  EXPECT_EQ(InitModelPartMeshes(block, model, 1), lists + 144);
  ExpectLinked();
  EXPECT_FALSE(model->parts);
  EXPECT_EQ(pool->cursor, Ptr<void>(0x01A000C4));
}

// The memory comes from a cursor the caller owns, which is rounded up and moved on: 0x01B00008
// becomes 0x01B00010, and two parts bring it to 0x01B00210. The shared pool must not move.
TEST_F(PartMeshes, ATaskModelTakesItsPartsFromTheCallersCursorAndBuildsTheirMatrices) {
  const Ptr<Ptr<void>> cursor = New<Ptr<void>>();
  *cursor = Ptr<void>(0x01B00008);
  const auto& builds = Stub(BuildNodeLocalMatrix);
  EXPECT_EQ(InitTaskModelPartMeshes(block, model, cursor), lists + 144);
  ExpectLinked();
  EXPECT_EQ(*cursor, Ptr<void>(0x01B00010 + 0x200));
  EXPECT_EQ(pool->cursor, Ptr<void>(0x01A000C4));
  const Ptr<ModelPart> parts(0x01B00010);
  EXPECT_THAT(builds, ElementsAre(FieldsAre(model, parts, &parts[0]->node_matrix),
                                  FieldsAre(model, parts + 1, &parts[1]->node_matrix)));
  EXPECT_THAT(HostFloats(parts[0]->translation), ElementsAre(7, 8, 9, 1));
}

// The references begin where the lists end and take 32 bytes for the two parts, so the result lies
// at 144 + 32. No part array is made.
TEST_F(PartMeshes, LinkingOnlyRecordsTheNodeReferencesThatFollowTheLists) {
  EXPECT_EQ(LinkModelPartMeshes(block, model), lists + 144 + 32);
  ExpectLinked();
  EXPECT_EQ(model->node_references, (lists + 144).As<NodeReference>());
  EXPECT_EQ(model->model_flags, ModelRecord::kHasNodeReferences);
  EXPECT_FALSE(model->parts);
}

// Here a mesh block takes 16 bytes plus 16 for each entry, half of what a strip takes. The first
// part has blocks of one and no entries, 32 + 16 = 48 bytes, then three second-list entries,
// another 48. The empty second part points at the end, 96.
TEST_F(ModelSetup, PartListBlocksTakeSixteenBytesAnEntry) {
  const Ptr<PartListBlock> block = NewBytes(0x200).As<PartListBlock>();
  block->part_count = 2;
  block->parts[0]->mesh_block_count = 2;
  block->parts[0]->second_count = 3;
  const Ptr<u8> lists = block.As<u8>(0x10 + 2 * 0x40);
  *lists.As<u16>() = 1;
  EXPECT_EQ(InitModelPartLists(block, model, 1), lists + 48 + 48);
  EXPECT_EQ(model->part_lists, block->parts);
  EXPECT_EQ(block->parts[0]->second_list, lists + 48);
  EXPECT_EQ(block->parts[1]->mesh_blocks, lists + 96);
  EXPECT_EQ(block->parts[1]->second_list, lists + 96);
  EXPECT_EQ(pool->cursor, Ptr<void>(0x01A000C4));
}

// Each entry's first word holds an index when the set is loaded and is overwritten with the
// address 0x70000100 + 16 x index, so 3 becomes 0x70000130 and 0 becomes 0x70000100. The
// conversion is done in place, so the set no longer holds the indices afterwards.
TEST_F(ModelSetup, IndexedEntriesComeToPointIntoTheScratchpadTable) {
  const Ptr<IndexedBlockSet> set = NewBytes(0x200).As<IndexedBlockSet>();
  set->block_count = 2;
  set->entry_count = 2;
  set->extra_count = 1;
  const Ptr<u8> blocks = set->blocks;
  *blocks.As<u16>() = 2;               // two entries...
  *blocks.As<u32>(32) = 3;             // ...holding 3 and 0
  *blocks.As<u16>(32 + 32) = 0;        // and an empty block
  blocks.As<u32>(32)[1] = 0x12345678;  // the rest of an entry stays
  // A block takes 32 bytes plus 16 for each entry: 32 + 32 for the first and 32 for the empty one.
  const Ptr<u8> end = blocks + 32 + 32 + 32;
  // After the blocks come 16 bytes for each of the set's two entries and one extra, 48 in all.
  EXPECT_EQ(InitModelIndexedBlocks(set, model), end + 48);
  EXPECT_EQ(*blocks.As<u32>(32), 0x70000130u);
  EXPECT_EQ(*blocks.As<u32>(48), 0x70000100u);
  EXPECT_EQ(blocks.As<u32>(32)[1], 0x12345678u);
  EXPECT_EQ(set->first_block, blocks);
  EXPECT_EQ(set->blocks_end, end);
  EXPECT_EQ(set->entries_end, end + 32);
  EXPECT_EQ(model->indexed_blocks, set);
  EXPECT_EQ(model->part_count, 0);

  // With no blocks, the end of the blocks is their start, and the single entry alone moves the
  // result on by 16.
  const Ptr<IndexedBlockSet> none = NewBytes(0x40).As<IndexedBlockSet>();
  none->entry_count = 1;
  EXPECT_EQ(InitModelIndexedBlocks(none, model), none->blocks + 16);
  EXPECT_EQ(none->blocks_end, none->blocks);
}

// ReturnOne is the switch, and unstubbed it selects the skip. Each guarded call here prints two
// lines; the loader's work on the model and the pool is not done.
TEST_F(ModelSetup, TheGuardsSwitchSaysSkipSoTheyPrintAndReturnTheirSecondArgument) {
  const auto& prints = Stub(PrintFormat);
  const Ptr<ModelDataBlock> block = TwoPartBlock();
  EXPECT_EQ(GuardedInitModelFromData(7, block, model, 0), block);
  EXPECT_THAT(prints, ElementsAre(FieldsAre(Ptr<char>(0x4D93E0), testing::_),
                                  FieldsAre(Ptr<char>(0x4C9868), testing::_)));
  EXPECT_EQ(model->part_count, 0);
  EXPECT_EQ(pool->cursor, Ptr<void>(0x01A000C4));

  // A junk pointer is planted to show that the skipped guard clears the model's field and doesn't
  // merely leave it alone. The set itself stays unlinked.
  model->indexed_blocks = Ptr<IndexedBlockSet>(0x1234);
  const Ptr<IndexedBlockSet> set = NewBytes(0x40).As<IndexedBlockSet>();
  EXPECT_EQ(GuardedInitModelIndexedBlocks(7, set, model), set);
  EXPECT_FALSE(model->indexed_blocks);
  EXPECT_FALSE(set->first_block);

  const Ptr<PartMeshBlock> meshes = NewBytes(0x100).As<PartMeshBlock>();
  // This guard's result is 0x10 past its argument, and the node references are set to the same
  // place: with a part count of zero, the lists end right after the header.
  EXPECT_EQ(GuardedLinkModelPartMeshes(7, meshes, model), meshes.As<void>(0x10));
  EXPECT_EQ(model->node_references, meshes.As<NodeReference>(0x10));
  EXPECT_EQ(prints.size(), 6u);
}

// Stubbing ReturnOne changes the switch's answer, so the results are now those of the loaders,
// 0x110 past the block, and nothing is printed.
TEST_F(ModelSetup, WithTheSwitchOffTheGuardsRunTheirLoaders) {
  Stub(ReturnOne);
  const auto& prints = Stub(PrintFormat);
  const Ptr<ModelDataBlock> block = TwoPartBlock();
  EXPECT_EQ(GuardedInitModelFromData(7, block, model, 0), block.As<void>(0x110));
  EXPECT_EQ(model->part_count, 2);
  EXPECT_EQ(pool->cursor, Ptr<void>(0x01A000D0 + 0x200));
  const Ptr<ModelRecord> other = New<ModelRecord>();
  EXPECT_EQ(GuardedAttachModelData(7, block, other), block.As<void>(0x110));
  EXPECT_EQ(other->shapes, block.As<ShapeEntry>(0x10));
  EXPECT_THAT(prints, IsEmpty());
}

TEST_F(ModelSetup, EveryReturnZeroStubAnswersZero) {
  for (const Fn<i32()> stub :
       {ReturnZero, ReturnZeroCopy148F68, ReturnZeroCopy148F70, ReturnZeroCopy148F78,
        ReturnZeroCopy148F80, ReturnZeroCopy1549A0, ReturnZeroCopy15D5D0, ReturnZeroCopy161D18,
        ReturnZeroCopy1BF3B8, ReturnZeroCopy2BF2B0, ReturnZeroCopy2C2150, ReturnZeroCopy2D1D30,
        ReturnZeroCopy2DAFE0}) {
    // The result register is filled with junk first; a stub that returned without writing it would
    // answer 0x5555, not a leftover zero.
    context.gpr[reg::v0] = 0x5555;
    EXPECT_EQ(stub(), 0) << std::hex << stub.pc;
  }
}

}  // namespace
}  // namespace lifted
