// The machine decal's box, its kept vertices and its strip packets for a small made-up model.

#include "lifted/records/camera.h"
#include "lifted/records/object.h"
#include "lifted/records/work_buffers.h"
#include "lifted/render/decals/routines.h"
#include "lifted/render/host_matrices.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/primitives/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using namespace host;

constexpr u32 kBuffer0 = 0x70002000, kBuffer1 = 0x70003000;

struct Kick {
  u32 start;
  i32 quadwords;
  std::vector<u32> words;
};

// The camera maps the world to the screen unchanged. The machine stands at (2048, 2048, 10) with
// its decal height at 2040; the box reaches 25 in X and Z and 12 in Y from there.
class MachineDecal : public GameTest {
 protected:
  MachineDecal() {
    Packet2dBuffers[0] = Ptr<void>(kBuffer0);
    Packet2dBuffers[1] = Ptr<void>(kBuffer1);
    PlantFloats(IdentityMatrix, Flat(Scaled(1, 1, 1)));
    PlantFloats(CameraMatrixOfFrame, Flat(Scaled(1, 1, 1)));
    PlantFloats(caster->position, {2048, 2048, 10, 1});
    PlantFloats(&caster->shadow_plane_y, {2040});
    model->parts = New<ModelPart>(2);
    meshes->meshes = mesh_array;
    for (u32 i = 0; i < 2; ++i)
      PlantFloats(model->parts.Load()[i]->node_matrix, Flat(Scaled(1, 1, 1)));
    Stub(KickGifScratchpadPacket, [&](Ptr<void> start, i32 quadwords) {
      std::vector<u32> words;
      for (i32 i = 0; i < 4 * quadwords; ++i) words.push_back(start.As<u32>()[i]);
      kicks.push_back({start.address, quadwords, words});
    });
  }

  // `count` vertices of mesh i around the machine, those in `outside` moved out of the box, and
  // one strip over `strip`.
  void PlantMesh(u32 i, u32 count, std::vector<u32> outside, std::vector<u16> strip) {
    model->part_count = static_cast<u16>(i + 1);
    const Ptr<Vec4> vertices = New<Vec4>(count);
    for (u32 v = 0; v < count; ++v) {
      const bool out = std::find(outside.begin(), outside.end(), v) != outside.end();
      PlantFloats(vertices + v,
                  {2040.0 + (v % 4) * 4 + (out ? 40 : 0), 2040.0 + (v % 3), 5.0 + (v % 2) * 10, 1});
    }
    const Ptr<MeshStrip> strips = New<MeshStrip>(strip.size() + 1);
    strips->vertex_count = static_cast<u16>(strip.size());
    for (u32 k = 0; k < strip.size(); ++k) strips->vertices[k]->index = strip[k];
    mesh_array[i]->strip_count = 1;
    mesh_array[i]->strips = strips;
    mesh_array[i]->vertex_count = static_cast<u16>(count);
    mesh_array[i]->vertices = vertices;
  }

  static std::vector<u32> Quad(const Kick& kick, u32 quadword) {
    return std::vector<u32>(kick.words.begin() + 4 * quadword,
                            kick.words.begin() + 4 * quadword + 4);
  }

  std::vector<Kick> kicks;
  const Ptr<ModelRecord> model = New<ModelRecord>();
  const Ptr<ModelMeshSet> meshes = NewBytes(0x100).As<ModelMeshSet>();
  const Ptr<ModelPartMesh> mesh_array = New<ModelPartMesh>(2);
  const Ptr<ObjectRecord> caster = New<ObjectRecord>();
};

TEST_F(MachineDecal, AStripKeepsItsVerticesOutsideTheBoxMarkedBehindTheTexturesRegisters) {
  PlantMesh(0, 6, {2}, {0, 1, 2, 3, 4, 5});
  for (u32 i = 0; i < 4; ++i) Ptr<u32>(kBuffer0 + 16 * 13)[i] = 0xAB000000 + i;  // slot 2
  DrawMachineDecal(model, meshes, caster, F32(0.32f), F32(1.0f));
  EXPECT_EQ(DecalVertexCount, 5u);
  EXPECT_THAT(std::vector<u16>({DecalVertexRemap[0], DecalVertexRemap[1], DecalVertexRemap[2],
                                DecalVertexRemap[3]}),
              ElementsAre(0, 1, 0xFFFF, 2));
  ASSERT_EQ(kicks.size(), 1u);
  const Kick& kick = kicks[0];
  EXPECT_EQ(kick.start, kBuffer0);
  EXPECT_EQ(kick.quadwords, 4 + 1 + 18);
  EXPECT_THAT(Quad(kick, 2), ElementsAre(0x20213B40, 0x8007F406, 0x06, 0));
  EXPECT_THAT(Quad(kick, 4), ElementsAre(0x8006, 0x302A4000, 0x412, 0));
  // Slot 2 is the buffer's but for ADC; slots 3 and 4 close triangles with it.
  EXPECT_THAT(Quad(kick, 5 + 3 * 2 + 2),
              ElementsAre(0xAB000000, 0xAB000001, 0xAB000002, 0xAB008003));
  std::vector<u32> fogs;
  for (u32 k = 0; k < 6; ++k) fogs.push_back(Quad(kick, 5 + 3 * k + 2)[3] & 0x8000);
  EXPECT_THAT(fogs, ElementsAre(0, 0, 0x8000, 0x8000, 0x8000, 0));
  EXPECT_THAT(Quad(kick, 5 + 3 * 0 + 2), ElementsAre(2040 * 16, 2040 * 16, 6 * 16, 16));
  EXPECT_EQ(Packet2dBufferIndex, 1);
}

// Fewer than three in the box, or a part the animation shows nothing of, draws nothing; with no
// part drawn not even the texture's registers are sent.
TEST_F(MachineDecal, APartWithTooFewVerticesInTheBoxSendsNothing) {
  PlantMesh(0, 5, {0, 1, 2}, {0, 1, 2, 3, 4});
  DrawMachineDecal(model, meshes, caster, F32(0.32f), F32(0.0f));
  EXPECT_EQ(DecalVertexCount, 2u);
  EXPECT_TRUE(kicks.empty());
  EXPECT_EQ(Packet2dBufferIndex, 0);
}

// Many kept vertices: the screen records go to memory, and the vertices outside the box are left
// out of the strip, whose tag counts those sent.
TEST_F(MachineDecal, ManyKeptVerticesLeaveTheOnesOutsideTheBoxOutOfTheStrip) {
  PlantMesh(0, 521, {520}, {0, 1, 520, 2, 3});
  DrawMachineDecal(model, meshes, caster, F32(0.32f), F32(0.0f));
  EXPECT_EQ(DecalVertexCount, 520u);
  ASSERT_EQ(kicks.size(), 1u);
  EXPECT_EQ(kicks[0].quadwords, 4 + 1 + 12);
  EXPECT_THAT(Quad(kicks[0], 4), ElementsAre(0x8004, 0x302A4000, 0x412, 0));
  EXPECT_EQ(Quad(kicks[0], 5 + 3 * 2 + 2)[0], 2048u * 16);  // the third one sent is vertex 2
  EXPECT_EQ(ScreenVertexBuffer[519]->x, 2052 * 16);
}

}  // namespace
}  // namespace lifted
