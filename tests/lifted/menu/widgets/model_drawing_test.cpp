/*
 * Builds small models in guest memory, runs the menu's model drawers on them and reads back the
 * packets left in the sub-chain. AddBatch writes the batches and SetMesh points a mesh at them, so
 * the offset AddBatch returns has to be known before the next batch or mesh is placed. A drawer
 * appends from MenuSubChain2Ptr, and Read always decodes from the chain's start, which is why the
 * pointer is reset before a new draw.
 */
#include "lifted/kit/packet.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Batch packets read back: the quadword words of each, one after the other.
struct Batch {
  // head is the DMA tag's first word, unpack the VIF code that loads the data, and start the VIF
  // code that runs the program after it.
  u32 head, unpack;
  u64 gif, tex0, tex1, alpha;
  // The register address of the sixth quadword, which tells CLAMP_1 (0x08) from PABE (0x49).
  u32 sixth;
  u64 vertex_tag, vertex_regs;
  u32 start;
};

class ModelDrawingTest : public GameTest {
 protected:
  static constexpr u32 kPositions = 0x100, kVectors = 0x200, kBatches = 0x300;

  ModelDrawingTest() {
    MenuSubChain2Ptr = sub_chain_;
    // Entries are 16 bytes apart, and only the first word is marked: 0x1000 + i for positions,
    // 0x2000 + i for vectors.
    for (u32 i = 0; i < 8; ++i) {
      model_.As<u32>(kPositions)[4 * i] = 0x1000 + i;
      model_.As<u32>(kVectors)[4 * i] = 0x2000 + i;
    }
    // Each table counts from its own hundred, so an expected value shows both table and index: 212
    // is entry 12 of bank 0's palettes.
    for (i32 e = 0; e < 24; ++e) {
      MenuTextureBankTable->bank0_textures[e] = 100 + e;
      MenuTextureBankTable->bank0_palettes[e] = 200 + e;
      MenuTextureBankTable->bank1_textures[e] = 300 + e;
      MenuTextureBankTable->bank1_palettes[e] = 400 + e;
    }
  }

  // Adds a batch of `n` vertices at `at` (from the model), and returns where the next one goes.
  u32 AddBatch(u32 at, u16 n, u16 prim, float kick = 0) {
    const Ptr<MenuMeshBatch> batch = model_.As<MenuMeshBatch>(at);
    batch->vertex_count = n;
    batch->prim = prim;
    batch->alpha_selectors = 0x44;
    batch->alpha_fix = 0x80;
    batch->tex0 = u64{0x155} << 37 | 0x2AA;
    batch->tex1 = 0x1234;
    for (u16 k = 0; k < n; ++k) {
      batch->vertices[k]->position = k;
      // The vector index runs against the position index, so a drawer that used one for both would
      // be noticed.
      batch->vertices[k]->vector = static_cast<u16>(7 - k);
      batch->vertices[k]->s = GuestFloat(0.25 * k);
      batch->vertices[k]->t = GuestFloat(0.5);
    }
    // Only the first vertex's value is set, after the loop; the drawers' choice of vertex
    // registers is tested through it.
    batch->vertices[0]->kick_select = GuestFloat(kick);
    // A batch is a 32-byte header and 32 bytes per vertex.
    return at + 32 + 32 * n;
  }
  void SetMesh(i32 mesh, u16 batches, u32 at) {
    // The offsets count from the start of the model, not from the mesh.
    model_->meshes[mesh]->batch_count = batches;
    model_->meshes[mesh]->batches_offset = at;
    model_->meshes[mesh]->positions_offset = kPositions;
    model_->meshes[mesh]->vectors_offset = kVectors;
  }

  std::vector<Batch> Read(u32 bytes) {
    std::vector<Batch> batches;
    u32 at = 0;
    // A return tag of 16 bytes at the end is too short to enter the loop, so it is not taken for a
    // batch.
    while (at + 16 < bytes) {
      const Ptr<u32> w = sub_chain_.As<u32>(at);
      const Ptr<u64> d = sub_chain_.As<u64>(at);
      // The tag counts 3n + 8 quadwords after itself. For n = 2 that is 14, and 14 / 3 - 2 gives 2
      // again.
      const u32 n = (w[0] & 0xFFFF) / 3 - 2;
      // w counts words and d doublewords: d[4] is the low half of quadword 2, and w[26] the third
      // word of quadword 6. The vertices start at quadword 8, so the program start follows at 8 +
      // 3n.
      batches.push_back(
          {w[0], w[7], d[4], d[6], d[8], d[10], w[26], d[14], d[15], w[4 * (8 + 3 * n)]});
      at += 16 * (3 * n + 9);
    }
    return batches;
  }

  const Ptr<MenuModel> model_ = NewBytes(0x1000).As<MenuModel>();
  const Ptr<void> sub_chain_ = NewBytes(0x2000);
};

TEST_F(ModelDrawingTest, AMeshBatchUnpacksItsSettingsAndVerticesAndStartsOrContinuesTheProgram) {
  u32 next = AddBatch(kBatches, 2, 0x14, 254.0f);
  next = AddBatch(next, 1, 0x04);  // no texture: left out, but counted
  AddBatch(next, 1, 0x1C, 253.99f);
  SetMesh(0, 3, kBatches);
  // The third argument, 1, turns blending on: prim 0x14 goes out as 0x54. A null ALPHA pointer
  // leaves the batches their own.
  DrawMenuModelMesh(model_, 0, 1, 0, nullptr, 3);

  const i32 bytes = BytesBetween(sub_chain_, MenuSubChain2Ptr);
  ASSERT_EQ(bytes, 16 * (3 * 2 + 9) + 16 * (3 * 1 + 9));
  // The batch's tex0 with bit 34, TCC, added.
  const u64 tex0 = (u64{0x155} << 37 | 0x2AA) | u64{1} << 34;
  const std::vector<Batch> batches = Read(bytes);
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0].head, 0x1000000Eu);
  // The count in bits 16 to 23 is 12: six quadwords of settings and three for each of two
  // vertices.
  EXPECT_EQ(batches[0].unpack, 0x6C0CC000u);
  EXPECT_EQ(batches[0].gif, 0x1000400000000004u | u64{0x54} << 47);
  EXPECT_EQ(batches[0].tex0, tex0);
  EXPECT_EQ(batches[0].tex1, 0x1234u);
  EXPECT_EQ(batches[0].alpha, 0x8000000044u);
  EXPECT_EQ(batches[0].sixth, 0x08u);  // CLAMP_1, written 0
  EXPECT_EQ(batches[0].vertex_tag, 0x3000000000008002u);
  // The third register depends on the first vertex's kick_select: 254.0 selects XYZF3 (0xC), which
  // stores a vertex without drawing, and 253.99 selects XYZF2 (0x4).
  EXPECT_EQ(batches[0].vertex_regs, 0xC12u);
  EXPECT_EQ(batches[0].start, 0x15000000u);  // MSCALF 0
  EXPECT_EQ(batches[1].vertex_regs, 0x412u);
  EXPECT_EQ(batches[1].start, 0x17000000u);  // MSCNT: batch 2 of the mesh
  // Vertex 1: position entry 1, vector entry 6, then S, T and 1.
  EXPECT_EQ(sub_chain_.As<u32>(16 * 11)[0], 0x1001u);
  EXPECT_EQ(sub_chain_.As<u32>(16 * 12)[0], 0x2006u);
  EXPECT_EQ(HostFloats(sub_chain_.As<void>(16 * 13), 4), std::vector<float>({0.25, 0.5, 1, 0}));

  const u64 fixed = 0x11;  // the caller's ALPHA in place of the batches'
  MenuSubChain2Ptr = sub_chain_;
  const Ptr<u64> alpha = New<u64>();
  *alpha = fixed;
  DrawMenuModelMesh(model_, 0, 0, 0, alpha, 3);
  EXPECT_EQ(Read(16 * 15)[0].alpha, fixed);
  EXPECT_EQ(Read(16 * 15)[0].gif, 0x1000400000000004u | u64{0x14} << 47);
}

TEST_F(ModelDrawingTest, TheBankRulesMoveTexturesToTheirSlotsPlaces) {
  AddBatch(kBatches, 0, 0x14);
  SetMesh(0, 1, kBatches);
  model_->mesh_count = 1;
  // Both bases lie near the top of their 14-bit fields, so that a shifted base has to wrap.
  const u64 in = u64{0x3FF0} << 37 | 0x3C00;
  model_.As<MenuMeshBatch>(kBatches)->tex0 = in;
  const auto bases = [](u64 tex0) {
    return std::pair<u64, u64>(tex0 & 0x3FFF, tex0 >> 37 & 0x3FFF);
  };
  struct Case {
    bool whole;  // the whole-model drawer, else the mesh's
    i8 bank;
    i32 slot;
    std::pair<u64, u64> out;
  };
  // A slot with a place of its own takes table entry slot + 7: slot 5 gives entry 12, slot 14
  // entry 21. The other bank 0 slots here keep the batch's bases. In bank 1 they move by 0x600 and
  // 0x40 within 14 bits: 0x3C00 + 0x600 wraps to 0x200, and 0x3FF0 + 0x40 to 0x30.
  const Case cases[] = {
      {false, 0, 5, {112, 212}},       {false, 0, 3, {0x3C00, 0x3FF0}},
      {false, 0, 9, {0x3C00, 0x3FF0}}, {false, 1, 5, {0x200, 0x30}},
      {false, 1, 4, {311, 411}},       {true, 0, 14, {121, 221}},
      {true, 0, 9, {0x3C00, 0x3FF0}},  {true, 1, 5, {312, 412}},
      {true, 1, 9, {0x200, 0x30}},
  };
  const Ptr<u64> alpha = New<u64>();
  for (const Case& c : cases) {
    MenuTextureBankSelect = c.bank;
    MenuSubChain2Ptr = sub_chain_;
    if (c.whole) {
      DrawMenuModelBlended(model_, alpha, c.slot, 0);
    } else {
      DrawMenuModelMesh(model_, 0, 0, 0, alpha, c.slot);
    }
    // A batch without vertices takes 9 quadwords, enough to carry tex0.
    EXPECT_EQ(bases(Read(16 * 9)[0].tex0), c.out) << c.whole << " " << int{c.bank} << " " << c.slot;
  }
  MenuSubChain2Ptr = sub_chain_;
  DrawMenuModelBlended(model_, alpha, 5, -1);  // -1: the batch's own places, TCC set
  EXPECT_EQ(Read(16 * 9)[0].tex0, in | u64{1} << 34);
}

TEST_F(ModelDrawingTest, AWholeModelStartsTheProgramForEachMeshAndEndsWithAReturn) {
  // 300 is above the value that selected 0xC12 in the mesh drawer; the plain drawer still writes
  // 0x412.
  u32 next = AddBatch(kBatches, 1, 0x04, 300.0f);
  next = AddBatch(next, 0, 0x04);
  SetMesh(0, 2, kBatches);
  SetMesh(1, 0, next);  // no batches: nothing
  const u32 third = next;
  AddBatch(third, 1, 0x44);
  SetMesh(2, 1, third);
  model_->mesh_count = 3;

  DrawMenuModelPlain(model_);
  i32 bytes = BytesBetween(sub_chain_, MenuSubChain2Ptr);
  // Batches of 1, 0 and 1 vertices take 12, 9 and 12 quadwords, and the return tag one more.
  ASSERT_EQ(bytes, 16 * 12 + 16 * 9 + 16 * 12 + 16);
  std::vector<Batch> batches = Read(bytes - 16);
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].start, 0x15000000u);
  EXPECT_EQ(batches[1].start, 0x17000000u);
  EXPECT_EQ(batches[1].head, 0x10000008u);  // no vertices: QWC 8
  // The start code goes by the batch's place in its mesh, so the first batch of mesh 2 restarts
  // the program.
  EXPECT_EQ(batches[2].start, 0x15000000u);
  EXPECT_EQ(batches[0].gif >> 47 & 0x7FF, 0x04u);  // drawn without a texture, unblended
  EXPECT_EQ(batches[0].sixth, 0x49u);              // PABE
  EXPECT_EQ(batches[0].alpha, 0x8000000044u);
  EXPECT_EQ(batches[0].vertex_regs, 0x412u);  // whatever the first vertex asks
  EXPECT_EQ(*sub_chain_.As<u32>(bytes - 16), 0x60000000u);

  MenuSubChain2Ptr = sub_chain_;
  DrawMenuModelMeshDirect(model_, u64{0x80} << 32 | 0x44);
  // The length measured for the plain drawer serves here too, so both drawers must lay out their
  // packets alike.
  batches = Read(bytes - 16);
  // The low word 0x44 together with the 0x80 passed in the high word.
  EXPECT_EQ(batches[0].alpha, 0xC4u);
  // The blending bit 0x40 is added to 0x04 and was already set in the last batch's 0x44.
  EXPECT_EQ(batches[0].gif >> 47 & 0x7FF, 0x44u);
  EXPECT_EQ(batches[2].gif >> 47 & 0x7FF, 0x44u);
  EXPECT_EQ(batches[0].tex0, u64{0x155} << 37 | 0x2AA);

  model_->mesh_count = 0;
  MenuSubChain2Ptr = sub_chain_;
  DrawMenuModelBlended(model_, New<u64>(), 0, -1);
  // A model without meshes still gets its return tag, so a call to the chain comes back.
  EXPECT_EQ(BytesBetween(sub_chain_, MenuSubChain2Ptr), 16);
}

// 3 * 84 + 6 quadwords do not fit in the UNPACK's count, and the rest would be read as VIF codes.
TEST_F(ModelDrawingTest, ABatchOfMoreVerticesThanTheUnpackCountsIsNotDrawn) {
  // 84 vertices need 258 quadwords, more than the 8-bit count holds; 83 need exactly its largest
  // value, 255.
  const u32 next = AddBatch(kBatches, 84, 0x14);
  AddBatch(next, 83, 0x14);
  SetMesh(0, 2, kBatches);
  DrawMenuModelMesh(model_, 0, 0, 0, nullptr, 0);
  const std::vector<Batch> batches = Read(BytesBetween(sub_chain_, MenuSubChain2Ptr));
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].head, 0x10000000u | 257);
  EXPECT_EQ(batches[0].unpack >> 16 & 0xFF, 255u);
  // The skipped batch still counts as the mesh's first, so the one drawn continues the program
  // instead of starting it.
  EXPECT_EQ(batches[0].start, 0x17000000u);
}

}  // namespace
}  // namespace lifted
