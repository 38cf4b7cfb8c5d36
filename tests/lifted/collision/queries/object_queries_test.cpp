/*
 * Runs the queries that look for machines and third-pool objects near a point or a moving
 * cylinder, against a small made-up mission. The base fixture supplies two machines and three pool
 * records; derived fixtures stub the cylinder overlap test, which leaves its hit and contact in
 * the query work area for the query to read. The probe tests follow a height limit from object to
 * object, and the push-out tests check where an overlapped cylinder ends up. Heights grow
 * downward, so an object's top is its y minus its height.
 */
#include <cmath>

#include "lifted/collision/pass/routines.h"
#include "lifted/collision/queries/routines.h"
#include "lifted/records/machine.h"
#include "mesh_fixture.h"

namespace lifted {
namespace {

class ObjectQueryTest : public MeshTest {
 public:
  // This runs before a derived fixture's constructor, whose own TestCylinderOverlap stub then
  // replaces the one set here.
  ObjectQueryTest() {
    StubPending();
    StubPassTests();
    CurrentMission = New<u8>(0x10).As<MissionHeader>();
    pool = New<ObjectRecord>(3);
    ObjectPools[2] = pool;
    CurrentMission.Load()->object_counts[2] = 3;
    MachineCount = 2;
  }

  static void Place(Ptr<ObjectRecord> record, double x, double y, double z, double radius,
                    double height) {
    PlantFloats(&record->position, {x, y, z, 1});
    record->radius = GuestFloat(radius);
    record->height = GuestFloat(height);
  }

  Ptr<ObjectRecord> pool;
  Ptr<Vec4> output = New<Vec4>();
};

// Every cylinder met overlaps, with its own y as the contact.
class ObjectProbeTest : public ObjectQueryTest {
 public:
  ObjectProbeTest() {
    Stub(TestCylinderOverlap, [this](Ptr<Vec4> object, Ptr<Vec4> query, F32, F32, F32, F32) {
      EXPECT_EQ(query, &QueryWork()->position);
      // The stub is handed the object's position, 0x10 into its record; subtracting that gives the
      // record address the cases list.
      met.push_back(object.address - 0x10);
      QueryWork()->hit = 1;
      QueryWork()->contact->y = object->y;
    });
    Place(&MachineObjects[0], 0, 5, 0, 1, 1);
    Place(&MachineObjects[1], 0, 3, 0, 1, 1);
    pool[0]->flags = ObjectRecord::kFinished;  // Out of the third pool's pass.
    Place(pool + 1, 0, 1.8, 0, 1, 0.1);
    Place(pool + 2, 0, 1.5, 0, 1, 0.5);
  }

  std::vector<u32> met;
};

TEST_F(ObjectProbeTest, TheProbesLowerTheirLimitByEachObjectTheyAccept) {
  const Ptr<ObjectRecord> m0 = &MachineObjects[0], m1 = &MachineObjects[1];
  const Ptr<Vec4> low = NewVector(7, 0, 8, 2), high = NewVector(7, 10, 8, 2);
  struct Case {
    std::function<Ptr<ObjectRecord>()> run;
    Ptr<ObjectRecord> result;
    float y;
    std::vector<u32> met;
  };
  // The returned object need not be the one that set the height: the second run returns m1, while
  // 1.0 is the top of pool + 2, 1.5 - 0.5. The querying object, or the player's own machine, is
  // absent from each met list.
  const Case cases[] = {
      // Down from y 0, reaching 10: the limit falls to each object's top, 4, 2, 1.7 and 1.0.
      {[&] { return FindHitObjectAt(pool + 1, low, output, 10.0f, 1.0f); },
       pool + 2,
       1.0f,
       {m0.address, m1.address, (pool + 2).address}},
      {[&] { return FindHitObjectAtForPlayer(0, low, output, 10.0f, 1.0f); },
       m1,
       1.0f,
       {m1.address, (pool + 1).address, (pool + 2).address}},
      // Up from y 10: the limit falls to each object's y.
      {[&] { return FindHitObjectAtB(pool + 1, high, output, 10.0f, 1.0f); },
       m0,
       1.5f,
       {m0.address, m1.address, (pool + 2).address}},
      {[&] { return FindHitObjectAtBForPlayer(1, high, output, 10.0f, 1.0f); },
       m0,
       1.5f,
       {m0.address, (pool + 1).address, (pool + 2).address}},
  };
  for (const Case& c : cases) {
    met.clear();
    EXPECT_EQ(c.run(), c.result);
    EXPECT_EQ(Host(output->y), c.y);
    EXPECT_EQ(Host(output->w), 2.0f);
    EXPECT_EQ(met, c.met);
  }
}

TEST_F(ObjectProbeTest, AnObjectLevelWithThePointIsNotBelowIt) {
  Place(&MachineObjects[0], 0, 0, 0, 1, 1);
  MachineCount = 1;
  CurrentMission.Load()->object_counts[2] = 0;
  // The object's top is at y -1, above the point, so nothing is accepted and the output keeps the
  // full reach, 0 + 10.
  EXPECT_EQ(FindHitObjectAt(nullptr, NewVector(0, 0, 0), output, 10.0f, 1.0f), nullptr);
  EXPECT_EQ(Host(output->y), 10.0f);
}

TEST_F(ObjectProbeTest, APlayerWhoseMachineIsSwitchedOffFindsNothing) {
  MachineObjects[1]->flags = ObjectRecord::kSwitchedOff;
  EXPECT_EQ(FindHitObjectAtForPlayer(1, NewVector(1, 2, 3), output, 10.0f, 1.0f), nullptr);
  // The point comes back as given, without the reach added: y is 2, not 12.
  EXPECT_THAT(Floats(output), ElementsAre(1, 2, 3, 1));
  EXPECT_TRUE(met.empty());
}

// Overlap as the cylinder test finds it, with the rim point of the object that faces the query.
class PushOutTest : public ObjectQueryTest {
 public:
  PushOutTest() {
    // The query comes first here and the object second, the reverse of the probes' stub. A hit
    // divides by the distance, so the placed axes must not coincide.
    Stub(TestCylinderOverlap, [](Ptr<Vec4> query, Ptr<Vec4> object, F32 query_radius, F32,
                                 F32 object_radius, F32) {
      const float dx = Host(query->x) - Host(object->x), dz = Host(query->z) - Host(object->z);
      const float distance = std::sqrt(dx * dx + dz * dz);
      QueryWork()->hit = distance < Host(query_radius) + Host(object_radius) ? 1 : 0;
      if (!QueryWork()->hit) return;
      QueryWork()->contact->x = GuestFloat(Host(object->x) + dx / distance * Host(object_radius));
      QueryWork()->contact->z = GuestFloat(Host(object->z) + dz / distance * Host(object_radius));
    });
    // The margins differ so that a mix-up shows in the result: the machine push below uses 0.25,
    // the player query's pool push 0.375.
    PlantFloats(Ptr<F32>(0x4D72A0), {0.125, 0.375, 0.25, 0.5});
  }
};

TEST_F(PushOutTest, AnOverlappedObjectPushesTheCylinderClearByTheMargin) {
  Place(&MachineObjects[0], 0, 0, 0, 1, 1);
  Place(&MachineObjects[1], 10, 0, 0, 1, 1);
  Place(pool + 0, 1.75, 0, -3, 1, 1);  // Out of reach.
  // The stepped cylinder stands at x 1, within 1.5 of this object's axis at 1.75, so the flag is
  // what keeps it out.
  pool[1]->flags = ObjectRecord::kFinished;
  Place(pool + 1, 1.75, 0, 0, 1, 1);
  CurrentMission.Load()->object_counts[2] = 2;
  const Ptr<Vec4> start = NewVector(0.5, 4, 0, 2), step = NewVector(0.5, 1, 0, 0);

  // 1 + 0.5 + the machines' margin 0.25 from the machine's axis.
  EXPECT_EQ(FindHitObjectPushOut(nullptr, start, step, output, 0.5f, 2.0f), &MachineObjects[0]);
  EXPECT_THAT(Floats(output), ElementsAre(1.75, 4, 0, 2));
  EXPECT_EQ(Host(QueryWork()->position->y), 5.0f);

  // The player's own machine is left out; the third pool's margin is its own.
  Place(pool + 0, 1, 0, 1.25, 1, 1);
  // The stepped point is (1, 0) in x and z, so the object's near rim is at z 0.25. The radius 0.5
  // and the margin 0.375 carry the cylinder on to about -0.625.
  EXPECT_EQ(FindHitObjectPushOutForPlayer(0, start, step, output, 0.5f, 2.0f), pool + 0);
  // Toward zero, 1 / 1.25 is 0.79999995: the unit vector falls a little short of 1.
  EXPECT_THAT(Floats(output), ElementsAre(1, 4, 0.25f - 0.87499994f, 2));
}

TEST_F(PushOutTest, AMachineSwitchedOffIsNotMovedAtAll) {
  MachineObjects[0]->flags = ObjectRecord::kSwitchedOff;
  const Ptr<Vec4> start = NewVector(0.5, 4, 0, 2), step = NewVector(0.5, 1, 0, 0);
  EXPECT_EQ(FindHitObjectPushOutForPlayer(0, start, step, output, 0.5f, 2.0f), nullptr);
  // This is start plus step in full, y included, where a push keeps the start's y of 4.
  EXPECT_THAT(Floats(output), ElementsAre(1, 5, 0, 2));
}

}  // namespace
}  // namespace lifted
