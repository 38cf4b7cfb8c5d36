// Start codes at the ends of a model's batches, and key triples replaced in an object's entries.

#include "lifted/render/models/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class Batches : public GameTest {};

TEST_F(Batches, EachGroupsFirstBatchCallsTheMicroprogramAndTheRestContinue) {
  const Ptr<ModelRecord> model = New<ModelRecord>();
  model->shape_count = 2;
  const Ptr<ModelBatchGroup> groups = New<ModelBatchGroup>(2);
  groups[0]->batch_count = 2;
  groups[1]->batch_count = 1;
  const Ptr<u32> stream = NewBytes(0x400).As<u32>();
  // Sizes 14, 12 and 10: closing quadwords at 16 x 14, 16 x 10 and 16 x 10 from each start.
  const i32 starts[3] = {0, 14 * 16 + 16, 14 * 16 + 16 + 10 * 16 + 16};
  const u32 sizes[3] = {14, 12, 10};
  for (i32 b = 0; b < 3; ++b) stream.As<u32>(starts[b])[0] = sizes[b];
  PatchModelMicroprogramCalls(model, stream, 0x1234, groups);
  EXPECT_EQ(stream.As<u32>(starts[0] + 14 * 16 + 12)[0], 0x14001234u);
  EXPECT_EQ(stream.As<u32>(starts[1] + 10 * 16 + 12)[0], 0x17000000u);
  EXPECT_EQ(stream.As<u32>(starts[2] + 10 * 16 + 12)[0], 0x14001234u);
}

TEST_F(Batches, EveryEntryWithTheTripleTakesTheNewOne) {
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  ReplaceObjectEntryTriples(object, 1, 2, 3, 4, 5, 6);  // no blocks: nothing happens
  const Ptr<IndexedBlockSet> set = NewBytes(0x20).As<IndexedBlockSet>();
  object->indexed_blocks = set;
  const Ptr<u8> groups = NewBytes(0x100).As<u8>();
  set->block_count = 2;
  set->first_block = groups;
  *groups.As<u16>() = 2;
  *groups.As<u16>(32 + 32) = 1;
  const auto keys = [&](i32 entry_at, i16 a, i16 b, i16 c) {
    const Ptr<i16> at = groups.As<i16>(entry_at + 8);
    at[0] = a, at[1] = b, at[2] = c;
  };
  keys(32, 1, 2, 3);
  keys(48, 1, 2, 4);
  keys(96, -1, 2, 3);
  ReplaceObjectEntryTriples(object, 1, 2, 3, 7, 8, -9);
  EXPECT_EQ(HostBytes(groups.As<void>(40), 6), (std::vector<u8>{7, 0, 8, 0, 0xF7, 0xFF}));
  EXPECT_EQ(HostBytes(groups.As<void>(56), 6), (std::vector<u8>{1, 0, 2, 0, 4, 0}));
  ReplaceObjectEntryTriples(object, 0xFFFF, 2, 3, 0, 0, 0);  // the low 16 bits, signed
  EXPECT_EQ(HostBytes(groups.As<void>(104), 6), (std::vector<u8>{0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace lifted
