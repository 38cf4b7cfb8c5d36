// Matrix products of model parts. Points are row vectors: in M x P, M acts first.
#include "lifted/kit/vu0.h"
#include "lifted/render/objects/routines.h"

namespace lifted {

using namespace vu0;

// Each direct child's matrix becomes its own times the parent's; the grandchildren wait for their
// own parent's turn.
void MatrixMultiply4x4::Body(Ptr<ModelPart> parent) {
  Ptr<ModelPart> child = parent->first_child;
  if (!child) return;
  LoadRows(vf1, parent->node_matrix);
  for (bool first = true; child; child = child->next_sibling, first = false) {
    if (!first) LoopHead();
    LoadRows(vf22, child->node_matrix);
    for (const Vf& row : {vf22, vf23, vf24, vf25}) ApplyRows(row, vf1, row);
    StoreRows(child->node_matrix, vf22);
  }
}

// The 3x3 part of b x a. Each row keeps b's w, and the product's row 3 is left alone.
void MatrixMultiply3x3::Body(Ptr<Matrix4> product, Ptr<Matrix4> a, Ptr<Matrix4> b) {
  LoadRows(vf1, a);
  LoadRows(vf22, b);
  for (const Vf& row : {vf22, vf23, vf24}) {
    ACC.xyz = vf1 * row.x;
    ACC.xyz = ACC + vf2 * row.y;
    row.xyz = ACC + vf3 * row.z;
  }
  StoreRows(product, vf22, 3);
}

}  // namespace lifted
