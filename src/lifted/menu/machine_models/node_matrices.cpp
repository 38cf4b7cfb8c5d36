// The node matrix walks: the world matrix of each node of a menu model, in visiting order (a node,
// its children's subtrees, then its later siblings, which share its parent). Each node stands at
// the first key of its motion, and may be tilted about its x axis where its walk says.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/machine_models/model_views.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/sdk/vu0/routines.h"

namespace lifted {
namespace {

constexpr i32 kNoTilt = -1;
constexpr u8 kTiltedRow = 1;
constexpr i32 kFirstTiltingEntryWord = 15;
constexpr u8 kTiltedBody = 1;
constexpr i32 kFirstTiltedBodyNode = 13, kSecondTiltedBodyNode = 17;

// An angle beyond a bound is brought back by one period, once; one on a bound stays.
void WrapOnce(Ptr<F32> angle, Ptr<NodeWalkTuning> tuning) {
  const F32 value = *angle;
  if (value > tuning->upper) {
    *angle = value - tuning->period;
  } else if (value < tuning->lower) {
    *angle = value + tuning->period;
  }
}

// One node's world matrix into `slot`: its parent's for a node without a pose, else its parent's
// after its own turn (about x, then y, then z), the walk's tilt, and its position.
void PoseNode(Ptr<u8> block, Ptr<MenuModelNode> node, Ptr<Matrix4> parent, Ptr<Matrix4> slot,
              Ptr<NodeWalkTuning> tuning, bool tilt) {
  if (node->posed == kUnposedNode) {
    CopyMatrix(slot.As<Quadword>(), parent.As<Quadword>());
    return;
  }
  const Ptr<MenuModelKey> key = (block + node->motion).As<MenuModelKey>();
  const Ptr<MenuModelKey> next = key + 1;
  const Local<Matrix4> local;
  const Local<Vec4> angles;
  const Local<Vec4> position;
  HermiteInterpolate(angles, key->angles, next->angles, key->angles_leaving, next->angles_entering,
                     0.0f);
  WrapOnce(&angles->x, tuning);
  WrapOnce(&angles->y, tuning);
  WrapOnce(&angles->z, tuning);
  MatrixIdentity(local);
  Vu0MatrixRotateX(local, local, angles->x);
  Vu0MatrixRotateY(local, local, angles->y);
  Vu0MatrixRotateZ(local, local, angles->z);
  HermiteInterpolate(position, key->position, next->position, key->position_leaving,
                     next->position_entering, 0.0f);
  if (tilt) Vu0MatrixRotateX(local, local, tuning->tilt);
  Vu0MatrixTranslate(local, local, position);
  Vu0MatrixMultiply(slot, parent, local);
}

// The preview walks fill arrays of up to 32 slots (the item view's, and the garage's first
// model's); the other callers give smaller blocks, and first ask whether the tree fits them
// (tree_fit.h). The game did not bound the count: a model of more nodes wrote past its array, and a
// tree whose offsets led back into itself recursed until the stack ran out. A node past the 32nd
// slot now ends its branch of the walk, neither posed nor counted, so that no data can make a walk
// longer than the largest array. The three preview walks share this step, and the game bounded
// none of them.
constexpr i32 kPreviewNodes = 32;

// The preview walks' step for one node: its matrix into the array's slot of the walk's count, the
// count one up, then the children below this node and the siblings beside it, by `walk`.
void PreviewStep(Ptr<u8> block, Ptr<MenuModelNode> node, Ptr<Matrix4> parent, Ptr<Matrix4> matrices,
                 Ptr<NodeWalkTuning> tuning, bool tilt, const auto& walk) {
  if (NodeMatrixIndex >= kPreviewNodes) return;
  PoseNode(block, node, parent, matrices + NodeMatrixIndex, tuning, tilt);
  const i32 index = NodeMatrixIndex;
  const i32 child = node->first_child;
  NodeMatrixIndex = index + 1;
  if (child != 0) walk(block + child, matrices + index);
  if (const i32 sibling = node->next_sibling) walk(block + sibling, parent);
}

// Families A and B and family C walk their body into the 50 slots of their work record. The game
// did not bound the count: a model of more nodes wrote over the part matrices and the record's
// state behind them, and a tree whose offsets led back into itself recursed until the stack ran
// out. A node past the last slot now ends its branch of the walk, neither posed nor counted; the
// body's draw walks stop at the same node, so both visit the same nodes.
bool InBody(i32 index) { return index < kModelBodyNodes; }

bool BodyTilted(Ptr<PlayerDataRecord> record, i32 index) {
  return record->fitted_slot2_type == kTiltedBody &&
         (index == kFirstTiltedBodyNode || index == kSecondTiltedBodyNode);
}

Ptr<ModelViewWork> ModelView() { return ModelViewWorkPointer.Load().As<ModelViewWork>(); }

}  // namespace

// The first node alone is tilted, when the table row asks for it.
void BuildPreviewNodeMatrices::Body(Ptr<void> model, Ptr<void> node, Ptr<void> parent,
                                    Ptr<void> matrices, i32 passed_on, i32 tilt_row) {
  const bool tilt = tilt_row != kNoTilt && PreviewTiltRows[tilt_row]->tilted == kTiltedRow &&
                    NodeMatrixIndex == 0;
  PreviewStep(model.As<u8>(), node.As<MenuModelNode>(), parent.As<Matrix4>(),
              matrices.As<Matrix4>(), PreviewWalk, tilt, [&](Ptr<u8> next, Ptr<Matrix4> above) {
                Self(model, next, above, matrices, passed_on, tilt_row);
              });
}

// The root's tilt asked of the caller's record; the rest of the tree is the plain walk's.
void BuildPreviewNodeMatricesWithRecord::Body(Ptr<void> model, Ptr<void> node, Ptr<void> parent,
                                              Ptr<void> matrices, i32 passed_on, i32 tilt,
                                              Ptr<void> tilt_record) {
  const bool tilted = tilt != kNoTilt && tilt_record.As<PreviewTiltRow>()->tilted == kTiltedRow &&
                      NodeMatrixIndex == 0;
  PreviewStep(model.As<u8>(), node.As<MenuModelNode>(), parent.As<Matrix4>(),
              matrices.As<Matrix4>(), PreviewWalkWithRecord, tilted,
              [&](Ptr<u8> next, Ptr<Matrix4> above) {
                BuildPreviewNodeMatrices(model, next, above, matrices, passed_on, tilt);
              });
}

// The root is tilted for an entry word of 15 or more.
void BuildPreviewNodeMatricesWithEntryWord::Body(Ptr<void> model, Ptr<void> node, Ptr<void> parent,
                                                 Ptr<void> matrices, i32 passed_on,
                                                 i32 entry_word) {
  const bool tilt = entry_word >= kFirstTiltingEntryWord && NodeMatrixIndex == 0;
  PreviewStep(model.As<u8>(), node.As<MenuModelNode>(), parent.As<Matrix4>(),
              matrices.As<Matrix4>(), PreviewWalkWithEntryWord, tilt,
              [&](Ptr<u8> next, Ptr<Matrix4> above) {
                Self(model, next, above, matrices, passed_on, entry_word);
              });
}

// Node and key offsets count from the record's model. The game also built the machine's placement
// into some slots first when the body is tilted; each such slot is then overwritten by its node's
// own matrix, and nothing read it.
void BuildScreenModelNodeMatrices::Body(Ptr<MenuModelNode> node, Ptr<Matrix4> parent,
                                        Ptr<PlayerDataRecord> record, Ptr<i32> entry,
                                        Ptr<ScreenModelWork> work) {
  const i32 n = work->node_index;
  if (!InBody(n)) return;
  PoseNode(ModelData(record), node, parent, work->node_matrices + n, ScreenModelWalk,
           BodyTilted(record, n));
  const i32 index = work->node_index;
  const i32 child = node->first_child;
  work->node_index = index + 1;
  if (child != 0) {
    Self((ModelData(record) + child).As<MenuModelNode>(), work->node_matrices + index, record,
         entry, work);
  }
  if (const i32 sibling = node->next_sibling) {
    Self((ModelData(record) + sibling).As<MenuModelNode>(), parent, record, entry, work);
  }
}

// The same over the screen's record and family C's work record, found at each use.
void BuildModelViewNodeMatrices::Body(Ptr<MenuModelNode> node, Ptr<Matrix4> parent) {
  const i32 n = ModelView()->node_index;
  if (!InBody(n)) return;
  PoseNode(ModelData(SharedScreenRecordPointer), node, parent, ModelView()->node_matrices + n,
           ModelViewWalk, BodyTilted(SharedScreenRecordPointer, n));
  const i32 index = ModelView()->node_index;
  const i32 child = node->first_child;
  ModelView()->node_index = index + 1;
  if (child != 0) {
    Self((ModelData(SharedScreenRecordPointer) + child).As<MenuModelNode>(),
         ModelView()->node_matrices + index);
  }
  if (const i32 sibling = node->next_sibling) {
    Self((ModelData(SharedScreenRecordPointer) + sibling).As<MenuModelNode>(), parent);
  }
}

}  // namespace lifted
