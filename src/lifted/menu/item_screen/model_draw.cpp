// The model view's drawing: its colour, matrices and GS state for VU1, its own projection around
// the view's place, the geometry, whole or part by part along the node tree, and then the menu's
// centred projection and full-screen scissor again.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/item_screen/records.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/machine_models/tree_fit.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

GLOBAL(0x4D8DBC, ModelViewZMax, F32);
GLOBAL(0x4D8DC0, MenuZMax, F32);

namespace {

constexpr u32 kTest1 = 0x47;
constexpr u32 kScissor1 = 0x40;
constexpr u64 kModelTest = 0x7300F;  // Alpha 0 writes colour only; depth passes when greater.
constexpr u64 kFullScreenScissor = 0x00DF0000027F0000;
constexpr u64 kViewTop = 54;
constexpr u64 kViewBottom = 135;
constexpr u32 kDmaCnt = 1;
constexpr u32 kDmaCall = 5;
constexpr u16 kNoGeometry = 0xFFFF;

// A node of a model's node tree; the offsets count from the tree's start.
struct PartTreeNode : Record {
  FIELD(0x04, geometry, u16);
  FIELD(0x38, first_child, i32);
  FIELD(0x3C, next_sibling, i32);
};

Ptr<MenuModelViewRecord> View() { return MenuModelViewRecordPtr; }

void Project(F32 centre_x, F32 centre_y, F32 depth_max) {
  Menu3DProjection(MenuProjectionMatrix, 512.0f, 1.0f, 0.5f, centre_x, centre_y, 1.0f, depth_max,
                   1.0f, 65536.0f);
  MatrixMultiply(MenuViewProjectionMatrix, MenuProjectionMatrix, MenuViewMatrix);
}

// The part's local-to-screen matrix to VU1 quadwords 0..3, and its matrix followed by matrix A,
// rows 0..2, to 4..6.
void TakeMatrices(Ptr<Matrix4> part, Local<Matrix4>& screen, Local<Matrix4>& local) {
  MatrixMultiply(local, View()->matrix_a, part);
  MatrixMultiply(screen, MenuViewProjectionMatrix, part);
}

// How many matrices the block the walk was given holds: the blocks of the record hold 16 and 5.
i32 BlockSize(Ptr<Matrix4> matrices) {
  if (matrices == View()->second_part_matrices) return MenuModelViewRecord::kSecondPartMatrices;
  if (matrices == View()->part_matrices) return MenuModelViewRecord::kPartMatrices;
  return 0x7FFFFFFF;
}

}  // namespace

void MenuModelViewDraw::Body(i32) {
  if (View()->model_ready == 0) return;
  Vu1UploadAt7(View()->colour, kDmaCnt, 0);
  EmitGsRegisterPacket(kTest1, kModelTest, kDmaCnt, 0);
  Vu1UploadAt8(View()->matrix_b, kDmaCnt, 0);
  const u64 left = static_cast<u16>(View()->scissor_left.Load()) & 0x7FF;
  const u64 right = static_cast<u16>(View()->scissor_right.Load()) & 0x7FF;
  EmitGsRegisterPacket(kScissor1, left | right << 16 | kViewTop << 32 | kViewBottom << 48, kDmaCnt,
                       0);
  const F32 cx = View()->view_offset_x + (View()->view_x + 1728.0f);
  const F32 cy = View()->view_offset_y + (View()->view_y + 1936.0f);
  Project(cx, cy, ModelViewZMax);

  const u8 kind = static_cast<u8>(View()->kind.Load());
  if (KindHasNodeTree(kind)) {
    // A tree that does not fit its block of matrices was not walked, and is not drawn.
    View()->draw_part_index = 0;
    const Ptr<u8> tree = View()->part_tree;
    if (TreeFits(tree, MenuModelViewRecord::kPartMatrices)) {
      DrawMenuModelPartTree(tree, tree + 16, View()->part_matrices, 0, View()->kind == 9 ? 1 : 0);
    }
    const u8 again = static_cast<u8>(View()->kind.Load());
    if (View()->show_second_model != 0 && (again == 10 || again == 11)) {
      View()->draw_part_index = 0;
      const Ptr<u8> second = View()->second_part_tree;
      if (TreeFits(second, MenuModelViewRecord::kSecondPartMatrices)) {
        DrawMenuModelPartTree(second, second + 16, View()->second_part_matrices, 0, 1);
      }
    }
  } else {
    DrawMenuModelWhole(&View()->blend);
  }

  Project(2048.0f, 2048.0f, MenuZMax);
  EmitGsRegisterPacket(kScissor1, kFullScreenScissor, kDmaCnt, 0);
}

// The second upload calls the sub-chain; with no mesh to draw the game left that segment open,
// and here a return tag closes it.
void DrawMenuModelWhole::Body(Ptr<u64> alpha) {
  Local<Matrix4> screen;
  Local<Matrix4> local;
  TakeMatrices(View()->part_matrices, screen, local);
  Vu1UploadAt0(screen, kDmaCnt, 0);
  Vu1UploadAt4(local, kDmaCall, 1);
  const Ptr<u8> mesh = View()->mesh_data;
  if (mesh.As<MenuModel>()->loaded == 0) {
    EmitDmaRetTag();
    return;
  }
  DrawMenuModelBlended(mesh.As<MenuModel>(), alpha, View()->kind, 1);
}

// Depth first: the node, its first child's subtree, then its next sibling. A node numbered past
// the matrix block ends the walk there, where the game indexed past the block; so does a tree
// whose offsets lead round in a circle.
void DrawMenuModelPartTree::Body(Ptr<u8> tree, Ptr<u8> node, Ptr<Matrix4> matrices, i32 unused,
                                 i32 second_mesh) {
  const Ptr<PartTreeNode> n = node.As<PartTreeNode>();
  if (View()->draw_part_index >= BlockSize(matrices)) return;
  if (n->geometry != kNoGeometry) {
    const i32 index = View()->draw_part_index;
    Local<Matrix4> screen;
    Local<Matrix4> local;
    TakeMatrices(matrices + index, screen, local);
    Vu1UploadAt0(screen, kDmaCnt, 0);
    Vu1UploadAt4(local, kDmaCnt, 0);
    EmitDmaCallTag();
    const Ptr<u8> mesh =
        second_mesh != 0 ? View()->second_mesh_data.Load() : View()->mesh_data.Load();
    DrawMenuModelMesh(mesh.As<MenuModel>(), static_cast<u32>(index), 1, 0, &View()->blend,
                      View()->kind);
    EmitDmaRetTag();
  }
  View()->draw_part_index = View()->draw_part_index + 1;
  const i32 child = n->first_child;
  if (child != 0) Self(tree, tree + child, matrices, unused, second_mesh);
  const i32 sibling = n->next_sibling;
  if (sibling != 0) Self(tree, tree + sibling, matrices, unused, second_mesh);
}

}  // namespace lifted
