// Part references: each part's address goes to the word of the data block that the entry table
// names for it. A part that is left out gets the fixed block instead.
#include "lifted/render/chains/records.h"
#include "lifted/render/part_refs/routines.h"

namespace lifted {

namespace {

// A block is a 16-byte header, an entry of 16 bytes and a part record of 80 for each part; the
// model keeps the address past the part records, from which the start is found again.
constexpr u32 kHeaderBytes = 16, kBytesPerPart = 16 + 80;

// With an animated model, part i takes the slot that the current animation's track names for it,
// and none when that is 0xFF; two parts naming one slot leave the later one's address there.
void Patch(Ptr<ModelRecord> model, Ptr<void> records_end, Ptr<Quadword> entries) {
  const u16 records = model->shape_count;
  const u16 count = model->part_count;
  const bool animated = (model->model_flags & ModelRecord::kAnimated) != 0;
  const Ptr<u8> block =
      records_end.As<u8>(-static_cast<i32>(kBytesPerPart * records + kHeaderBytes));
  for (i32 i = 0; i < count; ++i) {
    LoopHead();
    i32 slot = i;
    if (animated) {
      const Ptr<AnimationChoice> animation = model->animation.Load().As<AnimationChoice>();
      const Ptr<AnimationTrackChoice> tracks =
          animation->track_tables[animation->current_animation];
      const u8 named = tracks[i]->part_data;
      if (named == 0xFF) continue;
      slot = named;
    }
    const Ptr<ModelPart> part = model->parts.Load() + i;
    const u32 value = part->left_out != 0 ? Ptr<Matrix4>(LeftOutPartBlock).address : part.address;
    *block.As<u32>(static_cast<i32>(entries[slot]->words[0].Load())) = value;
  }
}

}  // namespace

void PatchPartRefs::Body(Ptr<ModelRecord> model) {
  Patch(model, model->packet_base, model->shapes.Load().As<Quadword>());
}

void PatchPartRefsSecondary::Body(Ptr<ModelRecord> model) {
  Patch(model, model->second_packet_base, model->second_shapes.Load().As<Quadword>());
}

void PatchPartRefsInto::Body(Ptr<ModelRecord> model, Ptr<void> records_end) {
  Patch(model, records_end, model->shapes.Load().As<Quadword>());
}

}  // namespace lifted
