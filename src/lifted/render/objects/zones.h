// The influence zones: spheres whose strength reaches the objects inside them.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct InfluenceZone : Record {
  SIZE(0x40);
  FIELD(0x00, centre, Vec4);
  FIELD(0x10, active, u8);  // its own number while in use, else 0
  FIELD(0x12, kind, u8);
  FIELD(0x14, radius, F32);
  FIELD(0x18, strength, F32);
};
GLOBAL(0x3C9180, InfluenceZones, InfluenceZone[64]);  // entry 0 is never read

}  // namespace lifted
