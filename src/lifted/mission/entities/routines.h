// The mission entities' core: their table, their life from set-up to death, their feedback, the
// hits they take and how they aim and turn.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/entity.h"

namespace lifted {

// What a hit does: a damage class, side effects and the amount.
struct DamageRecord : Record {
  SIZE(4);
  FIELD(0x0, flags, u16);
  FIELD(0x2, amount, u16);

  enum Flags : u16 {
    kClassMask = 0x30,
    kClass1 = 0x10,
    kClass2 = 0x20,
    kStuns = 0x40,
    kFlinches = 0x80,
  };
};

// A run of an entity's effect slots to spawn one effect in: the count in the high nibble of
// `slots`, the first slot in the low one.
struct EffectList : Record {
  FIELD(0x0, effect, u16);
  FIELD(0x4, slots, u8);
  FIELD(0x8, data, u8[8]);
};

// The start and the death state of each entity type.
struct EntityTypeStates : Record {
  SIZE(8);
  FIELD(0x0, start, EntityState);
  FIELD(0x4, death, EntityState);
};
GLOBAL(0x44EF10, EntityTypeStateTable, EntityTypeStates[128]);

// Where each kind of object takes its attack routine from: a case of InitMissionObject.
inline constexpr i32 kObjectKinds = 70;
GLOBAL(0x4CA5A0, ObjectKindCases, u32[kObjectKinds]);

// Sounds of an entity's drive: once when it starts, and held while it runs.
GLOBAL(0x4D95E0, EntityStartSound, u8[8]);
GLOBAL(0x4D95F0, EntityLoopSound, u8[8]);

GLOBAL(0x4D9610, RemovedEntityCount, i32);

// The facing armour: the facing's offset and its wrap, and the factor from the spawn
// parameters' angle to the half-angle of the armoured cone.
GLOBAL(0x4D7988, FacingOffset, F32);
GLOBAL(0x4D798C, FacingWrap, F32);
GLOBAL(0x4D7990, FacingConeFactor, F32);

// A full turn, for the 4096 steps of the sine table.
GLOBAL(0x4D7998, SineTableTurn, F32);
// The range of a turning part's angle relative to its body, and the steps that bring it back.
GLOBAL(0x4D799C, PartAngleUpper, F32);
GLOBAL(0x4D79A0, PartAngleUpperWrap, F32);
GLOBAL(0x4D79A4, PartAngleLower, F32);
GLOBAL(0x4D79A8, PartAngleLowerWrap, F32);
// The same for the body's heading and the yaw that results.
GLOBAL(0x4D79AC, HeadingOffset, F32);
GLOBAL(0x4D79B0, HeadingOffsetWrap, F32);
GLOBAL(0x4D79B4, YawUpperWrap, F32);
GLOBAL(0x4D79B8, YawLower, F32);
GLOBAL(0x4D79BC, YawLowerWrap, F32);

// An entity's bits of the doubleword at +0x08.
inline constexpr u64 kResetMark = u64{1} << 48;
inline constexpr u64 kAttackFlag = u64{1} << 51;

// The entity's feedback byte, +0x1C: while kHitLock is set no hit counts.
inline constexpr u8 kHitLock = 0x08;

inline constexpr u8 kDyingOrDead = EntityRecord::kDying | EntityRecord::kDead;

#include "lifted/mission/entities/routines.def"

}  // namespace lifted
