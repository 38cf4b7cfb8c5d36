// The objects of the world: player machines, mission objects, scenery.
#pragma once

#include "lifted/records/collision.h"
#include "lifted/records/model.h"

namespace lifted {

struct EntityRecord;
struct MachineRecord;
struct ObjectDrawRecord;
struct ObjectLinkRecord;

// One of the entries that a placed object may take up.
struct SpawnEntry : Record {
  SIZE(0x10);
  FIELD(0x00, nearest, i16);  // the band of distances a weapon slot fires in
  FIELD(0x02, farthest, i16);
  FIELD(0x04, first_half_width, F32);  // of the window of the two angle offsets
  FIELD(0x08, second_half_width, F32);
  FIELD(0x0C, chance, u8);  // in percent; 100 or more always
  FIELD(0x0D, weight, i8);  // of the weapon choice; 0 never chosen
  FIELD(0x0F, fire_flags, u8);
  static constexpr u8 kFiresBlind = 0x10;  // without a line-of-sight test
};

// A weapon of a mission entity. The fifth is special: it is read as a list of effects.
struct WeaponEntry : Record {
  SIZE(0x10);
  FIELD(0x0, weapon, u16);
  FIELD(0x2, cooldown, u16);
  FIELD(0x4, muzzle, u8);
  FIELD(0x5, motion, u8);  // Row of the weapon motions; 24 or more for none.
  FIELD(0x6, kind, u8);
  FIELD(0x7, aim, u8);
  FIELD(0x8, data, u8[8]);
};

// How long a weapon slot's bursts last: a count of volleys between the two counts, and the steps
// between volleys.
struct BurstSpec : Record {
  SIZE(4);
  FIELD(0x0, counts, u8[2]);
  FIELD(0x0, both_counts, u16);
  FIELD(0x2, interval, u16);
};

// Where a weapon looks for what to lock on to: a range, and the pitch and yaw limits in units of
// the entity code's angle unit.
struct WeaponEnvelope : Record {
  SIZE(4);
  FIELD(0x0, range, u16);
  FIELD(0x2, pitch_limit, i8);
  FIELD(0x3, yaw_limit, i8);
};

// A slot of a placed object's action list: an entry of the shared action table, with the slot's
// own hold time and weight.
struct ActionListEntry : Record {
  SIZE(8);
  FIELD(0x0, action, u8);  // above the table's listable entries: an empty slot
  FIELD(0x2, hold_base, u16);
  FIELD(0x4, weight, F32);
};

// How an object was placed in the mission.
struct SpawnParameters : Record {
  FIELD(0x00, entity_type, u16);
  FIELD(0x02, options, u16);
  FIELD(0x04, most_hit_points, i32);
  FIELD(0x08, radius_factor, F32);
  FIELD(0x0C, height_factor, F32);
  FIELD(0x10, reserve_units, i16);
  FIELD(0x12, facing_armour, i8);  // of a burst shooter, the frames between its shots
  FIELD(0x14, facing_armour_angle, F32);
  FIELD(0x20, linked_entities, u8[2]);  // indices, 0 for none
  FIELD(0x22, attached_effect, i16);
  FIELD(0x24, second_effect, i16);  // attached; a changeover spawns it on key frames
  FIELD(0x26, second_pair_effect, i16);
  FIELD(0x28, destruction_mode, i16);
  FIELD(0x2A, entity_class, u8);  // only classes 0 and 3 climb toward their targets
  FIELD(0x2B, kind, u8);
  FIELD(0x2C, step_height, F32);  // the most an entity steps down onto a floor
  FIELD(0x30, lowest_pitch, F32);
  FIELD(0x34, highest_pitch, F32);
  FIELD(0x38, yaw_limit, F32);  // of a turning part, either way
  FIELD(0x40, sides, u16);      // What the object's side bits become when it has none.
  FIELD(0x42, class1_armour, i8);
  FIELD(0x43, class2_armour, i8);
  FIELD(0x44, launch_speed, F32);  // upward, of a deferred entry
  FIELD(0x48, turn_acceleration, F32);
  FIELD(0x4C, turn_rate_limit, F32);
  FIELD(0x50, speed_acceleration, F32);
  FIELD(0x54, top_speed, F32);
  FIELD(0x58, drive_acceleration, F32);  // across the ground, of a flying entity
  FIELD(0x5C, drive_speed_limit, F32);
  FIELD(0x60, climb_acceleration, F32);
  FIELD(0x64, climb_speed_limit, F32);
  FIELD(0x68, drive_damping, F32);
  FIELD(0x6C, pull_scale, F32);   // 0.0 for the ordinary pull
  FIELD(0x70, drive_sound, u16);  // a sound spec, held while a hunter or a hover craft runs
  FIELD(0x72, drive_sound_volume, u8);
  FIELD(0x73, drive_sound_priority, u8);
  FIELD(0x74, drive_sound_range, F32);
  FIELD(0x78, start_sound, u16);  // a sound spec, played when a hover craft sets off
  FIELD(0x80, held_sound, u16);   // of a changeover while it waits, and its opening sound
  FIELD(0x82, held_sound_volume, u8);
  FIELD(0x83, held_sound_priority, u8);
  FIELD(0x84, held_sound_range, F32);
  FIELD(0x88, opening_sound, u16);
  FIELD(0x8A, opening_sound_volume, u8);
  FIELD(0x8B, opening_sound_priority, u8);
  FIELD(0x8C, opening_sound_range, F32);
  FIELD(0xB0, weapons, WeaponEntry[5]);
  FIELD(0x100, entries, SpawnEntry[5]);
  FIELD(0x150, search_range, F32);
  FIELD(0x154, search_pitch_limit, F32);
  FIELD(0x158, search_yaw_limit, F32);
  FIELD(0x15C, band_distance, F32);  // the distance that an entity keeps to its target
  FIELD(0x160, band_width, F32);     // and how far either side of it it may stray
  FIELD(0x164, range_limit, F32);    // copied to the entity
  FIELD(0x168, height_above_target, F32);
  FIELD(0x16C, forced_weapon, i8);  // one more than the weapon; 0 or less for none
  FIELD(0x16D, idle_routine, i8);
  FIELD(0x16E, idle_argument, i8);
  FIELD(0x170, action_list, ActionListEntry[8]);
  FIELD(0x1B4, unk1B4, F32);
  FIELD(0x1B8, unk1B8, F32);
  FIELD(0x1BC, unk1BC, u32);
  FIELD(0x1C0, bursts, BurstSpec[5]);
  FIELD(0x1D4, weapon_envelopes, WeaponEnvelope[5]);
  FIELD(0x1E8, sight_scatter, F32);
  FIELD(0x1EC, most_blocked_shots, u8);

  enum Options : u16 {
    kStunProof = 0x0001,
    kFlinchProof = 0x0002,
    kStaysAsWreck = 0x0020,
    kUnk0040 = 0x0040,
    kNoPerFrameRoutine = 0x0080,
    kUnk0200 = 0x0200,
    kUnk0400 = 0x0400,
    kDestroyedOutsideArea = 0x0800,
    kStepsWhileHidden = 0x1000,
    kUnk2000 = 0x2000,
    kSwitchedOff = 0x4000,
    kSearchNeedsSight = 0x8000,
  };
};

// What the objects of one kind share.
struct ObjectInfoRecord : Record {
  FIELD(0x00, position, Vec4);  // Where the object is placed, turned and scaled.
  FIELD(0x10, rotation, Vec4);
  FIELD(0x20, scale, Vec4);
  FIELD(0x30, id, i32);
  FIELD(0x36, emitter, u8);  // 0 for none
  FIELD(0x3C, unk3C, u8);    // An attached object takes its carrier owner's.
  FIELD(0x60, shadow_plane_offset, F32);
  FIELD(0x64, interaction_script, i16);  // label, 0 for none
  FIELD(0x66, destruction_script, i16);  // A script label, or 0.
  FIELD(0x6C, successor, u16);           // Activated on destruction: a kind in bits 14-15.
  FIELD(0x6E, landing_script, i16);      // of a ground
  FIELD(0x70, linked_object, u16);       // An object in the pools' 16 bits, for its emitter.
  FIELD(0x72, mount_link, u16);          // Not 0 for an object carried on a part of another.
};

struct ObjectRecord;

// A node of an object's list of the objects near it, which the set-up builds: the first names
// the object itself. The nodes lie 16 bytes apart.
struct ReceiverNode : Record {
  SIZE(16);
  FIELD(0x0, next, Ptr<ReceiverNode>);
  FIELD(0x4, object, Ptr<ObjectRecord>);
};

struct ObjectRecord : ModelRecord {
  FIELD(0x002, flags, u16);
  FIELD(0x00C, link, Ptr<ObjectLinkRecord>);  // Of an object that rides on another.
  FIELD(0x00C, entity, Ptr<EntityRecord>);    // Of an object that a mission entity drives.
  FIELD(0x080, event_routine, Fn<i32(Ptr<ObjectRecord>, i32 event, Ptr<void> argument)>);
  FIELD(0x084, owner_machine, Ptr<MachineRecord>);
  FIELD(0x088, area, u8);
  FIELD(0x08A, kind, i8);
  FIELD(0x08B, attacker_kind, i8);  // Of the last that hit it.
  FIELD(0x08C, attacker, u8);
  FIELD(0x08D, pair_step, i8);  // Of the blend from the previous matrix pair: 0 to 12.
  FIELD(0x08E, unk8E, u16);
  FIELD(0x090, matrix_pair, Ptr<Matrix4>);
  FIELD(0x094, previous_matrix_pair, Ptr<Matrix4>);  // null when there is nothing to blend from
  FIELD(0x098, zone_level, F32);                     // of the influence zones around it
  FIELD(0x09C, zone_filter, F32);                    // the same, carried from frame to frame
  FIELD(0x0AA, placement_flags, u16);
  FIELD(0x0B8, mesh, Ptr<CollisionMesh>);
  FIELD(0x0BC, info, Ptr<ObjectInfoRecord>);
  FIELD(0x0C0, draw_record, Ptr<ObjectDrawRecord>);  // Its position follows the object's.
  FIELD(0x0D4, radius, F32);
  FIELD(0x0D8, height, F32);
  FIELD(0x0D0, unkD0, u32);  // The placement scale's fourth word.
  FIELD(0x0DC, spawn_parameters, Ptr<SpawnParameters>);
  FIELD(0x0F8, aux, Ptr<ModelRecord>);
  FIELD(0x100, shadow_plane_y, F32);
  FIELD(0x110, unk110, u16);
  FIELD(0x104, last_visible_area, u16);  // Of the viewer, at the last visibility update.
  FIELD(0x106, unk106, u8);
  FIELD(0x107, unk107, u8);
  FIELD(0x118, player, u16);
  FIELD(0x11A, ground_type, u8);          // Of the surface at shadow_plane_y.
  FIELD(0x11B, contact_ground_type, u8);  // Of the surface at contact_height.
  FIELD(0x128, area_effect_count, u32);
  FIELD(0x12C, area_effects, u8[4]);
  FIELD(0x134, hit_points, i32);
  FIELD(0x138, contact_height, F32);  // Of the ground it stands on.
  FIELD(0x13C, reach, F32);
  FIELD(0x140, phase, F32);  // This and the next two go to the VU1 microprogram.
  FIELD(0x144, unk144, F32);
  FIELD(0x15C, unk15C, F32);
  FIELD(0x148, lowest_y, F32);
  FIELD(0x14C, highest_y, F32);
  FIELD(0x150, ground, Ptr<ObjectRecord>);  // What it stands on; of a carrier, its owner.
  FIELD(0x154, receivers, Ptr<ReceiverNode>);
  FIELD(0x158, last_receiver, Ptr<ReceiverNode>);
  FIELD(0x160, local_point, Vec4);  // The centre of the collision mesh's box, in its own space.

  enum Flags : u16 {
    kNotDrawn = 0x0001,
    kSwitchedOff = 0x0002,  // Set and cleared together with kNotDrawn.
    kFinished = 0x0004,
    kHiddenByArea = 0x0020,
    kStepsWhileHidden = 0x0200,
    kLeftOutOfScene = 0x0400,
    kMarkedForStep = 0x0800,
    kUsesSecondShapes = 0x1000,
  };
  enum PlacementFlags : u16 {
    kAlwaysNeighbour = 0x0001,  // Near every object, however far.
    kReceivesNoShadow = 0x0002,
    kFacesCamera = 0x0004,
    kBlended = 0x0040,
  };
};

// Pools 0 and 1 are scenery and pool 2 the entities' objects. The mission header has their lengths.
GLOBAL(0x4D92C4, ObjectPools, Ptr<ObjectRecord>[4]);

GLOBAL(0x31B380, MachineObjects, ObjectRecord[4]);

// The objects of pools 0 and 1 that take part in collisions.
struct ObjectList : Record {
  SIZE(8);
  FIELD(0, entries, Ptr<Ptr<ObjectRecord>>);
  FIELD(4, count, i32);
};
GLOBAL(0x4D92F4, CollisionLists, ObjectList[2]);

// An object in 16 bits: an index, and above it a field that is 0 for pool 0 and otherwise means 1.
struct ObjectReference {
  static constexpr u16 kNone = 0xFFFF;
  static constexpr u16 kIndexMask = 0x3FFF;
  static constexpr u32 kPoolShift = 14;
};

}  // namespace lifted
