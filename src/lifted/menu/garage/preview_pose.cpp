// The pose of the garage's 3D preview: the machine's node tree from the first key of each node,
// and the separately modelled parts hung on its nodes.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/preview_steps.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/machine_models/tree_fit.h"
#include "lifted/menu/prompt_screens/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

using garage::GarageStateByte;
using garage::PartBits;
using garage::Player;
using garage::Preview;
using garage::ShapeByte;

constexpr u8 kShapeOne = 1;
constexpr u8 kSlot9Pieces = 0x1, kSlot13Part = 0x2;
constexpr i32 kNoView = -1;
constexpr i8 kTiltedKind = 2, kStateKind = 3;

Ptr<u8> MachineModel() { return Ptr<u8>(Player()->unkA378); }

Ptr<GarageSlotItemState> SlotItem(i32 slot) {
  return Ptr<u8>(GaragePartRecords).As<GarageSlotItemState>(PartRecordOffset(slot) + kLinkByte);
}

// The word of a slot's first model, read when it is used.
Ptr<Ptr<u8>> SlotModel(i32 slot) { return &Player()->class_buffers[slot][0]; }

i32 Fitted(i32 slot) { return PartSlotTables[1][slot]; }

// In shape 1 these nodes, by their place in the walk, stand still at the root's place.
bool FixedShapeNode(u32 n) {
  return n == 14 || n == 15 || n == 16 || n == 18 || n == 19 || n == 20;
}

// An angle above the band is brought down by one step, one below it up, once.
void WrapAngle(Ptr<F32> angle) {
  const F32 value = *angle;
  if (value > PreviewAngleUpperLimit) {
    *angle = value - PreviewAngleWrap;
  } else if (value < PreviewAngleLowerLimit) {
    *angle = value + PreviewAngleWrap;
  }
}

Ptr<Matrix4> NodeEntry(i32 e) { return Preview()->nodes + e; }

// A translation to mount point `point` of the model whose address lies at `model`.
void Mount(Ptr<Ptr<u8>> model, F32 point) {
  BuildPreviewMatrix(Ptr<u8>(GarageMountScratch).As<PreviewPlacement>(),
                     model[0].Load().As<MenuModelData>(), point);
}
Ptr<Matrix4> MountMatrix() { return Ptr<u8>(GarageMountScratch).As<PreviewPlacement>()->matrix; }

// Entry e is the mount matrix followed by machine entry f.
void Hang(i32 e, i32 f) { Vu0MatrixMultiply(NodeEntry(e), NodeEntry(f), MountMatrix()); }

// The separate part model k's own tree, from its first entry. The game walked each tree whole: one
// of more nodes than its block of 20 wrote over the next part's block, and the last part's over the
// preview's colours and state behind the blocks. A tree that does not fit is now neither walked nor
// drawn.
bool Fits(Ptr<u8> model) { return TreeFits(model, GaragePreviewRecord::kSeparateNodes); }

void Pose(i32 k, i32 view) {
  NodeMatrixIndex = 0;
  const Ptr<u8> model = Player()->block_rows[k]->buffer;
  const Ptr<Matrix4> first = NodeEntry(SeparateEntry(k));
  if (Fits(model)) BuildPreviewNodeMatrices(model, model + 16, first, first, 0, view);
}

// The tilt of slot 10's or 11's part: by its item's kind, its state, or its part number.
void PlaceTiltedPart(i32 slot, i32 k, F32 point, Ptr<F32> tilts, Ptr<Matrix4> tilt) {
  Mount(SlotModel(1), point);
  Hang(SeparateEntry(k), 3);
  NodeMatrixIndex = 0;
  const Ptr<u8> row = PartStatistics.Load().As<u8>(128 * SlotItem(slot)->item_row);
  const i8 kind = row.As<i8>()[3];
  Ptr<F32> angle = nullptr;
  if (kind == kTiltedKind) {
    angle = tilts;
  } else if (kind == kStateKind && SlotItem(slot)->state == 0 && GarageStateByte() != 0 &&
             GarageStateByte() != 1) {
    angle = tilts + 1;
  } else if (Fitted(slot) == 38 || Fitted(slot) == 39) {
    angle = tilts + 2;
  }
  if (angle) {
    Vu0MatrixRotateX(tilt, IdentityMatrix, *angle);
    Vu0MatrixMultiply(NodeEntry(SeparateEntry(k)), NodeEntry(SeparateEntry(k)), tilt);
  }
  const Ptr<u8> model = Player()->block_rows[k]->buffer;
  const Ptr<Matrix4> first = NodeEntry(SeparateEntry(k));
  if (Fits(model)) BuildPreviewNodeMatrices(model, model + 16, first, first, 0, kNoView);
}

}  // namespace

// The weights go in the order of the arguments: the two values, then the two tangents.
void HermiteInterpolate::Body(Ptr<Vec4> result, Ptr<Vec4> start, Ptr<Vec4> end, Ptr<Vec4> leaving,
                              Ptr<Vec4> entering, F32 t) {
  const Local<Vec4> weights;
  const F32 s = t * t;
  const F32 c = t * s;
  const F32 a = 3.0f * s;
  const F32 b = -2.0f * c;
  const F32 h01 = a + b;
  const F32 d = 2.0f * s;
  const F32 e = c - d;
  const F32 h10 = t + e;
  const F32 g = 2.0f * c;
  const F32 k = g - a;
  const F32 h00 = k + 1.0f;
  const F32 h11 = c - s;
  weights->x = h00;
  weights->y = h01;
  weights->z = h10;
  weights->w = h11;
  MatrixApplyXyz(result, start, end, leaving, entering, weights);
}

// Each node's matrix goes to the next entry of the table, in the walk's order: the node, its
// children's subtrees, then its later siblings, which share its parent's matrix.
void GaragePreviewPoseParts::Body(Ptr<MenuModelNode> node, Ptr<Matrix4> parent) {
  // The machine has 50 entries: the walk goes no further, so a longer tree, or one whose links come
  // back on themselves, ends and leaves the separate parts' entries alone.
  if (Preview()->node_counter >= static_cast<u32>(GaragePreviewRecord::kMachineNodes)) return;
  const Local<Matrix4> local;
  const Local<Vec4> angles;
  const Local<Vec4> position;
  if (ShapeByte() == kShapeOne && FixedShapeNode(Preview()->node_counter)) {
    MatrixIdentity(local);
    Vu0MatrixRotateZyx(local, local, Player()->preview_angles);
    Vu0MatrixTranslate(local, local, Player()->preview_offset);
    CopyMatrix(NodeEntry(static_cast<i32>(Preview()->node_counter.Load())).As<Quadword>(),
               local.As<Quadword>());
  } else if (node->posed == kUnposedNode) {
    CopyMatrix(NodeEntry(static_cast<i32>(Preview()->node_counter.Load())).As<Quadword>(),
               parent.As<Quadword>());
  } else {
    const Ptr<PreviewKeyBlock> key = (MachineModel() + node->motion).As<PreviewKeyBlock>();
    HermiteInterpolate(angles, key->angles, key->next_angles, key->angles_leaving,
                       key->next_angles_entering, 0.0f);
    WrapAngle(&angles->x);
    WrapAngle(&angles->y);
    WrapAngle(&angles->z);
    MatrixIdentity(local);
    Vu0MatrixRotateX(local, local, angles->x);
    Vu0MatrixRotateY(local, local, angles->y);
    Vu0MatrixRotateZ(local, local, angles->z);
    HermiteInterpolate(position, key->position, key->next_position, key->position_leaving,
                       key->next_position_entering, 0.0f);
    const u32 n = Preview()->node_counter;
    if (ShapeByte() == kShapeOne && (n == 13 || n == 17)) {
      Vu0MatrixRotateX(local, local, PreviewShapeTurn);
    }
    Vu0MatrixTranslate(local, local, position);
    Vu0MatrixMultiply(NodeEntry(static_cast<i32>(Preview()->node_counter.Load())), parent, local);
  }
  const u32 n = Preview()->node_counter;
  Preview()->node_counter = n + 1;
  if (const i32 child = node->first_child) {
    Self((MachineModel() + child).As<MenuModelNode>(), NodeEntry(static_cast<i32>(n)));
  }
  if (const i32 sibling = node->next_sibling) {
    Self((MachineModel() + sibling).As<MenuModelNode>(), parent);
  }
}

// The parts hang on the machine's nodes 17 and 13 (slot 9's pieces), 3 (slots 10 and 11, and
// the chosen slot's mesh), 20 (slot 12) and 15 (slot 13).
void GaragePreviewPoseSeparateParts::Body() {
  const Local<Matrix4> slot10_tilt;
  const Local<Matrix4> slot11_tilt;
  if (Fitted(9) != kEmptySlot && Fitted(2) != kEmptySlot && (PartBits() & kSlot9Pieces) != 0) {
    Mount(SlotModel(2), 6.0f);
    Hang(SeparateEntry(0), 17);
    Pose(0, GarageRefreshDone);
    Mount(SlotModel(2), 4.0f);
    Hang(SeparateEntry(1), 13);
    Pose(1, GarageRefreshDone);
  }
  if (Fitted(10) != kEmptySlot) {
    PlaceTiltedPart(10, 2, 2.0f, PreviewSlot10Tilts, slot10_tilt);
  }
  if (Fitted(11) != kEmptySlot) {
    PlaceTiltedPart(11, 3, 0.0f, PreviewSlot11Tilts, slot11_tilt);
  }
  if (Fitted(12) != kEmptySlot && Fitted(2) != kEmptySlot && ShapeByte() == 0) {
    Mount(SlotModel(2), (Fitted(12) & ~3) == 24 ? F32(11.0f) : F32(10.0f));
    Hang(SeparateEntry(4), 20);
    Pose(4, kNoView);
  }
  if (Fitted(13) != kEmptySlot && Fitted(2) != kEmptySlot && (PartBits() & kSlot13Part) != 0) {
    Mount(SlotModel(2), 8.0f);
    Hang(SeparateEntry(5), 15);
    Pose(5, kNoView);
  }
  const i32 chosen = GarageRefreshedSlot;
  if (chosen >= 5 && chosen <= 8 && Fitted(GarageRefreshedSlot) != kEmptySlot) {
    Mount(SlotModel(1), 80.0f);
    Hang(GaragePreviewRecord::kSelectedMeshEntry, 3);
  }
}

}  // namespace lifted
