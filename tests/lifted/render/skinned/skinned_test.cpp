// Skinned models projected on VU0 and sent through the GIF into the software GS.

#include "lifted/records/camera.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/records/screen.h"
#include "lifted/records/work_buffers.h"
#include "lifted/render/models/records.h"
#include "lifted/render/skinned/routines.h"
#include "support/runtime/render_fixture.h"

namespace lifted {
namespace {

constexpr u32 kRed = 0x800000FF, kGreen = 0x8000FF00;
const std::vector<double> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A model of squares, 64 x 32 pixels each, one strip of four vertices per part. A part may have
// its first positions follow another part's matrix.
class Skinned : public GsFixture {
 protected:
  Skinned() {
    model->parts = New<ModelPart>(4);
    model->part_data = parts;
    model->node_references = skins.As<NodeReference>();
    PlantFloats(CameraMatrix, kIdentity);
    PlantFloats(FogParameters, {0, 0, 255, 0});  // every vertex fully unfogged
    PlantFloats(ModelColourScale, {128, 128, 128, 128});
  }

  // Part i at pixel (left, top); its strip names colours `colours` (one per vertex).
  void PlantPart(u32 i, double left, double top, u16 normals = 0,
                 std::array<u16, 4> colours = {0, 0, 0, 0}) {
    model->part_count = static_cast<u16>(i + 1);
    PlantFloats(model->parts.Load()[i]->node_matrix, kIdentity);
    const Ptr<Vec4> positions = New<Vec4>(4);
    const double xs[] = {0, 64, 0, 64}, ys[] = {0, 0, 32, 32};
    for (u32 v = 0; v < 4; ++v) {
      PlantFloats(positions + v, {1728 + left + xs[v], 1936 + top + ys[v], 100, 1});
    }
    const Ptr<ModelStrip> strip = New<ModelStrip>(5);
    strip->vertex_count = 4;
    strip->prim_bits = strip_bits;
    strip->tex0 = kTextureTex0;
    for (u32 v = 0; v < 4; ++v) {
      strip->vertices[v]->index = static_cast<u16>(v);
      strip->vertices[v]->colour_index = colours[v];
      strip->vertices[v]->s = std::bit_cast<u32>(static_cast<float>(xs[v] / 64));
      strip->vertices[v]->t = std::bit_cast<u32>(static_cast<float>(ys[v] / 32));
    }
    parts[i]->strip_count = 1;
    parts[i]->strips = strip;
    parts[i]->position_count = 4;
    parts[i]->positions = positions;
    parts[i]->normal_count = normals;
    parts[i]->normals = New<Vec4>(normals + 1);
  }

  static std::vector<i32> Staged(Ptr<IntVec4> at) { return {at->x, at->y, at->z, at->w}; }

  u16 strip_bits = 0x14;  // a textured strip
  const Ptr<ModelRecord> model = New<ObjectRecord>();
  const Ptr<PartDataRecord> parts = New<PartDataRecord>(4);
  const Ptr<ModelSkinEntry> skins = New<ModelSkinEntry>(4);
};

TEST_F(Skinned, TheUnlitDrawerSendsVisiblePartsInOneColourAndMovesSkinnedPositions) {
  strip_bits = 0x214;  // the second context's, whose texture registers the drawer sets
  PlantPart(0, 200, 40);
  PlantPart(1, 2000, 40);  // wholly outside the guard window: nothing is sent
  PlantPart(2, 300, 120);
  // Part 0's matrix moves it 100 pixels left, and with it part 2's first two positions.
  PlantFloats(model->parts.Load()[0]->node_matrix,
              {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -100, 0, 0, 1});
  skins[2]->position_count = 2;
  skins[2]->part = 0;
  i32 result = -1;
  Run([&] {
    Boot();
    UploadTexture(kRed, kGreen);
    result = DrawModelSkinnedUnlit(model);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Packet2dBufferIndex, 0);  // two kicks
  EXPECT_THAT(Staged(hw::Scratchpad.As<IntVec4>()),
              ElementsAre(ScreenX(200), ScreenY(120), 1600, 0xFF0));
  EXPECT_THAT(Staged(hw::Scratchpad.As<IntVec4>() + 1),
              ElementsAre(ScreenX(264), ScreenY(120), 1600, 0xFF0));
  EXPECT_THAT(Staged(hw::Scratchpad.As<IntVec4>() + 2),
              ElementsAre(ScreenX(300), ScreenY(152), 1600, 0xFF0));
  // The second context's texture registers, and the strip's PRIM without ABE.
  const Ptr<u32> packet(0x70001000);
  EXPECT_EQ(packet[4 * 1 + 2], 0x15u);
  EXPECT_EQ(packet[4 * 2 + 2], 0x07u);
  EXPECT_EQ(packet[4 * 3 + 2], 0x09u);
  EXPECT_EQ(packet[4 * 4 + 1], 0x310A4000u);
  const Picture picture = Frame2();
  picture.SavePng(card / "unlit.png");
  EXPECT_EQ(picture.At(110, 50), 0xFF0000u);
  EXPECT_EQ(picture.At(150, 60), 0x00FF00u);
  EXPECT_EQ(picture.At(99, 50), 0u);
  EXPECT_EQ(picture.At(165, 50), 0u);
  EXPECT_EQ(Frame1().At(110, 50), 0u);
}

// Each normal's colour: the cosine of the one light, no lower than 0, times its colour, plus the
// ambient row, times the colour scale. Small parts stage on the scratchpad, large ones in memory.
TEST_F(Skinned, TheLitDrawerColoursEachVertexByItsNormal) {
  // The pair of the ground the model stands on: light 0 along +z, and its colours.
  const Ptr<ObjectRecord> object = model.As<ObjectRecord>();
  const Ptr<ObjectRecord> ground = New<ObjectRecord>();
  const Ptr<ObjectDrawRecord> draw = New<ObjectDrawRecord>();
  const Ptr<Matrix4> pair = New<Matrix4>(2);
  PlantFloats(pair, {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1});
  PlantFloats(pair + 1, {0.5, 0.25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.25, 0.25, 0.25, 1});
  object->ground = ground;
  ground->draw_record = draw;
  draw->second_matrices = pair;
  PlantFloats(object->scale, {1, 1, 1, 1});
  const Ptr<AnimationChoice> animation = NewBytes(0x300).As<AnimationChoice>();
  const Ptr<AnimationTrackChoice> tracks = New<AnimationTrackChoice>(2);
  animation->track_tables[0] = tracks;
  tracks[0]->part_data = 0;
  tracks[1]->part_data = 1;
  model->animation = animation.As<AnimationState>();
  PlantPart(0, 100, 40, 2, {0, 0, 1, 1});
  PlantPart(1, 300, 40, 508, {0, 1, 0, 1});  // 512 positions and normals: staged in memory
  for (u32 i = 0; i < 2; ++i) {
    PlantFloats(parts[i]->normals, {0, 0, 1, 0, 0, 0, -1, 0});
  }
  Run([&] {
    Boot();
    UploadTexture(kRed, kGreen);
    DrawModelSkinned(model);
  });
  const Ptr<IntVec4> lit = hw::Scratchpad.As<IntVec4>() + 4;  // behind the four positions
  EXPECT_THAT(Staged(lit), ElementsAre(96, 64, 32, 128));
  EXPECT_THAT(Staged(lit + 1), ElementsAre(32, 32, 32, 128));
  EXPECT_THAT(Staged(Ptr<IntVec4>(LitColourBuffer) + 1), ElementsAre(32, 32, 32, 128));
  EXPECT_THAT(Staged(Ptr<IntVec4>(ScreenVertexBuffer) + 3),
              ElementsAre(ScreenX(364), ScreenY(72), 1600, 0xFF0));
  // The first part's packet from the first buffer, the second's from the other, in context 1.
  const Ptr<u32> first(0x70001000), second(0x70002000);
  EXPECT_EQ(first[4 * 1 + 2], 0x14u);
  EXPECT_EQ(first[4 * 4 + 1], 0x300A4000u);
  EXPECT_THAT(Staged(first.As<IntVec4>() + 5 + 3 * 2 + 1), ElementsAre(32, 32, 32, 128));
  EXPECT_THAT(Staged(second.As<IntVec4>() + 5 + 3 * 1 + 1), ElementsAre(32, 32, 32, 128));
  EXPECT_EQ(Packet2dBufferIndex, 0);
  const Picture picture = Frame1();
  picture.SavePng(card / "lit.png");
  EXPECT_NE(picture.At(150, 60), 0u);
  EXPECT_NE(picture.At(350, 60), 0u);
  EXPECT_EQ(picture.At(99, 50), 0u);
}

}  // namespace
}  // namespace lifted
