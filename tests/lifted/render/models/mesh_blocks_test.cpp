// Walks over a made-up model's mesh packet blocks: the tagged vertex near a point, the texture
// bases moved, and tagged triangles collapsed.

#include "lifted/render/animation/records.h"
#include "lifted/render/models/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::FloatNear;
using testing::Pointwise;

// Three parts showing meshes 0, 1 and 2, one block each of three vertices (length word 22, 368
// bytes); part 1 is left out.
class MeshBlocks : public GameTest {
 protected:
  MeshBlocks() {
    model->part_count = 3;
    model->shape_count = 3;
    model->parts = New<ModelPart>(3);
    model->parts[1]->left_out = 1;
    model->animation = New<AnimationState>();
    model->animation->current_animation = 2;
    model->animation->track_table[2] = tracks;
    for (i32 i = 0; i < 3; ++i) {
      tracks[i]->node_id = static_cast<u8>(i);
      entries[i]->packet_count = 1;
      Block(i)->length_word = 0x30000000 | 22;  // the top bits are not the length
    }
    model->packet_base = blocks;
    PlantFloats(Ptr<void>(0x4D6D68), {0.5, 0.25});  // the two tag thresholds
  }

  Ptr<MeshPacketBlock> Block(i32 i) const { return blocks.As<MeshPacketBlock>(368 * i); }

  const Ptr<ModelRecord> model = New<ModelRecord>();
  const Ptr<AnimationTrack> tracks = New<AnimationTrack>(3);
  const Ptr<ShapeEntry> entries = New<ShapeEntry>(3);
  const Ptr<u8> blocks = NewBytes(368 * 3 + 64).As<u8>();
};

TEST_F(MeshBlocks, TheFirstTaggedVertexNearThePointGivesItsTrianglesCentre) {
  // A match in the left-out part's block is never seen.
  PlantFloats(Block(1)->vertices[0]->tag, {10, 20, 30, 1});
  const Ptr<MeshVertex> hit = Block(2)->vertices + 0;
  PlantFloats(hit->tag, {10.4, 19.6, 30, 1});
  PlantFloats(hit->position, {0, 3, 6, 9});
  PlantFloats(hit[1]->position, {3, 3, 0, 0});
  PlantFloats(hit[2]->position, {6, 3, 3, 0});
  PlantFloats(hit->second, {7, 8, 9, 1});
  const Ptr<Vec4> point = New<Vec4>(), vector = New<Vec4>();
  EXPECT_EQ(GetPartBoundsPoint(GuestFloat(10), GuestFloat(20), GuestFloat(30), point, vector, model,
                               entries),
            2);
  EXPECT_THAT(HostFloats(point), Pointwise(FloatNear(1e-5f), {3.0f, 3.0f, 3.0f, 9.0f}));
  EXPECT_THAT(HostFloats(vector), ElementsAre(7, 8, 9, 1));

  // Half a unit away is outside; a tag not above the threshold never matches.
  EXPECT_EQ(GetPartBoundsPoint(GuestFloat(10.9), GuestFloat(20), GuestFloat(30), point, vector,
                               model, entries),
            -1);
  hit->tag->w = 0.5f;
  EXPECT_EQ(GetPartBoundsPoint(GuestFloat(10), GuestFloat(20), GuestFloat(30), point, vector, model,
                               entries),
            -1);
}

TEST_F(MeshBlocks, TextureBasesMoveInTheBlocksOfShownMeshesOnly) {
  tracks[1]->node_id = 0xFF;  // part 1 shows nothing, so part 2's block follows part 0's
  Block(0)->tex0 = 0x0000002000000100;
  Block(1)->tex0 = 0x0000004000000200;
  EXPECT_EQ(RelocateModelTextureBases(model, 0x10, 2, entries), -1);
  EXPECT_EQ(Block(0)->tex0, 0x0000002000000100u + 0x10 + (u64{2 * 32} << 32));
  EXPECT_EQ(Block(1)->tex0, 0x0000004000000200u + 0x10 + (u64{2 * 32} << 32));
  EXPECT_EQ(Block(2)->tex0, 0u);
}

TEST_F(MeshBlocks, TaggedTrianglesCollapseToTheirCentre) {
  const Ptr<MeshVertex> first = Block(1)->vertices;
  first->tag->w = 0.25f;  // at the threshold counts
  PlantFloats(first->position, {3, 0, 0, 1});
  PlantFloats(first[1]->position, {0, 3, 0, 1});
  PlantFloats(first[2]->position, {0, 0, 3, 1});
  CollapseTaggedTriangles(model, blocks, entries);
  for (i32 k = 0; k < 3; ++k) {
    EXPECT_THAT(HostFloats(first[k]->position),
                Pointwise(FloatNear(1e-6f), {1.0f, 1.0f, 1.0f, 1.0f}));
  }
  EXPECT_EQ(Block(1)->head, MeshPacketBlock::kCollapsed);
  EXPECT_EQ(Block(0)->head, 0u);
  EXPECT_EQ(Block(2)->head, 0u);
}

}  // namespace
}  // namespace lifted
