// The model-wide animation: choosing it, evaluating its keys for every part, and its frame.
#include "lifted/effects/pool/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/render/animation/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// The current animation, as each advance reads it at its start.
struct Playing {
  Ptr<AnimationTrack> tracks;
  u32 length;
  u16 frame;
};

Playing CurrentAnimation(Ptr<ModelRecord> model) {
  const Ptr<AnimationState> state = model->animation;
  const u8 number = state->current_animation;
  const Ptr<AnimationTrack> tracks = state->track_table[number];
  const Ptr<AnimationHeader> header = state->header_table[number];
  return {tracks, header->length, state->frame_counter};
}

// The search goes on from the segment played last and never looks back; past the last key the
// pose stays as it was until the frame wraps.
void EvaluatePart(Ptr<ModelPart> part, Ptr<AnimationTrack> track, u16 frame) {
  if (part->animation_locked != 0 || track->key_count == 0) return;
  i32 key = part->key_index;
  const i32 count = track->key_count;
  const Ptr<AnimationKey> keys = track->keys;
  if (key < count) {
    while (frame >= keys[key]->frame) {
      LoopHead();
      if (++key == count) break;
    }
  }
  if (key >= count) {
    part->key_index = 0;
    return;
  }
  if (key == 0) return;
  const Ptr<AnimationKey> from = keys + (key - 1), to = keys + key;
  part->key_index = key - 1;
  const F32 t = ToFloat(frame - from->frame) / ToFloat(from->span);
  HermiteBlend(part->angles, from->rotation, to->rotation, from->rotation_out, to->rotation_in, t);
  HermiteBlend(part->translation, from->position, to->position, from->position_out, to->position_in,
               t);
}

void EvaluateParts(Ptr<ModelRecord> model, const Playing& playing) {
  for (i32 i = 0; i < model->part_count; ++i) {
    LoopHead();
    EvaluatePart(&model->parts[i], playing.tracks + i, playing.frame);
  }
}

// The counter runs from 0 to the length and starts again.
void AdvanceFrame(Ptr<ModelRecord> model, const Playing& playing) {
  const Ptr<AnimationState> state = model->animation;
  const u16 next = static_cast<u16>(playing.frame + 1);
  state->frame_counter = next;
  if (playing.length < next) state->frame_counter = 0;
}

// Local matrices, then each child under its parent, then the whole under the model's matrix.
void PoseParts(Ptr<ModelRecord> model) {
  if (model->part_count == 0) return;
  for (i32 i = 0; i < model->part_count; ++i) {
    LoopHead();
    const Ptr<ModelPart> part = &model->parts[i];
    BuildNodeLocalMatrix(model, part, part->node_matrix);
  }
  for (i32 i = 0; i < model->part_count; ++i) {
    LoopHead();
    MatrixMultiply4x4(&model->parts[i]);
  }
  for (i32 i = 0; i < model->part_count; ++i) {
    LoopHead();
    const Ptr<ModelPart> part = &model->parts[i];
    MatrixMultiply(part->node_matrix, model->matrix, part->node_matrix);
  }
}

// Keys of effect tracks start an effect at their part's place in the world on their frame.
void SpawnKeyEffects(Ptr<ModelRecord> model, u16 frame, Ptr<Vec4> up) {
  if (model->part_count == 0) return;
  const F32 scale = KeyEffectScale;
  for (i32 i = 0; i < model->part_count; ++i) {
    LoopHead();
    const Ptr<AnimationState> state = model->animation;
    const Ptr<AnimationTrack> track = state->track_table[state->current_animation] + i;
    if (track->node_id != AnimationTrack::kEffectTrack || i < 2) continue;
    const Ptr<ModelPart> part = &model->parts[i];
    const Ptr<AnimationKey> key = track->keys.Load() + part->key_index;
    if (key->frame != frame) continue;
    const F32 value = key->effect_value;
    if (!(value > 1.0f)) continue;
    const i32 id = Trunc(scale * (value - 1.0f));
    SpawnEffect(static_cast<i16>(id), 0, 0, nullptr, part->node_matrix->translation, up, nullptr,
                nullptr, 0);
  }
}

}  // namespace

// The four weights of the cubic Hermite curve go to the vector routine as one vector.
void HermiteBlend::Body(Ptr<Vec4> result, Ptr<Vec4> start, Ptr<Vec4> end, Ptr<Vec4> start_tangent,
                        Ptr<Vec4> end_tangent, F32 t) {
  const F32 square = t * t;
  const F32 cube = t * square;
  const F32 to_end = 3.0f * square + -2.0f * cube;
  const F32 along_start = t + (cube - (square + square));
  const F32 from_start = ((cube + cube) - 3.0f * square) + 1.0f;
  const F32 along_end = cube - square;
  Local<Vec4> weights;
  weights->Set(from_start, to_end, along_start, along_end);
  MatrixApplyXyz(result, start, end, start_tangent, end_tangent, weights);
}

void SetAnimation::Body(Ptr<ModelRecord> model, i32 animation) {
  const Ptr<AnimationState> state = model->animation;
  state->current_animation = static_cast<u8>(animation);
  state->frame_counter = 0;
  for (i32 i = 0; i < model->part_count; ++i) {
    LoopHead();
    model->parts[i]->key_index = 0;
  }
}

i32 IsAnimationDone::Body(Ptr<ModelRecord> model) {
  const Ptr<AnimationState> state = model->animation;
  const u32 length = state->header_table[state->current_animation]->length;
  return u32{state->frame_counter} >= length ? 1 : 0;
}

void AdvanceAnimation::Body(Ptr<ModelRecord> model) {
  const Playing playing = CurrentAnimation(model);
  EvaluateParts(model, playing);
  AdvanceFrame(model, playing);
}

void AdvanceAnimationAndPose::Body(Ptr<ModelRecord> model) {
  const Playing playing = CurrentAnimation(model);
  EvaluateParts(model, playing);
  PoseParts(model);
  AdvanceFrame(model, playing);
}

void AdvanceAnimationWithEffects::Body(Ptr<ModelRecord> model) {
  Local<Vec4> up;
  MemoryFill(up, 0, SizeOf<Vec4>());
  up->w = 1.0f;
  const Playing playing = CurrentAnimation(model);
  EvaluateParts(model, playing);
  PoseParts(model);
  SpawnKeyEffects(model, playing.frame, up);
  AdvanceFrame(model, playing);
}

void SetPartRangeAnimationMask::Body(Ptr<ModelRecord> model, i32 first, i32 last, i32 mask) {
  for (i32 i = first; i <= last; ++i) {
    LoopHead();
    model->parts[i]->channel_mask = static_cast<u8>(mask);
  }
}

}  // namespace lifted
