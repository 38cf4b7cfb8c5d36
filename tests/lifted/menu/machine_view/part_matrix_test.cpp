// The matrix of a node of a machine part in the view: the stored matrices, kind 4's two sets, and
// the computed kinds, whose cases hang the part's node tree on a marker of another part.

#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/prompt_screens/records.h"
#include "lifted/records/common_data.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/vu0/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::_;

// Takes the same five arguments as MachinePartMatrix, so that a jump to it in place of a known
// case can be checked argument by argument.
PENDING(0x0EE400, 0, i32, OtherCase, Ptr<MachineViewRecord> record, i32 kind, i32 variant,
        i32 index, Ptr<Matrix4> output)

constexpr u32 kCases[5] = {0x283ECC, 0x284054, 0x284678, 0x284C98, 0x284DBC};

class PartMatrixTest : public GameTest {
 protected:
  PartMatrixTest() {
    // No part number is negative, so each slot counts as filled until a test empties one with -1.
    for (i32 k = 0; k < 15; ++k) record->part_slots[k]->part_id = 100 + k;
    for (i32 e = 0; e < 48; ++e) Ptr<F32>(record.address + 0x580 + 64 * e)[0] = GuestFloat(e);
    // Marks the output as unwritten: First() still gives -1 when nothing was copied.
    PlantFloats(output, {-1, -1, -1, -1});
    for (i32 k = 9; k < 14; ++k) record->part_slots[k]->node_models[1] = model_b;
    for (i32 k = 9; k < 14; ++k) record->part_slots[k]->node_models[0] = model_a;
    record->part_slots[2]->models[0] = marker_model;
    record->part_slots[1]->models[0] = marker_model;
    record->part_slots[2]->data[0] = tilt_record;
  }
  // The first word of the matrix that was copied, which tells it by its element.
  float First() const { return HostFloat(output->rows[0]->x); }
  // Each case's placement is a translation to (1, 2, 3); node n is node 0 times n + 1.
  void StubWalks() {
    const auto place = [this](Ptr<PreviewPlacement> area, Ptr<MenuModelData>, F32 key) {
      keys.push_back(HostFloat(key));
      PlantFloats(area->matrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 0});
    };
    Stub(BuildPreviewMatrix, place);
    // Shared by both node walks. Parent and matrices are the same address, so the walk writes node
    // 0 over its own root, and the root has to be copied out before the loop. Each matrix then
    // gets 10 + n as its first float, and the counter is left at 3.
    const auto walk = [this](Ptr<void>, Ptr<void>, Ptr<void> parent, Ptr<void> matrices) {
      EXPECT_EQ(i32{NodeMatrixIndex}, 0);
      EXPECT_EQ(parent, matrices);
      root = HostFloats(parent, 16);
      for (i32 n = 0; n < 3; ++n) {
        PlantFloats(matrices.As<Matrix4>() + n, {10.0 + n});
        NodeMatrixIndex = n + 1;
      }
    };
    Stub(BuildPreviewNodeMatrices, [walk](Ptr<void> m, Ptr<void> node, Ptr<void> p, Ptr<void> a,
                                          i32, i32) { walk(m, node, p, a); });
    Stub(BuildPreviewNodeMatricesWithRecord,
         [this, walk](Ptr<void> m, Ptr<void> node, Ptr<void> p, Ptr<void> a, i32 passed, i32 tilt,
                      Ptr<void> tilt_with) {
           walk(m, node, p, a);
           with_record.emplace_back(m, node, passed, tilt, tilt_with);
         });
  }

  const Ptr<MachineViewRecord> record = NewBytes(0xAC0).As<MachineViewRecord>();
  const Ptr<Matrix4> output = New<Matrix4>();
  const Ptr<u8> model_a = NewBytes(64).As<u8>(), model_b = NewBytes(64).As<u8>();
  const Ptr<MenuModelData> marker_model = NewBytes(64).As<MenuModelData>();
  const Ptr<u8> tilt_record = NewBytes(0xD0).As<u8>();
  std::vector<float> keys;
  std::vector<float> root;
  std::vector<std::tuple<Ptr<void>, Ptr<void>, i32, i32, Ptr<void>>> with_record;
};

TEST_F(PartMatrixTest, StoredMatricesAreCopiedByTheKindsTableWordAndTheNode) {
  MachineViewSlotWords[3] = 2;
  // The element is the kind's word plus the node, 2 + 1 = 3, and the result is the address of that
  // matrix in the record, 0x580 + 3 * 64 = 0x640.
  EXPECT_EQ(MachinePartMatrix(record, 3, 0, 1, output), static_cast<i32>(record.address + 0x640));
  EXPECT_EQ(First(), 3.0f);

  // Kind 4 takes its set by its second part's number modulo 100, the sign kept.
  MachineViewSlotWords[4] = 7;
  struct Case {
    i16 part;
    float element;
  };
  // Remainders 0, 3 and 4 choose element 8 and the others here element 10. -103 leaves -3, which
  // is not 3, so it falls in the second set; -100 leaves 0 and stays in the first.
  for (const Case& c : {Case{1200, 8}, Case{1203, 8}, Case{1204, 8}, Case{-100, 8}, Case{1201, 10},
                        Case{1202, 10}, Case{1205, 10}, Case{1299, 10}, Case{-103, 10}}) {
    record->part_slots[1]->part_id = c.part;
    MachinePartMatrix(record, 4, 0, 0, output);
    EXPECT_EQ(First(), c.element) << c.part;
  }
}

TEST_F(PartMatrixTest, NothingIsGivenWithoutASecondPart) {
  // Kind 3 has its own part, yet the missing part in slot 1 is enough to give -1 and leave the
  // output alone.
  record->part_slots[1]->part_id = -1;
  MachineViewSlotWords[3] = 2;
  EXPECT_EQ(MachinePartMatrix(record, 3, 0, 0, output), -1);
  EXPECT_EQ(First(), -1.0f);
}

TEST_F(PartMatrixTest, AComputedKindsNodesAreHungOnTheMarkerAndTheCarryingMatrix) {
  StubWalks();
  // Case 5 on kind 9: the placement times the matrix at +0x940, a translation by (10, 20, 30).
  MachinePartCaseTable[0] = kCases[4];
  PlantFloats(record->marker_matrix_c5, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1});
  EXPECT_NE(MachinePartMatrix(record, 9, 1, 2, output), -1);
  EXPECT_EQ(First(), 12.0f);
  EXPECT_THAT(keys, ElementsAre(8.0f));
  // The root's translation is (1, 2, 3) plus (10, 20, 30). The placement was planted with 0 as its
  // last element, and the root has to end in 1 all the same.
  EXPECT_THAT(std::vector<float>(root.begin() + 12, root.end()), ElementsAre(11, 22, 33, 1));
  EXPECT_EQ(i32{NodeMatrixIndex}, 3);
  // Variant 1 walks the second node tree from its root, without a tilt row.
  EXPECT_THAT(stub_calls().back().name, "BuildPreviewNodeMatrices");

  // Case 4 on kind 10: the key by the part's own number.
  MachinePartCaseTable[1] = kCases[3];
  keys.clear();
  // 1024 and 2427 end in 24 and 27 and give key 11; 1023 and 1028 lie just outside those and give
  // 10. The remainder of -1024 by 100 is -24, which gives 10 too.
  for (const i16 part : {i16{1024}, i16{2427}, i16{1023}, i16{1028}, i16{0}, i16{-1024}}) {
    record->part_slots[10]->part_id = part;
    MachinePartMatrix(record, 10, 0, 0, output);
  }
  EXPECT_THAT(keys, ElementsAre(11, 11, 10, 10, 10, 10));
}

TEST_F(PartMatrixTest, TheMarkerCaseTakesItsKeyAndMatrixByTheVariantAndPassesTheTiltRecord) {
  StubWalks();
  // The case table starts at kind 9, so kind 11 reads entry 2.
  MachinePartCaseTable[2] = kCases[0];
  PlantFloats(record->marker_matrix_a, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1});
  PlantFloats(record->marker_matrix_b, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  MachinePartMatrix(record, 11, 0, 0, output);
  EXPECT_EQ(root[0], 2.0f);  // the matrix at +0x9C0
  // The carrying matrix scales by 2 and so doubles the placement's x of 1, which shows that the
  // placement is applied first.
  EXPECT_EQ(root[12], 2.0f);
  MachinePartMatrix(record, 11, 1, 1, output);
  EXPECT_EQ(root[0], 1.0f);  // the one at +0x8C0
  EXPECT_EQ(First(), 11.0f);
  EXPECT_THAT(keys, ElementsAre(6, 4));
  EXPECT_THAT(with_record, ElementsAre(FieldsAre(model_a, model_a + 0x10, 0, 0, tilt_record),
                                       FieldsAre(model_b, model_b + 0x10, 0, 0, tilt_record)));
}

TEST_F(PartMatrixTest, TiltedKindsTurnByTheirSpecsType) {
  StubWalks();
  MachinePartCaseTable[3] = kCases[1];
  const auto& turns = Stub(Vu0MatrixRotateX, [](Ptr<Matrix4>, Ptr<Matrix4>, F32) {});
  Stub(Vu0MatrixMultiply);
  const Ptr<u8> part_record = NewBytes(0xA0).As<u8>();
  record->part_slots[10]->data[0] = part_record;
  const Ptr<u8> carrier_record = NewBytes(0xD0).As<u8>();
  record->part_slots[3]->data[0] = carrier_record;
  const Ptr<u8> specs = NewBytes(4 * 128).As<u8>();
  PartStatistics = specs;
  (part_record + 0x84).As<u16>()[0] = 2;
  // An angle names its entry, 0.5 being entry 0 and 3.5 entry 3.
  for (i32 i = 0; i < 8; ++i) PartTiltAngles[i] = GuestFloat(0.5 + i);

  struct Case {
    i8 type;
    u8 untilted, mode;
    i32 variant;
    std::vector<float> angles;
  };
  // The entry is the type less 2, plus 2 for variant 1: type 3 in variant 1 takes entry 3, or 3.5.
  // Type 2 turns with mode 0 as well as 5, but type 3 does not turn in modes 0 and 1. A part
  // marked untilted and the types -3 and 4 are not turned.
  const Case cases[] = {{2, 0, 0, 0, {0.5f}},   {2, 0, 5, 1, {2.5f}}, {3, 0, 2, 0, {1.5f}},
                        {3, 0, 255, 1, {3.5f}}, {3, 1, 2, 0, {}},     {3, 0, 1, 0, {}},
                        {3, 0, 0, 0, {}},       {-3, 0, 2, 0, {}},    {4, 0, 2, 0, {}}};
  for (const Case& c : cases) {
    // Row 2 is the one named by the halfword at +0x84 of the part record; the type is its byte 3.
    specs[2 * 128 + 3] = static_cast<u8>(c.type);
    part_record[0x80] = c.untilted;
    carrier_record[0x88] = c.mode;
    const size_t before = turns.size();
    MachinePartMatrix(record, 12, c.variant, 0, output);
    std::vector<float> angles;
    for (size_t i = before; i < turns.size(); ++i)
      angles.push_back(HostFloat(std::get<2>(turns[i])));
    EXPECT_EQ(angles, c.angles) << int{c.type} << " " << int{c.mode};
  }
  // The key is 2.0 for variant 0 and 0.0 for the other; the second case has them the other way.
  EXPECT_EQ(keys[0], 2.0f);
  EXPECT_EQ(keys[1], 0.0f);
  MachinePartCaseTable[3] = kCases[2];
  record->part_slots[11]->data[0] = part_record;
  MachinePartMatrix(record, 12, 0, 0, output);
  EXPECT_EQ(keys.back(), 0.0f);
}

TEST_F(PartMatrixTest, ACaseWhoseCarrierIsMissingGivesNothingAndLeavesTheCounter) {
  StubWalks();
  NodeMatrixIndex = 7;
  for (const u32 entry : kCases) {
    MachinePartCaseTable[0] = entry;
    // The cases hang on different carriers, so both slots are emptied to make each of the five
    // fail. The placement must not have been built either, as the empty list of keys shows.
    record->part_slots[2]->part_id = -1;
    record->part_slots[3]->part_id = -1;
    EXPECT_EQ(MachinePartMatrix(record, 9, 0, 0, output), -1) << entry;
  }
  EXPECT_EQ(i32{NodeMatrixIndex}, 7);
  EXPECT_EQ(First(), -1.0f);
  EXPECT_TRUE(keys.empty());
}

// The frame holds 20 node matrices: a case whose tree has more nodes walks nothing and gives
// nothing.
TEST_F(PartMatrixTest, ACaseWhoseTreeOutgrowsTheTwentyMatricesGivesNothing) {
  StubWalks();
  Stub(Vu0MatrixMultiply);
  for (const i32 slot : {3, 10, 11}) record->part_slots[slot]->data[0] = NewBytes(0xD0).As<u8>();
  PartStatistics = NewBytes(128).As<u8>();
  const Ptr<u8> tree = NewBytes(0x10 + 0x40 * 21).As<u8>();
  for (i32 k = 9; k < 14; ++k) record->part_slots[k]->node_models[0] = tree;
  for (const i32 count : {21, 20}) {
    for (i32 n = 0; n < count; ++n) {
      // Links the nodes in a single chain: node n's child is at 0x10 + 0x40 * (n + 1), and 0 ends
      // the chain. On the second round node 19 gets the 0, so the same memory becomes a tree of
      // 20.
      tree.As<MenuModelNode>(0x10 + 0x40 * n)->first_child = n + 1 < count ? 0x50 + 0x40 * n : 0;
    }
    for (const u32 entry : kCases) {
      MachinePartCaseTable[0] = entry;
      ForgetStubCalls();
      const i32 given = MachinePartMatrix(record, 9, 0, 0, output);
      const bool walked = stub_calls().back().name.starts_with("BuildPreviewNodeMatrices");
      EXPECT_EQ(given == -1, count == 21) << entry;
      EXPECT_EQ(walked, count == 20) << entry;
    }
  }
}

TEST_F(PartMatrixTest, AnUnknownCaseIsATailCallAndOtherKindsCopyAnUnwrittenSlot) {
  const auto& others =
      Stub(OtherCase, [](Ptr<MachineViewRecord>, i32, i32, i32, Ptr<Matrix4>) { return 5; });
  // Kind 13 reads entry 4, and the address there belongs to none of the five cases.
  MachinePartCaseTable[4] = OtherCase.pc;
  EXPECT_EQ(MachinePartMatrix(record, 13, 1, 2, output), 5);
  // a0 holds the word that the routine jumped through.
  EXPECT_THAT(others,
              ElementsAre(FieldsAre(Ptr<MachineViewRecord>(OtherCase.pc), 13, 1, 2, output)));

  MachineViewSlotWords[5] = 0;
  EXPECT_NE(MachinePartMatrix(record, 5, 0, 0, output), -1);
  // The output began as -1, so 0 shows that a copy was made.
  EXPECT_EQ(First(), 0.0f);
}

}  // namespace
}  // namespace lifted
