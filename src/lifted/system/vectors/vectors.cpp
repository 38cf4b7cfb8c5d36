// Operations on single vectors. Each leaves its result in vf16.
#include "lifted/kit/vu0.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

using namespace vu0;

namespace {

// `operation` names registers that are filled only here, so it must be worked out at the
// assignment to `lanes`, after both loads. Lanes that are left out keep the value of `a`: with
// xyz, (1, 2, 3, 1) + (1, 1, 1, 1) gives (2, 3, 4, 1).
void Combine(Ptr<Vec4> result, Ptr<Vec4> a, Ptr<Vec4> b, VfLanes lanes, Arithmetic operation) {
  Load(vf16, a);
  Load(vf17, b);
  lanes = operation;
  Store(result, vf16);
}

void Scale(Ptr<Vec4> result, Ptr<Vec4> vector, F32 factor, VfLanes lanes) {
  Load(vf16, vector);
  // Only the x lane of vf31 is read, as the one factor for all the lanes written.
  MoveIn(vf31, factor);
  lanes = vf16 * vf31.x;
  Store(result, vf16);
}

// Converts all four lanes, w included. The pointers are untyped because either side may be the
// integer one.
void Convert(Ptr<void> result, Ptr<void> vector, Conversion conversion) {
  Load(vf16, vector);
  vf16 = conversion;
  Store(result, vf16);
}

}  // namespace

void VectorCopy::Body(Ptr<void> to, Ptr<void> from) { MoveQuad(to, from); }

void VectorAdd::Body(Ptr<Vec4> sum, Ptr<Vec4> a, Ptr<Vec4> b) {
  Combine(sum, a, b, vf16.xyz, vf16 + vf17);
}

void VectorAdd4::Body(Ptr<Vec4> sum, Ptr<Vec4> a, Ptr<Vec4> b) {
  Combine(sum, a, b, vf16, vf16 + vf17);
}

void VectorSubtract::Body(Ptr<Vec4> difference, Ptr<Vec4> a, Ptr<Vec4> b) {
  Combine(difference, a, b, vf16.xyz, vf16 - vf17);
}

void VectorSubtract4::Body(Ptr<Vec4> difference, Ptr<Vec4> a, Ptr<Vec4> b) {
  Combine(difference, a, b, vf16, vf16 - vf17);
}

// Unlike its siblings it takes in w.
void VectorMultiply::Body(Ptr<Vec4> product, Ptr<Vec4> a, Ptr<Vec4> b) {
  Combine(product, a, b, vf16, vf16 * vf17);
}

void VectorScale::Body(Ptr<Vec4> result, Ptr<Vec4> vector, F32 factor) {
  Scale(result, vector, factor, vf16.xyz);
}

void VectorScale4::Body(Ptr<Vec4> result, Ptr<Vec4> vector, F32 factor) {
  Scale(result, vector, factor, vf16);
}

void VectorCross::Body(Ptr<Vec4> product, Ptr<Vec4> a, Ptr<Vec4> b) {
  Load(vf16, a);
  Load(vf17, b);
  // Outer gives (ay * bz, az * bx, ax * by), and the swapped call below gives the terms to take
  // away. The order of the operands sets the sign: the x axis by the y axis gives +z.
  ACC.xyz = Outer(vf16, vf17);
  vf16.xyz = ACC - Outer(vf17, vf16);
  Store(product, vf16);
}

// Leaves the length in vf17.w. A zero vector stays zero, since Q saturates.
void VectorNormalize::Body(Ptr<Vec4> unit, Ptr<Vec4> vector) {
  Load(vf16, vector);
  vf17.xyz = vf16 * vf16;
  // Gathers the sum of squares in z alone. For (3, 0, 4) the squares 9, 0, 16 add up to 25, the
  // root is 5 and the result (0.6, 0, 0.8), with w as it was.
  vf17.z = vf17 + vf17.x;
  vf17.z = vf17 + vf17.y;
  Q = Sqrt(vf17.z);
  // vf0 is (0, 0, 0, 1), so this moves the root from Q into vf17.w, where the division can use it,
  // and clears the other lanes.
  vf17 = vf0 * Q;
  Q = vf0.w / vf17.w;
  vf16.xyz = vf16 * Q;
  Store(unit, vf16);
}

// The fraction is cut off, not rounded: 1.7 gives 1 and -1.7 gives -1.
void VectorToInt::Body(Ptr<IntVec4> result, Ptr<Vec4> vector) {
  Convert(result, vector, ToFixed(vf16, 0));
}

// Multiplies by 16 before cutting off the fraction, so 2.5 becomes 40; VectorFromFixed4 turns 40
// back into 2.5.
void VectorToFixed4::Body(Ptr<IntVec4> result, Ptr<Vec4> vector) {
  Convert(result, vector, ToFixed(vf16, 4));
}

void VectorFromInt::Body(Ptr<Vec4> result, Ptr<IntVec4> vector) {
  Convert(result, vector, FromFixed(vf16, 0));
}

void VectorFromFixed4::Body(Ptr<Vec4> result, Ptr<IntVec4> vector) {
  Convert(result, vector, FromFixed(vf16, 4));
}

}  // namespace lifted
