// The collision pass of a frame: the tasks' segments and spheres against the hit cylinders of the
// machines and the pool-2 objects, against each other, and against the meshes of both lists.

#include "lifted/collision/pass/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/task.h"
#include "support/game/game_test.h"
#include "walls.h"

namespace lifted {
namespace {

using ContactRoutine = Fn<void(Ptr<TaskRecord>, i32, u32)>;

struct Pass : GameTest {
  Pass() {
    PlantFloats(Ptr<void>(0x4D7318), {-0.001, 0.001});   // the triangle test's parallel band
    PlantFloats(Ptr<void>(0x4D9514), {0});               // and its lower bound
    PlantFloats(Ptr<void>(0x4D7398), {-0.001, 0.001});   // the cylinder test's short segments
    PlantFloats(Ptr<void>(0x4D9528), {0, 0});            // its lower bound; the base-end bound
    PlantFloats(Ptr<void>(0x4D72EC), {1e30, -1e30, 0});  // the bounds' start values
    CurrentMission = NewBytes(0x10).As<MissionHeader>();
    ObjectPools[2] = New<ObjectRecord>(4);
    for (i32 list : {0, 1}) CollisionLists[list]->entries = New<Ptr<ObjectRecord>>(4);
  }

  Ptr<TaskRecord> Task(u8 mode, std::vector<double> from, std::vector<double> direction,
                       double length) {
    const i32 index = activeTaskCount;
    const Ptr<TaskRecord> task = &TaskPool[index];
    activeTaskList[index] = task;
    activeTaskCount = index + 1;
    task->collision_mode = mode;
    PlantFloats(task->position, from);
    PlantFloats(task->direction, direction);
    task->speed = GuestFloat(length);
    task->target_kind = 0xEE;
    task->target_index = 0xEE;
    return task;
  }

  Ptr<TaskRecord> Sphere(u8 mode, std::vector<double> at, double radius, double scale) {
    const Ptr<TaskRecord> task = Task(mode | 0x04, at, {0, 0, 0, 0}, 0);
    task->descriptor = New<TaskDescriptor>();
    task->descriptor.Load()->collision_radius = GuestFloat(radius);
    task->scale->x = GuestFloat(scale);
    return task;
  }

  // An upright cylinder hanging from (x, 10, 0): radius 2, down to y 0.
  static void Cylinder(Ptr<ObjectRecord> object, double x) {
    PlantFloats(object->position, {x, 10, 0, 1});
    object->radius = GuestFloat(2);
    object->height = GuestFloat(10);
  }

  Ptr<ObjectRecord> Wall(i32 list, double x, u8 surface, u16 code, u16 mount = 0) {
    const Ptr<ObjectRecord> wall = New<ObjectRecord>();
    const i32 index = CollisionLists[list]->count;
    CollisionLists[list]->entries.Load()[index] = wall;
    CollisionLists[list]->count = index + 1;
    BuildWall(*this, wall, x, surface, code, mount);
    return wall;
  }

  const ContactRoutine contact{0xF2000};
};

TEST_F(Pass, ASegmentHitsTheLastCylinderInWalkOrderButNeverItsOwner) {
  MachineCount = 2;
  Cylinder(&MachineObjects[0], 0);
  Cylinder(&MachineObjects[1], 20);
  CurrentMission->object_counts[2] = 2;
  Cylinder(ObjectPools[2], 40);
  Cylinder(ObjectPools[2].Load() + 1, 60);
  (ObjectPools[2].Load() + 1)->flags = 0x0004;  // left out, as a pool-2 object
  const Ptr<TaskRecord> from_machine = Task(0x01, {-10, 5, 0, 1}, {1, 0, 0, 0}, 80);
  from_machine->side = 2;  // machine 0's
  from_machine->owner = 0;
  const Ptr<TaskRecord> from_object = Task(0x01, {-10, 5, 0, 1}, {1, 0, 0, 0}, 80);
  from_object->side = 1;  // pool-2 object 0's
  from_object->owner = 0;
  const Ptr<TaskRecord> short_one = Task(0x01, {-10, 5, 0, 1}, {1, 0, 0, 0}, 5);
  const Ptr<TaskRecord> idle = Task(0x00, {-10, 5, 0, 1}, {1, 0, 0, 0}, 80);
  const Ptr<TaskRecord> for_meshes = Task(0x02, {-10, 5, 0, 1}, {1, 0, 0, 0}, 80);

  RunCollisionPass();

  // Kind 1 is a pool-2 object, kind 2 a machine.
  EXPECT_THAT(std::vector<u32>({from_machine->target_kind, from_machine->target_index,
                                from_machine->contact_mode, from_machine->collision_mode}),
              ElementsAre(1, 0, 1, 0));
  EXPECT_THAT(std::vector<u32>({from_object->target_kind, from_object->target_index,
                                from_object->contact_mode, from_object->collision_mode}),
              ElementsAre(2, 1, 1, 0));
  for (const Ptr<TaskRecord> untouched : {short_one, idle, for_meshes}) {
    EXPECT_EQ(untouched->target_kind, 0xEE);
    EXPECT_EQ(untouched->contact_mode, 0);
  }
  EXPECT_EQ(short_one->collision_mode, 0x01);
  EXPECT_EQ(for_meshes->collision_mode, 0x02);
  // The cylinder test leaves the last hit: the point of the line nearest pool-2 object 0's axis,
  // and how far along the line the wall lies, 50 - 2.
  // The unit direction comes out a little short of 1.
  EXPECT_THAT(HostFloats(QueryWork()->contact, 3), ElementsAre(testing::FloatNear(40, 1e-4), 5, 0));
  EXPECT_NEAR(HostFloat(QueryWork()->distance), 48, 1e-4);
}

TEST_F(Pass, ASphereTasksContactRoutineHearsOfEachCylinderAndTaskItTouches) {
  std::vector<std::tuple<u32, i32, u32>> heard;
  Stub(contact, [&](Ptr<TaskRecord> task, i32 kind, u32 other) {
    heard.emplace_back(task.address, kind, other);
  });
  MachineCount = 2;
  Cylinder(&MachineObjects[0], 0);
  Cylinder(&MachineObjects[1], 20);
  const Ptr<TaskRecord> sphere = Sphere(0x01, {0, 5, 0, 1}, 1, 2);  // radius 2, in machine 0
  sphere->contact_routine = contact;
  const Ptr<TaskRecord> near_sphere = Sphere(0x01, {0, 5, 2.5, 1}, 1, 1);  // 2.5 < 2 + 1
  const Ptr<TaskRecord> far_sphere = Sphere(0x01, {0, 5, 3, 1}, 1, 1);     // 3 = 2 + 1
  // Segments past the sphere's centre at 1.2 and at 1.6. The test takes the radius for its
  // square, so the second, though within the radius, does not touch.
  const Ptr<TaskRecord> near_segment = Task(0x01, {1.2, 5, -10, 1}, {0, 0, 1, 0}, 20);
  const Ptr<TaskRecord> far_segment = Task(0x01, {1.6, 5, -10, 1}, {0, 0, 1, 0}, 20);
  for (const Ptr<TaskRecord> own : {near_segment, far_segment}) own->side = 2, own->owner = 0;
  const Ptr<TaskRecord> mesh_sphere = Sphere(0x02, {0, 5, 0, 1}, 1, 1);  // not in this phase
  mesh_sphere->contact_routine = contact;

  RunCollisionPass();

  EXPECT_THAT(heard, ElementsAre(FieldsAre(sphere.address, 2, 0),
                                 FieldsAre(sphere.address, 3, near_sphere.address),
                                 FieldsAre(sphere.address, 3, near_segment.address)));
  EXPECT_EQ(far_sphere->contact_mode, 0);
  EXPECT_EQ(sphere->collision_mode, 0x05);  // A sphere's contacts record nothing in it.
}

// Object 257's index reaches the owner test and the contact routine whole; only the hit record
// keeps its low byte, so the task of object 1 is not taken for its own.
TEST_F(Pass, APoolTwoObjectPastTheFirst256IsTestedAndHeardByItsWholeIndex) {
  std::vector<std::tuple<u32, i32, u32>> heard;
  Stub(contact, [&](Ptr<TaskRecord> task, i32 kind, u32 other) {
    heard.emplace_back(task.address, kind, other);
  });
  CurrentMission->object_counts[2] = 258;
  ObjectPools[2] = New<ObjectRecord>(258);
  for (i32 j = 0; j < 257; ++j) (ObjectPools[2].Load() + j)->flags = 0x0002;  // left out
  Cylinder(ObjectPools[2].Load() + 257, 40);
  const Ptr<TaskRecord> from_object_1 = Task(0x01, {30, 8, 0, 1}, {1, 0, 0, 0}, 20);
  from_object_1->side = 1;
  from_object_1->owner = 1;
  const Ptr<TaskRecord> sphere = Sphere(0x01, {40, 2, 0, 1}, 1, 1);  // 6 below the segment
  sphere->contact_routine = contact;

  RunCollisionPass();

  EXPECT_THAT(std::vector<u32>({from_object_1->target_kind, from_object_1->target_index,
                                from_object_1->contact_mode, from_object_1->collision_mode}),
              ElementsAre(1, 1, 1, 0));
  EXPECT_THAT(heard, ElementsAre(FieldsAre(sphere.address, 1, 257)));
}

TEST_F(Pass, MeshHitsShortenOrEndTheTaskAndMarkThePoolOneObjects) {
  // The segments cross the walls at x 5 (pool 1) and x 10 (pool 0) inside their first triangle.
  const Ptr<ObjectRecord> far_wall = Wall(0, 10, 0x21, 0x0107);
  const Ptr<ObjectRecord> near_wall = Wall(1, 5, 0x31, 0x0203);
  const Ptr<TaskRecord> shortened = Task(0x0A, {0, 3, -2, 1}, {1, 0, 0, 0}, 20);
  const Ptr<TaskRecord> ended = Task(0x02, {0, 3, -2, 1}, {1, 0, 0, 0}, 20);
  const Ptr<TaskRecord> mounted_only = Task(0x01, {0, 3, -2, 1}, {1, 0, 0, 0}, 20);
  const Ptr<TaskRecord> above = Task(0x02, {0, 10.5, -2, 1}, {1, 0, 0, 0}, 20);

  RunCollisionPass();

  // Pool 0's wall first, which shortens the segment to 10; then pool 1's, nearer, to 5.
  EXPECT_EQ(HostFloat(shortened->speed), 5);
  EXPECT_EQ(shortened->collision_mode, 0x0A);
  EXPECT_EQ(shortened->contact_mode, 2);
  EXPECT_EQ(shortened->contact_kind, 0x31);
  EXPECT_EQ(shortened->hit_object_ref, 0x4203);
  // The first hit ends it: pool 1's wall is not tried.
  EXPECT_EQ(HostFloat(ended->speed), 20);
  EXPECT_EQ(ended->collision_mode, 0);
  EXPECT_EQ(ended->contact_kind, 0x21);
  EXPECT_EQ(ended->hit_object_ref, 0x0107);
  // Pool 1's wall is not mounted, so the first pass leaves it out.
  EXPECT_EQ(mounted_only->contact_mode, 0);
  EXPECT_EQ(mounted_only->collision_mode, 0x01);
  EXPECT_EQ(above->contact_mode, 0);
  EXPECT_EQ(above->collision_mode, 0x02);

  // Mounted, it is tried in the first pass, and a hit ends the task there.
  near_wall->info.Load()->mount_link = 0x0401;
  mounted_only->speed = GuestFloat(20);
  RunCollisionPass();
  EXPECT_EQ(mounted_only->collision_mode, 0);
  EXPECT_EQ(mounted_only->contact_kind, 0x31);
  EXPECT_EQ(mounted_only->hit_object_ref, 0x4203);
  EXPECT_EQ(HostFloat(mounted_only->speed), 20);
  (void)far_wall;
}

TEST_F(Pass, WithBothListsEmptyNoTaskChanges) {
  const Ptr<TaskRecord> both = Task(0x0B, {0, 3, -2, 1}, {1, 0, 0, 0}, 20);
  const Ptr<TaskRecord> meshes = Task(0x02, {0, 3, -2, 1}, {1, 0, 0, 0}, 20);
  const std::vector<u8> before = HostBytes(both, 0x180), before_meshes = HostBytes(meshes, 0x180);
  RunCollisionPass();
  EXPECT_EQ(HostBytes(both, 0x180), before);
  EXPECT_EQ(HostBytes(meshes, 0x180), before_meshes);
}

}  // namespace
}  // namespace lifted
