// Matrix products, projection to the screen, and vertex lighting.
#include "lifted/kit/vu0.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

using namespace vu0;

namespace {

// Picks what the fourth output holds: w over itself, about 1 and so about 16 in fixed point, or
// the linear value made from vf12.w and vf13.w.
enum class FourthOutput { kDivided, kLinear };

// Takes the point in `point` to 12.4 screen coordinates, by way of `divided`.
void Project(const Vf& point, const Vf& divided, FourthOutput fourth) {
  // The transform is whatever vf1 to vf4 hold at the time, so a matrix must have been loaded
  // before.
  ApplyRows(point, vf1, point);
  Q = vf0.w / point.w;
  if (fourth == FourthOutput::kLinear) {
    // vf0.w is 1, so this puts the bare offset into the accumulator. With offset 10, scale 8 and w
    // 4, the output is 10 + 8 / 4 = 12, stored as 192.
    ACC.w = vf12 * vf0.w;
    divided.w = ACC + vf13 * Q;
    divided.xyz = point * Q;
  } else {
    divided = point * Q;  // w times its own reciprocal is often just below 1, and so gives 15.
  }
  // Four fraction bits: a divided x of 50.5 becomes 808. The unconverted floats stay behind in
  // `divided`.
  point = ToFixed(divided, 4);
}

struct Projection {
  Ptr<IntVec4> screen;
  Ptr<Vec4> point;
};

// Point i goes through vf16 + i and vf26 + i.
template <u32 kCount>
void ProjectAll(const Projection (&projections)[kCount], FourthOutput fourth) {
  // All points are loaded before the first store, so a screen output may share memory with any of
  // the points.
  for (u32 i = 0; i < kCount; ++i) Load(Vf(16 + i), projections[i].point);
  for (u32 i = 0; i < kCount; ++i) Project(Vf(16 + i), Vf(26 + i), fourth);
  for (u32 i = 0; i < kCount; ++i) Store(projections[i].screen, Vf(16 + i));
}

// Turns the normal in `normal` into the lit colour, as integers.
void Light(const Vf& normal, const Vf& colour) {
  // The directions are transposed, so these three steps take three dot products at once: x, y and
  // z end up as the cosines for the first, second and third light.
  ACC = vf5 * normal.x;
  ACC = ACC + vf6 * normal.y;
  normal = ACC + vf7 * normal.z;
  // A light behind the surface has a negative cosine and would otherwise take colour away from the
  // sum.
  normal = Max(normal, vf0.x);

  // Each cosine now weights its light's colour, and the ambient colour is added whole. With
  // cosines 0.5, 0, 0, a first light of 1 and ambient 0.25, a channel gets 0.75; a vertex colour
  // of 128 makes that 96.
  ACC = vf8 * normal.x;
  ACC = ACC + vf9 * normal.y;
  ACC = ACC + vf10 * normal.z;
  normal = ACC + vf11 * vf0.w;

  normal = normal * colour;
  normal = ToFixed(normal, 0);
}

}  // namespace

void LoadMatrixVu0::Body(Ptr<Matrix4> transform) { LoadRows(vf1, transform); }

// Three rows only: a fourth would land in vf8, the first light's colour.
void LoadLightMatrixVu0::Body(Ptr<Matrix4> directions) { LoadRows(vf5, directions, 3); }

void LoadLightColorMatrixVu0::Body(Ptr<Matrix4> colours) { LoadRows(vf8, colours); }

void LoadVectorPairVu0::Body(Ptr<Vec4> offset, Ptr<Vec4> scale) {
  Load(vf12, offset);
  Load(vf13, scale);
}

// The product applies `inner` first.
void MatrixMultiply::Body(Ptr<Matrix4> product, Ptr<Matrix4> outer, Ptr<Matrix4> inner) {
  LoadRows(vf1, outer);
  LoadRows(vf22, inner);
  // Each row of `inner` is transformed by `outer` in place. vf1 to vf4 still hold `outer`
  // afterwards, so later projections use that and not the product.
  for (const Vf& row : {vf22, vf23, vf24, vf25}) ApplyRows(row, vf1, row);
  StoreRows(product, vf22);
}

void MatrixApply::Body(Ptr<Vec4> result, Ptr<Matrix4> matrix, Ptr<Vec4> vector) {
  LoadRows(vf1, matrix);
  Load(vf16, vector);
  ApplyRows(vf16, vf1, vf16);
  Store(result, vf16);
}

void MatrixApplyXyz::Body(Ptr<Vec4> result, Ptr<Vec4> row0, Ptr<Vec4> row1, Ptr<Vec4> row2,
                          Ptr<Vec4> row3, Ptr<Vec4> vector) {
  Load(vf16, vector);
  Load(vf1, row0);
  Load(vf2, row1);
  Load(vf3, row2);
  Load(vf4, row3);
  // Only x, y and z are written, so the result keeps the w of `vector`, though that w still takes
  // part in the transform.
  ApplyRows(vf16.xyz, vf1, vf16);
  Store(result, vf16);
}

void TransformPerspective::Body(Ptr<IntVec4> screen, Ptr<Vec4> point) {
  ProjectAll({{screen, point}}, FourthOutput::kDivided);
}

// Needs LoadVectorPairVu0 as well as a transform beforehand.
void TransformPerspectiveLinearW::Body(Ptr<IntVec4> screen, Ptr<Vec4> point) {
  ProjectAll({{screen, point}}, FourthOutput::kLinear);
}

void TransformPerspective3::Body(Ptr<IntVec4> screen0, Ptr<IntVec4> screen1, Ptr<IntVec4> screen2,
                                 Ptr<Vec4> point0, Ptr<Vec4> point1, Ptr<Vec4> point2) {
  ProjectAll({{screen0, point0}, {screen1, point1}, {screen2, point2}}, FourthOutput::kDivided);
}

void TransformPerspectiveLinearW3::Body(Ptr<IntVec4> screen0, Ptr<IntVec4> screen1,
                                        Ptr<IntVec4> screen2, Ptr<Vec4> point0, Ptr<Vec4> point1,
                                        Ptr<Vec4> point2) {
  ProjectAll({{screen0, point0}, {screen1, point1}, {screen2, point2}}, FourthOutput::kLinear);
}

// Uses the directions and colours left by LoadLightMatrixVu0 and LoadLightColorMatrixVu0, so both
// must have run.
void LightVertexColor::Body(Ptr<IntVec4> lit, Ptr<Vec4> normal, Ptr<Vec4> colour) {
  Load(vf16, normal);
  Load(vf19, colour);
  Light(vf16, vf19);
  Store(lit, vf16);
}

// Since `colour2` is loaded after the first store, a `lit0` that overlaps it changes the third
// result. `lit1` and `lit2` are written once all inputs are in registers.
void LightVertexColor3::Body(Ptr<IntVec4> lit0, Ptr<IntVec4> lit1, Ptr<IntVec4> lit2,
                             Ptr<Vec4> normal0, Ptr<Vec4> normal1, Ptr<Vec4> normal2,
                             Ptr<Vec4> colour0, Ptr<Vec4> colour1, Ptr<Vec4> colour2) {
  Load(vf16, normal0);
  Load(vf17, normal1);
  Load(vf18, normal2);
  Load(vf19, colour0);
  Load(vf20, colour1);
  Light(vf16, vf19);
  Store(lit0, vf16);

  Load(vf21, colour2);  // The game's quirk: this one is read after the first result is written.
  Light(vf17, vf20);
  Store(lit1, vf17);
  Light(vf18, vf21);
  Store(lit2, vf18);
}

}  // namespace lifted
