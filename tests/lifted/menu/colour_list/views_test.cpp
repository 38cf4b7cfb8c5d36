// The two model views over made-up node trees: the item view's fade, spin and node walk with the
// category-3 filter, the machine view's pose from the start keys, its mesh map and its close, and
// both walks held to the node tables of their work blocks.
#include <string>
#include <vector>

#include "lifted/menu/colour_list/records.h"
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/vu0/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// A node with this value in its posed field has no keys: it is counted by the walks but neither
// posed nor drawn.
constexpr u16 kUnposed = 0xFFFF;

// A tree of nodes at 16 + 64n; each node's links and its key block (one for all, at 0x1000).
class Tree {
 public:
  // The nodes must end below the key block at 0x1000. With 64 bytes each after the first 16, 63
  // nodes end at 4048 and still fit, so the longest tree here, 60 nodes, does too.
  Tree(GuestTest& test, i32 nodes) : base_(test.New<u8>(0x2000)) {
    for (i32 n = 0; n < nodes; ++n) Node(n)->motion = 0x1000;
  }
  Ptr<MenuModelNode> Node(i32 n) const { return (base_ + (16 + 64 * n)).As<MenuModelNode>(); }
  // Links are byte offsets from the start of the tree. Node 0 is at 16, so 0 is free to mean that
  // there is no link.
  i32 Offset(i32 n) const { return 16 + 64 * n; }
  void Child(i32 n, i32 child) const { Node(n)->first_child = Offset(child); }
  void Sibling(i32 n, i32 next) const { Node(n)->next_sibling = Offset(next); }
  void Chain(i32 nodes) const {
    // Stops one short, so the last node keeps an empty link and ends the chain.
    for (i32 n = 0; n + 1 < nodes; ++n) Sibling(n, n + 1);
  }
  Ptr<MenuModelKeys> Keys() const { return (base_ + 0x1000).As<MenuModelKeys>(); }
  Ptr<u8> base() const { return base_; }

 private:
  Ptr<u8> base_;
};

struct Mesh {
  u32 model, part;
  u32 alpha;
  i32 category;
};

class Views : public GameTest {
 protected:
  Views() {
    SharedScreenRecordPointer = data;
    ItemModelViewPointer = New<ItemModelViewWork>();
    MachineModelViewPointer = New<MachineModelViewWork>();
    MenuChain2Ptr = NewBytes(0x10000);
    MenuSubChain2Ptr = NewBytes(0x1000);
    Stub(DrawMenuModelMesh,
         [this](Ptr<MenuModel> model, u32 part, i32 blended, i32, Ptr<u64> alpha, i32 category) {
           EXPECT_EQ(blended, 1);
           meshes.push_back({model.address, part, alpha.address, category});
         });
    Stub(Menu3DProjection);
    Stub(EmitGsRegisterPacket);
  }
  // Gives the return address of each projection call in call order, which tells apart the places
  // in a draw routine that make it.
  std::vector<u32> ProjectionReturns() const {
    std::vector<u32> returns;
    for (const StubCall& call : stub_calls()) {
      if (call.pc == Menu3DProjection.pc) returns.push_back(call.return_address);
    }
    return returns;
  }
  std::vector<u32> Parts() const {
    std::vector<u32> parts;
    for (const Mesh& m : meshes) parts.push_back(m.part);
    return parts;
  }

  const Ptr<SharedScreenRecord> data = New<SharedScreenRecord>();
  std::vector<Mesh> meshes;
};

// ---- Item model view

class ItemView : public Views {
 protected:
  ItemView() {
    // The stub makes the catalogue number easy to check: list 3 with item 30 gives 1000 * 3 + 30 =
    // 3030.
    Stub(SizedListOffset, [](i32 list, i32 base) { return 1000 * list + base; });
    builds = &Stub(BuildPreviewNodeMatrices);
    data->class_file_row = 1;
    data->class_file_rows[1][3] = 30;
    data->block_rows[7 + 3]->buffer = tree.base();
    data->class_buffers[3][0] = mesh;
    CurrentCaptionTable[3] = caption;
    PlantFloats(&caption->model_distance, {250.0});
    PlantFloats(&ItemViewFadeOutStep, {20.0, 6.0});  // out, in
    // A turn of 1 a frame, with 3 as the upper bound and 6 taken off once the angle is beyond it.
    PlantFloats(&ItemViewSpin, {1.0, 3.0, 6.0, -3.0, 6.0});
  }
  Ptr<ItemModelViewWork> View() const { return CurrentItemModelView(); }
  Tree tree{*this, 6};
  const Ptr<u8> mesh = New<u8>(16);
  const Ptr<CaptionTextBlock> caption = New<CaptionTextBlock>();
  const Calls<Ptr<void>, Ptr<void>, Ptr<void>, Ptr<void>, i32, i32>* builds = nullptr;
};

TEST_F(ItemView, TheCreatorTakesSlot51AndTheRowsItemOfItsCategory) {
  // Clears two matrices of 16 floats each; the next line then marks the start of the second, which
  // is the one that shading_b has to come from.
  PlantFloats(&ItemViewShading, std::vector<double>(32, 0.0));
  PlantFloats(ItemViewShading + 1, {5.0});
  CreateItemModelView(3);
  EXPECT_EQ(MenuSlotTables->updates[51].Load().pc, UpdateItemModelView.pc);
  EXPECT_EQ(View()->slot, 51);
  EXPECT_EQ(View()->item, 30);
  EXPECT_EQ(View()->catalog_index, 3030);
  EXPECT_EQ(View()->category, 3);
  EXPECT_EQ(HostFloat(View()->shading_b->rows[0]->x), 5);
  EXPECT_THAT(HostFloats(View()->colour), ElementsAre(128, 128, 128, 0));
  EXPECT_THAT(HostFloats(View()->spin_angles), ElementsAre(0, 0, 0, 1));
  EXPECT_EQ(View()->blend, 0x44u);
  EXPECT_EQ(HostFloat(View()->centre_x), 148);
}

TEST_F(ItemView, TheFadeAddsTwoStepsBelowTheTopAndTheSpinWrapsOnceItPassesABound) {
  CreateItemModelView(3);
  std::vector<float> alphas, angles;
  for (i32 f = 0; f < 12; ++f) {
    UpdateItemModelView(51);
    alphas.push_back(HostFloat(View()->colour->w));
    angles.push_back(HostFloat(View()->spin_angles->y));
  }
  // Each frame adds 2 * 6 = 12 while the alpha is below 128. At 120 it still adds and shows 132,
  // and only the next frame brings it back to 128.
  EXPECT_THAT(alphas, ElementsAre(12, 24, 36, 48, 60, 72, 84, 96, 108, 120, 132, 128));
  // 3 is no more than the bound.
  EXPECT_THAT(angles, ElementsAre(1, 2, 3, -2, -1, 0, 1, 2, 3, -2, -1, 0));
  // The base matrix went to the tree's walk with its distance.
  ASSERT_EQ(builds->size(), 12u);
  EXPECT_THAT((*builds)[0],
              FieldsAre(Ptr<void>(tree.base()), Ptr<void>(tree.Node(0)),
                        Ptr<void>(View()->node_matrices), Ptr<void>(View()->node_matrices), 0, -1));
  EXPECT_EQ(HostFloat(View()->view_offset->z), 250);
  // A close wins over the fade request going back to 0.
  MenuFadeAllLists = 1;
  UpdateItemModelView(51);
  MenuFadeAllLists = 0;
  // The request was up for one update only, yet the fade has to go on to 0. Seven updates are
  // enough from 128 even at 20 a frame.
  for (i32 f = 0; f < 6; ++f) UpdateItemModelView(51);
  EXPECT_EQ(HostFloat(View()->colour->w), 0);
  EXPECT_EQ(View()->finished, 1);
  FinishItemModelView(51);
  EXPECT_EQ(MenuSlotTables->draws[51].Load().pc, 0u);
}

TEST_F(ItemView, TheWalkNumbersEveryNodeAndCategory3DrawsOnlyTheItemsNodes) {
  // 0 -> child 1 -> child 2 (no keys); 1's sibling 3; 0's sibling 4, then 5.
  tree.Child(0, 1), tree.Child(1, 2), tree.Sibling(1, 3), tree.Sibling(0, 4), tree.Sibling(4, 5);
  tree.Node(2)->posed = kUnposed;
  CreateItemModelView(3);
  const auto& nodes = Stub(Vu1UploadAt0);
  DrawItemModelView(51);
  EXPECT_EQ(nodes.size(), 5u);  // every node with keys
  // Children come before siblings, so the numbers follow the tree from 0 to 5. Item 30 leaves out
  // nodes 1 and 3 below node 0, and node 2 has no keys.
  EXPECT_THAT(Parts(), ElementsAre(0, 4, 5));
  EXPECT_THAT(meshes[0], FieldsAre(mesh.address, 0, (&View()->blend).address, 3));
  EXPECT_THAT(ProjectionReturns(), ElementsAre(0x1F312C, 0x1F31A8));
  // Node 2 is counted although it is not drawn; otherwise the nodes after it would take the wrong
  // matrices.
  EXPECT_EQ(NodeMatrixIndex, 6);

  meshes.clear();
  data->class_file_rows[1][3] = 35;
  // Emptied so that the creator finds slot 51 free a second time.
  MenuSlotTables->draws[51] = nullptr;
  CreateItemModelView(3);
  DrawItemModelView(51);
  EXPECT_THAT(Parts(), ElementsAre(0, 1, 3, 4, 5));
}

TEST_F(ItemView, TheWalkStopsAtThe32NodesOfItsTableAndAtALinkBackToItself) {
  Tree chain(*this, 40);
  chain.Chain(40);
  data->block_rows[7 + 3]->buffer = chain.base();
  // Item 35 draws every node with keys, so the number of meshes equals the number of nodes walked.
  data->class_file_rows[1][3] = 35;
  CreateItemModelView(3);
  DrawItemModelView(51);
  EXPECT_EQ(meshes.size(), 32u);
  meshes.clear();
  // Node 0 becomes its own sibling, a walk with no end of its own; only the limit of 32 nodes
  // stops it.
  tree.Sibling(0, 0);
  data->block_rows[7 + 3]->buffer = tree.base();
  DrawItemModelView(51);
  EXPECT_EQ(meshes.size(), 32u);
}

// ---- Machine model view

class MachineView : public Views {
 protected:
  MachineView() {
    data->row_class = 2;
    MenuPack3000 = pack;
    pack->count = 3;
    (pack->entries + 2)->offset = BytesBetween(pack, tree.base());
    data->class_file_row = 0;
    // The turn per frame is 0 here, so the matrices checked below hold nothing but the pose.
    PlantFloats(&MachineModelSpin, {0.0, 3.0, 6.0, -3.0, 6.0});
    // The first three are the angle band and its period, the last is the tilt that the pose mode
    // adds.
    PlantFloats(&MachineModelNodeWalk, {3.0, 6.0, -3.0, 0.5});
  }
  Ptr<MachineModelViewWork> View() const { return CurrentMachineModelView(); }
  std::vector<float> Row(i32 n, i32 r) const {
    return HostFloats(View()->node_matrices[n]->rows + r);
  }
  const Ptr<DataPack> pack = New<u8>(0x100).As<DataPack>();
  Tree tree{*this, 20};
};

TEST_F(MachineView, EachNodeIsPosedFromItsStartKeysOnItsParentAndAnUnkeyedNodeTakesItsParents) {
  // Node 1 hangs on node 0, while node 2 is beside node 0 and so shares its parent.
  tree.Child(0, 1), tree.Sibling(0, 2);
  tree.Node(1)->posed = kUnposed;
  PlantFloats(tree.Keys()->position, {1, 2, 3, 0});
  PlantFloats(tree.Keys()->next_position, {50, 50, 50, 0});  // not reached at parameter 0
  PlantFloats(tree.Keys()->next_angles, {1, 1, 1, 0});
  CreateMachineModelView();
  EXPECT_EQ(View()->tree.Load(), tree.base());
  EXPECT_EQ(MenuSlotTables->finals[51].Load().pc, FinishMachineModelView.pc);
  UpdateMachineModelView(51);
  EXPECT_EQ(View()->node_counter, 3);
  EXPECT_THAT(Row(0, 3), ElementsAre(1, 2, 38, 1));
  // Node 1 has no keys and takes node 0's matrix as it is. Had the shared key been applied again,
  // x would be 2 and y 4.
  EXPECT_THAT(Row(1, 3), ElementsAre(1, 2, 38, 1));
  EXPECT_THAT(Row(2, 0), ElementsAre(1, 0, 0, 0));
  EXPECT_THAT(Row(2, 3), ElementsAre(1, 2, 38, 1));  // a sibling hangs on the same parent
}

TEST_F(MachineView, ThePoseModeTiltsNodes13And17Only) {
  // The 18 nodes are all siblings, so a tilt of node 13 is not handed down and nodes 16 and 17
  // show only their own pose.
  tree.Chain(18);
  CreateMachineModelView();
  for (const u8 mode : {0, 1}) {
    PreviewTiltRows[0]->tilted = mode;
    UpdateMachineModelView(51);
    EXPECT_THAT(Row(12, 1), ElementsAre(0, 1, 0, 0));
    // 0.8775826 is the cosine of the planted tilt of 0.5; without the tilt the matrix keeps its 1.
    EXPECT_NEAR(Row(13, 1)[1], mode ? 0.8775826 : 1.0, 1e-5);
    EXPECT_NEAR(Row(17, 2)[2], mode ? 0.8775826 : 1.0, 1e-5);
    EXPECT_THAT(Row(16, 1), ElementsAre(0, 1, 0, 0));
  }
}

TEST_F(MachineView, AStartAngleBeyondTheBandIsBroughtBackByOnePeriod) {
  // One angle for each case: 4 is over 3 and becomes -2, -10 is under -3 and becomes -4, which is
  // still outside, and 1 stays.
  PlantFloats(tree.Keys()->angles, {4.0, -10.0, 1.0, 0});
  const auto& x = Stub(Vu0MatrixRotateX);
  const auto& y = Stub(Vu0MatrixRotateY);
  const auto& z = Stub(Vu0MatrixRotateZ);
  CreateMachineModelView();
  UpdateMachineModelView(51);
  EXPECT_FLOAT_EQ(HostFloat(std::get<2>(x.back())), -2.0f);
  EXPECT_FLOAT_EQ(HostFloat(std::get<2>(y.back())), -4.0f);  // once only
  EXPECT_FLOAT_EQ(HostFloat(std::get<2>(z.back())), 1.0f);
}

TEST_F(MachineView, ATreeLongerThanTheFiftyMatricesLeavesTheFieldsBehindThemAlone) {
  Tree chain(*this, 60);
  chain.Chain(60);
  // Nodes without keys still use up a matrix each, so the limit is reached without any posing.
  for (i32 n = 0; n < 60; ++n) chain.Node(n)->posed = kUnposed;
  (pack->entries + 2)->offset = BytesBetween(pack, chain.base());
  CreateMachineModelView();
  UpdateMachineModelView(51);
  EXPECT_EQ(View()->node_counter, 50);
  // This colour would be overwritten if the walk stored a fifty-first matrix, so its four values
  // of 128 show that it stopped in time.
  EXPECT_THAT(HostFloats(View()->colour), ElementsAre(128, 128, 128, 128));
  DrawMachineModelView(51);
  EXPECT_EQ(View()->node_counter, 50);
}

TEST_F(MachineView, TheMeshMapDrawsEachEntrysPartsOverItsNodeRange) {
  tree.Chain(3);
  const Ptr<MachineNodeRanges> map = GarageMachineNodeRanges + 2;
  // A first node of -1 marks an entry as unused, which leaves only the ones set below to be drawn.
  for (i32 e = 0; e < 10; ++e) (map->ranges + e)->first = -1;
  auto entry = [&](i32 e, i8 first, i8 last, i8 base, i8 category) {
    const Ptr<MachineNodeRange> r = map->ranges + e;
    r->first = first, r->last = last, r->mesh_offset = base, r->slot = category;
  };
  // The part is the node's number plus the entry's base: nodes 0 and 1 with base 10 give 10 and
  // 11. The next entry's node 1 with base 0 gives part 1, not 0.
  entry(0, 0, 1, 10, 0);
  entry(1, 1, 1, 0, 1);  // category 1 needs no item
  entry(2, 0, 2, 0, 2);  // no item of category 2
  entry(3, 0, 2, 0, 3);  // no mesh of category 3
  entry(4, 0, 2, 0, 5);  // no such category
  entry(5, 2, 1, 0, 0);  // an empty range
  for (i32 c = 0; c < 3; ++c) data->class_buffers[c][0] = NewBytes(16).As<u8>();
  for (i32 c = 0; c < 15; ++c) data->class_file_rows[0][c] = 7;
  // Categories 1 and 2 both lose their item and both have a mesh, yet only category 1 is still
  // drawn.
  data->class_file_rows[0][1] = -1;
  data->class_file_rows[0][2] = -1;
  const auto& colours = Stub(Vu1UploadAt7);
  CreateMachineModelView();
  DrawMachineModelView(51);
  EXPECT_THAT(Parts(), ElementsAre(10, 11, 1));
  EXPECT_EQ(meshes[2].category, 1);
  EXPECT_EQ(colours.size(), 3u);
  EXPECT_THAT(ProjectionReturns(), ElementsAre(0x1F384C, 0x1F38B0));
}

TEST_F(MachineView, AHideRequestClosesTheViewForGoodAtTheEndOfItsFrame) {
  tree.Chain(2);
  CreateMachineModelView();
  UpdateMachineModelView(51);
  // Before any request the finish step must leave the slot alone, as it runs at the end of every
  // frame.
  FinishMachineModelView(51);
  EXPECT_NE(MenuSlotTables->draws[51].Load().pc, 0u);
  MenuLeaveRequest = 1;
  UpdateMachineModelView(51);
  // Taken back before the finish step, so the close has to come from the view's own closing flag
  // and not from the request.
  MenuLeaveRequest = 0;
  EXPECT_EQ(View()->closing, 1);
  FinishMachineModelView(51);
  EXPECT_EQ(MenuSlotTables->draws[51].Load().pc, 0u);
  EXPECT_EQ(MenuSlotTables->updates[51].Load().pc, 0u);
}

}  // namespace
}  // namespace lifted
