// The VU1 start codes at the ends of a model's batches, and the replacement of key triples in the
// entries of an object's indexed blocks.
#include "lifted/kit/packet.h"
#include "lifted/render/models/routines.h"

namespace lifted {

namespace {

constexpr u32 kEntryBytes = 16, kBlockHeadBytes = 32;

// The last word of a batch's closing quadword takes the code; returns the next batch.
Ptr<u32> CloseBatch(Ptr<u32> batch, u32 code) {
  const u32 size = *batch;
  const Ptr<u32> closing = batch.As<u32>(static_cast<i32>(160 + ((16 * size - 160) & 0xFFFFFFC0)));
  closing[3] = code;
  return closing + 4;
}

}  // namespace

// The first batch of each group starts the microprogram; the others continue it.
void PatchModelMicroprogramCalls::Body(Ptr<ModelRecord> model, Ptr<void> first_batch, i32 start,
                                       Ptr<ModelBatchGroup> groups) {
  const u16 count = model->shape_count;
  if (count == 0) return;
  // The start address goes in unmasked.
  const u32 call = VifCode::Make(ps2host::VifCommand::kMscal).word | static_cast<u32>(start);
  const u32 resume = VifCode::Make(ps2host::VifCommand::kMscnt).word;
  Ptr<u32> batch = first_batch.As<u32>();
  for (i32 i = 0; i < count; ++i) {
    LoopHead();
    const u16 batches = groups[i]->batch_count;
    batch = CloseBatch(batch, call);
    for (u32 b = 1; b < batches; ++b) {
      LoopHead();
      batch = CloseBatch(batch, resume);
    }
  }
}

// Every entry whose keys are the first triple takes the second.
void ReplaceObjectEntryTriples::Body(Ptr<ObjectRecord> object, i32 a, i32 b, i32 c, i32 new_a,
                                     i32 new_b, i32 new_c) {
  const Ptr<IndexedBlockSet> set = object->indexed_blocks;
  if (!set) return;
  const u32 groups = static_cast<u32>(set->block_count.Load());
  Ptr<u8> cursor = set->first_block;
  if (groups == 0) return;
  for (u32 g = 0; g < groups; ++g) {
    LoopHead();
    const u16 entries = *cursor.As<u16>();
    cursor += kBlockHeadBytes;
    for (u32 e = 0; e < entries; ++e) {
      LoopHead();
      const Ptr<i16> keys = cursor.As<i16>(8);
      if (keys[0] == static_cast<i16>(a) && keys[1] == static_cast<i16>(b) &&
          keys[2] == static_cast<i16>(c)) {
        keys[0] = static_cast<i16>(new_a);
        keys[1] = static_cast<i16>(new_b);
        keys[2] = static_cast<i16>(new_c);
      }
      cursor += kEntryBytes;
    }
  }
}

}  // namespace lifted
