// Directions through the sine table, a task's random heading and the large entity objects.
#include "lifted/effects/pool/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/tables.h"
#include "lifted/records/task.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Entry k holds k, so each product names the two entries that made it.
class SineSteps : public GameTest {
 protected:
  SineSteps() {
    for (i32 k = 0; k < 5120; ++k) SineTable[k] = GuestFloat(k);
  }
  static float Sine(int k) { return float(k); }
  static float Cosine(int k) { return float(k + 1024); }
};

TEST_F(SineSteps, TheAnglesPickTheirStepsAndWrapIntoTheTable) {
  PlantFloats(Ptr<F32>(0x4D8798), {8192});  // a turn of 8192: two units a step
  struct Case {
    double elevation, heading;
    int i, j;
  };
  const std::vector<Case> cases = {
      {0, 0, 0, 0},
      {2, 7, 1, 3},
      {8192, 8191.5, 0, 4095},  // a whole turn is step 0; a hair under it the last step
      {-2, -1.5, 4095, 0},      // one step back wraps; less than a step truncates to 0
      {-8194, 16390, 4095, 3},
  };
  for (const Case& c : cases) {
    const Ptr<Vec4> angles = NewVector(c.elevation, c.heading, 5, 6);
    const Ptr<Vec4> direction = New<Vec4>();
    AnglesToDirection(direction, angles);
    EXPECT_THAT(HostFloats(direction),
                ElementsAre(Cosine(c.i) * Sine(c.j), Sine(c.i), Cosine(c.i) * Cosine(c.j), 1))
        << c.elevation << ", " << c.heading;
  }
}

TEST_F(SineSteps, TheDirectionMayOverwriteItsAngles) {
  PlantFloats(Ptr<F32>(0x4D8798), {4096});
  const Ptr<Vec4> both = NewVector(3, 10, 0, 0);
  AnglesToDirection(both, both);
  EXPECT_THAT(HostFloats(both),
              ElementsAre(Cosine(3) * Sine(10), Sine(3), Cosine(3) * Cosine(10), 1));
}

TEST_F(SineSteps, ARandomHeadingScalesTheDescriptorsValueAndDrawsTwoSteps) {
  std::vector<i32> draws = {0x12340005, 0x7FFF0800};
  size_t drawn = 0;
  Stub(RandomNext, [&] { return draws.at(drawn++); });
  const Ptr<TaskDescriptor> descriptor = New<TaskDescriptor>();
  const Ptr<TaskRecord> task = New<TaskRecord>();
  task->descriptor = descriptor;
  descriptor->collision_radius = 1.5f;
  task->scale->x = 4.0f;
  RandomizeTaskDirection(task);
  EXPECT_EQ(drawn, 2u);
  EXPECT_EQ(HostFloat(task->speed), 6.0f);
  // Steps 5 and 0x800 of a unit length.
  EXPECT_THAT(HostFloats(&task->direction),
              ElementsAre(Cosine(5) * Sine(0x800), -Sine(5), Cosine(5) * Cosine(0x800), 1));
}

TEST_F(GameTest, OnlyEntitiesWhoseObjectIsNumber50Or51Count) {
  const Ptr<EntityRecord> entities = New<EntityRecord>(4);
  const Ptr<ObjectRecord> objects = New<ObjectRecord>(4);
  EntityTable = entities;
  EntityCount = 4;
  const u16 numbers[] = {49, 50, 51, 52};
  for (i32 k = 0; k < 4; ++k) {
    entities[k]->object = objects + k;
    objects[k]->model_id = numbers[k];
  }
  EXPECT_EQ(IsEntityRef50or51(1, 0), 0);
  EXPECT_EQ(IsEntityRef50or51(1, 1), 1);
  EXPECT_EQ(IsEntityRef50or51(1, 2), 1);
  EXPECT_EQ(IsEntityRef50or51(1, 3), 0);
  EXPECT_EQ(IsEntityRef50or51(2, 1), 0);  // a machine is never one
  EXPECT_EQ(IsEntityRef50or51(1, 4), 0);  // beyond the table
  EXPECT_EQ(IsEntityRef50or51(1, -1), 0);
  entities[1]->object = nullptr;
  EXPECT_EQ(IsEntityRef50or51(1, 1), 0);
}

}  // namespace
}  // namespace lifted
