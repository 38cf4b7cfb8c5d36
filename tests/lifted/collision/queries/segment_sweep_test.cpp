/*
 * Tests the segment sweeps and the casts built on them, which find the nearest wall along a
 * segment through two object lists. A sweep culls each object with two stubbed tests, transforms
 * the mesh's vertices into the work area, walks its strips and shortens the segment at a hit. It
 * returns the surface and leaves the distance, object and code in the sweep work area; a cast
 * takes two points and returns the hit word. The second sweep and cast differ in passing over
 * mounted objects of the second list.
 */
#include "lifted/collision/pass/routines.h"
#include "lifted/collision/queries/routines.h"
#include "mesh_fixture.h"
#include "runtime/core/cop1.h"
#include "runtime/core/vu_upper.h"

namespace lifted {
namespace {

// The facing windows of both sweeps' two passes.
const Ptr<F32> kFacingWindows{0x4D72CC};

class SegmentSweepTest : public MeshTest {
 public:
  SegmentSweepTest() {
    PlantFloats(kFacingWindows, {-0.01, 0.01, -0.01, 0.01, -0.01, 0.01, -0.01, 0.01});
    StubPending();
    StubPassTests();
  }

  // The w of 7 is a marker: each end point is expected to carry it over from the start.
  Ptr<Vec4> start = NewVector(0, 0, 0.5, 7);
  Ptr<Vec4> along_x = NewVector(1, 0, 0, 0);
  Ptr<Vec4> end = New<Vec4>();
};

TEST_F(SegmentSweepTest, TheNearerOfTwoMeshesHoldsTheHitInEitherListOrderAndRoundingMode) {
  struct Case {
    double first_list_wall, second_list_wall;
    bool nearer_in_second;
  };
  for (const bool nearest : {false, true}) {
    // These switches are global and outlive the test, so they are put back at its end. The checks
    // between are EXPECTs, which do not return early and so cannot skip that.
    ps2host::FpuRoundNearest = ps2host::Cop2RoundNearest = nearest;
    for (const Case& c : {Case{6, 3, true}, Case{3, 6, false}}) {
      const Ptr<ObjectRecord> first = NewWall(c.first_list_wall, 5, 6);
      const Ptr<ObjectRecord> second = NewWall(c.second_list_wall, 7, 8);
      first->player = 0x21;
      second->player = 0x42;
      List(0, {first});
      List(1, {second});

      // The segment crosses each wall inside its second triangle.
      const i32 surface = SweepSegmentAgainstObjects(start, along_x, end, 10.0f);
      const Ptr<SegmentSweepWork> work = SweepWork();
      EXPECT_EQ(work->hit, 1);
      EXPECT_EQ(Host(work->distance), 3.0f);
      EXPECT_EQ(Host(work->length), 3.0f);
      EXPECT_EQ(work->hit_object, c.nearer_in_second ? second : first);
      // An object of the second list has 0x4000 added to its player code: 0x42 becomes 0x4042,
      // while 0x21 from the first list stays as it is.
      EXPECT_EQ(work->hit_code, c.nearer_in_second ? 0x4042 : 0x21);
      EXPECT_EQ(surface, c.nearer_in_second ? 8 : 6);
      EXPECT_THAT(Floats(end), ElementsAre(3, 0, 0.5, 7));
      EXPECT_EQ(Host(work->half_extent), 1.5f);  // Half the shortened segment.
    }
  }
  ps2host::FpuRoundNearest = ps2host::Cop2RoundNearest = false;
}

TEST_F(SegmentSweepTest, NothingHitLeavesTheFullSegmentAndTheOldHitWords) {
  const Ptr<ObjectRecord> beyond = NewWall(12, 1, 1);
  List(0, {beyond});
  List(1, {});
  SweepWork()->hit_object = beyond;
  SweepWork()->distance = 99.0f;

  EXPECT_EQ(SweepSegmentAgainstObjects(start, along_x, end, 10.0f), 0);
  EXPECT_EQ(SweepWork()->hit, 0);
  EXPECT_EQ(Host(SweepWork()->length), 10.0f);
  // A miss resets hit and length but not the distance, so hit must be checked before the distance
  // is used.
  EXPECT_EQ(Host(SweepWork()->distance), 99.0f);
  EXPECT_THAT(Floats(end), ElementsAre(10, 0, 0.5, 7));
}

TEST_F(SegmentSweepTest, TheCullingTestsGetTheSegmentAndTheirRejectionSkipsTheMesh) {
  const Ptr<ObjectRecord> wall = NewWall(3, 1, 1);
  wall->draw_record.Load()->radius = 2.0f;
  // The w is the radius for the segment test, 1.5, and is separate from the model's radius of 2
  // used by the test in x and z.
  PlantFloats(&wall->draw_record.Load()->position, {4, 5, 6, 1.5});
  List(0, {wall});
  List(1, {});
  std::vector<float> midpoints;
  const auto& radius = Stub(OutsideRadiusXZ, [&](Ptr<ObjectRecord>, Ptr<Vec4> point, F32) {
    // The values are copied during the call, because the recorded arguments keep just the pointer.
    midpoints = Floats(point);
    return 0;
  });
  const auto& sphere = Stub(OutsideSegmentRadius);

  SweepSegmentAgainstObjects(start, along_x, end, 10.0f);
  EXPECT_THAT(midpoints, ElementsAre(5, 0, 0.5, 7));
  ASSERT_EQ(radius.size(), 1u);
  EXPECT_EQ(std::get<0>(radius[0]), wall);
  EXPECT_EQ(Host(std::get<2>(radius[0])), 7.0f);  // The half extent 5 and the model's radius 2.
  ASSERT_EQ(sphere.size(), 1u);
  EXPECT_EQ(std::get<0>(sphere[0]), &wall->draw_record.Load()->position);
  EXPECT_EQ(std::get<1>(sphere[0]), &SweepWork()->start);
  EXPECT_EQ(std::get<2>(sphere[0]), along_x);
  EXPECT_EQ(Host(std::get<3>(sphere[0])), 1.5f);
  EXPECT_EQ(Host(std::get<4>(sphere[0])), 10.0f);
  EXPECT_EQ(SweepWork()->hit, 1);

  // An answer of 1 means outside, so the wall at 3 is skipped although the segment crosses it.
  Stub(OutsideSegmentRadius, [](auto...) { return 1; });
  EXPECT_EQ(SweepSegmentAgainstObjects(start, along_x, end, 10.0f), 0);
  EXPECT_EQ(SweepWork()->hit, 0);
}

TEST_F(SegmentSweepTest, TheSecondSweepPassesOverMountedObjectsOfTheSecondListOnly) {
  const Ptr<ObjectRecord> mounted = NewWall(3, 1, 1);
  mounted->info = New<u8>(0x80).As<ObjectInfoRecord>();
  mounted->info.Load()->mount_link = 0xFC00;
  const Ptr<ObjectRecord> behind = NewWall(6, 2, 2);
  // Objects of the second list need an info record here, since the second sweep reads mount_link
  // from it; this one's link is left unset.
  behind->info = New<u8>(0x80).As<ObjectInfoRecord>();
  List(0, {});
  List(1, {mounted, behind});
  PlantFloats(Ptr<F32>(0x4D72DC), {-0.01, 0.01, -0.01, 0.01});

  EXPECT_EQ(SweepSegmentSkippingMountedObjects(start, along_x, end, 10.0f), 2);
  EXPECT_EQ(SweepWork()->hit_object, behind);
  EXPECT_EQ(SweepSegmentAgainstObjects(start, along_x, end, 10.0f), 1);
  EXPECT_EQ(SweepWork()->hit_object, mounted);

  // The same mounted wall is hit once it is in the first list, where the link is not considered.
  List(0, {mounted});
  List(1, {});
  EXPECT_EQ(SweepSegmentSkippingMountedObjects(start, along_x, end, 10.0f), 1);
}

// A wall made of the mesh's last four vertices, moved 1 along x by the object's matrix.
Ptr<ObjectRecord> NewWallAtTheEndOf(MeshTest& test, u32 vertex_count) {
  // vertex_count must be at least 4, or last - 3 wraps around. The filler vertices belong to no
  // strip and just push the wall to the end of the vertex area.
  std::vector<std::vector<double>> vertices(vertex_count, {0, 0, 0});
  const u32 last = vertex_count - 1;
  vertices[last - 3] = {2, -1, -1}, vertices[last - 2] = {2, -1, 1};
  vertices[last - 1] = {2, 1, -1}, vertices[last] = {2, 1, 1};
  const Ptr<ObjectRecord> object =
      test.NewObject(vertices, {{.vertices = {last - 3, last - 2, last - 1, last}}});
  object->matrix->translation->x = 1.0f;
  return object;
}

TEST_F(SegmentSweepTest, AMeshThatFillsTheVertexAreaIsTestedToItsLastVertex) {
  List(0, {NewWallAtTheEndOf(*this, kMeshVertexCapacity)});
  List(1, {});

  SweepSegmentAgainstObjects(start, along_x, end, 10.0f);
  // This is the last 16-byte slot of the 16 KB scratchpad at 0x70000000. It holds the final
  // vertex, (2, 1, 1), after the matrix has moved it to x 3.
  EXPECT_THAT(Floats(Ptr<Vec4>(0x70003FF0)), ElementsAre(3, 1, 1, 1));
  EXPECT_EQ(SweepWork()->hit, 1);
  EXPECT_EQ(Host(SweepWork()->distance), 3.0f);
}

TEST_F(SegmentSweepTest, AMeshLargerThanTheVertexAreaIsLeftOutInsteadOfOverrunningIt) {
  List(0, {NewWallAtTheEndOf(*this, kMeshVertexCapacity + 1)});
  List(1, {});
  // A value to watch: a single vertex transformed into the area would overwrite it.
  SweepWork()->vertices[0]->x = 42.0f;

  EXPECT_EQ(StopTextOf([&] { SweepSegmentAgainstObjects(start, along_x, end, 10.0f); }), "");
  EXPECT_EQ(SweepWork()->hit, 0);
  EXPECT_EQ(Host(SweepWork()->vertices[0]->x), 42.0f);
}

TEST_F(SegmentSweepTest, StripsThatAreSkippedOrTooShortGiveNoTriangleAndTheWalkGoesOn) {
  // All three strips lie at x 3, so the surface tells which was hit. Marker 0x80 skips the first,
  // and two entries make no triangle in the second. The walk must still step over both to reach
  // the third, whose second triangle has surface 4.
  const Ptr<ObjectRecord> wall =
      NewObject({{3, -1, -1}, {3, -1, 1}, {3, 1, -1}, {3, 1, 1}},
                {{.vertices = {0, 1, 2, 3}, .marker_a = 0x80, .surfaces = {1, 1}},
                 {.vertices = {1, 2}, .surfaces = {2, 2}},
                 {.vertices = {0, 1, 2, 3}, .surfaces = {3, 4}}});
  List(0, {wall});
  List(1, {});
  EXPECT_EQ(SweepSegmentAgainstObjects(start, along_x, end, 10.0f), 4);

  // The strips are still in place, so the miss shows that a count of 0 is respected.
  wall->mesh.Load()->strip_count = 0;
  EXPECT_EQ(StopTextOf([&] { SweepSegmentAgainstObjects(start, along_x, end, 10.0f); }), "");
  EXPECT_EQ(SweepWork()->hit, 0);
}

TEST_F(SegmentSweepTest, ACastSweepsFromItsFirstPointTowardTheSecondAndReportsTheHitWord) {
  List(0, {NewWall(3, 1, 2)});
  List(1, {NewWall(2, 9, 9)});
  Ptr<Vec4> target = NewVector(8, 0, 0.5, 1);
  // The second list's mounted wall would be nearer: only the first cast sees it.
  const Ptr<ObjectRecord> mounted = CollisionLists[1]->entries.Load()[0];
  mounted->info = New<u8>(0x80).As<ObjectInfoRecord>();
  mounted->info.Load()->mount_link = 1;
  PlantFloats(Ptr<F32>(0x4D72DC), {-0.01, 0.01, -0.01, 0.01});
  Stub(OutsideRadiusXZ);
  Stub(OutsideSegmentRadius);

  // The result is the hit word 1, not the wall's surface 9.
  EXPECT_EQ(CastSegment(start, target, end), 1);
  EXPECT_EQ(Host(SweepWork()->distance), 2.0f);
  EXPECT_THAT(Floats(end), ElementsAre(2, 0, 0.5, 7));
  EXPECT_EQ(CastSegmentAlt(start, target, end), 1);
  EXPECT_EQ(Host(SweepWork()->distance), 3.0f);
  EXPECT_THAT(stub_calls().back(), FieldsAre(OutsideSegmentRadius.pc, testing::_, 0x156F5C));

  const Ptr<Vec4> short_of_it = NewVector(1, 0, 0.5, 1);
  EXPECT_EQ(CastSegment(start, short_of_it, end), 0);
  // The reach is the distance between the two points, 1, so both walls lie beyond it. The end
  // takes its w from the start, 7, not from the target.
  EXPECT_THAT(Floats(end), ElementsAre(1, 0, 0.5, 7));
  EXPECT_EQ(Host(SweepWork()->length), 1.0f);
}

}  // namespace
}  // namespace lifted
