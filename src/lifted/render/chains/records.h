// The records that a model's draw chain is compiled from: each part's strips, and their vertices.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct ModelStripVertex : Record {
  SIZE(32);
  FIELD(0x00, index, u16);         // into the part's vertex array
  FIELD(0x02, colour_index, u16);  // the normal whose lit colour it takes
  FIELD(0x08, s, u32);             // texture coordinates, as float bits
  FIELD(0x0C, t, u32);
  // A vertex may mark a point that the menus' preview hangs other parts on.
  FIELD(0x10, marker, F32);
  FIELD(0x14, unk14, F32);  // 0 on a marker
  FIELD(0x18, unk18, F32);  // 0 on a marker
  FIELD(0x1C, weight, F32);
};

// A strip's header; its vertices follow it, and the next strip follows them, each of the three
// as long as the header.
struct ModelStrip : Record {
  SIZE(32);
  FIELD(0x00, vertex_count, u16);
  FIELD(0x06, prim_bits, u16);  // PRIM of the strip's GIF tags, in the low eleven bits
  FIELD(0x08, tex0, u64);
  FIELD(0x18, tex1, u64);
  FIELD(0x20, vertices, ModelStripVertex[]);
};

// How many of a part's leading positions and normals another part's matrix moves.
struct ModelSkinEntry : Record {
  SIZE(16);
  FIELD(0x00, position_count, i32);
  FIELD(0x04, normal_count, i32);
  FIELD(0x08, part, i32);
};

// What the drawers read of a model's animation: the current animation's track table, whose entry
// for each part names the part data that the part shows.
struct AnimationTrackChoice : Record {
  SIZE(48);
  FIELD(0x02, part_data, u8);
};
struct AnimationChoice : Record {
  FIELD(0x178, track_tables, Ptr<AnimationTrackChoice>[]);
  FIELD(0x2F1, current_animation, u8);
};

}  // namespace lifted
