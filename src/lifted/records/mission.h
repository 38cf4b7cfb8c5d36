// The loaded mission or arena, and the pool from which its records are carved.
#pragma once

#include "lifted/records/object.h"

namespace lifted {

struct FogRecord;
struct LightSetEntry;

// The areas that can be seen from one area.
struct AreaVisibility : Record {
  SIZE(0x40);
  FIELD(0x00, areas, u8[63]);  // A shorter list ends with 0xFF.
  FIELD(0x3F, count, u8);
};

// The mission data's side of a scenery object.
struct ObjectDrawRecord : Record {
  SIZE(0x40);
  FIELD(0x10, position, Vec4);
  FIELD(0x1C, sphere_radius, F32);  // Of the bounding sphere about position.
  FIELD(0x24, zone_base, i32);      // which of the mission's base zone levels holds where it lies
  FIELD(0x2C, fog, Ptr<FogRecord>);
  FIELD(0x30, matrices, Ptr<Matrix4>);
  FIELD(0x30, light_set, Ptr<LightSetEntry>);  // what the model is drawn with
  FIELD(0x34, radius, F32);  // How far the collision mesh reaches in the horizontal plane.
  FIELD(0x38, second_matrices, Ptr<Matrix4>);
  FIELD(0x3C, unk3C, Ptr<void>);
};

// The fog of one setting: 255 - fog = offset + scale / depth.
struct FogEntry : Record {
  SIZE(32);
  FIELD(0x00, components, IntVec4);
  FIELD(0x18, offset, F32);
  FIELD(0x1C, scale, F32);
};

// Four lights' directions side by side, by component, and their colours.
struct LightSetEntry : Record {
  SIZE(128);
  FIELD(0x00, directions, F32[4][4]);  // x of lights 0 to 3, then y, z and the fourth
  FIELD(0x40, colours, Vec4[4]);       // 0.0 to 1.0
};

struct FogRange : Record {
  SIZE(16);
  FIELD(0x0, near_depth, F32);
  FIELD(0x4, far_depth, F32);
  FIELD(0x8, near_amount, F32);
  FIELD(0xC, far_amount, F32);
};

// A text of the mission, ended by a zero.
struct MissionText : Record {
  SIZE(128);
  FIELD(0x00, characters, char[128]);
};

// Where a computer's machine of the mission starts, and the file it is built from.
struct MissionMachineEntry : Record {
  SIZE(0x40);
  FIELD(0x00, position, Vec4);
  FIELD(0x10, rotation, Vec4);
  FIELD(0x20, file, u8);
};

// A box of the mission's area, bounds included.
struct AreaBox : Record {
  SIZE(0x20);
  FIELD(0x00, upper, Vec4);
  FIELD(0x10, lower, Vec4);
};

// A point of the mission's route, when its kind is kWaypoint.
struct WaypointRecord : Record {
  SIZE(64);
  FIELD(0x00, position, Vec4);
  FIELD(0x10, kind, i8);
  static constexpr i8 kWaypoint = 2;
};

struct MissionHeader : Record {
  FIELD(0x00000, object_counts, u16[3]);  // Of pools 0, 1 and 2.
  FIELD(0x00004, entity_count, u16);
  FIELD(0x0000A, area_count, u16);
  FIELD(0x00080, clear_colour, F32[3]);    // red, green and blue, 0 to 255
  FIELD(0x000E0, far_objects_marked, u8);  // Not 0: the objects far from the camera are marked.
  FIELD(0x00170, area_boxes, AreaBox[2]);  // Where the machines may go.
  FIELD(0x00190, bounds_max, Vec4);
  FIELD(0x001A0, bounds_min, Vec4);
  FIELD(0x001B0, start_points, Vec4[2]);  // Of the players.
  FIELD(0x001D0, start_headings, F32[2]);
  FIELD(0x001D8, far_object_range, F32);
  FIELD(0x001DC, height_reference, F32);  // added to a machine's y for the HUD's height tape
  FIELD(0x001E0, flare_point, Vec4);      // Where the mission's light flare lies in the world.
  // The mission's own sound bank, by address: its two parts and their sizes.
  FIELD(0x00120, sound_bank_header, Ptr<u8>);
  FIELD(0x00124, sound_bank_body, Ptr<u8>);
  FIELD(0x00148, sound_bank_header_bytes, u32);
  FIELD(0x0014C, sound_bank_body_bytes, u32);  // 0: the mission has no bank of its own
  FIELD(0x48280, visibility, AreaVisibility[256]);
  FIELD(0x4C280, draw_records, ObjectDrawRecord[2][1024]);  // Of pools 0 and 1.
  FIELD(0x70280, fog_table, FogEntry[32]);
  FIELD(0x70680, light_sets, LightSetEntry[32]);
  FIELD(0x71680, fog_ranges, FogRange[32]);
  FIELD(0x71C80, texts, MissionText[]);  // that scripts show in the message box
  FIELD(0x74480, zone_base_levels, F32[]);
  FIELD(0x74500, drift_colour, Vec4);  // of the tasks of drifting effects
  FIELD(0x74510, computer_machines, MissionMachineEntry[]);
  FIELD(0x74710, route, WaypointRecord[128]);
};
GLOBAL(0x4D9398, CurrentMission, Ptr<MissionHeader>);  // Null between matches.
GLOBAL(0x4D91D4, MissionNumber, i32);

// The items that a mission awards, for the screens after it.
struct ItemAward : Record {
  SIZE(4);
  FIELD(0x0, group, u8);
  FIELD(0x1, item, u8);
};
inline constexpr i32 kItemAwards = 16;
GLOBAL(0x3CA1C0, ItemAwardList, ItemAward[kItemAwards]);
GLOBAL(0x4D93A0, ItemAwardCount, i32);

struct WorkPoolRecord : Record {
  FIELD(0x00, mission, Ptr<MissionHeader>);
  FIELD(0x04, region_start, Ptr<u8>);  // The mission's resources load from here.
  FIELD(0x08, cursor, Ptr<void>);      // Only ever moves up, and has no limit.
  FIELD(0x0C, unk0C, Ptr<u8>);
  FIELD(0x10, pool_start, Ptr<u8>);
  FIELD(0x14, model_data_end, Ptr<u8>);
  FIELD(0x18, texture_block, Ptr<u8>);       // The loaded mission's textures, 512 KB.
  FIELD(0x20, gs_image, Ptr<void>);          // The saved GS image, 512 KB.
  FIELD(0x24, mission_gs_image, Ptr<void>);  // The same after the mission's textures.
  FIELD(0x2C, object_pools, Ptr<ObjectRecord>[3]);
  FIELD(0x3C, aux_pools, Ptr<ModelRecord>[3]);
  FIELD(0x48, sound_archive, Ptr<u8>);  // where the mission's bank archive loads
  FIELD(0x4C, input_log, Ptr<u16>);     // The mission's set-up places it.
};
GLOBAL(0x4D9214, WorkPool, Ptr<WorkPoolRecord>);

}  // namespace lifted
