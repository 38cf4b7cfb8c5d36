// The weapon models of a slot: whether its kind drives any, their animations and their poses.
#include "lifted/machine/weapons/routines.h"
#include "lifted/render/animation/routines.h"

namespace lifted {

namespace {

// By kind: whether the kind drives weapon models.
enum KindModelCase : u32 { kHasModels = 0x14E960, kHasNoModels = 0x14E968 };
constexpr u8 kModelKinds = 7;

bool HasAnimation(Ptr<ModelRecord> model, i32 animation) {
  return animation < static_cast<i32>(model->animation->animation_count);
}

}  // namespace

i32 WeaponKindHasModels::Body(Ptr<WeaponItem> item) {
  const u8 kind = item->kind;
  if (kind >= kModelKinds) return 0;
  const u32 outcome = KindModelCases[kind];
  switch (outcome) {
    case kHasModels: return 1;
    case kHasNoModels: return 0;
    default: return Self.JumpTo(outcome, item);
  }
}

// Both forms give the outcome for the last model they tried, and 1 when they tried none.
i32 SetWeaponModelsAnimation::Body(Ptr<WeaponSlotRecord> slot, i32 animation, i32 mode) {
  if (WeaponKindHasModels(slot->item) == 0) return 0;
  i32 outcome = 1;
  const Ptr<ModelRecord> first = slot->first_model;
  if (first && animation >= 0) {
    outcome = HasAnimation(first, animation) ? SetAnimationAllParts(first, animation, mode) : 0;
  }
  const Ptr<ModelRecord> second = slot->second_model;
  if (!second || animation < 0) return outcome;
  if (!HasAnimation(second, animation)) return 0;
  return SetAnimationAllParts(second, animation, mode);
}

i32 IsWeaponModelAnimationDone::Body(Ptr<WeaponSlotRecord> slot, i32 animation) {
  if (WeaponKindHasModels(slot->item) == 0) return 1;
  return IsFirstChannelAnimationFinished(slot->first_model, animation);
}

i32 PlayWeaponModelsAnimation::Body(Ptr<WeaponSlotRecord> slot, i32 animation, i32 blend_length,
                                    i32 loop) {
  if (WeaponKindHasModels(slot->item) == 0) return 0;
  i32 outcome = 1;
  const Ptr<ModelRecord> first = slot->first_model;
  if (first && animation >= 0) {
    outcome =
        HasAnimation(first, animation) ? PlayAnimation(first, animation, blend_length, loop) : 0;
  }
  const Ptr<ModelRecord> second = slot->second_model;
  if (!second || animation < 0) return outcome;
  if (!HasAnimation(second, animation)) return 0;
  return PlayAnimation(second, animation, blend_length, loop);
}

i32 UpdateWeaponModelPoses::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  if (WeaponKindHasModels(slot->item) == 0) return 0;
  // The machine's own model is posed by the machine's code.
  const Ptr<ModelRecord> first = slot->first_model;
  if (first && first != Ptr<ModelRecord>(machine->object)) {
    EvaluateAnimationAllParts(first);
    UpdateNodeTree(first->parts, first->matrix);
  }
  const Ptr<ModelRecord> second = slot->second_model;
  if (second && second != Ptr<ModelRecord>(machine->object)) {
    EvaluateAnimationAllParts(second);
    UpdateNodeTree(second->parts, second->matrix);
  }
  return 0;
}

}  // namespace lifted
