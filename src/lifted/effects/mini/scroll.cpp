// Bands of scenery objects of pool 0 that scroll along z, and come back at the far end turned by
// a random angle.
#include "lifted/effects/mini/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/object.h"

namespace lifted {

namespace {

struct ScrollBandParameters : Record {
  SIZE(12);
  FIELD(0x0, wrap_limit, F32);  // A record below it wraps.
  FIELD(0x4, wrap_value, u32);  // Copied as a word.
  FIELD(0x8, turn_range, F32);
};
GLOBAL(0x4D76A8, ScrollBandParams43, ScrollBandParameters);
GLOBAL(0x4D76B4, ScrollBandParams44, ScrollBandParameters);

struct ScrollBand {
  i32 number;
  Ptr<ScrollBandParameters> parameters;
  i32 first_record;
  i32 records;
  F32 step;
};
constexpr F32 kHalfTurn = 180.0f;
constexpr F32 kRandomScale = F32::FromBits(0x30800000);  // 2^-30

}  // namespace

// Any band but 43 and 44 does nothing.
void ScrollWrapObjects::Body(i32 band) {
  const ScrollBand bands[] = {{43, ScrollBandParams43, 5, 58, 50.0f},
                              {44, ScrollBandParams44, 3, 63, 48.0f}};
  const ScrollBand* chosen = nullptr;
  for (const ScrollBand& b : bands) {
    if (b.number == band) chosen = &b;
  }
  if (chosen == nullptr) return;
  const F32 limit = chosen->parameters->wrap_limit;
  const u32 wrap_value = chosen->parameters->wrap_value;
  const F32 range = chosen->parameters->turn_range;
  for (i32 k = chosen->first_record; k < chosen->first_record + chosen->records; ++k) {
    LoopHead();
    const Ptr<ObjectRecord> object = ObjectPools[0] + k;
    const F32 z = object->position->z;
    if (limit > z) {
      object->position.As<u32>(8)[0] = wrap_value;
      const F32 v = ToFloat(RandomNext());
      F32 t = v * kHalfTurn;
      t = t * kRandomScale;
      t = kHalfTurn - t;
      t = range * t;
      t = t / kHalfTurn;
      object->angles->z = t;
    }
    const Ptr<ObjectRecord> again = ObjectPools[0] + k;
    again->position->z = again->position->z - chosen->step;
  }
}

}  // namespace lifted
