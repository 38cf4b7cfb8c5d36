// Blending a model's pose into the first keys of an animation, a share of what is left at each
// call, and choosing that animation once every part has come near enough.
#include "lifted/render/animation/routines.h"

namespace lifted {

namespace {

// Bounds the angle steps of the limited blend.
struct StepLimits {
  bool bounded;
  F32 least, greatest;
};

// Moves x, y and z a share of the way to the key and keeps what is left; the fourth word is the
// key's.
void MoveToward(Ptr<Vec4> pose, Ptr<Vec4> key, F32 share, const StepLimits& limits,
                F32 (&left)[3]) {
  for (i32 c = 0; c < 3; ++c) {
    const F32 current = pose->lanes[c];
    const F32 target = key->lanes[c];
    F32 step = (target - current) * share;
    if (limits.bounded) {
      if (limits.least > step) step = limits.least;
      if (step > limits.greatest) step = limits.greatest;
    }
    const F32 moved = current + step;
    pose->lanes[c] = moved;
    left[c] = target - moved;
  }
}

bool Within(const F32 (&left)[3], F32 low, F32 high) {
  for (const F32 value : left) {
    if (!(value > low && value < high)) return false;
  }
  return true;
}

i32 Blend(Ptr<ModelRecord> model, i32 animation, F32 share, const StepLimits& limits,
          Ptr<SettleBounds> settle) {
  const u8 number = static_cast<u8>(animation);
  const Ptr<AnimationState> state = model->animation;
  const Ptr<AnimationTrack> tracks = state->track_table[number];
  const u16 count = model->part_count;
  if (count != 0) {
    i32 settled = 0;
    for (i32 i = 0; i < count; ++i) {
      LoopHead();
      const Ptr<ModelPart> part = &model->parts[i];
      if (part->animation_locked != 0) {
        ++settled;
        continue;
      }
      const Ptr<AnimationKey> key = tracks[i]->keys;
      if (!key) {
        ++settled;
        continue;
      }
      F32 angles_left[3], position_left[3];
      MoveToward(part->angles, key->rotation, share, limits, angles_left);
      part->angles->w = key->rotation->w;
      MoveToward(part->translation, key->position, share, {false, {}, {}}, position_left);
      part->translation->w = key->position->w;
      if (Within(angles_left, settle->low, settle->high) && Within(position_left, -1.0f, 1.0f)) {
        ++settled;
      }
    }
    if (settled < model->part_count) return 0;
  }
  SetAnimation(model, number);
  return 1;
}

}  // namespace

i32 BlendIntoAnimation::Body(Ptr<ModelRecord> model, i32 animation, F32 factor) {
  return Blend(model, animation, factor, {false, {}, {}}, BlendSettleAngle);
}

i32 BlendIntoAnimationLimited::Body(Ptr<ModelRecord> model, i32 animation, F32 factor,
                                    F32 least_step, F32 greatest_step) {
  return Blend(model, animation, factor, {true, least_step, greatest_step},
               LimitedBlendSettleAngle);
}

}  // namespace lifted
