#include <cmath>

#include "lifted/collision/pass/routines.h"
#include "lifted/collision/queries/routines.h"
#include "mesh_fixture.h"

namespace lifted {
namespace {

class ShapeQueryTest : public MeshTest {
 public:
  ShapeQueryTest() {
    StubPending();
    StubPassTests();
  }

  // The querying object, standing on a ground object that carries `carried`.
  Ptr<ObjectRecord> NewQuerier(const std::vector<Ptr<ObjectRecord>>& carried) {
    const Ptr<ObjectRecord> ground = New<ObjectRecord>();
    ground->draw_record = New<ObjectDrawRecord>();
    Ptr<ReceiverNode> last = nullptr;
    for (const Ptr<ObjectRecord> object : carried) {
      const Ptr<ReceiverNode> node = New<ReceiverNode>();
      node->object = object;
      if (last) {
        last->next = node;
      } else {
        ground->receivers = node;
      }
      last = node;
    }
    const Ptr<ObjectRecord> querier = New<ObjectRecord>();
    querier->ground = ground;
    return querier;
  }

  // A square floor from -1 to 1 in x and z at y = at, as one strip of two triangles.
  Ptr<ObjectRecord> NewFloor(double at, std::vector<u32> order, u16 first_surface,
                             u16 second_surface) {
    const Ptr<ObjectRecord> floor =
        NewObject({{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}},
                  {{.vertices = order, .surfaces = {first_surface, second_surface}}});
    floor->matrix->translation->y = GuestFloat(at);
    return floor;
  }

  // A made-up ground test: a contact where the probe's point lies over the triangle in x and z,
  // at the height of its first corner.
  void StubGroundTest() {
    Stub(TestColumnAgainstTriangle, [this](Ptr<Vec4> a, Ptr<Vec4> b, Ptr<Vec4> c, Ptr<Vec4> p) {
      EXPECT_EQ(p, &QueryWork()->position);
      ground_tests.push_back({a.address, b.address, c.address});
      QueryWork()->hit = Over(a, b, c, p) ? 1 : 0;
      if (QueryWork()->hit) QueryWork()->contact->y = a->y;
    });
  }

  static bool Over(Ptr<Vec4> a, Ptr<Vec4> b, Ptr<Vec4> c, Ptr<Vec4> p) {
    const auto side = [&](Ptr<Vec4> from, Ptr<Vec4> to) {
      return (Host(to->x) - Host(from->x)) * (Host(p->z) - Host(from->z)) -
             (Host(to->z) - Host(from->z)) * (Host(p->x) - Host(from->x));
    };
    const float ab = side(a, b), bc = side(b, c), ca = side(c, a);
    return (ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0);
  }

  std::vector<std::vector<u32>> ground_tests;
  Ptr<Vec4> output = New<Vec4>();
};

constexpr u32 kVertex0 = 0x70000100;

TEST_F(ShapeQueryTest, ACylinderOnATwoTriangleStripTakesItsHeightTypeAndGround) {
  struct Case {
    std::vector<u32> order;
    std::vector<float> normal;
  };
  // The same floor, wound either way: the normal is turned to point up (toward smaller y).
  for (const Case& c :
       {Case{{0, 1, 2, 3}, {0, -1, 0, 0}}, Case{{0, 2, 1, 3}, {-0.0f, -1, -0.0f, 0}}}) {
    ground_tests.clear();
    const Ptr<ObjectRecord> floor = NewFloor(5, c.order, 0x0301, 0x0705);
    floor->mesh.Load()->ground_enable = 1;
    const Ptr<ObjectRecord> querier = NewQuerier({floor});
    querier->shadow_plane_y = 6.0f;
    StubGroundTest();
    const Ptr<Vec4> point = NewVector(0.5, 0, 0.5, 3);

    EXPECT_EQ(ResolveGroundContact(querier, point, output, 10.0f, 0.75f), floor);
    EXPECT_THAT(Floats(output), ElementsAre(0.5, 5, 0.5, 3));
    EXPECT_EQ(Host(querier->contact_height), 5.0f);
    EXPECT_EQ(querier->contact_ground_type, 0x05);
    EXPECT_EQ(querier->ground, floor);
    EXPECT_EQ(QueryWork()->touched[0], floor);
    EXPECT_THAT(Floats(&QueryWork()->normal),
                ElementsAre(c.normal[0], c.normal[1], c.normal[2], 0));
    EXPECT_EQ(Host(QueryWork()->radius_squared), 0.5625f);
    // Both triangles are tested, with the corners transformed into the work area.
    EXPECT_THAT(ground_tests,
                ElementsAre(ElementsAre(kVertex0 + 16 * c.order[0], kVertex0 + 16 * c.order[1],
                                        kVertex0 + 16 * c.order[2]),
                            ElementsAre(kVertex0 + 16 * c.order[1], kVertex0 + 16 * c.order[2],
                                        kVertex0 + 16 * c.order[3])));
    EXPECT_THAT(Floats(&QueryWork()->vertices[3]), ElementsAre(1, 5, 1, 1));
  }
}

TEST_F(ShapeQueryTest, TheGroundContactKeepsTheHighestContactAndTheFirstThatLoweredTheLimit) {
  const Ptr<ObjectRecord> lower = NewFloor(5, {0, 1, 2, 3}, 1, 1);
  const Ptr<ObjectRecord> higher = NewFloor(3, {0, 1, 2, 3}, 0x0201, 0x0201);
  const Ptr<ObjectRecord> level = NewFloor(10, {0, 1, 2, 3}, 1, 1);  // At the limit: not taken.
  for (const Ptr<ObjectRecord> floor : {lower, higher, level})
    floor->mesh.Load()->ground_enable = 1;
  const Ptr<ObjectRecord> querier = NewQuerier({lower, higher, level});
  const Ptr<ObjectRecord> old_ground = querier->ground;
  querier->shadow_plane_y = 3.0f;  // A contact at it does not change the ground object.
  StubGroundTest();

  EXPECT_EQ(ResolveGroundContact(querier, NewVector(0.5, 0, 0.5), output, 10.0f, 0.5f), lower);
  EXPECT_EQ(Host(output->y), 3.0f);
  EXPECT_EQ(Host(querier->contact_height), 3.0f);
  EXPECT_EQ(querier->contact_ground_type, 0x01);
  EXPECT_EQ(querier->ground, old_ground);
  // The level floor had a contact too, though not one that was taken.
  EXPECT_THAT(std::vector<u32>({QueryWork()->touched[0].Load().address,
                                QueryWork()->touched[1].Load().address,
                                QueryWork()->touched[2].Load().address}),
              ElementsAre(lower.address, higher.address, level.address));
}

TEST_F(ShapeQueryTest, AProbeWithoutAGroundObjectWritesNothing) {
  const Ptr<ObjectRecord> querier = New<ObjectRecord>();
  PlantFloats(output, {9, 9, 9, 9});
  QueryWork()->radius = 7.0f;
  const Ptr<Vec4> point = NewVector(1, 2, 3);
  EXPECT_EQ(ResolveGroundContact(querier, point, output, 10.0f, 0.5f), nullptr);
  EXPECT_EQ(MoveCylinderAgainstAreaObjects(querier, point, point, output, 1.0f, 1.0f), nullptr);
  EXPECT_EQ(CollideWithAreaObjects(querier, point, output, 10.0f, 0.5f), nullptr);
  EXPECT_EQ(ProbeCeilingOnAreaObjects(querier, point, output, 10.0f, 0.5f), nullptr);
  EXPECT_THAT(Floats(output), ElementsAre(9, 9, 9, 9));
  EXPECT_EQ(Host(QueryWork()->radius), 7.0f);
  EXPECT_TRUE(stub_calls().empty());
}

TEST_F(ShapeQueryTest, TheTouchedListShiftsOnceItIsFull) {
  std::vector<Ptr<ObjectRecord>> floors;
  for (i32 i = 0; i < 9; ++i) {
    floors.push_back(NewFloor(9 - i, {0, 1, 2, 3}, 1, 1));
    floors.back()->mesh.Load()->ground_enable = 1;
  }
  const Ptr<Ptr<ObjectRecord>> touched = QueryWork()->touched;
  touched[7] = Ptr<ObjectRecord>(0x1234);  // Left from an earlier query.
  const Ptr<ObjectRecord> querier = NewQuerier(floors);
  StubGroundTest();

  ResolveGroundContact(querier, NewVector(0.5, 0, 0.5), output, 10.0f, 0.5f);
  std::vector<u32> slots;
  for (i32 i = 0; i < 8; ++i) slots.push_back(touched[i].Load().address);
  EXPECT_THAT(
      slots, ElementsAre(floors[2].address, floors[3].address, floors[4].address, floors[5].address,
                         floors[6].address, 0x1234, floors[7].address, floors[8].address));
}

// A square wall in the plane x = 3, and a made-up side test that touches it when the cylinder
// reaches it, at the point of the plane nearest the centre.
class CylinderMoveTest : public ShapeQueryTest {
 public:
  CylinderMoveTest() {
    wall = NewWall(3, 0, 0);
    wall->mesh.Load()->move_enable = 1;
    wall->mesh.Load()->strips.Load()->entries[0]->marker_a = 255;
    Stub(TestCylinderAgainstTriangle,
         [this](Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4> p, F32 radius, F32 height) {
           tests.push_back({Host(p->x), Host(radius), Host(height)});
           const bool reaches = std::fabs(Host(p->x) - 3.0f) < Host(radius);
           QueryWork()->hit = reaches ? 1 : 0;
           if (reaches) QueryWork()->contact->x = 3.0f, QueryWork()->contact->z = p->z;
         });
  }

  Ptr<ObjectRecord> wall;
  std::vector<std::vector<float>> tests;
};

TEST_F(CylinderMoveTest, AStepIntoAWallEndsItsRadiusAwayAtTheStartsHeight) {
  const Ptr<ObjectRecord> querier = NewQuerier({wall});
  const Ptr<Vec4> start = NewVector(0, 4, 0.5, 2), step = NewVector(2.5, 1, 0, 0);

  EXPECT_EQ(MoveCylinderAgainstAreaObjects(querier, start, step, output, 1.0f, 2.0f), wall);
  EXPECT_THAT(Floats(output), ElementsAre(2, 4, 0.5, 2));
  // The second triangle is tested from where the first one pushed the centre.
  EXPECT_THAT(tests, ElementsAre(ElementsAre(2.5, 1, 2), ElementsAre(2, 1, 2)));
  EXPECT_EQ(Host(QueryWork()->position->y), 5.0f);
}

TEST_F(CylinderMoveTest, ThePoolMoveTestsEveryFirstPoolRecordOneHigher) {
  const Ptr<ObjectRecord> pool = New<ObjectRecord>(2);
  MoveRecord<ObjectRecord>(pool + 1, wall);
  (pool + 0)->mesh = wall->mesh;
  (pool + 0)->flags = ObjectRecord::kSwitchedOff;
  ObjectPools[0] = pool;
  CurrentMission = New<u8>(0x10).As<MissionHeader>();
  CurrentMission.Load()->object_counts[0] = 2;
  const Ptr<Vec4> start = NewVector(0, 4, 0.5, 2), step = NewVector(2.5, 1, 0, 0);

  // The game's data reaches it with the registers of the area move: an object in a0 that it does
  // not read, then the start, the step and the output.
  const Fn<i32(Ptr<ObjectRecord>, Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>, F32, F32)> as_area_move(
      MoveCylinderAgainstPoolObjects.pc);
  EXPECT_EQ(as_area_move(New<ObjectRecord>(), start, step, output, 1.0f, 2.0f), 0);
  EXPECT_THAT(Floats(output), ElementsAre(2, 4, 0.5, 2));
  EXPECT_EQ(tests.size(), 2u);
  EXPECT_EQ(Host(QueryWork()->position->y), 4.0f);
}

}  // namespace
}  // namespace lifted
