// Part channels: each part plays an animation of its own, blended in from its pose, at its own
// frame and step. Channels are chosen by bits of the parts' masks.
#include "lifted/library/format/routines.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// The rules of a blend's weights, in `blend_curve`.
constexpr i8 kLinearBlend = 1, kSmoothBlend = 2;

// The segment of a track that holds a frame: from a key to the next, or the last key alone.
struct Segment {
  Ptr<AnimationKey> from, to;
  F32 t;
};

// The search resumes at `start` unless that lies past the track or after the frame.
i32 FindKey(Ptr<AnimationTrack> track, i32 frame, i32 start) {
  const i32 count = track->key_count;
  const Ptr<AnimationKey> keys = track->keys;
  i32 key = start;
  if (key >= count || frame < keys[key]->frame) key = 0;
  while (key < count - 1 && frame >= keys[key + 1]->frame) {
    LoopHead();
    ++key;
  }
  return key;
}

// The fraction is not clamped: a frame before the first key extrapolates.
Segment SegmentAt(Ptr<AnimationTrack> track, i32 frame, i32 key) {
  const Ptr<AnimationKey> from = track->keys.Load() + key;
  if (key + 1 < track->key_count) {
    const F32 t = ToFloat(frame - from->frame) / ToFloat(from->span);
    return {from, from + 1, t};
  }
  return {from, from, 1.0f};
}

void SampleRotation(Ptr<Vec4> sample, const Segment& segment) {
  HermiteBlend(sample, segment.from->rotation, segment.to->rotation, segment.from->rotation_out,
               segment.to->rotation_in, segment.t);
}

void SamplePosition(Ptr<Vec4> sample, const Segment& segment) {
  HermiteBlend(sample, segment.from->position, segment.to->position, segment.from->position_out,
               segment.to->position_in, segment.t);
}

// How far this evaluation moves the pose toward the sample.
F32 NextBlendWeight(Ptr<ModelPart> part) {
  const i32 done = part->blend_step, length = part->blend_length;
  F32 weight = 1.0f;
  if (done >= length) {
    part->blend_step = length;
  } else {
    part->blend_step = done + 1;
    switch (part->blend_curve) {
      case kLinearBlend: {
        const F32 left = ToFloat(length - (done + 1) + 1);
        weight = left == 0.0f ? 1.0f : 1.0f / left;
        break;
      }
      case kSmoothBlend: {
        // The share of what is left that puts the pose 3u^2 - 2u^3 of the way.
        const F32 x = ToFloat(done), n = ToFloat(length);
        const F32 x2 = x * x, x3 = x * x2, n2 = n * n, n3 = n * n2;
        const F32 below = (2.0f * x3 + n3) - x2 * (3.0f * n);
        const F32 above = ((3.0f * n) + (-6.0f * x2 - 6.0f * x * (1.0f - n))) - 2.0f;
        weight = below == 0.0f ? 1.0f : above / below;
        break;
      }
      default: weight = ToFloat(done + 1) / ToFloat(length); break;
    }
  }
  part->blend_weight = weight;
  return weight;
}

void BlendToward(Ptr<Vec4> pose, Ptr<Vec4> sample, F32 weight) {
  for (i32 c = 0; c < 3; ++c) {
    const F32 current = pose->lanes[c];
    pose->lanes[c] = current + weight * (sample->lanes[c] - current);
  }
}

void WrapAngles(Ptr<Vec4> angles) {
  for (i32 c = 0; c < 3; ++c) {
    const Ptr<AngleRange> range = &ChannelAngleRanges[c];
    F32 angle = angles->lanes[c];
    while (angle > range->upper) {
      LoopHead();
      angle = angle - range->above_period;
    }
    while (angle < range->lower) {
      LoopHead();
      angle = angle + range->below_period;
    }
    angles->lanes[c] = angle;
  }
}

// The pose shown is that of the frame on entry; the frame moves on afterwards.
void EvaluateChannel(Ptr<ModelPart> part, Ptr<AnimationTrack> track, Ptr<Vec4> rotation,
                     Ptr<Vec4> position) {
  const u16 frame = part->channel_frame;
  if (track->key_count == 0) {
    VectorCopy(rotation, track->rest_rotation);
    VectorCopy(position, track->rest_position);
  } else {
    const i32 key = FindKey(track, frame, part->key_index);
    part->key_index = key;
    const Segment segment = SegmentAt(track, frame, key);
    SampleRotation(rotation, segment);
    SamplePosition(position, segment);
  }
  const F32 weight = NextBlendWeight(part);
  BlendToward(part->angles, rotation, weight);
  WrapAngles(part->angles);
  part->channel_frame = static_cast<u16>(frame + part->channel_step);
  BlendToward(part->translation, position, weight);
  // A loop starts again at frame 0 whatever the overshoot; without one the frame stays at the end.
  if (static_cast<u16>(frame + part->channel_step) >= part->channel_length) {
    if (part->channel_length != 0 && part->channel_loop == 0) {
      part->channel_frame = part->channel_length;
    } else {
      part->key_index = 0;
      part->channel_frame = 0;
    }
  }
}

}  // namespace

void EvaluateAnimationParts::Body(Ptr<ModelRecord> model, i32 channels) {
  const Ptr<AnimationState> state = model->animation;
  if (model->part_count == 0) return;
  const Ptr<ModelPart> parts = model->parts;
  Local<Vec4[2]> samples;
  for (i32 i = 0; i < model->part_count; ++i) {
    LoopHead();
    const Ptr<ModelPart> part = parts + i;
    if (part->animation_locked != 0 || (part->channel_mask & channels) == 0) continue;
    const u8 animation = part->channel_animation;
    if (animation == ModelPart::kNoAnimation) continue;
    const Ptr<AnimationTrack> track = state->track_table[animation] + i;
    if (!track->keys) {
      PrintFormat(MissingKeysFormat, {i, animation});
      continue;
    }
    EvaluateChannel(part, track, samples, samples + 1);
  }
}

void EvaluateAnimationPartsEntry::Body(Ptr<ModelRecord> model, i32 channels) {
  EvaluateAnimationParts(model, channels);
}

void EvaluateAnimationAllParts::Body(Ptr<ModelRecord> model) { EvaluateAnimationParts(model, -1); }

void TrackPositionAtFrame::Body(Ptr<Vec4> position, Ptr<AnimationTrack> track, i32 frame, i32 key) {
  SamplePosition(position, SegmentAt(track, frame, FindKey(track, frame, key)));
}

// How far part 0's channel moves the model on its next frame.
void AnimationStepDelta::Body(Ptr<ModelRecord> model, Ptr<Vec4> delta) {
  const Ptr<ModelPart> root = model->parts;
  const Ptr<AnimationState> state = model->animation;
  if (root->channel_animation >= state->animation_count) return;
  delta->Set(0.0f, 0.0f, 0.0f, 1.0f);
  const Ptr<AnimationTrack> track = state->track_table[root->channel_animation];
  if (track->key_count == 0) return;
  Local<Vec4[2]> samples;
  const Ptr<Vec4> later = samples, earlier = samples + 1;
  TrackPositionAtFrame(later, track, root->channel_frame + 1, root->key_index);
  TrackPositionAtFrame(earlier, track, root->channel_frame, root->key_index);
  VectorSubtract(delta, later, earlier);
}

// A part that already plays the animation is not restarted: its frame and blend go on.
i32 StartPartAnimation::Body(Ptr<ModelRecord> model, i32 channels, i32 animation, i32 start,
                             i32 step, i32 blend_length, i32 loop) {
  if (!model) return 0;
  if (animation < 0) return 1;
  const Ptr<AnimationState> state = model->animation;
  if (animation >= state->animation_count) return 1;
  for (i32 n = 0; n < 8; ++n) {
    if ((channels & 1 << n) != 0) model->channel_animations[n] = static_cast<u8>(animation);
  }
  i32 result = 1;
  for (i32 i = 0; i < model->part_count; ++i) {
    LoopHead();
    const Ptr<ModelPart> part = &model->parts[i];
    if (part->animation_locked != 0 || (part->channel_mask & channels) == 0) continue;
    if (part->channel_animation != animation) {
      const Ptr<AnimationHeader> header = state->header_table[animation];
      i32 frame = start;
      if (start < 0) {
        // In phase: the same share of the new animation as of the old.
        const F32 share = ToFloat(part->channel_frame) / ToFloat(part->channel_length);
        frame = Trunc(share * UnsignedToFloat(header->length));
      }
      part->channel_frame = static_cast<u16>(frame);
      const u16 length = static_cast<u16>(header->length);
      part->channel_length = length == 0 ? 1 : length;
      if (part->channel_frame >= part->channel_length) {
        if (loop != 0) {
          part->channel_frame =
              static_cast<u16>(RemUnsigned(part->channel_frame, part->channel_length));
        } else {
          part->channel_frame = part->channel_length;
        }
      }
      part->channel_animation = static_cast<u8>(animation);
      part->blend_step = 0;
      part->blend_weight = 0.0f;
    }
    part->blend_length = blend_length < 0 ? i32{part->channel_length} : blend_length;
    part->channel_loop = static_cast<u8>(loop);
    part->channel_step = static_cast<u8>(step);
    if (part->blend_step < part->blend_length) result = 0;
  }
  return result;
}

// Channel 0 blends into the animation's last frame and stays there.
i32 HoldAnimationEndPose::Body(Ptr<ModelRecord> model, i32 animation, i32 blend_length) {
  if (!model || animation < 0) return 0;
  const Ptr<AnimationState> state = model->animation;
  if (animation >= state->animation_count) return 0;
  const i32 length = static_cast<i32>(state->header_table[animation]->length.Load());
  return StartPartAnimation(model, 1, animation, length, 0, blend_length, 0);
}

i32 IsPartAnimationFinished::Body(Ptr<ModelRecord> model, i32 channel, i32 animation) {
  if (!model || animation < 0) return 1;
  const Ptr<AnimationState> state = model->animation;
  if (animation >= state->animation_count) return 1;
  // Channels past 15 shift the bit out of the halfword, and those past 7 out of every mask.
  const i32 bit = static_cast<i16>(ShiftLeft(0x10000, static_cast<u32>(channel)) >> 16);
  const u16 count = model->part_count;
  for (i32 i = 0; i < count; ++i) {
    LoopHead();
    const Ptr<ModelPart> part = &model->parts[i];
    if ((part->channel_mask & bit) == 0 || part->animation_locked != 0 ||
        part->channel_animation != animation) {
      continue;
    }
    if (part->channel_frame < part->channel_length) return 0;
    if (part->blend_step < part->blend_length) return 0;
  }
  return 1;
}

i32 IsChannelAnimationFinished::Body(Ptr<ModelRecord> model, i32 channel) {
  if (static_cast<u32>(channel) > 7) return 1;
  return IsPartAnimationFinished(model, channel, model->channel_animations[channel]);
}

// Every unlocked part, whatever its mask, starts the animation at frame 0 with no blend.
i32 SetAnimationAllParts::Body(Ptr<ModelRecord> model, i32 animation, i32 loop) {
  if (!model || animation < 0) return 0;
  const Ptr<AnimationState> state = model->animation;
  if (animation >= state->animation_count) return 0;
  model->channel_animations[0] = static_cast<u8>(animation);
  for (i32 i = 0; i < model->part_count; ++i) {
    LoopHead();
    const Ptr<ModelPart> part = &model->parts[i];
    if (part->animation_locked != 0) continue;
    part->channel_frame = 0;
    const u16 length = static_cast<u16>(state->header_table[animation]->length);
    part->channel_length = length == 0 ? 1 : length;
    part->channel_animation = static_cast<u8>(animation);
    part->blend_step = 0;
    part->blend_weight = 0.0f;
    part->blend_length = 0;
    part->channel_loop = static_cast<u8>(loop);
    part->channel_step = 1;
  }
  return 1;
}

void SetPartAnimationMask::Body(Ptr<ModelRecord> model, i32 part, i32 channels) {
  model->parts[part]->channel_mask = static_cast<u8>(channels);
}

i32 IsFirstChannelAnimationFinished::Body(Ptr<ModelRecord> model, i32 animation) {
  return IsPartAnimationFinished(model, 0, animation);
}

i32 IsFirstChannelFinished::Body(Ptr<ModelRecord> model) {
  return IsChannelAnimationFinished(model, 0);
}

// The starters: channel bits, start frame and step for the common cases. A step of 0 holds the
// start frame; a start of -1 keeps the old animation's phase.
i32 PlayAnimation::Body(Ptr<ModelRecord> model, i32 animation, i32 blend_length, i32 loop) {
  return StartPartAnimation(model, 1, animation, 0, 1, blend_length, loop);
}

i32 PlayAnimationKeep::Body(Ptr<ModelRecord> model, i32 animation, i32 blend_length, i32 loop) {
  return StartPartAnimation(model, 1, animation, 0, 0, blend_length, loop);
}

i32 PlayAnimationMasked::Body(Ptr<ModelRecord> model, i32 channels, i32 animation, i32 blend_length,
                              i32 loop) {
  return StartPartAnimation(model, channels, animation, 0, 1, blend_length, loop);
}

i32 PlayAnimationFrom::Body(Ptr<ModelRecord> model, i32 animation, i32 start, i32 blend_length,
                            i32 loop) {
  return StartPartAnimation(model, 1, animation, start, 1, blend_length, loop);
}

i32 PlayAnimationMaskedFrom::Body(Ptr<ModelRecord> model, i32 channels, i32 animation, i32 start,
                                  i32 blend_length, i32 loop) {
  return StartPartAnimation(model, channels, animation, start, 1, blend_length, loop);
}

i32 PlayAnimationMaskedFromKeep::Body(Ptr<ModelRecord> model, i32 channels, i32 animation,
                                      i32 start, i32 blend_length, i32 loop) {
  return StartPartAnimation(model, channels, animation, start, 0, blend_length, loop);
}

i32 PlayAnimationInPhase::Body(Ptr<ModelRecord> model, i32 animation, i32 blend_length, i32 loop) {
  return StartPartAnimation(model, 1, animation, -1, 1, blend_length, loop);
}

}  // namespace lifted
