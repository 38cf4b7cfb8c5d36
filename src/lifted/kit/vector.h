// The vector and matrix records that all of the game shares. They are 16-byte aligned wherever VU0
// or a 128-bit access touches them.
#pragma once

#include "lifted/kit/floats.h"
#include "lifted/kit/record.h"

namespace lifted {

struct Vec4 : Record {
  SIZE(16);
  FIELD(0x0, x, F32);
  FIELD(0x4, y, F32);
  FIELD(0x8, z, F32);
  FIELD(0xC, w, F32);
  FIELD(0x0, lanes, F32[4]);

  void Set(F32 new_x, F32 new_y, F32 new_z) const { x = new_x, y = new_y, z = new_z; }
  void Set(F32 new_x, F32 new_y, F32 new_z, F32 new_w) const {
    Set(new_x, new_y, new_z), w = new_w;
  }
};

// Screen points in 12.4 fixed point, colours, and whatever else VU0 converts to integers.
struct IntVec4 : Record {
  SIZE(16);
  FIELD(0x0, x, i32);
  FIELD(0x4, y, i32);
  FIELD(0x8, z, i32);
  FIELD(0xC, w, i32);
  FIELD(0x0, lanes, i32[4]);

  void Set(i32 new_x, i32 new_y, i32 new_z, i32 new_w) const {
    x = new_x, y = new_y, z = new_z, w = new_w;
  }
};

// Applied to v it gives rows[0] * v.x + rows[1] * v.y + rows[2] * v.z + rows[3] * v.w.
struct Matrix4 : Record {
  SIZE(64);
  FIELD(0x00, rows, Vec4[4]);
  FIELD(0x30, translation, Vec4);
};

}  // namespace lifted
