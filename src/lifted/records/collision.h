// The collision meshes of the objects, and the work area on the scratchpad that every collision
// query and test shares. One query uses the work area at a time; the next one overwrites it.
#pragma once

#include "lifted/kit/hardware.h"
#include "lifted/kit/kit.h"

namespace lifted {

struct ObjectRecord;

// One corner of a strip. The loader turns the vertex index into the address of its transformed
// copy in the work area.
struct StripRecord : Record {
  SIZE(16);
  FIELD(0x00, corner, Ptr<Vec4>);
  FIELD(0x08, marker, u32);      // 0x00400040 marks a triangle that carries a surface effect.
  FIELD(0x08, marker_a, i16);    // Read on a strip's first entry only.
  FIELD(0x0A, marker_b, i16);    // Read on a strip's first entry only.
  FIELD(0x0C, surface, u16);     // Of the triangle that begins here.
  FIELD(0x0C, ground_type, u8);  // The surface's low byte.
};

// A triangle strip: entries k, k + 1 and k + 2 form triangle k, always in that corner order.
struct MeshPacket : Record {
  FIELD(0x00, entry_count, u16);
  FIELD(0x20, entries, StripRecord[]);
};

struct CollisionMesh : Record {
  FIELD(0x00, strip_count, u32);
  FIELD(0x04, strips, Ptr<MeshPacket>);  // Back to back.
  FIELD(0x08, vertices, Ptr<Vec4>);      // In the object's own space.
  FIELD(0x0C, vertex_count, u32);
  FIELD(0x16, ground_enable, u16);  // Of the ground contact query.
  FIELD(0x18, reach, F32);          // In x and z about the model's position.
  FIELD(0x1C, move_enable, i16);    // Of the cylinder moves.
  FIELD(0x1C, has_collision, u32);  // With ground_enable: whether the mesh collides at all.
  FIELD(0x1E, probe_enable, i16);   // Of the area and pool probes.
};

inline constexpr u32 kMeshVertexCapacity = 1008;  // From 0x100 to the end of the scratchpad.

// The scratchpad's first bytes while a query of one shape runs.
struct CollisionWork : Record {
  FIELD(0x00, contact, Vec4);   // Of the last test that found one.
  FIELD(0x10, position, Vec4);  // The shape's reference point.
  FIELD(0x20, normal, Vec4);
  FIELD(0x30, box_min, Vec4);  // Of the triangle under test, grown sideways by the radius.
  FIELD(0x40, box_max, Vec4);
  FIELD(0x50, hit, i32);
  FIELD(0x54, distance, F32);  // From the reference point to the last triangle's plane.
  FIELD(0x58, radius, F32);
  FIELD(0x5C, height, F32);
  FIELD(0x68, hit_object, Ptr<ObjectRecord>);  // Left by a segment sweep.
  FIELD(0x6C, limit, F32);                     // The far end of a downward probe.
  FIELD(0x70, radius_squared, F32);
  FIELD(0x80, touched, Ptr<ObjectRecord>[8]);  // The objects that had a contact, in walk order.
  FIELD(0x100, vertices, Vec4[kMeshVertexCapacity]);
};

// The same bytes while a segment sweep runs.
struct SegmentSweepWork : Record {
  FIELD(0x00, candidate, Vec4);  // Where the segment meets the last triangle's plane.
  FIELD(0x10, start, Vec4);
  FIELD(0x30, box_min, Vec4);  // Of the triangle under test, grown sideways by the half extent.
  FIELD(0x40, box_max, Vec4);
  FIELD(0x50, hit, i32);
  FIELD(0x54, distance, F32);     // Of the hit, along the direction.
  FIELD(0x58, length, F32);       // Down to the nearest hit so far.
  FIELD(0x5C, rise, F32);         // The segment's extent in y.
  FIELD(0x60, half_extent, F32);  // Of the segment in x and z about its midpoint.
  FIELD(0x64, hit_code, u16);     // The hit object's code.
  FIELD(0x68, hit_object, Ptr<ObjectRecord>);
  FIELD(0x100, vertices, Vec4[kMeshVertexCapacity]);
};

inline Ptr<CollisionWork> QueryWork() { return hw::Scratchpad.As<CollisionWork>(); }
inline Ptr<SegmentSweepWork> SweepWork() { return hw::Scratchpad.As<SegmentSweepWork>(); }

}  // namespace lifted
