// The machine model view: the current row's machine, posed from the start keys of its pose model
// and turning about its Y axis, with the parts of item categories 0 to 3 drawn at ranges of its
// nodes. It closes at once on a close or hide request.
#include "lifted/menu/colour_list/records.h"
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_list/widget_slots.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

using namespace colour_list;

constexpr i32 kSlot = 51;
constexpr i32 kFirstNode = 16;  // behind the tree's header
constexpr u32 kScissor1 = 0x40;
constexpr u64 kModelTest = 0x7100F;                 // alpha not 0 or only the frame; depth greater
constexpr u64 kViewScissor = 0x007C002801170010;    // x 16 to 279, y 40 to 124
constexpr u64 kScreenScissor = 0x00DF0000027F0000;  // the whole 640 x 224
constexpr u8 kPoseModeTilted = 1;
constexpr i32 kBlendedPrimitives = 1;
constexpr i32 kEntriesPerPose = 10;
constexpr i32 kLastCategory = 3;
constexpr i32 kNoItem = -1;
constexpr u32 kViewProjectionCall = 0x1F384C, kScreenProjectionCall = 0x1F38B0;

Ptr<MachineModelViewWork> View() { return CurrentMachineModelView(); }
Ptr<SharedScreenRecord> Data() { return SharedScreenRecordPointer; }
Ptr<Matrix4> NodeMatrix(i32 n) { return View()->node_matrices + n; }
Ptr<MenuModelNode> NodeAt(i32 offset) { return (View()->tree.Load() + offset).As<MenuModelNode>(); }

// A node angle beyond the band is brought back once.
void WrapNodeAngle(Ptr<F32> angle) {
  const F32 value = *angle;
  if (value > MachineModelNodeWalk->upper) {
    *angle = value - MachineModelNodeWalk->period;
  } else if (value < MachineModelNodeWalk->lower) {
    *angle = value + MachineModelNodeWalk->period;
  }
}

// A node's local matrix from the start of its keys: rotations about X, Y and Z, the pose mode's
// extra pitch of nodes 13 and 17, then the move to its position.
void BuildLocalMatrix(Ptr<Matrix4> local, Ptr<MenuModelKeys> keys, i32 n) {
  const Local<Vec4> angles;
  const Local<Vec4> position;
  HermiteInterpolate(angles, keys->angles, keys->next_angles, keys->angles_leaving,
                     keys->next_angles_entering, 0.0f);
  WrapNodeAngle(&angles->x);
  WrapNodeAngle(&angles->y);
  WrapNodeAngle(&angles->z);
  MatrixIdentity(local);
  Vu0MatrixRotateX(local, local, angles->x);
  Vu0MatrixRotateY(local, local, angles->y);
  Vu0MatrixRotateZ(local, local, angles->z);
  HermiteInterpolate(position, keys->position, keys->next_position, keys->position_leaving,
                     keys->next_position_entering, 0.0f);
  if (PreviewTiltRows[0]->tilted == kPoseModeTilted && (n == 17 || n == 13)) {
    Vu0MatrixRotateX(local, local, MachineModelNodeWalk->tilt);
  }
  Vu0MatrixTranslate(local, local, position);
}

// Whether entry e of the pose's mesh map draws a part at node n.
bool EntryDrawsAt(Ptr<MachineNodeRange> entry) {
  if (entry->first < 0) return false;
  const i8 category = entry->slot;
  if (static_cast<u8>(category) > kLastCategory) return false;
  const Ptr<SharedScreenRecord> data = Data();
  if (!data->class_buffers[category][0].Load()) return false;
  // Category 1 is drawn without its item word.
  if (category != 1 && data->class_file_rows[data->class_file_row][category] == kNoItem) {
    return false;
  }
  const i32 n = View()->node_counter;
  return n >= entry->first && n <= entry->last;
}

void Project(u32 return_address, F32 centre_x, F32 centre_y) {
  Menu3DProjection.From(return_address, MenuProjectionMatrix, 512.0f, 1.0f, 0.5f, centre_x,
                        centre_y, 1.0f, MachineModelNearDepth, 1.0f, 65536.0f);
  MatrixMultiply(MenuViewProjectionMatrix, MenuProjectionMatrix, MenuViewMatrix);
}

}  // namespace

void CreateMachineModelView::Body() {
  const i32 slot = FindFreeMenuSlot(kSlot);
  if (!InstallWidget(slot, UpdateMachineModelView, DrawMachineModelView, FinishMachineModelView)) {
    return;
  }
  const Ptr<MachineModelViewWork> view = View();
  view->closing = 0;
  view->slot = slot;
  view->node_counter = 0;
  CopyMatrix(view->shading_a.As<Quadword>(), GaragePreviewLighting.As<Quadword>());
  CopyMatrix(view->shading_b.As<Quadword>(), GaragePreviewConstants);
  view->blend = 0x44;
  view->view_offset->Set(0.0f, 0.0f, 35.0f, 1.0f);
  view->spin_angles->Set(0.0f, 0.0f, 0.0f, 1.0f);
  view->colour->Set(128.0f, 128.0f, 128.0f, 128.0f);
  view->tree = PackEntryAddress(MenuPack3000, Data()->row_class).As<u8>();
}

// The pose is built anew each frame from the spin and the pose model alone.
void UpdateMachineModelView::Body(i32) {
  const Ptr<MachineModelViewWork> view = View();
  const F32 y = view->spin_angles->y + MachineModelSpin->step;
  view->spin_angles->y = y;
  if (y > MachineModelSpin->upper) {
    view->spin_angles->y = y - MachineModelSpin->taken_off;
  } else if (y < MachineModelSpin->lower) {
    view->spin_angles->y = y + MachineModelSpin->added;
  }
  if (MenuFadeAllLists != 0) view->closing = 1;
  const Local<Matrix4> root;
  Vu0MatrixIdentity(root);
  Vu0MatrixRotateZyx(root, root, view->spin_angles);
  Vu0MatrixTranslate(root, root, view->view_offset);
  view->node_counter = 0;
  PoseMachineModelNodes(NodeAt(kFirstNode), root);
  if (MenuLeaveRequest != 0) view->closing = 1;
}

// A node takes its parent's matrix, or its local matrix times its parent's; its children take its
// own. The table holds 50 nodes: the walk goes no further, so a longer tree, or one whose links
// come back on themselves, writes nothing past it.
void PoseMachineModelNodes::Body(Ptr<MenuModelNode> node, Ptr<Matrix4> parent) {
  const i32 n = View()->node_counter;
  if (n >= kMachineViewNodes) return;
  if (node->posed == kUnposedNode) {
    CopyMatrix(NodeMatrix(n).As<Quadword>(), parent.As<Quadword>());
  } else {
    const Local<Matrix4> local;
    BuildLocalMatrix(local, (View()->tree.Load() + node->motion).As<MenuModelKeys>(), n);
    Vu0MatrixMultiply(NodeMatrix(n), parent, local);
  }
  View()->node_counter = n + 1;
  if (node->first_child != 0) Self(NodeAt(node->first_child), NodeMatrix(n));
  if (node->next_sibling != 0) Self(NodeAt(node->next_sibling), parent);
}

// Drawn in its box with a projection centred on the view's point; the screen's projection and
// scissor are put back after.
void DrawMachineModelView::Body(i32) {
  const Ptr<MachineModelViewWork> view = View();
  EmitGsRegisterPacket(kTest1, kModelTest, kCntTag, 0);
  EmitGsRegisterPacket(kScissor1, kViewScissor, kCntTag, 0);
  Vu1UploadAt8(view->shading_b, kCntTag, 0);
  Project(kViewProjectionCall, MachineModelCentreX, MachineModelCentreY);
  view->node_counter = 0;
  DrawMachineModelNode(NodeAt(kFirstNode));
  Project(kScreenProjectionCall, 2048.0f, 2048.0f);
  EmitGsRegisterPacket(kScissor1, kScreenScissor, kCntTag, 0);
}

// Each node with keys sends its two matrices, then each entry of the pose's mesh map whose range
// holds the node draws its part, after the colour, through a call into the sub-chain. The walk
// stops at the same 50 nodes as the pose.
void DrawMachineModelNode::Body(Ptr<MenuModelNode> node) {
  const i32 n = View()->node_counter;
  if (n >= kMachineViewNodes) return;
  if (node->posed != kUnposedNode) {
    const Local<Matrix4> screen;
    const Local<Matrix4> shaded;
    MatrixMultiply(shaded, View()->shading_a, NodeMatrix(n));
    MatrixMultiply(screen, MenuViewProjectionMatrix, NodeMatrix(n));
    Vu1UploadAt0(screen, kCntTag, 0);
    Vu1UploadAt4(shaded, kCntTag, 0);
    const Ptr<MachineNodeRanges> map = GarageMachineNodeRanges + Data()->row_class;
    for (i32 e = 0; e < kEntriesPerPose; ++e) {
      LoopHead();
      const Ptr<MachineNodeRange> entry = map->ranges + e;
      if (!EntryDrawsAt(entry)) continue;
      const i8 category = entry->slot;
      Vu1UploadAt7(View()->colour, kCntTag, 0);
      EmitDmaCallTag();
      DrawMenuModelMesh(Data()->class_buffers[category][0].Load().As<MenuModel>(),
                        static_cast<u32>(n + entry->mesh_offset), kBlendedPrimitives, 0,
                        &View()->blend, category);
      EmitDmaRetTag();
    }
  }
  View()->node_counter = n + 1;
  if (node->first_child != 0) Self(NodeAt(node->first_child));
  if (node->next_sibling != 0) Self(NodeAt(node->next_sibling));
}

void FinishMachineModelView::Body(i32) {
  if (View()->closing != 0) RemoveWidget(View()->slot);
}

}  // namespace lifted
