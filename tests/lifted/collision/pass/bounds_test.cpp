// The bounds of an object's collision mesh, its copy in world space, and the marked triangles.

#include <cmath>

#include "lifted/collision/pass/routines.h"
#include "lifted/effects/surfaces/records.h"
#include "lifted/effects/surfaces/routines.h"
#include "lifted/records/mission.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

struct Bounds : GameTest {
  Bounds() {
    PlantFloats(Ptr<void>(0x4D72EC), {1e30, -1e30, 0});  // the bounds' start values
    object->mesh = mesh;
    object->draw_record = New<ObjectDrawRecord>();
    // Scaled by 2, turned a quarter round y (x to -z), moved to (100, 10, -50).
    PlantFloats(object->matrix, {0, 0, -2, 0, 0, 2, 0, 0, 2, 0, 0, 0, 100, 10, -50, 1});
  }

  void Vertices(const std::vector<std::vector<double>>& points) {
    const Ptr<Vec4> vertices = New<Vec4>(static_cast<u32>(points.size()));
    for (u32 i = 0; i < points.size(); ++i) PlantFloats(vertices + i32(i), points[i]);
    mesh->vertices = vertices;
    mesh->vertex_count = static_cast<u32>(points.size());
  }

  Ptr<ObjectDrawRecord> model() const { return object->draw_record; }

  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  const Ptr<CollisionMesh> mesh = NewBytes(0x20).As<CollisionMesh>();
};

TEST_F(Bounds, TheMeshsBoxesGiveTheHeightsTheCentresAndTheReaches) {
  // A box from (0, 0, 0) to (4, 1, 2) in the object's space, one corner with w 0.5.
  Vertices({{0, 0, 0, 1}, {4, 1, 0, 1}, {4, 0, 2, 1}, {0, 1, 2, 0.5}, {2, 0.5, 1, 1}});
  EXPECT_EQ(ComputeObjectBounds(object), 1);
  // The fourth vertex: 2 * (0, 1, 2) turned, plus half of the translation.
  EXPECT_THAT(HostFloats(&QueryWork()->vertices[3]), ElementsAre(54, 7, -25, 0.5));
  EXPECT_THAT(HostFloats(&QueryWork()->vertices[1]), ElementsAre(100, 12, -58, 1));
  EXPECT_EQ(HostFloat(object->lowest_y), 7);
  EXPECT_EQ(HostFloat(object->highest_y), 12);
  EXPECT_THAT(HostFloats(object->local_point), ElementsAre(2, 0.5, 1, 1));
  // The bounding centre is the local centre through the matrix, (102, 11, -54); the reaches are
  // measured from the world box's centre, which the short corner pulls to (79, 9.5, -41.5); the
  // short corner and (104, 10, -58) lie farthest from it.
  EXPECT_THAT(HostFloats(model()->position, 3), ElementsAre(102, 11, -54));
  EXPECT_FLOAT_EQ(HostFloat(model()->radius), std::sqrt(897.25f));
  EXPECT_FLOAT_EQ(HostFloat(model()->sphere_radius), std::sqrt(903.5f));
}

TEST_F(Bounds, MeshesOfFewerThanFourVerticesAreBoundedButRefused) {
  for (u32 count : {0u, 3u}) {
    Vertices({{0, 0, 0, 1}, {4, 1, 0, 1}, {4, 0, 2, 1}});
    mesh->vertex_count = count;
    SurfaceEffectCount = 3;
    EXPECT_EQ(ComputeObjectBounds(object), 0);
    EXPECT_EQ(SurfaceEffectCount, 3);
    EXPECT_EQ(HostFloat(object->highest_y), count == 0 ? -1e30f : 12.0f);
  }
  // No vertex: the start values stand, and the root of the start value for both reaches.
  Vertices({});
  PlantFloats(Ptr<void>(0x4D72F4), {16});
  ComputeObjectBounds(object);
  EXPECT_EQ(HostFloat(object->lowest_y), 1e30f);
  EXPECT_EQ(HostFloat(model()->radius), 4);
  EXPECT_EQ(HostFloat(model()->sphere_radius), 4);
}

TEST_F(Bounds, EachTriangleThatBeginsAtAMarkedElementGoesToTheNextFreeRecord) {
  Vertices({{0, 0, 0, 1}, {4, 1, 0, 1}, {4, 0, 2, 1}, {0, 1, 2, 1}});
  // Two strips: four elements, marked on the first and the third (which begins no triangle),
  // then three elements, marked on the first.
  const Ptr<u8> strips = NewBytes(0x20 + 4 * 16 + 0x20 + 3 * 16).As<u8>();
  const Ptr<MeshPacket> first = strips.As<MeshPacket>();
  const Ptr<MeshPacket> second = strips.As<MeshPacket>(0x20 + 4 * 16);
  first->entry_count = 4;
  second->entry_count = 3;
  for (const Ptr<StripRecord> element :
       {first->entries + 0, first->entries + 2, second->entries + 0}) {
    element->marker = 0x00400040;
  }
  (first->entries + 1)->marker = 0x00400041;
  mesh->strips = first;
  mesh->strip_count = 2;
  SurfaceEffectCount = 5;
  const auto& starts = Stub(StartSurfaceEffect);
  EXPECT_EQ(ComputeObjectBounds(object), 1);
  const Ptr<SurfaceMeshRecord> as_mesh = mesh.As<SurfaceMeshRecord>();
  EXPECT_THAT(starts, ElementsAre(FieldsAre(object, &SurfaceEffectPool[5], as_mesh,
                                            first->entries.As<SurfaceEffectSource>()),
                                  FieldsAre(object, &SurfaceEffectPool[6], as_mesh,
                                            second->entries.As<SurfaceEffectSource>())));
  EXPECT_EQ(SurfaceEffectCount, 7);
  // A mesh without strips walks none, where the game's walk would run on for 2^32 strips.
  mesh->strip_count = 0;
  EXPECT_EQ(ComputeObjectBounds(object), 1);
  EXPECT_EQ(SurfaceEffectCount, 7);
}

TEST_F(Bounds, TheWorldCopyFillsTheScratchpadToItsEndAndNoFurther) {
  std::vector<std::vector<double>> points;
  for (i32 i = 0; i < 1009; ++i) points.push_back({0, double(i), 0, 1});
  Vertices(points);
  PlantFloats(object->matrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  mesh->vertex_count = 1008;
  ComputeObjectBounds(object);
  EXPECT_THAT(HostFloats(Ptr<void>(0x70003FF0)), ElementsAre(0, 1007, 0, 1));
  EXPECT_EQ(HostFloat(object->highest_y), 1007);
  // One more: the copy stops at the scratchpad's end, and the bounds are those of what it holds.
  mesh->vertex_count = 1009;
  EXPECT_EQ(ComputeObjectBounds(object), 1);
  EXPECT_EQ(HostFloat(object->highest_y), 1007);
}

}  // namespace
}  // namespace lifted
