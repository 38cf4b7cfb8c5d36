/*
 * Checks the matrix that places a preview at the marked vertices of a model. Each test builds a
 * small two-part model whose vertices carry marker values, then runs the centroid search directly
 * or through the matrix builder. Positions grow linearly with their index, so the resulting
 * coordinates reveal which vertices were counted.
 */
#include <gtest/gtest.h>

#include <vector>

#include "lifted/menu/graphics/routines.h"
#include "lifted/render/chains/records.h"
#include "lifted/render/objects/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

float Host(F32 value) { return __builtin_bit_cast(float, value.bits); }

struct Vertex {
  float marker, f20, f24, weight;
  u16 position;
};

class PreviewMatrixTest : public GameTest {
 protected:
  // Two parts of one strip each, the second after an empty strip; positions i at (i, 2i, 3i, 1).
  Ptr<MenuModelData> Model(const std::vector<Vertex>& first, const std::vector<Vertex>& second) {
    const Ptr<MenuModelData> model = NewBytes(0x1000).As<MenuModelData>();
    const Ptr<u8> base = model.As<u8>();
    model->parts = 2;
    const Ptr<Vec4> positions = (base + 0xC00).As<Vec4>();
    for (i32 i = 0; i < 16; ++i) {
      positions[i]->x = ToFloat(i);
      positions[i]->y = ToFloat(2 * i);
      positions[i]->z = ToFloat(3 * i);
      positions[i]->w = 1.0f;
    }
    const auto fill = [&](Ptr<PartDataRecord> part, i32 at, const std::vector<Vertex>& vertices,
                          bool empty_first) {
      part->strip_count = empty_first ? 2 : 1;
      part->strips = Ptr<ModelStrip>(at);  // offsets from the model's start
      part->positions = Ptr<Vec4>(0xC00);
      part->normals = Ptr<Vec4>(0xC00);
      Ptr<ModelStrip> strip = (base + at).As<ModelStrip>();
      // The second part's vertices start 32 bytes further on, behind the empty strip, so the
      // search has to step over a strip header to find them.
      if (empty_first) strip = (base + at + 32).As<ModelStrip>();
      strip->vertex_count = static_cast<u16>(vertices.size());
      for (u32 k = 0; k < vertices.size(); ++k) {
        const Ptr<ModelStripVertex> v = strip->vertices[k];
        v->marker = GuestFloat(vertices[k].marker);
        v->unk14 = GuestFloat(vertices[k].f20);
        v->unk18 = GuestFloat(vertices[k].f24);
        v->weight = GuestFloat(vertices[k].weight);
        v->index = vertices[k].position;
        // Normals share the positions' array but are indexed one higher, so a normal's x of 7 can
        // be told from the position at 6.
        v->colour_index = static_cast<u16>(vertices[k].position + 1);
      }
    };
    fill(model->part[0], 0x100, first, false);
    fill(model->part[1], 0x400, second, true);
    return model;
  }
};

TEST_F(PreviewMatrixTest, TheFirstThreeMarkersAcrossPartsAreAveragedOnTheStartMatrix) {
  MarkerWeightThreshold = 0.5f;
  // Vertices at index 9 are the ones that must be passed over. Against marker 4.0, a distance of
  // 0.25 matches and 0.5 does not; the two middle values must stay inside -1 and 1, and a weight
  // equal to the 0.5 threshold is too low. The last vertex would match, but three have been found
  // by then.
  const Ptr<MenuModelData> model =
      Model({{4.5f, 0, 0, 1, 9},
             {3.75f, 0.9f, -0.9f, 1, 1},
             {4.0f, 1.0f, 0, 1, 9},
             {4.0f, 0, 0, 0.5f, 9},
             {4.25f, 0, 0, 1, 2}},
            {{3.5f, 0, 0, 1, 9}, {4.0f, 0, -1.0f, 1, 9}, {4.0f, 0, 0, 1, 6}, {4.0f, 0, 0, 1, 9}});
  PlantFloats(IdentityMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  const Ptr<PreviewPlacement> target = NewBytes(80).As<PreviewPlacement>();
  // The first word lies outside the matrix, so this value shows that the builder leaves it alone.
  target.As<u32>()[0] = 0x77;
  BuildPreviewMatrix(target, model, 4.0f);
  EXPECT_EQ(target.As<u32>()[0], 0x77u);
  const Ptr<F32> rows = target->matrix.As<F32>();
  EXPECT_EQ(rows[0], F32(1.0f));
  EXPECT_EQ(rows[5], F32(1.0f));
  // Positions 1, 2 and 6: (9, 18, 27) times the VU0's third.
  EXPECT_NEAR(Host(rows[12]), 3.0f, 1e-5f);
  EXPECT_NEAR(Host(rows[13]), 6.0f, 1e-5f);
  EXPECT_NEAR(Host(rows[14]), 9.0f, 1e-5f);
  EXPECT_EQ(rows[15], F32(1.0f));

  const Ptr<Vec4> position = NewVector(0, 0, 0, 0);
  const Ptr<Vec4> normal = NewVector(5, 5, 5, 5);
  FindMarkerCentroid(model, position, normal, 4.0f);
  EXPECT_EQ(normal->x, F32(7.0f));  // the third marker's, index 7
}

TEST_F(PreviewMatrixTest, FewerThanThreeMarkersLeaveTheFirstOrTheSum) {
  MarkerWeightThreshold = 0.5f;
  const Ptr<MenuModelData> model = Model({{2.0f, 0, 0, 1, 1}}, {{2.0f, 0, 0, 1, 3}});
  const Ptr<Vec4> position = NewVector(9, 9, 9, 9);
  const Ptr<Vec4> normal = NewVector(5, 5, 5, 5);
  // Two matches at x 1 and 3 leave the plain sum 4, not the average 2. The w is still 1, and the
  // normal keeps its 5 because no third match was there to supply one.
  FindMarkerCentroid(model, position, normal, 2.0f);
  EXPECT_EQ(position->x, F32(4.0f));
  EXPECT_EQ(position->w, F32(1.0f));
  EXPECT_EQ(normal->x, F32(5.0f));

  const Ptr<PreviewPlacement> target = NewBytes(80).As<PreviewPlacement>();
  BuildPreviewMatrix(target, model, 7.0f);  // no such marker: row 3 is zero
  EXPECT_EQ(target->matrix.As<F32>()[12], F32(0.0f));
}

}  // namespace
}  // namespace lifted
