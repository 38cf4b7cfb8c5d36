// The collision work area at the start of the scratchpad, through which every collision routine
// takes its query and hands back its answer, and the strips of the collision meshes.
#pragma once

#include "lifted/kit/hardware.h"
#include "lifted/kit/kit.h"

namespace lifted {

// Each routine overwrites what it writes; a caller reads the answer before the next one runs.
struct CollisionWorkArea : Record {
  static constexpr u32 kMeshCopyRoom = 1008;  // vertices, to the end of the scratchpad

  FIELD(0x00, contact, Vec4);         // The last contact or plane crossing.
  FIELD(0x10, query_position, Vec4);  // A segment's start, or a cylinder's top point.
  FIELD(0x20, face_normal, Vec4);     // Of the triangle last tested by a cylinder or a sphere.
  FIELD(0x30, box_min, Vec4);         // The box of the triangle last tested by the pass, grown
  FIELD(0x40, box_max, Vec4);         // by half the segment's length.
  FIELD(0x50, result, i32);           // 1: contact. The triangle tests clear it first.
  FIELD(0x54, parameter, F32);        // Where the last plane crossing in range lay.
  FIELD(0x58, length, F32);           // Of a segment query, or a cylinder's radius.
  FIELD(0x5C, height, F32);           // Of a cylinder, or of a vertical segment.
  FIELD(0x60, half_length, F32);      // Of the pass's segment.
  FIELD(0x6C, column_end, F32);       // The top of a column query, from the query position up.
  FIELD(0x70, squared_radius, F32);   // Of a column query.
  FIELD(0x100, vertices, Vec4[kMeshCopyRoom]);  // The mesh of the object last treated.
};

inline Ptr<CollisionWorkArea> CollisionWork() { return hw::Scratchpad.As<CollisionWorkArea>(); }

// One element of a strip: triangle k has the vertices of elements k, k + 1 and k + 2.
struct CollisionElement : Record {
  SIZE(0x10);
  FIELD(0x00, vertex, Ptr<Vec4>);  // in the mesh's copy in the work area
  FIELD(0x08, marker, u32);
  FIELD(0x08, skip_mark, i16);  // On a strip's first element: kSkipsStrip leaves the strip out.
  FIELD(0x0C, surface, u8);     // The low byte of the triangle's surface code.

  static constexpr u32 kMarksTriangle = 0x00400040;
  static constexpr i16 kSkipsStrip = 0x80;
};

struct CollisionStrip : Record {
  FIELD(0x00, count, u16);
  FIELD(0x20, elements, CollisionElement[]);
};

// The strips of a mesh follow one another directly.
inline Ptr<CollisionStrip> NextStrip(Ptr<CollisionStrip> strip, u16 count) {
  return strip.As<CollisionStrip>(0x20 + 16 * count);
}

// The copy in the work area holds as many vertices as fit before the end of the scratchpad; the
// game copies on past it, into memory that is not there.
constexpr u32 CopiedVertices(u32 count) {
  return count < CollisionWorkArea::kMeshCopyRoom ? count : CollisionWorkArea::kMeshCopyRoom;
}

}  // namespace lifted
