// The ground-type table, and flat lines through the 2D packet path.
#include "lifted/machine/actions/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

Ptr<GroundTypeEntry> GetGroundTypeEntry::Body(i32 ground_type) {
  const u32 n = static_cast<u32>(ground_type) & 0xFF;
  if (n >= kGroundTypes) return nullptr;
  return &GroundTypeTable[static_cast<i32>(n)];
}

// One flat, alpha-blended line between two XYZF2 vertices.
void DrawFlatLineVec::Body(Ptr<IntVec4> first, Ptr<IntVec4> second, Ptr<FlatColourWords> colour) {
  constexpr u32 kLineTag = 0x2020C000;  // NREG 2, PACKED, PRIM: line, flat, alpha blended
  Local<FlatVertexPair> vertices;
  SecondVectorCopy(vertices->first, first);
  SecondVectorCopy(vertices->second, second);
  DrawFlatRectVec(colour, vertices, kLineTag);
}

// From (x, y) up by the length, at the farthest depth.
void DrawVerticalLine::Body(i32 x, i32 y, i32 length, Ptr<FlatColourWords> colour) {
  constexpr i32 kFarthest = 0x7FFFFFFF, kNoFog = 1;
  Local<IntVec4[2]> vertices;
  const i32 fixed_x = static_cast<i32>(static_cast<u32>(x) * 16u + 0x8000u);
  vertices[0]->x = fixed_x;
  vertices[0]->y = static_cast<i32>(static_cast<u32>(y) * 16u + 0x8000u);
  vertices[0]->z = kFarthest;
  vertices[0]->w = kNoFog;
  vertices[1]->x = fixed_x;
  vertices[1]->y =
      static_cast<i32>((static_cast<u32>(y) - static_cast<u32>(length)) * 16u + 0x8000u);
  vertices[1]->z = kFarthest;
  vertices[1]->w = kNoFog;
  DrawFlatLineVec(vertices, vertices + 1, colour);
}

}  // namespace lifted
