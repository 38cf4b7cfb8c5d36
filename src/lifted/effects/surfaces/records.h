// The surface effect pool: records made at marked items of the collision meshes, each driven by
// the handlers of its kind.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/common_data.h"
#include "lifted/records/object.h"

namespace lifted {

// What the game's data says of one kind of surface effect.
struct SurfaceEffectKind : Record {
  SIZE(0x40);
  FIELD(0x00, kind, u8);
  FIELD(0x0C, texture_format, u8);  // 1 8-bit indexed, 2 4-bit indexed, else 32-bit colour
  FIELD(0x0D, red, u8);
  FIELD(0x0E, green, u8);
  FIELD(0x0F, blue, u8);
  FIELD(0x10, texture_base, i32);
  FIELD(0x14, clut_base, u32);
  FIELD(0x18, width, i32);  // pixels; also the first size
  FIELD(0x1C, height, i32);
  FIELD(0x20, period, F32);  // frames
  FIELD(0x24, low, F32);     // a pulse's lowest alpha, a flash's lit frames
  FIELD(0x28, high, F32);
  FIELD(0x2C, phase, F32);
};

struct SurfaceEffect : Record {
  SIZE(0x40);
  FIELD(0x00, owner, Ptr<ObjectRecord>);
  FIELD(0x04, kind, i8);
  FIELD(0x04, kind_number, u8);
  FIELD(0x05, active, u8);
  FIELD(0x06, size, i16);
  FIELD(0x08, descriptor, Ptr<SurfaceEffectKind>);
  FIELD(0x10, point, Vec4);  // in the owner's space
  FIELD(0x20, width_exponent, i32);
  FIELD(0x24, height_exponent, i32);
};

// An item of a collision mesh that marks where an effect sits.
struct SurfaceEffectSource : Record {
  SIZE(0x10);
  FIELD(0x00, point, Ptr<Vec4>);  // in the mesh's copy in the scratchpad
  FIELD(0x08, words, i16[4]);     // the last is the kind's index
};

// The mesh whose copy the scratchpad holds.
struct SurfaceMeshRecord : Record {
  FIELD(0x08, data, Ptr<u8>);
};

GLOBAL(0x42A200, SurfaceEffectPool, SurfaceEffect[256]);
GLOBAL(0x4D93A4, SurfaceEffectCount, i32);
// The kinds are the common data pack's entry 13, which the pack loader publishes.
inline Ptr<SurfaceEffectKind> SurfaceEffectKinds() {
  return TexturePacketTable.Load().As<SurfaceEffectKind>();
}

using SurfaceEffectStart = Fn<void(Ptr<SurfaceEffect>, Ptr<ObjectRecord>, Ptr<SurfaceMeshRecord>,
                                   Ptr<SurfaceEffectSource>)>;
using SurfaceEffectHandler = Fn<void(Ptr<SurfaceEffect>)>;
GLOBAL(0x43F448, SurfaceEffectStartTable, SurfaceEffectStart[1]);
GLOBAL(0x43F460, SurfaceEffectHandlerTable, SurfaceEffectHandler[1]);

}  // namespace lifted
