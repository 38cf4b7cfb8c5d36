// The scene's records in guest memory: the static model chains, the depth sort list, the depth
// markers and the chain words that the frame loops kick.
#pragma once

#include "lifted/effects/areas/records.h"
#include "lifted/kit/kit.h"
#include "lifted/kit/packet.h"
#include "lifted/records/mission.h"

namespace lifted {

// The first packet of every static model chain: three transfers of VU1 constants, filled every
// frame in which the object is drawn. The tags, codes and the GIF tag are written once.
struct ModelChainHeader : Record {
  SIZE(0x1C0);
  FIELD(0x000, matrices_tag, DmaTagRecord);
  FIELD(0x010, matrices_codes, u32[4]);
  FIELD(0x020, matrix_a, Matrix4);  // VU1 12-15: the model's placement, axes divided by its scale
  FIELD(0x060, matrix_b, Matrix4);  // VU1 16-19
  FIELD(0x0A0, registers_tag, DmaTagRecord);
  FIELD(0x0B0, registers_codes, u32[4]);
  FIELD(0x0C0, fog, Quadword);         // VU1 20
  FIELD(0x0D0, gif_tag, Quadword);     // VU1 21: three A+D writes
  FIELD(0x0E0, fog_colour, Quadword);  // VU1 22-24: FOGCOL, ALPHA_1 and TEST_1
  FIELD(0x0F0, alpha, Quadword);
  FIELD(0x100, test, Quadword);
  FIELD(0x110, parameters_tag, DmaTagRecord);
  FIELD(0x120, parameters_codes, u32[4]);
  FIELD(0x130, parameters, u32[4]);             // VU1 64
  FIELD(0x140, effect_positions, Quadword[4]);  // VU1 65-68
  FIELD(0x180, effect_extras, Quadword[4]);     // VU1 69-72
};

// One drawn part: its matrix to VU1 4-7, then a call of its shape packet.
struct ModelChainEntry : Record {
  SIZE(0x40);
  FIELD(0x00, unpack_tag, DmaTagRecord);
  FIELD(0x10, unpack_codes, u32[4]);
  FIELD(0x20, matrix_tag, DmaTagRecord);
  FIELD(0x30, shape_tag, DmaTagRecord);  // CALL of the shape, or an empty CNT for a masked part
};

// Where VU1 takes the constants of a chain.
inline constexpr u32 kVu1PassMatrix = 0, kVu1PartMatrix = 4, kVu1ObjectMatrices = 12;
inline constexpr u32 kVu1ObjectRegisters = 20, kVu1ObjectParameters = 64;
inline constexpr u32 kVu1ViewMatrix = 0x1C;

// The part of the mission data that places a scenery object.
struct FogRecord : Record {
  FIELD(0x00, red, i32);
  FIELD(0x04, green, i32);
  FIELD(0x08, blue, i32);
  FIELD(0x10, microprogram_fog, u8[16]);  // At any alignment.
};

// The object's placement in the mission data: the alpha row of a blended object and the depth
// offset of the sort.
struct PlacementRecord : Record {
  SIZE(0x80);
  FIELD(0x00, position, Vec4);
  FIELD(0x10, angles, Vec4);
  FIELD(0x20, scale, Vec4);
  FIELD(0x30, model_id, u32);  // 0: an empty slot. Objects of equal ids share the model's data.
  FIELD(0x38, flags, u16);     // The object's placement flags
  FIELD(0x3C, area, u8);
  FIELD(0x3E, alpha_row, u8);
  FIELD(0x40, radius_factor, F32);  // These four: only the entities' objects.
  FIELD(0x44, height_factor, F32);
  FIELD(0x48, spawn_entry, i32);
  FIELD(0x4C, unk4C, u16);
  FIELD(0x68, hit_points, i32);
  FIELD(0x74, depth_offset, F32);

  static constexpr u16 kSwitchedOff = 0x0010;  // The object starts neither drawn nor on.
};

// The mission's file as it loads: its texture block, the header, the table of its data blocks, the
// placements of the three kinds of object and the data of their models.
struct MissionFile : Record {
  FIELD(0x00004, tail_bytes, u32);                       // Kept behind the model data.
  FIELD(0x00008, texture_offset, u32);                   // Of the 512 KB texture block.
  FIELD(0x00130, block_offsets, u32[10]);                // Made addresses by the load.
  FIELD(0x00158, block_sizes, u32[10]);                  // 0: an empty block.
  FIELD(0x00290, placements, PlacementRecord[3][1024]);  // Kind 3 has room for 384.
  FIELD(0x80290, model_data, u8[]);

  static constexpr u32 kHeader = 0x10;
};

// The model that every mission shares, and where its data loads.
GLOBAL(0x33E780, SharedModelRecord, ModelRecord);
GLOBAL(0x33E900, SharedModelData, u8[]);
GLOBAL(0x4D9228, MissionTailBytes, u32);

struct AreaEffectEntry : Record {
  SIZE(0x80);
  FIELD(0x00, position, Quadword);
  FIELD(0x10, extra, Quadword);
};
// The area-effect slots as the scene passes read them: entry k is slot k, and entry 0, which holds
// no effect, is what references of 0 read.
inline Ptr<AreaEffectEntry> AreaEffectEntryAt(u32 k) {
  return Ptr<AreaEffect>(&AreaEffectSlots[k]).As<AreaEffectEntry>();
}

GLOBAL(0x43F798, ObjectAlphaTable, u64[]);

// The depth-sorted dynamic objects: two parallel arrays and their count.
struct DepthSortEntry : Record {
  SIZE(16);
  FIELD(0x0, view, Vec4);
  FIELD(0x8, key, F32);  // Farthest first.
};
GLOBAL(0x4D92E8, DepthSortObjects, Ptr<Ptr<ObjectRecord>>);
GLOBAL(0x4D92EC, DepthSortEntries, Ptr<DepthSortEntry>);
GLOBAL(0x4D92F0, DepthSortCount, i32);

// Full-screen sprites drawn between the objects at their depths.
struct DepthMarker : Record {
  SIZE(16);
  FIELD(0x0, active, u8);
  FIELD(0x1, alpha, u8);
  FIELD(0x4, inset, F32);
  FIELD(0x8, depth, F32);
  FIELD(0xC, gs_depth, u32);
};
GLOBAL(0x43F7D8, DepthMarkerTable, DepthMarker[8]);
GLOBAL(0x4D9480, DepthMarkerCount, i32);

// The auxiliary records of the entities' objects, by index.
GLOBAL(0x4D92DC, EntityAuxRecords, Ptr<ModelRecord>);

// The chains of the scene. The set-up builds them at the cursor, which only moves forward.
GLOBAL(0x4D9268, ModelChainCursor, Ptr<u8>);
GLOBAL(0x4D926C, WorkAreaStart, Ptr<u8>);  // Where the cursor started at the load.
GLOBAL(0x4D9278, CameraUploadChain, Ptr<void>);
GLOBAL(0x4D9280, ObjectChainLinkA, Ptr<void>);
GLOBAL(0x4D927C, ProjectionChain, Ptr<DmaTagRecord>);
GLOBAL(0x4D9284, ObjectChainLinkB, Ptr<void>);
GLOBAL(0x4D9288, ObjectChainLinkC, Ptr<DmaTagRecord>);
GLOBAL(0x4D928C, ObjectChainLinkD, Ptr<DmaTagRecord>);
GLOBAL(0x4D9474, GsImageSetChain1, Ptr<DmaTagRecord>);  // Uploads saved GS image 1.
GLOBAL(0x4D9478, SceneChainTail, Ptr<DmaTagRecord>);    // Uploads saved GS image 0.

// The fixed projection of the off-screen view, which its pass turns to the camera each frame.
GLOBAL(0x1C1B4B0, OffScreenProjection, Matrix4);

// Each machine's silhouette chain, 0 for none.
GLOBAL(0x2EB9A0, MachineShadowChains, Ptr<DmaTagRecord>[4]);

}  // namespace lifted
