// The parts panel's small 3D model of the chosen part: drawn in its window with a projection of
// its own, node by node for a part with a node tree; and, when the panel closes, its images sent
// to GS memory before its slot is emptied.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/preview_steps.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/class_text.h"
#include "lifted/menu/machine_models/tree_fit.h"
#include "lifted/menu/prompt_screens/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

using garage::PairByte;
using garage::Player;

constexpr u32 kTest1 = 0x47, kScissor1 = 0x40;
constexpr u64 kPreviewTest = 0x7100F;  // alpha NOTEQUAL 0 into the frame only, depth GREATER
constexpr u32 kCnt = 1, kCall = 5;
constexpr i8 kPreviewUnpacked = 10;
constexpr i32 kFilteredMode = 3, kVariantMode = 10;
constexpr i32 kVariantKind = 9, kSecondKind = 10, kSecondVariantKind = 11;
constexpr i8 kNoNodeModel = -1;

Ptr<GaragePartsPanelWork> Work() { return GaragePartsPanelWorkPointer; }
Ptr<Matrix4> PanelMatrix(i32 m) { return Ptr<Quadword>(Work()->matrices).As<Matrix4>(64 * m); }

constexpr u64 Scissor(u64 x0, u64 x1, u64 y0, u64 y1) {
  return x0 | x1 << 16 | y0 << 32 | y1 << 48;
}

// The projection centred on (x, y) in the GS's offset coordinates.
void Project(F32 x, F32 y, F32 far_depth) {
  Menu3DProjection(MenuProjectionMatrix, 512.0f, 1.0f, 0.5f, x, y, 1.0f, far_depth, 1.0f, 65536.0f);
  MatrixMultiply(MenuViewProjectionMatrix, MenuProjectionMatrix, MenuViewMatrix);
}

// With the mode word at 3, the part in slot 3 keeps only some nodes of the tree.
bool NodeShown(u32 n) {
  if (GarageRefreshedSlot != kFilteredMode) return true;
  switch (PartSlotTables[1][3]) {
    case 29: return n <= 3 || (n >= 7 && n <= 9);
    case 30: return n == 0 || n == 4 || n == 5 || n == 10 || n == 11;
    case 31: return n == 0 || n == 6 || n == 12;
    case 32:
    case 33: return n == 0;
    case 34: return n == 0 || (n >= 13 && n <= 16);
    default: return true;
  }
}

}  // namespace

void DrawGaragePreview::Body(i32) {
  if (MenuScreenStep < kPreviewUnpacked) return;
  if (static_cast<i8>(GarageNoticeByte.Load()) != 0 && GarageCursorSlot == 0) return;
  Vu1UploadAt7(Work()->colour, kCnt, 0);
  EmitGsRegisterPacket(kTest1, kPreviewTest, kCnt, 0);
  Vu1UploadAt8(PanelMatrix(1), kCnt, 0);
  EmitGsRegisterPacket(kScissor1, Scissor(40, 303, 54, 135), kCnt, 0);
  // 1728 and 1936 take the window's place in screen pixels to the GS's offset coordinates.
  Project((Work()->x + 1728.0f) + Work()->centre_x, (Work()->y + 1936.0f) + Work()->centre_y,
          PartsPreviewFarDepth);

  const u8 category = Work()->category;
  const bool with_tree = category <= 4 || (category >= 9 && category <= 13);
  if (with_tree && static_cast<i8>(Work()->committed_part.Load()) != kNoNodeModel) {
    // A tree that does not fit its block of matrices was not walked, and is not drawn.
    Work()->node_counter = 0;
    const Ptr<u8> first = Work()->category_model;
    if (TreeFits(first, GaragePartsPanelWork::kNodeMatrices)) {
      DrawGaragePreviewNode(first, (first + 16).As<MenuModelNode>(), Work()->node_matrices,
                            static_cast<i8>(category), category == kVariantKind ? 1 : 0);
    }
    if (static_cast<i8>(GaragePairFlag.Load()) != 0) {
      Work()->node_counter = 0;
      const Ptr<u8> second(Work()->unkA4C);
      const i32 kind = GarageRefreshedSlot == kVariantMode ? kSecondVariantKind : kSecondKind;
      if (TreeFits(second, GaragePartsPanelWork::kSecondNodeMatrices)) {
        DrawGaragePreviewNode(second, (second + 16).As<MenuModelNode>(),
                              Work()->second_node_matrices, kind, 0);
      }
    }
  } else {
    const i32 kind = static_cast<i8>(Work()->category.Load());
    const i32 part = PartSlotTables[1][kind];
    DrawGaragePreviewModel(part == kEmptySlot ? &Work()->blend_empty : &Work()->blend_fitted, kind,
                           part, Work());
  }

  Project(2048.0f, 2048.0f, FullScreenFarDepth);
  EmitGsRegisterPacket(kScissor1, Scissor(0, 639, 0, 223), kCnt, 0);
}

// Nodes are numbered in the walk's order, counted also when they have no mesh or are left out;
// a node left out still sends its matrices.
void DrawGaragePreviewNode::Body(Ptr<u8> model, Ptr<MenuModelNode> node, Ptr<Matrix4> matrices,
                                 i32 kind, i32 variant) {
  const u32 n = static_cast<u32>(Work()->node_counter.Load());
  if (node->posed != kUnposedNode) {
    const Local<Matrix4> screen;
    const Local<Matrix4> local;
    MatrixMultiply(local, PanelMatrix(0), matrices + static_cast<i32>(n));
    MatrixMultiply(screen, MenuViewProjectionMatrix, matrices + static_cast<i32>(n));
    Vu1UploadAt0(screen, kCnt, 0);
    Vu1UploadAt4(local, kCnt, 0);
    if (NodeShown(n)) {
      EmitDmaCallTag();
      const Ptr<u8> mesh =
          (&Player()->class_buffers[0][0]).As<Ptr<u8>>(8 * kind + 4 * variant)[0].Load();
      DrawMenuModelMesh(mesh.As<MenuModel>(), n, 1, 0, &Work()->blend_fitted, kind);
      EmitDmaRetTag();
    }
  }
  Work()->node_counter = Work()->node_counter + 1;
  if (const i32 child = node->first_child) {
    Self(model, (model + child).As<MenuModelNode>(), matrices, kind, variant);
  }
  if (const i32 sibling = node->next_sibling) {
    Self(model, (model + sibling).As<MenuModelNode>(), matrices, kind, variant);
  }
}

// The second upload's tag calls the sub-chain, whose packets the model list then writes and
// closes.
void DrawGaragePreviewModel::Body(Ptr<u64> alpha, i32 kind, i32 part, Ptr<GaragePartsPanelWork>) {
  const Local<Matrix4> screen;
  const Local<Matrix4> local;
  MatrixMultiply(local, PanelMatrix(0), Work()->node_matrices);
  MatrixMultiply(screen, MenuViewProjectionMatrix, Work()->node_matrices);
  Vu1UploadAt0(screen, kCnt, 0);
  Vu1UploadAt4(local, kCall, 1);
  const Ptr<MenuModel> model = Work()->model.Load().As<MenuModel>();
  if (model->loaded != 0) DrawMenuModelBlended(model, alpha, kind, part);
}

void UploadGaragePreviewImages::Body(i32) {
  if (GaragePanelCloseRequest == 0) return;
  for (i32 i = 0; i < GaragePartsPanelWork::kImages; ++i) {
    LoopHead();
    const Ptr<u8> image = Work()->images[i];
    const i32 category = GarageCursorSlot;
    if (!image) continue;
    if (static_cast<u32>(category) <= 3) {
      UploadMenuTexture(image, 0, category == 2 && i == 3 ? 1 : 0, Work()->upload_offset,
                        Work()->upload_rows);
    } else if (category == 4) {
      if (MenuTextureBankSelect != 0) {
        UploadMenuTextureB(image, 0, 1, Class4TextureBlockB, Class4PaletteBlockB);
      } else {
        UploadMenuTextureB(image, 0, 1, Class4TextureBlock, Class4PaletteBlock);
      }
    } else if (category >= 9) {
      UploadMenuTexture(image, 0, 1, Work()->upload_offset, Work()->upload_rows);
    }
    Work()->images[i] = nullptr;
  }
  UploadMenuTexture(Player(), 0, 1, Work()->upload_offset, Work()->upload_rows);
  if (GarageCursorSlot == 10 && PairByte(10) == 1 && Player()->unk8B60 != 1) {
    const Ptr<u8> extra = Player()->class11_image_copy;
    if (extra) UploadMenuTexture(extra, 0, 1, Work()->upload_offset, Work()->upload_rows);
  }
  const i32 slot = Work()->slot;
  GaragePartsPanelWorkPointer = nullptr;
  MenuSlotTables->updates[slot] = nullptr;
  MenuSlotTables->draws[slot] = nullptr;
  MenuSlotTables->finals[slot] = nullptr;
}

}  // namespace lifted
