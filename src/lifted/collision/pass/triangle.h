// The steps that the segment tests against one triangle share.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted::triangle {

inline constexpr F32 kOne = F32::FromBits(0x3F800000);

// The test's guest frame, one quadword each.
enum Slot : i32 { kHit, kEdge1, kEdge2, kFromCorner1, kNormal, kSlots };

F32 Component(Ptr<Vec4> vector, i32 axis);

// The two axes of the plane onto which the triangle is projected, from the squared normal.
struct Axes {
  i32 a, b;
};
Axes ProjectionAxes(Ptr<Vec4> squares);

// The corners into vf16 to vf18, the edges from corner 1 into vf19 and vf20 and the one from
// corner 0 to corner 2 into vf21, and the cross product of the first two into vf16.
void CrossEdges(Ptr<Vec4> corner0, Ptr<Vec4> corner1, Ptr<Vec4> corner2);

// The corners' box: the least of each lane into vf19, the greatest into vf20.
void BoundCorners(Ptr<Vec4> corner0, Ptr<Vec4> corner1, Ptr<Vec4> corner2);

// The edges from corner 1 (towards corners 0 and 2) and their cross product, the normal, into
// the frame.
void StoreEdgesAndNormal(Ptr<Vec4> corner0, Ptr<Vec4> corner1, Ptr<Vec4> corner2, Ptr<Vec4> frame);

// Where a segment's line meets the triangle's plane, in units of the direction, given the
// direction's product with the normal.
F32 PlaneParameter(Ptr<Vec4> normal, Ptr<Vec4> corner0, Ptr<Vec4> start, F32 dn);

// The normal's squares over the normal, and the hit point from corner 1, into the frame.
void SquareNormalAndOffsetHit(Ptr<Vec4> corner1, Ptr<Vec4> hit, Ptr<Vec4> frame);

// Whether a point is inside (or on an edge): its coordinates along the edges towards corners 2
// and 0 are at least `lower` and add up to at most 1.
bool InsideByCoordinates(F32 u, F32 w, F32 lower);

// Whether `hit`, on the plane, lies inside the triangle: the edges and the point are seen in the
// plane of the two axes on which the normal is shortest. The coordinates come from the
// reciprocal of the determinant.
bool InsideTriangle(Ptr<Vec4> corner1, Ptr<Vec4> hit, Ptr<Vec4> frame, F32 lower);

// The cross product in vf16 to unit length by the quick reciprocal root, into the frame and the
// work area's face normal.
void StoreQuickNormal(Ptr<Vec4> frame);

}  // namespace lifted::triangle
