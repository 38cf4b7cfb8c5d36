// A machine's lock-on state: the block inline in its record, the twelve target entries, the
// candidates that the lock-on routines collect, and the fire-control data of a weapon.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct ObjectRecord;

// A target that the collection found. The first 0x48 bytes of a LockOnTargetEntry share this
// layout.
struct TargetCandidateEntry : Record {
  SIZE(0x80);
  FIELD(0x00, reference, u32);  // the target's object or task record; 0 = none
  FIELD(0x04, distance, F32);
  FIELD(0x0E, flags, u16);
  FIELD(0x10, lock_count, i16);
  FIELD(0x12, unbreakable, u8);
  FIELD(0x30, point, Vec4);
  FIELD(0x40, offsets, Vec4);  // pitch and yaw from the aim, then two more words
  FIELD(0x40, pitch_offset, F32);
  FIELD(0x44, yaw_offset, F32);
  FIELD(0x60, displacement, Vec4);  // of the target point since the last frame, in x, y and z

  enum Flags : u16 {
    kInRange = 0x0001,
    kInLimits = 0x0002,  // inside the acquisition angle limits
    kInCone = 0x0004,
    kLocked = 0x0008,
  };
};
GLOBAL(0x1C28280, TargetCandidateBuffer, TargetCandidateEntry[]);
GLOBAL(0x4D9538, TargetCandidateCount, i32);

struct LockOnTargetEntry : TargetCandidateEntry {
  SIZE(0x80);
  FIELD(0x08, held_frames, i16);
  FIELD(0x0A, lock_progress, i16);
  FIELD(0x0C, cone_frames, i16);
  FIELD(0x14, lockable_frames, i32);
  FIELD(0x50, lead_point, Vec4);
  FIELD(0x70, screen_x, i32);  // the smoothed reticle position; kNotPlaced until placed
  FIELD(0x74, screen_y, i32);

  static constexpr i32 kNotPlaced = 0x8000;
  static constexpr i16 kMostLocks = 12;
};

// The fire-control parameters of a weapon, at +0x34 of its WeaponItem.
struct FcsData : Record {
  FIELD(0x00, kind, u8);       // the lock-on routine; the reticles' style
  FIELD(0x01, sound_row, u8);  // of the lock sounds; the reticles' type
  FIELD(0x02, box_bits, u8);   // what the FCS box draws
  FIELD(0x03, score_choice, u8);
  FIELD(0x04, range, F32);
  FIELD(0x08, pitch_limit, F32);
  FIELD(0x0C, yaw_limit, F32);
  FIELD(0x10, acquisition_pitch, F32);
  FIELD(0x14, acquisition_yaw, F32);
  FIELD(0x18, sight_speed, i16);
  FIELD(0x1A, lock_capacity, i16);
  FIELD(0x1C, lock_time, i16);
};

// At MachineRecord + 0xF0.
struct LockOnBlock : Record {
  SIZE(0x640);
  FIELD(0x00, primary, Ptr<LockOnTargetEntry>);
  FIELD(0x04, fcs, Ptr<FcsData>);
  FIELD(0x08, state, u16);
  FIELD(0x0A, lock_total, u16);
  FIELD(0x0C, locks_left, u16);
  FIELD(0x0E, exclusion_mask, u16);
  FIELD(0x10, aim_pitch_out, F32);
  FIELD(0x14, aim_yaw_out, F32);
  FIELD(0x18, sight_pitch, F32);
  FIELD(0x1C, sight_yaw, F32);
  FIELD(0x1C, sight_yaw_word, u32);
  FIELD(0x20, aim_pitch, F32);
  FIELD(0x24, aim_yaw, F32);
  FIELD(0x28, shooter_kind, i32);
  FIELD(0x2C, shooter_index, i32);
  FIELD(0x30, origin, Vec4);
  FIELD(0x40, entries, LockOnTargetEntry[12]);

  static constexpr i32 kEntries = 12;
  enum State : u16 { kSightTracking = 0x0001, kSuspended = 0x0004 };
};

// A walk over the targets of a machine's lock-on block: the entries that hold locks.
struct TargetIterator : Record {
  SIZE(16);
  FIELD(0x0, remaining, i32);                 // entries left to examine; -1 once exhausted
  FIELD(0x4, entry, Ptr<Ptr<ObjectRecord>>);  // The entry's first word is its target.
  FIELD(0x8, cursor, Ptr<void>);              // the next entry to examine
  FIELD(0xC, target, Ptr<ObjectRecord>);
};

}  // namespace lifted
