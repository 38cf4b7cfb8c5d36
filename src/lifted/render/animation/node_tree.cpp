// The matrices of a tree of nodes, each under its parent's.
#include "lifted/render/animation/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

// The angle wrap of the node tree, with its own pair.
GLOBAL(0x4D6DC8, NodeTreeAngleWrap, AngleWrap);

// Turned about X, then Z, then Y, moved, and placed under the parent.
void UpdateNodeMatrix::Body(Ptr<ModelPart> node, Ptr<Matrix4> parent) {
  const Ptr<Matrix4> matrix = node->node_matrix;
  Vu0MatrixRotateX(matrix, IdentityMatrix, NodeTreeAngleWrap->Apply(node->angles->x));
  Vu0MatrixRotateZ(matrix, matrix, NodeTreeAngleWrap->Apply(node->angles->z));
  Vu0MatrixRotateY(matrix, matrix, NodeTreeAngleWrap->Apply(node->angles->y));
  Vu0MatrixTranslate(matrix, matrix, node->translation);
  MatrixMultiply(matrix, parent, matrix);
}

// Siblings share the parent's matrix and recurse; a first child goes on in the same call.
void UpdateNodeTree::Body(Ptr<ModelPart> root, Ptr<Matrix4> parent) {
  Ptr<ModelPart> node = root;
  for (;;) {
    LoopHead();
    UpdateNodeMatrix(node, parent);
    if (node->next_sibling) Self(node->next_sibling, parent);
    if (!node->first_child) return;
    parent = node->node_matrix;
    node = node->first_child;
  }
}

}  // namespace lifted
