// The model decal's packets and records for a small made-up model around a point.

#include "lifted/kit/hardware.h"
#include "lifted/records/camera.h"
#include "lifted/records/work_buffers.h"
#include "lifted/render/decals/routines.h"
#include "lifted/render/host_matrices.h"
#include "lifted/render/models/records.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/primitives/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using namespace host;

// Single-precision arithmetic that rounds toward zero lands within a step of the exact value.
auto Near(std::vector<float> expected) {
  return testing::Pointwise(testing::FloatNear(1e-6f), expected);
}

constexpr u32 kBuffer0 = 0x70002000, kBuffer1 = 0x70003000;

struct Kick {
  u32 start;
  i32 quadwords;
  std::vector<u32> words;
};

// The camera maps the world to the screen unchanged, so that a point's X and Y are its 12.4 words
// over 16. The decal lies around (2048, 2048, 10) and spans 32 in X and Z.
class ModelDecal : public GameTest {
 protected:
  ModelDecal() {
    Packet2dBuffers[0] = Ptr<void>(kBuffer0);
    Packet2dBuffers[1] = Ptr<void>(kBuffer1);
    PlantFloats(IdentityMatrix, Flat(Scaled(1, 1, 1)));
    PlantFloats(CameraMatrixOfFrame, Flat(Scaled(1, 1, 1)));
    PlantFloats(caster->position, {2048, 2048, 10, 1});
    for (u32 i = 0; i < 4; ++i) DecalColour->words[i] = 0x80 + i;
    model->parts = New<ModelPart>(4);
    model->part_data = parts;
    Stub(KickGifScratchpadPacket, [&](Ptr<void> start, i32 quadwords) {
      std::vector<u32> words;
      for (i32 i = 0; i < 4 * quadwords; ++i) words.push_back(start.As<u32>()[i]);
      kicks.push_back({start.address, quadwords, words});
    });
  }

  // A square of 16 in X and 10 in Z around (x, 2048, z), as one strip; `far_x` moves its second
  // vertex that far in X. `copies` repeats the four positions to make a large part.
  void PlantPart(u32 i, double x, double z, double far_x = 0, u32 copies = 1, u16 strips = 1) {
    model->part_count = static_cast<u16>(i + 1);
    PlantFloats(model->parts.Load()[i]->node_matrix, Flat(Scaled(1, 1, 1)));
    const u32 count = 4 * copies;
    const Ptr<Vec4> positions = New<Vec4>(count);
    const double xs[] = {-8, 8 + far_x, -8, 8}, zs[] = {-5, -5, 5, 5};
    for (u32 v = 0; v < count; ++v) {
      PlantFloats(positions + v, {x + xs[v % 4], 2048 + 2.0 * (v % 4), z + zs[v % 4], 1});
    }
    const Ptr<ModelStrip> strip = New<ModelStrip>(5 * strips);
    for (u16 s = 0; s < strips; ++s) {
      strip[5 * s]->vertex_count = 4;
      for (u16 v = 0; v < 4; ++v) strip[5 * s]->vertices[v]->index = v;
    }
    parts[i]->strip_count = strips;
    parts[i]->strips = strip;
    parts[i]->position_count = static_cast<u16>(count);
    parts[i]->positions = positions;
  }

  static std::vector<u32> Quad(const Kick& kick, u32 quadword) {
    return std::vector<u32>(kick.words.begin() + 4 * quadword,
                            kick.words.begin() + 4 * quadword + 4);
  }

  static std::vector<float> Floats(const Kick& kick, u32 quadword) {
    std::vector<float> floats;
    for (const u32 word : Quad(kick, quadword)) floats.push_back(std::bit_cast<float>(word));
    return floats;
  }

  std::vector<Kick> kicks;
  const Ptr<ModelRecord> model = New<ModelRecord>();
  const Ptr<ModelRecord> caster = New<ModelRecord>();
  const Ptr<PartDataRecord> parts = New<PartDataRecord>(4);
};

TEST_F(ModelDecal, NearPartsAreTexturedByTheirOffsetFromThePointAndFarOnesLeftOut) {
  PlantPart(0, 2048, 10);
  PlantPart(1, 2148, 10);      // no vertex within 20 of the point
  PlantPart(2, 2048, 10, 60);  // its second vertex beyond the texture's range
  EXPECT_EQ(DrawModelDecal(model, caster, F32(0.32f), F32(1.0f)), 0);
  ASSERT_EQ(kicks.size(), 3u);
  // The texture's registers first.
  EXPECT_EQ(kicks[0].quadwords, 4);
  EXPECT_THAT(Quad(kicks[0], 0), ElementsAre(0x8003, 0x10004000, 0xE, 0));
  EXPECT_THAT(Quad(kicks[0], 1), ElementsAre(0x60, 0, 0x14, 0));
  EXPECT_THAT(Quad(kicks[0], 2), ElementsAre(0x20213B40, 0x8007F406, 0x06, 0));
  EXPECT_THAT(Quad(kicks[0], 3), ElementsAre(5, 0, 0x08, 0));
  // The near part's strip: u = x offset / 32 + 0.5, v likewise from z, Q = 1; the depth biased.
  const Kick& near = kicks[1];
  EXPECT_EQ(near.start, kBuffer1);
  EXPECT_EQ(near.quadwords, 13);
  EXPECT_THAT(Quad(near, 0), ElementsAre(0x8004, 0x302A4000, 0x412, 0));
  EXPECT_THAT(Floats(near, 1), Near({0.25f, 0.34375f, 1.0f, 1.0f}));
  EXPECT_THAT(Quad(near, 2), ElementsAre(0x80, 0x81, 0x82, 0x83));
  EXPECT_THAT(Quad(near, 3), ElementsAre(2040 * 16, 2048 * 16, 6 * 16, 16));
  EXPECT_THAT(Floats(near, 10), Near({0.75f, 0.65625f, 1.0f, 1.0f}));
  // The third part: the vertex out of range and the two after it carry ADC.
  const Kick& third = kicks[2];
  EXPECT_EQ(third.start, kBuffer0);
  std::vector<u32> fogs;
  for (u32 k = 0; k < 4; ++k) fogs.push_back(Quad(third, 3 + 3 * k)[3]);
  EXPECT_THAT(fogs, ElementsAre(16, 0x8010, 0x8010, 0x8010));
  EXPECT_EQ(Packet2dBufferIndex, 1);
}

// A large part skips the nearness test, stages in memory and sends a packet for each strip.
TEST_F(ModelDecal, ALargePartIsStagedInMemoryAndSentStripByStrip) {
  PlantPart(0, 2148, 10, 0, 129, 2);  // 516 vertices, far from the point but inside the range
  model->part_count = 1;
  PlantFloats(caster->position, {2148, 2048, 10, 1});
  DrawModelDecal(model, caster, F32(0.32f), F32(0.0f));
  ASSERT_EQ(kicks.size(), 3u);
  EXPECT_EQ(kicks[1].quadwords, 13);
  EXPECT_EQ(kicks[2].quadwords, 13);
  EXPECT_EQ(kicks[2].start, kBuffer0);
  EXPECT_EQ(ScreenVertexBuffer[515]->x, 2156 * 16);
  EXPECT_THAT(HostFloats(DecalStqBuffer + 515, 3), Near({0.75f, 0.65625f, 1.0f}));

  // With every vertex out of the texture's range nothing but the set-up is sent.
  kicks.clear();
  PlantFloats(caster->position, {5000, 2048, 10, 1});
  DrawModelDecal(model, caster, F32(0.32f), F32(0.0f));
  EXPECT_EQ(kicks.size(), 1u);
}

}  // namespace
}  // namespace lifted
