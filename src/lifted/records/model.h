// Models: a record and an array of parts, over shape and animation data loaded from the disc.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct DmaTagRecord;
struct IndexedBlockSet;
struct NodeReference;
struct PartDataRecord;
struct PartListRecord;

// One node of a model.
struct ModelPart : Record {
  SIZE(0x100);
  FIELD(0x00, draw_matrix, Matrix4);  // What the scene's chains fetch by reference.
  FIELD(0x40, node_matrix, Matrix4);
  FIELD(0x80, translation, Vec4);
  FIELD(0x90, angles, Vec4);
  FIELD(0xA0, first_child, Ptr<ModelPart>);
  FIELD(0xA4, next_sibling, Ptr<ModelPart>);
  FIELD(0xA8, left_out, u8);
  FIELD(0xAA, node_value, u16);
  FIELD(0xAC, key_index, i32);  // Where the next search for a key starts.

  // The part's own animation channel.
  FIELD(0xB8, animation_locked, u8);
  FIELD(0xB9, channel_animation, u8);  // kNoAnimation for none
  FIELD(0xBA, channel_mask, u8);       // Bit n: the part belongs to channel n.
  FIELD(0xBB, channel_loop, u8);
  FIELD(0xBC, channel_frame, u16);
  FIELD(0xBE, channel_length, u16);
  FIELD(0xC0, blend_step, i32);
  FIELD(0xC4, blend_length, i32);
  FIELD(0xC8, blend_weight, F32);
  FIELD(0xCC, channel_step, u8);
  FIELD(0xCD, blend_curve, i8);

  static constexpr u8 kNoAnimation = 0xFF;
};

// One shape of a model: where its packets lie and how many there are.
struct ShapeEntry : Record {
  SIZE(0x10);
  FIELD(0x04, packet_word, u32);  // An offset into the model's data, or an address
  FIELD(0x0A, packet_count, u16);
};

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
  // The scene passes take the node id as the part's shape index; kNoShape: the part is not drawn.
  static constexpr u8 kNoShape = 0xFF;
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

// Every ObjectRecord is also one of these.
struct ModelRecord : Record {
  SIZE(0x180);
  FIELD(0x000, model_id, u16);  // The low half of the placement's model; 0 until set up.
  FIELD(0x004, part_count, u16);
  FIELD(0x006, shape_count, u16);  // The data's part count, which animations leave alone.
  FIELD(0x008, part_data, Ptr<PartDataRecord>);
  FIELD(0x010, position, Vec4);
  FIELD(0x020, angles, Vec4);
  FIELD(0x030, scale, Vec4);
  FIELD(0x040, matrix, Matrix4);  // Model to world.
  FIELD(0x0A0, parts, Ptr<ModelPart>);
  FIELD(0x0A4, animation, Ptr<AnimationState>);
  FIELD(0x0A8, model_flags, u16);
  FIELD(0x0AC, packet_base, Ptr<void>);
  FIELD(0x0B0, shapes, Ptr<ShapeEntry>);
  FIELD(0x0B4, node_references, Ptr<NodeReference>);
  FIELD(0x0B8, indexed_blocks, Ptr<IndexedBlockSet>);
  FIELD(0x0C8, part_lists, Ptr<PartListRecord>);
  FIELD(0x0F4, rest_packets, Ptr<void>);  // a copy of the packet area, as loaded
  FIELD(0x0FC, second_shapes, Ptr<ShapeEntry>);
  FIELD(0x108, channel_animations, u8[8]);
  FIELD(0x114, second_packet_base, Ptr<void>);
  FIELD(0x11C, chain_start, Ptr<DmaTagRecord>);  // The static model chain...
  FIELD(0x120, chain_tail, Ptr<DmaTagRecord>);   // ...and the tag that links it to the next.
  FIELD(0x124, data_length, u32);

  enum ModelFlags : u16 {
    kAnimated = 0x0001,  // The parts form a tree, and take their shapes from the current tracks.
    kHasNodeReferences = 0x4000,
    kHasDataBlock = 0x8000,
  };
};

}  // namespace lifted
