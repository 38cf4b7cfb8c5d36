// The model view's drawing: what it hands to VU1 and the GS, and the walk of a node tree.
#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/item_screen/records.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class ModelDraw : public GameTest {
 public:
  ModelDraw() {
    MenuModelViewRecordPtr = view;
    view->model_ready = 1;
    view->kind = 14;
    view->scissor_left = 288;
    view->scissor_right = 552;
    view->view_x = 432.0f;
    view->view_y = 95.0f;
    view->view_offset_x = -16.0f;
    view->mesh_data = mesh.As<u8>();
    view->second_mesh_data = second_mesh.As<u8>();
    mesh->loaded = 1;
    Stub(Vu1UploadAt0);
    Stub(Vu1UploadAt4);
    Stub(Vu1UploadAt7);
    Stub(Vu1UploadAt8);
    Stub(EmitDmaCallTag);
    Stub(EmitDmaRetTag);
    Stub(MatrixMultiply);
  }

  // Node i at 16 + 64 * i of the tree.
  Ptr<u8> Node(i32 i) { return tree + (16 + 64 * i); }
  void Link(i32 i, u16 geometry, i32 child, i32 sibling) {
    *Node(i).As<u16>(4) = geometry;
    *Node(i).As<i32>(0x38) = child < 0 ? 0 : 16 + 64 * child;
    *Node(i).As<i32>(0x3C) = sibling < 0 ? 0 : 16 + 64 * sibling;
  }

  Ptr<MenuModelViewRecord> view = New<MenuModelViewRecord>();
  Ptr<MenuModel> mesh = NewBytes(0x100).As<MenuModel>();
  Ptr<MenuModel> second_mesh = NewBytes(0x100).As<MenuModel>();
  Ptr<u8> tree = NewBytes(16 + 64 * 24).As<u8>();
};

TEST_F(ModelDraw, NothingIsDrawnBeforeTheModelIsReady) {
  view->model_ready = 0;
  MenuModelViewDraw(0);
  EXPECT_TRUE(StubCallNames().empty());
}

TEST_F(ModelDraw, AKindWithoutTreeIsDrawnWholeInsideTheViewsScissorAndProjection) {
  const auto& registers = Stub(EmitGsRegisterPacket);
  const auto& projections = Stub(Menu3DProjection);
  const auto& whole = Stub(DrawMenuModelBlended);
  MenuModelViewDraw(0);
  EXPECT_THAT(registers, ElementsAre(FieldsAre(0x47u, 0x7300Fu, 1u, 0u),
                                     FieldsAre(0x40u, 0x0087003602280120u, 1u, 0u),
                                     FieldsAre(0x40u, 0x00DF0000027F0000u, 1u, 0u)));
  ASSERT_EQ(projections.size(), 2u);
  EXPECT_EQ(HostFloat(std::get<4>(projections[0])), 2144.0f);
  EXPECT_EQ(HostFloat(std::get<5>(projections[0])), 2031.0f);
  EXPECT_EQ(HostFloat(std::get<4>(projections[1])), 2048.0f);
  EXPECT_THAT(whole, ElementsAre(FieldsAre(Ptr<MenuModel>(mesh), Ptr<u64>(&view->blend), 14, 1)));
}

TEST_F(ModelDraw, AWholeModelWithoutMeshStillClosesTheSegmentItCalled) {
  const auto& whole = Stub(DrawMenuModelBlended);
  mesh->loaded = 0;
  DrawMenuModelWhole(&view->blend);
  EXPECT_TRUE(whole.empty());
  EXPECT_EQ(StubCallNames().back(), "EmitDmaRetTag");
}

// R with geometry; its first child X without, whose sibling Y has a child Z: R 0, X 1, Y 2, Z 3.
TEST_F(ModelDraw, TheTreeIsWalkedDepthFirstAndEachNodeUsesItsOwnNumber) {
  const auto& parts = Stub(DrawMenuModelMesh);
  Link(0, 1, 1, -1);
  Link(1, 0xFFFF, -1, 2);
  Link(2, 1, 3, -1);
  Link(3, 1, -1, -1);
  view->kind = 9;  // Its nodes take their geometry from the second mesh.
  view->part_tree = tree;
  Stub(EmitGsRegisterPacket);
  Stub(Menu3DProjection);
  MenuModelViewDraw(0);
  std::vector<u32> drawn;
  for (const auto& call : parts) {
    EXPECT_EQ(std::get<0>(call).address, second_mesh.address);
    drawn.push_back(std::get<1>(call));
  }
  EXPECT_THAT(drawn, ElementsAre(0u, 2u, 3u));
  EXPECT_EQ(view->draw_part_index, 4);
}

// A tree longer than its matrix block, and one whose offset leads back to itself: the walk ends
// at the block's last matrix.
TEST_F(ModelDraw, AWalkStopsAtTheEndOfItsMatrixBlock) {
  const auto& parts = Stub(DrawMenuModelMesh);
  for (i32 i = 0; i < 20; ++i) Link(i, 1, i + 1 < 20 ? i + 1 : -1, -1);
  view->draw_part_index = 0;
  DrawMenuModelPartTree(tree, Node(0), view->part_matrices, 0, 0);
  EXPECT_EQ(parts.size(), 16u);
  Link(0, 1, 0, -1);
  view->draw_part_index = 0;
  DrawMenuModelPartTree(tree, Node(0), view->second_part_matrices, 0, 1);
  EXPECT_EQ(parts.size(), 16u + 5u);
}

// The update walks no tree that outgrows its block of matrices; neither is it drawn.
TEST_F(ModelDraw, ATreeThatOutgrowsItsMatrixBlockIsNotDrawn) {
  const auto& parts = Stub(DrawMenuModelMesh);
  Stub(EmitGsRegisterPacket);
  Stub(Menu3DProjection);
  view->kind = 10;
  view->show_second_model = 1;
  view->part_tree = tree;
  view->second_part_tree = tree;
  for (i32 i = 0; i < 16; ++i) Link(i, 1, i + 1 < 16 ? i + 1 : -1, -1);
  MenuModelViewDraw(0);
  EXPECT_EQ(parts.size(), 16u);  // the first block holds 16; the second, 5
  Link(15, 1, 16, -1);
  Link(16, 1, -1, -1);
  MenuModelViewDraw(0);
  EXPECT_EQ(parts.size(), 16u);
}

TEST_F(ModelDraw, TheSecondModelIsWalkedAfterTheFirstWithItsOwnMatrices) {
  const auto& parts = Stub(DrawMenuModelMesh);
  Stub(EmitGsRegisterPacket);
  Stub(Menu3DProjection);
  Link(0, 1, -1, -1);
  view->kind = 10;
  view->show_second_model = 1;
  view->part_tree = tree;
  view->second_part_tree = tree;
  MenuModelViewDraw(0);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(std::get<0>(parts[0]).address, mesh.address);
  EXPECT_EQ(std::get<0>(parts[1]).address, second_mesh.address);
  EXPECT_EQ(std::get<1>(parts[1]), 0u);
}

}  // namespace
}  // namespace lifted
