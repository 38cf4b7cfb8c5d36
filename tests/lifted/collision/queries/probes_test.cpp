/*
 * Tests the probes that look for ground or a ceiling near a point, and a longer sweep that sets
 * its end above the ground, on flat made-up floors and walls. An area probe walks the receivers
 * carried by the querier's ground, and a pool probe walks the first object pool. Triangles go to a
 * stubbed test that answers through hit and contact in the work area. A ground probe also records
 * what it found on the querier, replacing its ground, so a test that probes again has to restore
 * the area first.
 */
#include "lifted/collision/pass/routines.h"
#include "lifted/collision/queries/routines.h"
#include "lifted/records/machine.h"
#include "mesh_fixture.h"

namespace lifted {
namespace {

class ProbeTest : public MeshTest {
 public:
  ProbeTest() {
    StubPending();
    StubPassTests();
  }

  Ptr<ObjectRecord> NewFloor(double at, u16 first_surface, u16 second_surface) {
    const Ptr<ObjectRecord> floor =
        NewObject({{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {0, 0, 0}},
                  {{.vertices = {0, 1, 2, 3}, .surfaces = {first_surface, second_surface}}});
    // The height is in the matrix and not in the vertices, so a probe sees it only after
    // transforming them.
    floor->matrix->translation->y = GuestFloat(at);
    floor->mesh.Load()->probe_enable = 1;
    floor->draw_record.Load()->second_matrices = New<Matrix4>();
    return floor;
  }

  // Nodes are pushed at the head of the list, so walking the vector backwards leaves the receivers
  // in the order of carried.
  Ptr<ObjectRecord> NewQuerier(const std::vector<Ptr<ObjectRecord>>& carried) {
    const Ptr<ObjectRecord> ground = New<ObjectRecord>();
    ground->draw_record = New<ObjectDrawRecord>();
    for (auto it = carried.rbegin(); it != carried.rend(); ++it) {
      const Ptr<ReceiverNode> node = New<ReceiverNode>();
      node->object = *it;
      node->next = ground->receivers;
      ground->receivers = node;
    }
    const Ptr<ObjectRecord> querier = New<ObjectRecord>();
    querier->ground = ground;
    return querier;
  }

  // A made-up triangle test: a contact at the first corner's height where the point lies over the
  // triangle in x and z.
  template <class Routine>
  void StubOverTest(const Routine& routine) {
    Stub(routine, [](Ptr<Vec4> a, Ptr<Vec4> b, Ptr<Vec4> c, Ptr<Vec4> p) {
      const auto side = [&](Ptr<Vec4> from, Ptr<Vec4> to) {
        return (Host(to->x) - Host(from->x)) * (Host(p->z) - Host(from->z)) -
               (Host(to->z) - Host(from->z)) * (Host(p->x) - Host(from->x));
      };
      // Consecutive triangles of a strip wind in opposite directions, so either sign is accepted
      // if all three sides agree. A point on an edge has a side of 0 and counts as inside.
      const float ab = side(a, b), bc = side(b, c), ca = side(c, a);
      QueryWork()->hit = (ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0);
      if (QueryWork()->hit) QueryWork()->contact->y = a->y;
    });
  }

  Ptr<Vec4> output = New<Vec4>();
};

TEST_F(ProbeTest, TheAreaProbeTakesTheNearestGroundAndCountsProbesOnTheSamePair) {
  const Ptr<ObjectRecord> far = NewFloor(5, 0x0102, 0x0104);
  const Ptr<ObjectRecord> near = NewFloor(3, 0x0106, 0x0108);
  const Ptr<ObjectRecord> querier = NewQuerier({far, near});
  StubOverTest(TestColumnAgainstTriangle);
  const Ptr<Vec4> point = NewVector(0.5, 0, 0.5, 2);

  // The querier starts on the near floor's pair at step 11, so the first probe counts to 12 and
  // the second shows the count staying there.
  querier->matrix_pair = near->draw_record.Load()->second_matrices;
  querier->pair_step = 11;
  for (const i8 steps : {12, 12}) {
    // The return value is the first floor accepted, while the height, ground and ground type come
    // from the nearest. The point has x + z above 0, so it lies in the second triangle, and 0x0108
    // gives type 0x08 by its low byte.
    EXPECT_EQ(CollideWithAreaObjects(querier, point, output, 10.0f, 0.5f), far);
    EXPECT_THAT(Floats(output), ElementsAre(0.5, 3, 0.5, 2));
    EXPECT_EQ(Host(querier->shadow_plane_y), 3.0f);
    EXPECT_EQ(querier->ground, near);
    EXPECT_EQ(querier->ground_type, 0x08);
    EXPECT_EQ(querier->pair_step, steps);
    EXPECT_EQ(QueryWork()->touched[1], near);
    // The probe has just made the near floor the ground, and that floor carries no receivers.
    querier->ground = NewQuerier({far, near})->ground;  // Back on the area for the next call.
  }

  // Ground of another pair starts the count again.
  const Ptr<Matrix4> old_pair = querier->matrix_pair;
  near->draw_record.Load()->second_matrices = New<Matrix4>();
  CollideWithAreaObjects(querier, point, output, 10.0f, 0.5f);
  EXPECT_EQ(querier->pair_step, 0);
  EXPECT_EQ(querier->previous_matrix_pair, old_pair);
  EXPECT_EQ(querier->matrix_pair, near->draw_record.Load()->second_matrices);
}

TEST_F(ProbeTest, WithNoTriangleMetTheProbesSweepUpwardForTheirGround) {
  const Ptr<ObjectRecord> roof = NewFloor(5, 0, 0);
  roof->draw_record.Load()->second_matrices = New<Matrix4>();
  std::vector<std::vector<float>> directions;
  const auto& sweeps =
      Stub(SweepSegmentAgainstObjects, [&](Ptr<Vec4>, Ptr<Vec4> direction, Ptr<Vec4>, F32) {
        directions.push_back(Floats(direction));
        // The ground must come from these work area words, as the stub's return value is 0. Even
        // so, the probes return null and leave the output at the full reach.
        QueryWork()->hit = 1;
        QueryWork()->hit_object = roof;
        return 0;
      });
  const Ptr<ObjectRecord> querier = NewQuerier({});
  List(0, {});
  const Ptr<Vec4> point = NewVector(0.5, 0, 0.5, 2);

  EXPECT_EQ(CollideWithAreaObjects(querier, point, output, 10.0f, 0.5f), nullptr);
  EXPECT_EQ(querier->ground, roof);
  EXPECT_EQ(Host(output->y), 10.0f);
  // Cleared so that finding the roof here again proves a second write.
  querier->ground = nullptr;
  EXPECT_EQ(CollideWithObjectList(querier, point, output, 4.0f, 0.5f), nullptr);
  EXPECT_EQ(querier->ground, roof);
  EXPECT_EQ(Host(output->y), 4.0f);
  EXPECT_THAT(sweeps, ElementsAre(FieldsAre(point, testing::_, testing::_, F32(10.0f)),
                                  FieldsAre(point, testing::_, testing::_, F32(4.0f))));
  EXPECT_THAT(directions, ElementsAre(ElementsAre(0, 1, 0, 1), ElementsAre(0, 1, 0, 1)));
  EXPECT_THAT(StubCallNames(), testing::Contains("SweepSegmentAgainstObjects"));
}

TEST_F(ProbeTest, TheCeilingProbeKeepsTheLowestOverheadSurface) {
  const Ptr<ObjectRecord> high = NewFloor(-3, 0, 0), low = NewFloor(-1, 0, 0);
  const Ptr<ObjectRecord> marked = NewFloor(-0.5, 0, 0);  // Not a ceiling strip.
  // Only the first entry is marked, yet the point lies in the second triangle: the first entry
  // decides for the whole strip. Unmarked, this floor at -0.5 would beat the one at -1.
  marked->mesh.Load()->strips.Load()->entries[0]->surface = 2;
  StubOverTest(TestColumnAboveTriangle);
  PlantFloats(Ptr<F32>(0x4D729C), {0.25});

  const Ptr<ObjectRecord> querier = NewQuerier({high, low, marked});
  EXPECT_EQ(ProbeCeilingOnAreaObjects(querier, NewVector(0.5, 0, 0.5), output, 4.0f, 1.0f), high);
  EXPECT_EQ(Host(output->y), -1.0f);
  EXPECT_EQ(ProbeCeilingOnAreaObjects(NewQuerier({}), NewVector(0.5, 0, 0.5), output, 4.0f, 1.0f),
            nullptr);
  EXPECT_EQ(Host(output->y), -4.25f);  // Its reach and the margin above the point.
}

TEST_F(ProbeTest, TheProbesOfTheFirstPoolFindTheNearestSurface) {
  const Ptr<ObjectRecord> pool = New<ObjectRecord>(3);
  MoveRecord<ObjectRecord>(pool, NewFloor(5, 0, 0x21));
  MoveRecord<ObjectRecord>(pool + 1, NewFloor(3, 0, 0x0A));
  MoveRecord<ObjectRecord>(pool + 2, NewFloor(1, 1, 1));  // Its strip is of another class.
  ObjectPools[0] = pool;
  CurrentMission = New<u8>(0x10).As<MissionHeader>();
  CurrentMission.Load()->object_counts[0] = 3;
  StubOverTest(TestUpwardSegmentAgainstTriangle);
  StubOverTest(TestColumnAgainstTriangle);
  const Ptr<Vec4> point = NewVector(0.5, 0, 0.5, 2);
  const Ptr<F32> ground_y = New<F32>();

  // The result is the surface plus one, 0x0A + 1, which leaves 0 free to mean no ground. The floor
  // at y 1 is nearer than the one at 3, but its first surface of 1 rules it out.
  EXPECT_EQ(ProbeGroundUnderPoint(point, ground_y), 0x0B);
  EXPECT_EQ(Host(*ground_y), 3.0f);
  // The fifth vertex came after a group of three and a single one.
  EXPECT_THAT(Floats(&QueryWork()->vertices[3]), ElementsAre(1, 1, 1, 1));

  const Ptr<ObjectRecord> querier = New<ObjectRecord>();
  EXPECT_EQ(FindGroundInPoolObjects(querier, point, output, 10.0f, 0.5f), 0);
  EXPECT_THAT(Floats(output), ElementsAre(0.5, 3, 0.5, 2));
  EXPECT_EQ(querier->ground, pool + 1);
  EXPECT_EQ(querier->ground_type, 0x0A);
  EXPECT_EQ(Host(querier->shadow_plane_y), 3.0f);

  CurrentMission.Load()->object_counts[0] = 0;
  EXPECT_EQ(ProbeGroundUnderPoint(point, ground_y), 0);
  // With no ground found the height is still written, as a far value of 65536, so callers must
  // test the return value.
  EXPECT_EQ(Host(*ground_y), 65536.0f);
}

class ObjectListSweepTest : public ProbeTest {
 public:
  ObjectListSweepTest() {
    // The last three values can be followed in the first test: the end is pulled back by 0.5, the
    // ground probe starts 2 higher, and it reaches 20.
    PlantFloats(Ptr<F32>(0x4D72B0), {-0.01, 0.01, -0.01, 0.01, 0.5, 2, 20});
    CurrentPlayer = 1;
    MachineObjects[1]->ground = New<ObjectRecord>();
  }
  Ptr<Vec4> start = NewVector(0, 0, 0.5, 3);
  Ptr<Vec4> along_x = NewVector(1, 0, 0, 0);
};

TEST_F(ObjectListSweepTest, TheEndIsPulledBackFromTheLastHitAndSetAboveTheGround) {
  // A later triangle up to 6 beyond the first one replaces it.
  List(0, {NewWall(3, 0, 0)});
  List(1, {NewWall(8, 0, 0)});
  Stub(ProbeCeilingOnAreaObjects);
  std::vector<std::vector<float>> probes;
  const auto& grounds =
      Stub(CollideWithAreaObjects,
           [&](Ptr<ObjectRecord> stand_in, Ptr<Vec4> probe, Ptr<Vec4> found, F32, F32) {
             EXPECT_EQ(stand_in->ground, MachineObjects[1]->ground);
             probes.push_back(Floats(probe));
             found->y = 1.0f;
             return stand_in;
           });
  const Ptr<Vec4> end = New<Vec4>();

  // The wall at 8 is 5 beyond the one at 3, within the 6 allowed, so it becomes the hit: 8 - 0.5
  // gives x 7.5, and 0 - 2 gives y -2.
  EXPECT_EQ(SweepObjectList(start, along_x, end, 10.0f), 1);
  EXPECT_THAT(probes, ElementsAre(ElementsAre(7.5, -2, 0.5, 3)));
  EXPECT_EQ(Host(std::get<3>(grounds[0])), 20.0f);
  // Ground 3 below the probe point: the end goes 5 above it.
  EXPECT_THAT(Floats(end), ElementsAre(7.5, -4, 0.5, 3));
}

TEST_F(ObjectListSweepTest, AnEndNearerThanSevenIsStretchedAlongItsDirection) {
  List(0, {});
  List(1, {});
  const Ptr<Vec4> end = New<Vec4>();
  // With nothing hit, the end keeps the start's height, and the output y stays 0.
  EXPECT_EQ(SweepObjectList(start, along_x, end, 3.0f), 0);
  // 2.5 from the start, stretched to 7: toward zero, 2.5 / 2.5 is 0.99999994.
  EXPECT_THAT(Floats(end), ElementsAre(7.0f * 0.99999994f, 0, 0.5, 3));
}

}  // namespace
}  // namespace lifted
