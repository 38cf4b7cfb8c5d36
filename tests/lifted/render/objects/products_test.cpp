// Products of model matrices, checked against sums worked out on the host.

#include <array>

#include "lifted/render/objects/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::Pointwise;

using Rows = std::array<std::array<double, 4>, 4>;

// Row vectors: row i of m x p is the sum of m[i][k] x row k of p.
Rows Product(const Rows& m, const Rows& p, u32 size = 4) {
  Rows out{};
  for (u32 i = 0; i < 4; ++i) {
    for (u32 j = 0; j < 4; ++j) {
      // With size 3 the fourth term drops out, so row 3 of p, the translation, adds nothing.
      for (u32 k = 0; k < size; ++k) out[i][j] += m[i][k] * p[k][j];
    }
  }
  return out;
}

std::vector<double> Flat(const Rows& rows) {
  std::vector<double> flat;
  for (const auto& row : rows) flat.insert(flat.end(), row.begin(), row.end());
  return flat;
}

// The factors do not commute, so a swapped product shows. Row 3 of kChild times kParent has x = 5
// * -2 + 10 = 0, y = 4 * 2 + 20 = 28 and z = 6 * 3 + 30 = 48.
const Rows kParent{{{0, 2, 0, 0}, {-2, 0, 0, 0}, {0, 0, 3, 0}, {10, 20, 30, 1}}};
const Rows kChild{{{1, 0.5, 0, 0}, {0, 1, 0, 0}, {0.25, 0, 1, 0}, {4, 5, 6, 1}}};
const Rows kOther{{{0, 0, 1, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}, {-1, -2, -3, 1}}};

class Products : public GameTest {
 protected:
  Ptr<ModelPart> Part(const Rows& rows) {
    const Ptr<ModelPart> part = New<ModelPart>();
    PlantFloats(part->node_matrix, Flat(rows));
    return part;
  }
  static std::vector<float> Matrix(Ptr<ModelPart> part) {
    return HostFloats(part->node_matrix, 16);
  }
};

auto Is(const Rows& rows) { return Pointwise(testing::FloatNear(1e-5f), Flat(rows)); }

TEST_F(Products, EachDirectChildTakesItsParentsMatrixAndGrandchildrenWait) {
  const Ptr<ModelPart> parent = Part(kParent);
  const Ptr<ModelPart> first = Part(kChild), second = Part(kOther), third = Part(kChild);
  const Ptr<ModelPart> grandchild = Part(kOther);
  // Children form a list: the parent points to the first, and next_sibling leads to the others.
  parent->first_child = first;
  first->next_sibling = second, second->next_sibling = third;
  first->first_child = grandchild;
  // The products overwrite the children's own matrices, so a second call on the same parent would
  // apply its matrix twice.
  MatrixMultiply4x4(parent);
  EXPECT_THAT(Matrix(first), Is(Product(kChild, kParent)));
  EXPECT_THAT(Matrix(second), Is(Product(kOther, kParent)));
  EXPECT_THAT(Matrix(third), Is(Product(kChild, kParent)));
  // The grandchild still holds its local matrix. It takes a further call on its own parent, made
  // after that parent's matrix is final.
  EXPECT_THAT(Matrix(grandchild), Is(kOther));
  EXPECT_THAT(Matrix(parent), Is(kParent));

  // A part without children changes nothing.
  MatrixMultiply4x4(grandchild);
  EXPECT_THAT(Matrix(grandchild), Is(kOther));
}

TEST_F(Products, TheThreeByThreeProductKeepsTheSecondsWAndLeavesRowThree) {
  const Ptr<Matrix4> a = New<Matrix4>(), b = New<Matrix4>(), out = New<Matrix4>();
  PlantFloats(a, Flat(kParent));
  PlantFloats(b, Flat(kChild));
  // The sevens show which elements of the output are left unwritten.
  PlantFloats(out, std::vector<double>(16, 7.0));
  Rows expected = Product(kChild, kParent, 3);
  for (u32 i = 0; i < 3; ++i) expected[i][3] = kChild[i][3];
  expected[3] = {7, 7, 7, 7};
  // The second factor stands on the left: the result is b times a, in row vectors.
  MatrixMultiply3x3(out, a, b);
  EXPECT_THAT(HostFloats(out, 16), Is(expected));

  // In place, over the second factor.
  MatrixMultiply3x3(b, a, b);
  // Here the output is b itself, so the untouched row 3 is b's own, (4, 5, 6, 1), and the other
  // rows must match the separate-output result even though they overwrite their input.
  expected[3] = kChild[3];
  EXPECT_THAT(HostFloats(b, 16), Is(expected));
}

}  // namespace
}  // namespace lifted
