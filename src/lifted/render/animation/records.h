// Animation sets as they come from the disc, and the state that a model keeps of its animation.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/model.h"

namespace lifted {

// One key of a track. A segment runs from a key to the next along Hermite curves: the key's
// values, its outgoing tangents and the next key's incoming ones.
struct AnimationKey : Record {
  SIZE(0x80);
  FIELD(0x00, frame, u16);
  FIELD(0x02, span, u16);  // frames to the next key
  FIELD(0x10, position, Vec4);
  FIELD(0x20, position_in, Vec4);
  FIELD(0x30, position_out, Vec4);
  FIELD(0x40, rotation, Vec4);
  FIELD(0x50, rotation_in, Vec4);
  FIELD(0x60, rotation_out, Vec4);
  FIELD(0x70, effect_value, F32);  // on an effect track: which effect the key starts
};

// Track i drives part i. The links are offsets from the animation's header of the tracks of the
// part's first child and next sibling, 0 for none.
struct AnimationTrack : Record {
  SIZE(0x30);
  FIELD(0x00, key_count, u16);
  FIELD(0x02, node_id, u8);
  FIELD(0x03, node_value, u8);
  FIELD(0x04, keys, Ptr<AnimationKey>);  // an offset from the header until the first registration
  FIELD(0x08, child_link, u32);
  FIELD(0x0C, sibling_link, u32);
  FIELD(0x10, rest_rotation, Vec4);  // for a track without keys
  FIELD(0x20, rest_position, Vec4);

  static constexpr u8 kEffectTrack = 0xFF;  // as the node id of track 2 or later
};

// An animation: this header, its tracks, then the keys of track 0, of track 1, and so on.
struct AnimationHeader : Record {
  FIELD(0x08, track_count, u16);
  FIELD(0x0C, length, u32);  // in frames
  FIELD(0x10, tracks, AnimationTrack[]);
};

// A file of animations: a directory that the model code does not read, then the animations back
// to back.
struct AnimationSet : Record {
  FIELD(0x00, animation_count, u32);
  FIELD(0x10, directory, Quadword[]);
};

// What a model keeps of its animations. Numbers are given in order of registration.
struct AnimationState : Record {
  SIZE(0x300);
  static constexpr i32 kAnimations = 94;
  FIELD(0x000, header_table, Ptr<AnimationHeader>[kAnimations]);
  FIELD(0x178, track_table, Ptr<AnimationTrack>[kAnimations]);
  FIELD(0x2F0, animation_count, u8);
  FIELD(0x2F1, current_animation, u8);
  FIELD(0x2F2, frame_counter, u16);
};

// A reference of the model's data to a node, by its id until registration finds the node.
struct NodeReference : Record {
  SIZE(0x10);
  FIELD(0x08, node_ref, i32);  // the node id, then the node's value
  FIELD(0x0C, resolved, u32);
};

// What an effect key's value is scaled by to give the effect's id.
GLOBAL(0x4D6DB4, KeyEffectScale, F32);

// The range that a part channel keeps each angle in, and the periods that bring it back.
struct AngleRange : Record {
  SIZE(16);
  FIELD(0x0, upper, F32);
  FIELD(0x4, above_period, F32);  // subtracted while above
  FIELD(0x8, lower, F32);
  FIELD(0xC, below_period, F32);  // added while below
};
GLOBAL(0x4D6DD0, ChannelAngleRanges, AngleRange[3]);  // x, y and z

// How near a blend into an animation must come to its first keys' angles to have settled.
struct SettleBounds : Record {
  SIZE(8);
  FIELD(0x0, low, F32);
  FIELD(0x4, high, F32);
};
GLOBAL(0x4D6DB8, BlendSettleAngle, SettleBounds);
GLOBAL(0x4D6DC0, LimitedBlendSettleAngle, SettleBounds);

GLOBAL(0x4C9AE0, MissingKeysFormat, char[]);
GLOBAL(0x4C9AB0, RegisterAnimationGuardFormat, char[]);
GLOBAL(0x4C9AC8, AttachAnimationSetGuardFormat, char[]);

}  // namespace lifted
