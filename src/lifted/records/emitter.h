// The emitter pool: records that tie an object to routines run for it in every frame, such as the
// mechanisms that slide or turn an object out and back, and the definitions that they follow.
#pragma once

#include "lifted/records/object.h"

namespace lifted {

struct EmitterDefinition : Record {
  SIZE(64);
  FIELD(0x00, type, u8);
  FIELD(0x01, required_level, i8);  // A mover stays locked while the player's level is below it.
  FIELD(0x02, step_frames, u16);    // Out; the way back takes twice as many.
  FIELD(0x04, clear_radius_squared, F32);
  FIELD(0x08, sound_kind, u8);  // 0, 1 and 2 make sounds, 4 none.
  FIELD(0x09, sound_parameter, u8);
  FIELD(0x0A, sound_distance, u16);
  FIELD(0x10, step, Vec4);       // In the object's own axes, in each frame out.
  FIELD(0x20, turn_step, Vec4);  // Added to the object's angles in each frame out.
};

struct EmitterRecord : Record {
  SIZE(128);
  static constexpr i32 kNoSound = -1;
  static constexpr i32 kSoundsOff = -2;
  enum Phase : i32 { kOutbound, kHolding, kReturning };

  FIELD(0x00, in_use, u8);  // The record's index + 1, 0 while free.
  FIELD(0x01, type, u8);
  FIELD(0x02, link_reference, u16);  // An object in the pools' 16 bits.
  FIELD(0x04, object, Ptr<ObjectRecord>);
  FIELD(0x08, locked_frames, i32);
  FIELD(0x0C, definition, Ptr<EmitterDefinition>);
  FIELD(0x10, home_position, Vec4);
  FIELD(0x20, home_angles, Vec4);
  FIELD(0x30, sound_slot, i32);
  FIELD(0x34, second_sound_slot, i32);
  FIELD(0x38, phase, i32);
  FIELD(0x3C, phase_frames, i32);
  FIELD(0x40, linked_object, Ptr<ObjectRecord>);
  FIELD(0x44, clear_count, i32);  // Machines outside the clearance radius in this frame.
};

inline constexpr i32 kEmitterRecords = 64;
GLOBAL(0x44C600, EmitterPool, EmitterRecord[kEmitterRecords]);

// The routine that sets a record of each type up.
using EmitterRoutine = Fn<void(Ptr<EmitterRecord>)>;
GLOBAL(0x44C200, EmitterSetupRoutines, EmitterRoutine[]);
// The routine that runs a record of each type in every frame.
GLOBAL(0x44C400, EmitterFrameRoutines, EmitterRoutine[]);

}  // namespace lifted
