// The machine view's 3D drawing: the model matrix, lights and projection of one slot, the vertex
// and lighting stages on values worked out by hand, and the packets of the textured groups.

#include "lifted/kit/vu0.h"
#include "support/kit/gif_decoder.h"
#include "view_model.h"

namespace lifted {
namespace {

using gs::Reg;
using testing::ElementsAreArray;
using view_model::kSlot;

std::vector<i32> Ints(Ptr<IntVec4> first, u32 count) {
  std::vector<i32> out;
  for (u32 i = 0; i < count; ++i) {
    for (u32 lane = 0; lane < 4; ++lane) out.push_back(first[i]->lanes[lane]);
  }
  return out;
}

class ProjectionTest : public GameTest {
 protected:
  ProjectionTest() {
    Packet2dBuffers[0] = NewBytes(2048);
    Packet2dBuffers[1] = NewBytes(2048);
    Stub(KickGifScratchpadPacket, [this](Ptr<void> packet, i32 quadwords) {
      sent.push_back(DecodeGif(packet, static_cast<u32>(quadwords)));
      sizes.push_back(quadwords);
    });
  }
  // Rows as VU0 registers from `first`.
  static void SetRows(const vu0::Vf& first, const std::vector<double>& values) {
    const Ptr<Matrix4> rows(0x1F00000);
    PlantFloats(rows, values);
    vu0::LoadRows(first, rows, static_cast<u32>(values.size() / 4));
  }

  std::vector<std::vector<DecodedWrite>> sent;
  std::vector<i32> sizes;
};

TEST_F(ProjectionTest, VerticesAreDividedByTheirOwnWAndMarkedOutsideTheGsRange) {
  // Identity: the stored words are 16 times the coordinates.
  SetRows(vu0::vf1, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  const Ptr<Vec4> points = New<Vec4>(6);
  PlantFloats(points, {4095.9375, 0,    1048575.9375,
                       1,  // both at their limit
                       4096,      0,    0,
                       1,  // x one past
                       0,         0,    1048576,
                       1,  // depth one past
                       -1,        0,    0,
                       1,  // negative x
                       10,        20,   30,
                       2,  // w of 2: halved
                       0,         4096, 0,
                       1});
  const Ptr<IntVec4> screen = New<IntVec4>(7);
  const Ptr<Vec4> q = New<Vec4>(7);
  screen[6]->x = 77;

  Submenu3DGvProjectVertices(points, screen, q, 6);
  EXPECT_THAT(Ints(screen, 7), ElementsAreArray<i32>({0xFFFF,  0,       0xFFFFFF,  16,      //
                                                      0x10000, 0,       0,         0x8010,  //
                                                      0,       0,       0x1000000, 0x8010,  //
                                                      -16,     0,       0,         0x8010,  //
                                                      80,      160,     240,       16,      //
                                                      0,       0x10000, 0,         0x8010,  //
                                                      77,      0,       0,         0}));
  EXPECT_THAT(HostFloats(q + 4), ElementsAre(0.0f, 0.0f, 0.5f, 0.0f));

  Submenu3DGvProjectVertices(points, screen, q, 0);
  Submenu3DGvProjectVertices(points, screen, q, -3);
  EXPECT_EQ(screen[6]->x, 77);
}

TEST_F(ProjectionTest, ASlotIsProjectedLitAndSentAsWorkedOutByHand) {
  const view_model::Model m = view_model::Plant(*this, 0x1234);
  view_model::StubMatrices(*this);
  MachineViewLineOffset = 0;
  Packet2dBufferIndex = 0;

  Submenu3DGvProjection(m.record, kSlot);

  // The angles are folded before each rotation: z, x, then y.
  EXPECT_THAT(
      StubCallNames(),
      ElementsAre("MenuWrapAngle", "Vu0MatrixRotateZ", "MenuWrapAngle", "Vu0MatrixRotateX",
                  "MenuWrapAngle", "Vu0MatrixRotateY", "BuildViewScreenMatrix", "MachinePartMatrix",
                  "KickGifScratchpadPacket", "KickGifScratchpadPacket", "KickGifScratchpadPacket"));
  // Scaled rows; the translation keeps its w and is not scaled.
  EXPECT_THAT(HostFloats(m.record->model_matrix, 16),
              ElementsAreArray<float>({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 128, 1}));

  // (16, 32, 128), (-16, 0, 128), (0, -32, 128) and (-1200, 0, 128) in view space: x at
  // 2048 + 512 x / 128, y at 2048 + 256 y / 128, depth 4096 / 128.
  EXPECT_THAT(Ints(m.arrays->screen, 4), ElementsAreArray<i32>({33792, 33792, 512, 16,  //
                                                                31744, 32768, 512, 16,  //
                                                                32768, 31744, 512, 16,  //
                                                                -44032, 32768, 512, 0x8010}));
  EXPECT_THAT(HostFloats(m.arrays->q + 3), ElementsAre(0.0f, 0.0f, 0.0078125f, 0.0f));

  // Normals turned by the scaled model to 2 along each axis, against lights along -z, x and y:
  // light 0 at 2 x 0.25, light 1 at 2 x 0.5 in red (cut to 120), none, light 2 at 2 x 0.5 in
  // green; each with the ambient 0.125 and times the base colour of 128.
  EXPECT_THAT(Ints(m.arrays->colours, 4), ElementsAreArray<i32>({80, 80, 80, 128,   //
                                                                 120, 16, 16, 128,  //
                                                                 16, 16, 16, 128,   //
                                                                 16, 144, 16, 128}));

  ASSERT_EQ(sent.size(), 3u);
  EXPECT_THAT(sizes, ElementsAre(4, 4 + 3 * 3, 2));
  EXPECT_THAT(sent[0], ElementsAre(Writes(Reg::kTest_1, 0x7000F), Writes(Reg::kAlpha_1, 0x44),
                                   Writes(Reg::kXyOffset_1, u64{0x7C00} << 32 | 0x6000)));
  const std::vector<DecodedWrite>& group = sent[1];
  ASSERT_EQ(group.size(), 3u + 3 * 3);
  EXPECT_EQ(group[0], Writes(Reg::kTex1_1, 0));
  EXPECT_EQ(group[1], Writes(Reg::kTex0_1, 0x1234));
  EXPECT_EQ(group[2], Writes(Reg::kPrim, 0x13));
  // S and T of 0.5 times Q = 1 / 128.
  EXPECT_EQ(ValuesOf(Reg::kSt, group)[0], 0x3B8000003B800000u);
  EXPECT_THAT(sent[2], ElementsAre(Writes(Reg::kXyOffset_1, u64{0x7900} << 32 | 0x6C00)));
}

TEST_F(ProjectionTest, ASlotWithoutPartsOnlyRebuildsItsModelMatrix) {
  const view_model::Model m = view_model::Plant(*this, 0);
  view_model::StubMatrices(*this);
  m.set->parts[0] = Ptr<MachineViewPart>();
  Submenu3DGvProjection(m.record, kSlot);
  EXPECT_EQ(HostFloats(m.record->model_matrix)[0], 2.0f);
  EXPECT_EQ(StubCallNames().back(), "BuildViewScreenMatrix");
  EXPECT_TRUE(sent.empty());
}

TEST_F(ProjectionTest, InstancesWithoutAMatrixAreLeftOutAndASecondPartIsDrawnAfterAnEmptyFirst) {
  const view_model::Model m = view_model::Plant(*this, 0);
  view_model::StubMatrices(*this);
  const auto& asked = Stub(
      MachinePartMatrix, [](Ptr<MachineViewRecord>, i32, i32 part, i32 index, Ptr<Matrix4> output) {
        PlantFloats(output, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
        return part == 1 && index == 1 ? -1 : 0;
      });
  m.set->instance_counts[0] = 0;
  m.set->instance_counts[1] = 3;
  m.set->parts[1] = m.part;
  m.set->arrays[1] = m.arrays;
  GameTest::PlantFloats(m.record->base_colour, {128, 128, 128, 127.99999});

  Submenu3DGvProjection(m.record, kSlot);
  EXPECT_THAT(asked, ElementsAre(FieldsAre(m.record, kSlot, 1, 0, testing::_),
                                 FieldsAre(m.record, kSlot, 1, 1, testing::_),
                                 FieldsAre(m.record, kSlot, 1, 2, testing::_)));
  EXPECT_EQ(sent.size(), 2u * 3u);
  // Any alpha but 128 blends.
  EXPECT_EQ(sent[1][2], Writes(Reg::kPrim, 0x13 | 0x40));
}

class SubmitTest : public ProjectionTest {
 protected:
  SubmitTest() {
    header->group_count = 1;
    arrays->first_group = group;
    group->vertex_count = 5;
    group->prim = 0x14;  // a textured strip
    for (u16 v = 0; v < 5; ++v) {
      group->vertices[v]->position = v;
      group->vertices[v]->colour = 0;
      screen[v]->Set(0x8000 + v * 16, 0x8000, 100, 16);
    }
    PlantFloats(q, {0, 0, 0.5, 0, 0, 0, 0.5, 0, 0, 0, 0.5, 0, 0, 0, 0.5, 0, 0, 0, 0.5, 0});
    colours[0]->Set(1, 2, 3, 4);
    PlantFloats(vertex_tag, {0, 0, 0, 0});
    vertex_tag->words[2] = 0x412;
    ad_tag->words[0] = 2;
    ad_tag->words[1] = 0x10000000;
    ad_tag->words[2] = 0xE;
    Packet2dBufferIndex = 0;
  }
  void Submit(i32 translucent) {
    Submenu3DGvSubmit(Ptr<MachineViewSlotEntry>(), Ptr<MachineViewPart>(), header, arrays,
                      vertex_tag, ad_tag, screen, colours, q, translucent);
  }
  std::vector<u32> StartsNoDrawing(const std::vector<DecodedWrite>& writes) const {
    std::vector<u32> flags;
    for (const DecodedWrite& w : writes) {
      if (w.reg == Reg::kXyzf2) flags.push_back(0);
      if (w.reg == Reg::kXyzf3) flags.push_back(1);
    }
    return flags;
  }

  const Ptr<MachineViewPartHeader> header = NewBytes(0x50).As<MachineViewPartHeader>();
  const Ptr<MachineViewPartArrays> arrays = NewBytes(0x20).As<MachineViewPartArrays>();
  const Ptr<MachineViewPrimGroup> group =
      NewBytes(0x20 + 5 * 32 + 0x20 + 3 * 32).As<MachineViewPrimGroup>();
  const Ptr<MachineViewPrimGroup> next = (group->vertices + 5).As<MachineViewPrimGroup>();
  const Ptr<IntVec4> screen = New<IntVec4>(5);
  const Ptr<IntVec4> colours = New<IntVec4>(1);
  const Ptr<Vec4> q = New<Vec4>(5);
  const Ptr<Quadword> vertex_tag = New<Quadword>();
  const Ptr<Quadword> ad_tag = New<Quadword>();
};

TEST_F(SubmitTest, AVertexDrawsNothingWhenItOrOneOfTheTwoBeforeItIsOutOfRangeOrItsStripSaysSo) {
  screen[1]->w = 0x8010;  // the second vertex is off the screen
  Submit(0);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_THAT(StartsNoDrawing(sent[1]), ElementsAre(0, 1, 1, 1, 0));
  // ST is S and T times Q, then Q; the colour and the point are copied.
  EXPECT_EQ(ValuesOf(Reg::kRgbaq, sent[1])[0], ValuesOf(Reg::kRgbaq, sent[1])[4]);
  EXPECT_EQ(screen[2]->w, 16);  // the arrays are not changed

  sent.clear();
  screen[1]->w = 16;
  group->vertices[1]->strip_flag = GuestFloat(255);  // starts no drawing, and is not remembered
  Submit(0);
  EXPECT_THAT(StartsNoDrawing(sent[1]), ElementsAre(0, 1, 0, 0, 0));
}

TEST_F(SubmitTest, TheGroupTagTakesThePrimitiveAndBlendsForATranslucentSlot) {
  for (const i32 translucent : {0, 1, 7}) {
    sent.clear();
    Submit(translucent);
    const u32 blend = translucent != 0 ? 0x00200000 : 0;
    EXPECT_EQ(u32{vertex_tag->words[0]}, 5u | 0x8000);
    EXPECT_EQ(u32{vertex_tag->words[1]}, (0x30004000u | blend) + 0x14 * 0x8000) << translucent;
    EXPECT_EQ(sizes[1], 4 + 3 * 5);
  }
}

TEST_F(SubmitTest, TheViewsOffsetsFollowTheLineOffset) {
  MachineViewLineOffset = 1;
  header->group_count = 0;
  Submit(0);
  EXPECT_THAT(sizes, ElementsAre(4, 2));
  EXPECT_EQ(sent[0].back(), Writes(Reg::kXyOffset_1, u64{0x7C08} << 32 | 0x6000));
  EXPECT_EQ(sent[1].back(), Writes(Reg::kXyOffset_1, u64{0x7908} << 32 | 0x6C00));
}

TEST_F(SubmitTest, UntexturedAndEmptyGroupsAreSteppedOver) {
  header->group_count = 3;
  group->prim = 0x04;  // untextured: nothing is sent
  next->vertex_count = 0;
  next->prim = 0x14;  // textured without vertices: its head alone
  const Ptr<MachineViewPrimGroup> last = (next->vertices + 0).As<MachineViewPrimGroup>();
  last->vertex_count = 1;
  last->prim = 0x16;
  last->tex0 = 0xABC;
  Submit(0);
  EXPECT_THAT(sizes, ElementsAre(4, 4, 4 + 3, 2));
  EXPECT_EQ(sent[2][1], Writes(Reg::kTex0_1, 0xABC));
}

}  // namespace
}  // namespace lifted
