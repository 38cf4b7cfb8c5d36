// The pose of the garage's preview: the key blend, the machine's node walk, and the separate parts
// hung on its nodes.
#include <tuple>
#include <vector>

#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "preview_fixture.h"

namespace lifted {
namespace {

using testing::FloatNear;
using testing::Pointwise;

// Values (1, 2, 3), (5, 6, 7) and tangents (8, 0, 0), (0, 16, 0), all with w = 9.
TEST_F(PreviewFixture, TheHermiteBlendWeighsTheValuesThenTheTangentsAndGivesTheLastWeightAsW) {
  const Ptr<Vec4> p0 = NewVector(1, 2, 3, 9), p1 = NewVector(5, 6, 7, 9);
  const Ptr<Vec4> t0 = NewVector(8, 0, 0, 9), t1 = NewVector(0, 16, 0, 9);
  const Ptr<Vec4> out = New<Vec4>();
  struct Case {
    double t;
    std::vector<float> expected;
  } const cases[] = {
      {0.0, {1, 2, 3, 0}},
      {1.0, {5, 6, 7, 0}},
      // Weights 0.5, 0.5, 0.125, -0.125.
      {0.5, {4, 2, 5, -0.125f}},
      // Weights 5, -4, 2, 4.
      {2.0, {1, 50, -13, 4}},
  };
  for (const Case& c : cases) {
    HermiteInterpolate(out, p0, p1, t0, t1, GuestFloat(c.t));
    EXPECT_EQ(HostFloats(out), c.expected) << c.t;
  }
}

class MachinePose : public PreviewFixture {
 protected:
  MachinePose() {
    PlantFloats(&PreviewAngleUpperLimit, {3.0});
    PlantFloats(&PreviewAngleWrap, {6.0});
    PlantFloats(&PreviewAngleLowerLimit, {-3.0});
    PlantFloats(&PreviewShapeTurn, {0.25});
    // The turns are taken down by angle and leave the matrices as they are.
    for (const auto rotation : {Vu0MatrixRotateX, Vu0MatrixRotateY, Vu0MatrixRotateZ}) {
      Stub(rotation,
           [this](Ptr<Matrix4>, Ptr<Matrix4>, F32 angle) { angles.push_back(HostFloat(angle)); });
    }
    PlantFloats(parent, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 100, 0, 0, 1});
  }

  // A key block whose first values are `angles` and `position`; the second values and the
  // tangents carry weight 0 at the start of the curve.
  void Key(u32 at, std::vector<double> turn, std::vector<double> position) {
    const Ptr<PreviewKeyBlock> key = (machine + static_cast<i32>(at)).As<PreviewKeyBlock>();
    PlantFloats(key->angles, turn);
    PlantFloats(key->position, position);
    const Ptr<Vec4> others[] = {key->next_angles,          key->angles_leaving,
                                key->next_angles_entering, key->next_position,
                                key->position_leaving,     key->next_position_entering};
    for (const Ptr<Vec4> other : others) PlantFloats(other, {50, 60, 70, 80});
  }

  static void SetShape(u8 shape) { GaragePartRecords[PartRecordOffset(2) + kTypeByte] = shape; }

  const Ptr<Matrix4> parent = New<Matrix4>();
  std::vector<float> angles;
};

TEST_F(MachinePose, EachNodeStandsOnItsParentAtItsFirstKeyAndMeshlessNodesTakeTheParentsMatrix) {
  const Ptr<MenuModelNode> root = Node(machine, 0x10, 1, 0x400, 0x80, 0xC0);
  Node(machine, 0x80, kUnposedNode, 0, 0x100, 0);
  Node(machine, 0x100, 2, 0x600, 0, 0);
  Node(machine, 0xC0, 3, 0x800, 0, 0);
  Key(0x400, {4.0, 0.5, -4.0}, {10, 20, 30});
  Key(0x600, {3.0, 0, 0}, {1, 2, 3});
  Key(0x800, {-3.0, 0, 0}, {0, 5, 0});
  preview->node_counter = 0;
  GaragePreviewPoseParts(root, parent);

  EXPECT_EQ(preview->node_counter, 4u);
  // One step brings an angle outside the band back, once; one on its edge stays.
  EXPECT_THAT(angles,
              Pointwise(FloatNear(1e-6), {-2.0f, 0.5f, 2.0f, 3.0f, 0.0f, 0.0f, -3.0f, 0.0f, 0.0f}));
  EXPECT_EQ(Translation(preview->nodes + 0), (std::vector<float>{110, 20, 30}));
  EXPECT_EQ(HostFloats(preview->nodes + 1, 16), HostFloats(preview->nodes + 0, 16));
  EXPECT_EQ(Translation(preview->nodes + 2), (std::vector<float>{111, 22, 33}));
  EXPECT_EQ(Translation(preview->nodes + 3), (std::vector<float>{100, 5, 0}));
}

// The machine's walk fills its 50 entries at most: a longer chain, or a node that is its own
// sibling, ends there and leaves the separate parts' entries as they were.
TEST_F(MachinePose, TheWalkStopsAtTheMachines50EntriesForALongChainAndForACycle) {
  const Ptr<MenuModelNode> root = (machine + 0x10).As<MenuModelNode>();
  for (const bool cycle : {false, true}) {
    for (u32 n = 0; n < 60; ++n) {
      Node(machine, 0x10 + 0x40 * n, kUnposedNode, 0, !cycle && n < 59 ? 0x50 + 0x40 * n : 0,
           cycle && n == 0 ? 0x10 : 0);
    }
    PlantFloats(preview->nodes + 50, std::vector<double>(16, 7.0));
    preview->node_counter = 0;
    GaragePreviewPoseParts(root, parent);
    EXPECT_EQ(preview->node_counter, 50u) << cycle;
    EXPECT_EQ(HostFloats(preview->nodes + 50, 16), std::vector<float>(16, 7.0f)) << cycle;
  }
}

// A chain of 22 nodes, each the child of the one before and one step along x from it.
TEST_F(MachinePose, InShapeOneSixNodesStandStillAtTheRootsPlaceAndTwoTurnOnceMore) {
  for (u32 n = 0; n < 22; ++n)
    Node(machine, 0x10 + 0x40 * n, 1, 0x800, n < 21 ? 0x50 + 0x40 * n : 0, 0);
  Key(0x800, {0, 0, 0}, {1, 0, 0});
  Stub(Vu0MatrixRotateZyx);
  PlantFloats(player->preview_offset, {7, 8, 9});
  SetShape(1);
  preview->node_counter = 0;
  GaragePreviewPoseParts((machine + 0x10).As<MenuModelNode>(), parent);

  EXPECT_EQ(preview->node_counter, 22u);
  for (i32 n : {14, 15, 16, 18, 19, 20}) {
    EXPECT_EQ(Translation(preview->nodes + n), (std::vector<float>{7, 8, 9})) << n;
  }
  EXPECT_EQ(Translation(preview->nodes + 13), (std::vector<float>{114, 0, 0}));
  EXPECT_EQ(Translation(preview->nodes + 17), (std::vector<float>{8, 8, 9}));
  EXPECT_EQ(Translation(preview->nodes + 21), (std::vector<float>{8, 8, 9}));
  // Sixteen posed nodes turn three times; nodes 13 and 17 once more, after their own turns.
  ASSERT_EQ(angles.size(), 16u * 3 + 2);
  EXPECT_FLOAT_EQ(angles[13 * 3 + 3], 0.25f);
  EXPECT_FLOAT_EQ(angles[14 * 3 + 1 + 3], 0.25f);

  for (const u8 shape : {2, 255}) {
    SetShape(shape);
    angles.clear();
    preview->node_counter = 0;
    GaragePreviewPoseParts((machine + 0x10).As<MenuModelNode>(), parent);
    EXPECT_EQ(angles.size(), 22u * 3) << int{shape};
    EXPECT_EQ(Translation(preview->nodes + 21), (std::vector<float>{122, 0, 0}));
  }
}

class SeparateParts : public PreviewFixture {
 protected:
  SeparateParts() {
    // Machine entry f stands at (10 f, 0, 0).
    for (i32 f = 0; f < 50; ++f) {
      PlantFloats(preview->nodes + f, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10.0 * f, 0, 0, 1});
    }
    // A mount point p of a model is a step of p along x.
    Stub(BuildPreviewMatrix, [this](Ptr<PreviewPlacement> out, Ptr<MenuModelData> model, F32 p) {
      mounts.emplace_back(model.address, HostFloat(p));
      PlantFloats(out->matrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, HostFloat(p), 0, 0, 1});
    });
    Stub(BuildPreviewNodeMatrices, [this](Ptr<void> model, Ptr<void> node, Ptr<void> parent,
                                          Ptr<void> matrices, i32 passed_on, i32 view) {
      EXPECT_EQ(NodeMatrixIndex, 0);
      EXPECT_EQ(node.address, model.address + 16);
      EXPECT_EQ(parent, matrices);
      EXPECT_EQ(passed_on, 0);
      poses.emplace_back(model.address,
                         (parent.address - Ptr<Matrix4>(preview->nodes).address) / 64, view);
      NodeMatrixIndex = 9;
    });
    // A tilt is a step of 50 along z, whatever its angle.
    Stub(Vu0MatrixRotateX, [this](Ptr<Matrix4> out, Ptr<Matrix4> in, F32 angle) {
      EXPECT_EQ(in, Ptr<Matrix4>(&IdentityMatrix));
      tilts.push_back(HostFloat(angle));
      PlantFloats(out, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 50, 1});
    });
    for (i32 k = 0; k < 6; ++k) player->block_rows[k]->buffer = Ptr<u8>(0x300000 + 0x10000 * k);
    player->class_buffers[1][0] = Ptr<u8>(0x1000);
    player->class_buffers[2][0] = Ptr<u8>(0x2000);
    PlantFloats(&PreviewSlot10Tilts, {0.1, 0.2, 0.3});
    PlantFloats(&PreviewSlot11Tilts, {0.4, 0.5, 0.6});
    PartStatistics = items;
    GarageRefreshDone = 7;
  }

  void Item(i32 slot, u16 row, i8 kind, u8 state) {
    const Ptr<GarageSlotItemState> item =
        Ptr<u8>(GaragePartRecords).As<GarageSlotItemState>(PartRecordOffset(slot) + kLinkByte);
    item->item_row = row;
    item->state = state;
    items.As<i8>(128 * row + 3)[0] = kind;
  }
  static void SetPartByte(i32 slot, i32 at, u8 value) {
    GaragePartRecords[PartRecordOffset(slot) + at] = value;
  }

  const Ptr<u8> items = New<u8>(128 * 8);
  std::vector<std::pair<u32, float>> mounts;
  std::vector<std::tuple<u32, u32, i32>> poses;
  std::vector<float> tilts;
};

TEST_F(SeparateParts, EachFittedPartHangsOnItsNodeAndPosesItsOwnTree) {
  for (const i32 s : {2, 9, 13, 6}) PartSlotTables[1][s] = 1;
  PartSlotTables[1][10] = 38;
  PartSlotTables[1][11] = 5;
  PartSlotTables[1][12] = 25;
  SetPartByte(2, kTypeByte + 1, 0x3);  // slot 9's pieces and slot 13's part
  Item(10, 1, 0, 0);                   // tilted by its part number
  Item(11, 2, 2, 0);                   // tilted by its kind
  GarageRefreshedSlot = 6;
  GaragePreviewPoseSeparateParts();

  EXPECT_THAT(mounts, ElementsAre(std::pair(0x2000u, 6.0f), std::pair(0x2000u, 4.0f),
                                  std::pair(0x1000u, 2.0f), std::pair(0x1000u, 0.0f),
                                  std::pair(0x2000u, 11.0f), std::pair(0x2000u, 8.0f),
                                  std::pair(0x1000u, 80.0f)));
  EXPECT_EQ(Translation(preview->nodes + 50), (std::vector<float>{176, 0, 0}));
  EXPECT_EQ(Translation(preview->nodes + 70), (std::vector<float>{134, 0, 0}));
  EXPECT_EQ(Translation(preview->nodes + 90), (std::vector<float>{32, 0, 50}));
  EXPECT_EQ(Translation(preview->nodes + 110), (std::vector<float>{30, 0, 50}));
  EXPECT_EQ(Translation(preview->nodes + 130), (std::vector<float>{211, 0, 0}));
  EXPECT_EQ(Translation(preview->nodes + 150), (std::vector<float>{158, 0, 0}));
  EXPECT_EQ(Translation(preview->nodes + 170), (std::vector<float>{110, 0, 0}));
  EXPECT_THAT(tilts, ElementsAre(0.3f, 0.4f));
  EXPECT_THAT(poses, ElementsAre(std::tuple(0x300000u, 50u, 7), std::tuple(0x310000u, 70u, 7),
                                 std::tuple(0x320000u, 90u, -1), std::tuple(0x330000u, 110u, -1),
                                 std::tuple(0x340000u, 130u, -1), std::tuple(0x350000u, 150u, -1)));
}

// Each separate part has a block of 20 matrices: a longer tree is hung but not walked over the
// next part's block.
TEST_F(SeparateParts, APartThatOutgrowsItsTwentyMatricesIsNotWalked) {
  for (const i32 s : {2, 9, 13, 6}) PartSlotTables[1][s] = 1;
  PartSlotTables[1][10] = 38;
  PartSlotTables[1][11] = 5;
  PartSlotTables[1][12] = 25;
  SetPartByte(2, kTypeByte + 1, 0x3);
  Item(10, 1, 0, 0);
  Item(11, 2, 2, 0);
  GarageRefreshedSlot = 6;
  for (const auto [model, count] :
       {std::pair(0x300000u, 21), std::pair(0x320000u, 21), std::pair(0x350000u, 20)}) {
    for (i32 n = 0; n < count; ++n) {
      Ptr<u8>(model).As<MenuModelNode>(0x10 + 0x40 * n)->first_child =
          n + 1 < count ? 0x50 + 0x40 * n : 0;
    }
  }
  GaragePreviewPoseSeparateParts();
  EXPECT_EQ(mounts.size(), 7u);
  EXPECT_THAT(poses, ElementsAre(std::tuple(0x310000u, 70u, 7), std::tuple(0x330000u, 110u, -1),
                                 std::tuple(0x340000u, 130u, -1), std::tuple(0x350000u, 150u, -1)));
}

TEST_F(SeparateParts, WithoutSlot2OnlySlots10And11AndTheChosenMeshArePlaced) {
  for (const i32 s : {9, 12, 13, 10, 8}) PartSlotTables[1][s] = 23;
  SetPartByte(2, kTypeByte + 1, 0x3);
  GarageRefreshedSlot = 8;
  GaragePreviewPoseSeparateParts();
  EXPECT_THAT(mounts, ElementsAre(std::pair(0x1000u, 2.0f), std::pair(0x1000u, 80.0f)));

  // With slot 2 fitted, any shape but 0 keeps slot 12's part off; part 23 mounts at point 10.
  mounts.clear();
  PartSlotTables[1][2] = 1;
  PartSlotTables[1][10] = kEmptySlot;
  SetPartByte(2, kTypeByte + 1, 0);
  GarageRefreshedSlot = 9;
  for (const u8 shape : {2, 0}) {
    SetPartByte(2, kTypeByte, shape);
    GaragePreviewPoseSeparateParts();
  }
  EXPECT_THAT(mounts, ElementsAre(std::pair(0x2000u, 10.0f)));
}

// Slot 10's tilt by its item's kind and state, the garage's state, and its part number.
TEST_F(SeparateParts, TheTiltOfSlot10IsChosenByItsItemAndItsPart) {
  struct Case {
    i8 kind;
    u8 state, garage_state;
    i32 part;
    std::vector<float> tilts;
  } const cases[] = {
      {2, 1, 0, 38, {0.1f}}, {3, 0, 2, 1, {0.2f}}, {3, 0, 1, 39, {0.3f}},
      {3, 1, 2, 1, {}},      {3, 0, 0, 1, {}},     {0, 0, 2, 37, {}},
  };
  for (const Case& c : cases) {
    PartSlotTables[1][10] = c.part;
    Item(10, 3, c.kind, c.state);
    SetPartByte(3, kTypeByte, c.garage_state);
    tilts.clear();
    GaragePreviewPoseSeparateParts();
    EXPECT_EQ(tilts, c.tilts) << int{c.kind} << " " << int{c.state} << " " << c.part;
  }
}

}  // namespace
}  // namespace lifted
