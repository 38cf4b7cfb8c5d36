// The spinning item model view: the model of the current row's item of one category, turning about
// its Y axis in a box at the upper left, fading in when made and out when the menu closes or fades
// its widgets. Its nodes' matrices and the mesh batches go to VU1's menu model program through the
// menu's chains.
#include "lifted/menu/colour_list/records.h"
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_list/widget_slots.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

using namespace colour_list;

constexpr i32 kSlot = 51;
constexpr u32 kScissor1 = 0x40;
constexpr u64 kModelTest = 0x7100F;                 // alpha not 0 or only the frame; depth greater
constexpr u64 kViewScissor = 0x007D002801170010;    // x 16 to 279, y 40 to 125
constexpr u64 kScreenScissor = 0x00DF0000027F0000;  // the whole 640 x 224
constexpr i32 kNoTilt = -1;
constexpr i32 kFirstNode = 16;        // behind the tree's header
constexpr i32 kCategoryModelRow = 7;  // the block row of category 0's model
constexpr i32 kFilteredCategory = 3;
constexpr i32 kBlendedPrimitives = 1;
// The two projections' return addresses, by which the host's override knows this view.
constexpr u32 kViewProjectionCall = 0x1F312C, kScreenProjectionCall = 0x1F31A8;

Ptr<ItemModelViewWork> View() { return CurrentItemModelView(); }
Ptr<SharedScreenRecord> Data() { return SharedScreenRecordPointer; }

// The category's model: its node tree and its mesh data.
Ptr<u8> NodeTree(i32 category) { return Data()->block_rows[kCategoryModelRow + category]->buffer; }
Ptr<MenuModel> MeshData(i32 category) {
  return Data()->class_buffers[category][0].Load().As<MenuModel>();
}

// Of category 3 only some nodes are drawn, by the item shown.
bool NodeDrawn(i32 category, i32 item, i32 node) {
  if (category != kFilteredCategory) return true;
  switch (item) {
    case 29: return node <= 3 || (node >= 7 && node <= 9);
    case 30: return node == 0 || node == 4 || node == 5 || node == 10 || node == 11;
    case 31: return node == 0 || node == 6 || node == 12;
    case 32:
    case 33: return node == 0;
    case 34: return node == 0 || (node >= 13 && node <= 16);
    default: return true;
  }
}

void Project(u32 return_address, F32 centre_x, F32 centre_y) {
  Menu3DProjection.From(return_address, MenuProjectionMatrix, 512.0f, 1.0f, 0.5f, centre_x,
                        centre_y, 1.0f, ItemViewNearDepth, 1.0f, 65536.0f);
  MatrixMultiply(MenuViewProjectionMatrix, MenuProjectionMatrix, MenuViewMatrix);
}

}  // namespace

void CreateItemModelView::Body(i32 category) {
  const i32 slot = FindFreeMenuSlot(kSlot);
  if (!InstallWidget(slot, UpdateItemModelView, DrawItemModelView, FinishItemModelView)) return;
  const Ptr<ItemModelViewWork> view = View();
  view->present = 1;
  view->slot = slot;
  view->spare = 0;
  view->closing = 0;
  view->finished = 0;
  view->centre_y = 83.0f;
  view->centre_x = 148.0f;
  const Ptr<SharedScreenRecord> data = Data();
  const i32 item = data->class_file_rows[data->class_file_row][category];
  view->catalog_index = SizedListOffset(category, item);
  view->category = category;
  view->item = Data()->class_file_rows[Data()->class_file_row][category];
  const Local<Matrix4[2]> shading;
  MoveBlock(shading, ItemViewShading, SizeOf(ItemViewShading));
  CopyMatrix(view->shading_a.As<Quadword>(), shading.As<Quadword>());
  CopyMatrix(view->shading_b.As<Quadword>(), (shading + 1).As<Quadword>());
  view->blend = 0x44;
  view->colour->x = 128.0f;
  view->spin_angles->w = 1.0f;
  view->colour->z = 128.0f;
  view->colour->y = 128.0f;
  view->colour->w = 0.0f;
  view->view_offset->x = 0.0f;
  view->view_offset->y = 0.0f;
  view->view_offset->w = 1.0f;
  view->spin_angles->x = 0.0f;
  view->spin_angles->y = 0.0f;
  view->spin_angles->z = 0.0f;
}

// The matrices are built before the angle moves on, so the first frame is drawn unturned.
void UpdateItemModelView::Body(i32) {
  const Ptr<ItemModelViewWork> view = View();
  if (MenuFadeAllLists != 0) view->closing = 1;
  const Ptr<F32> alpha = &view->colour->w;
  if (MenuLeaveRequest == 0 && view->closing == 0) {
    const F32 step = ItemViewFadeInStep;
    const F32 t = *alpha + step;
    // The game adds the step twice while below the top.
    *alpha = t < 128.0f ? step + t : F32(128.0f);
  } else {
    const F32 t = *alpha - ItemViewFadeOutStep;
    if (t > 0.0f) {
      *alpha = t;
    } else {
      *alpha = 0.0f;
      view->finished = 1;
    }
  }
  const Ptr<Matrix4> base = view->node_matrices;
  Vu0MatrixIdentity(base);
  Vu0MatrixRotateZyx(base, base, view->spin_angles);
  view->view_offset->z = CurrentCaptionTable[view->category]->model_distance;
  Vu0MatrixTranslate(base, base, view->view_offset);
  NodeMatrixIndex = 0;
  const Ptr<u8> tree = NodeTree(view->category);
  BuildPreviewNodeMatrices(tree, tree + kFirstNode, base, base, 0, kNoTilt);
  const F32 y = view->spin_angles->y + ItemViewSpin->step;
  view->spin_angles->y = y;
  if (y > ItemViewSpin->upper) {
    view->spin_angles->y = y - ItemViewSpin->taken_off;
  } else if (y < ItemViewSpin->lower) {
    view->spin_angles->y = y + ItemViewSpin->added;
  }
}

// Drawn in its box with a projection centred on it; the screen's projection and scissor are put
// back after.
void DrawItemModelView::Body(i32) {
  const Ptr<ItemModelViewWork> view = View();
  Vu1UploadAt7(view->colour, kCntTag, 0);
  EmitGsRegisterPacket(kTest1, kModelTest, kCntTag, 0);
  Vu1UploadAt8(view->shading_b, kCntTag, 0);
  EmitGsRegisterPacket(kScissor1, kViewScissor, kCntTag, 0);
  Project(kViewProjectionCall, 1728.0f + view->centre_x, 1936.0f + view->centre_y);
  NodeMatrixIndex = 0;
  const Ptr<u8> tree = NodeTree(view->category);
  DrawItemModelNode(tree, (tree + kFirstNode).As<MenuModelNode>(), view->node_matrices,
                    view->category, 0);
  Project(kScreenProjectionCall, 2048.0f, 2048.0f);
  EmitGsRegisterPacket(kScissor1, kScreenScissor, kCntTag, 0);
}

// Each node with keys sends its two matrices, and, if drawn, a call into the sub-chain where its
// mesh batches follow and a return. The node table holds 32: the walk goes no further, which also
// ends a tree whose links come back on themselves.
void DrawItemModelNode::Body(Ptr<u8> tree, Ptr<MenuModelNode> node, Ptr<Matrix4> matrices,
                             i32 category, i32 passed_on) {
  if (NodeMatrixIndex >= kItemViewNodes) return;
  if (node->posed != kUnposedNode) {
    const i32 k = NodeMatrixIndex;
    const Local<Matrix4> shaded;
    const Local<Matrix4> screen;
    MatrixMultiply(shaded, View()->shading_a, matrices + k);
    MatrixMultiply(screen, MenuViewProjectionMatrix, matrices + k);
    Vu1UploadAt0(screen, kCntTag, 0);
    Vu1UploadAt4(shaded, kCntTag, 0);
    if (NodeDrawn(category, View()->item, k)) {
      EmitDmaCallTag();
      DrawMenuModelMesh(MeshData(category), static_cast<u32>(k), kBlendedPrimitives, 0,
                        &View()->blend, category);
      EmitDmaRetTag();
    }
  }
  NodeMatrixIndex = NodeMatrixIndex + 1;
  if (node->first_child != 0) {
    Self(tree, (tree + node->first_child).As<MenuModelNode>(), matrices, category, passed_on);
  }
  if (node->next_sibling != 0) {
    Self(tree, (tree + node->next_sibling).As<MenuModelNode>(), matrices, category, passed_on);
  }
}

void FinishItemModelView::Body(i32) {
  if (View()->finished != 0) RemoveWidget(View()->slot);
}

}  // namespace lifted
