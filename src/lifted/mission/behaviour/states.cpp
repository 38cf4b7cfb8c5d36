// The animation state of a model's parts, and the wrappers that change an entity's state.
#include "lifted/mission/behaviour/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/model.h"

namespace lifted {

// Every part back to no animation in channel 0 alone, at frame 0 and no longer held; their
// lengths and loop flags stay. v1 is left holding the part array.
i32 ResetPartAnimationStates::Body(Ptr<ModelRecord> model) {
  if (model->part_count == 0) return 0;
  for (i32 i = 0;; ++i) {
    LoopHead();
    const Ptr<ModelPart> part = model->parts.Load() + i;
    part->animation_locked = 0;
    part->channel_animation = ModelPart::kNoAnimation;
    part->key_index = 0;
    part->channel_mask = 1;
    part->channel_frame = 0;
    RunningContext().SetWord(reg::v1, model->parts.Load().address);
    if (!(i + 1 < model->part_count)) break;
  }
  return 0;
}

Ptr<ModelPart> ClearFirstPartLoopFlag::Body(Ptr<void>, Ptr<ModelRecord> model) {
  const Ptr<ModelPart> part = model->parts;
  part->channel_loop = 0;
  return part;
}

// A length of 0 or 1 is at its end from frame 0.
i32 IsFirstPartAnimationAtEnd::Body(Ptr<void>, Ptr<ModelRecord> model) {
  const Ptr<ModelPart> part = model->parts;
  RunningContext().SetWord(reg::v1, part.address);
  const i32 frame = part->channel_frame;
  return frame >= part->channel_length - 1 ? 1 : 0;
}

u32 GetFirstPartAnimationFrame::Body(Ptr<void>, Ptr<ModelRecord> model) {
  const Ptr<ModelPart> part = model->parts;
  RunningContext().SetWord(reg::v1, part.address);
  return part->channel_frame;
}

// Enters the state and runs its handler at once.
i32 SwitchObjectState::Body(Ptr<EntityRecord> entity,
                            Fn<void(Ptr<EntityRecord>, Ptr<ObjectRecord>, i32)> handler) {
  return ChangeObjectState(entity, handler, 1);
}

// Records the state; the same state again is no change.
i32 SetObjectState::Body(Ptr<EntityRecord> entity,
                         Fn<void(Ptr<EntityRecord>, Ptr<ObjectRecord>, i32)> handler) {
  return ChangeObjectState(entity, handler, 0);
}

}  // namespace lifted
