// Moving an entity's object with collision, by a step and by its root animation.
#include "lifted/collision/queries/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/entity.h"
#include "lifted/render/animation/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Checks how an entity's object is moved across the ground by a given step or by its root
// animation, and how the root's animated rotation turns it. The fixture links entity and object
// both ways and replaces the two collision queries with stubs that write back a moved point less a
// scripted push along x. A test scripts the pushes, calls a move, then reads the object's
// position, the result flags and the recorded query arguments. The pushes of the object query are
// taken by call number, so the call record and the script must stay in step. The last test uses
// its own records and a stubbed key track.
struct Moving : GameTest {
  Moving() {
    entity->object = object;
    object->entity = entity;
    object->position->Set(10.0f, 50.0f, 20.0f, 3.0f);
    object->radius = 2.0f, object->height = 8.0f;
    // An identity matrix makes the object's axes the world's, until a test turns its rows.
    for (i32 i = 0; i < 4; ++i) object->matrix->rows[i]->lanes[i] = 1.0f;
    // The two lifts differ, so a start height of 49 or 48 shows which one a move used.
    CollisionLift = 1.0f;
    AnimationCollisionLift = 2.0f;
    Stub(UpdateChildNodeMatrix);
    // Each query moves the cylinder by the step, less what it takes off.
    objects = &Stub(FindHitObjectPushOut, [this](Ptr<ObjectRecord>, Ptr<Vec4> start, Ptr<Vec4> step,
                                                 Ptr<Vec4> moved, F32, F32) {
      // The recorded argument is just a pointer, so the step's numbers are copied out while the
      // query runs.
      object_steps.push_back(HostFloats(step));
      return Push(start, step, moved, object_push.at(objects->size() - 1));
    });
    areas = &Stub(
        MoveCylinderAgainstAreaObjects,
        [this](Ptr<ObjectRecord>, Ptr<Vec4> start, Ptr<Vec4> step, Ptr<Vec4> moved, F32, F32) {
          area_steps.push_back(HostFloats(step));
          return Push(start, step, moved, area_push);
        });
  }
  // Stands in for both queries. The step's y is ignored and the push comes off x: start 10, step 4
  // and push 1 give 13. A nonzero push returns an object, which the mover takes as a hit; null
  // means nothing was met.
  Ptr<ObjectRecord> Push(Ptr<Vec4> start, Ptr<Vec4> step, Ptr<Vec4> moved, double push) {
    moved->Set(start->x + step->x - GuestFloat(push), start->y, start->z + step->z, start->w);
    return push != 0 ? object : nullptr;
  }
  const Ptr<EntityRecord> entity = New<EntityRecord>();
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  std::vector<double> object_push = {0, 0};
  double area_push = 0;
  std::vector<std::vector<float>> object_steps, area_steps;
  const Calls<Ptr<ObjectRecord>, Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>, F32, F32>* objects;
  const Calls<Ptr<ObjectRecord>, Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>, F32, F32>* areas;
};

// Result bit 2 stands for a hit in the object query and bit 1 for one in the area query. When both
// are set the move is given up and x stays 10. The object query runs a second time only if the
// area query hit and the first object query did not, so a push of 0.5 there turns flags 1 into 3.
TEST_F(Moving, TheStagesReportTheirHitsAndBothKindsTogetherKeepThePosition) {
  struct Case {
    double first, area, second;
    i32 flags;
    float x;
  } cases[] = {
      {0, 0, 0, 0, 14}, {1, 0, 0, 2, 13}, {0, 1, 0, 1, 13}, {0, 1, 0.5, 3, 10}, {1, 1, 0, 3, 10},
  };
  for (const Case& c : cases) {
    // The moves change the position, so it is put back for the next case.
    object->position->Set(10.0f, 50.0f, 20.0f, 3.0f);
    object_push = {c.first, c.second};
    area_push = c.area;
    ForgetStubCalls();
    // The object stub picks its push by the number of recorded calls, so the record must be
    // emptied for the next case to start at the first push.
    const_cast<Calls<Ptr<ObjectRecord>, Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>, F32, F32>*>(objects)
        ->clear();
    object_steps.clear(), area_steps.clear();
    EXPECT_EQ(MoveObjectWithCollision(entity, object, NewVector(4, 6, 1, 9)), c.flags) << c.first;
    EXPECT_EQ(HostFloat(object->position->x), c.x) << c.first << " " << c.area;
    EXPECT_EQ(HostFloat(object->position->y), 50.0f);
    // The fourth component tells a kept position from a written one: 3 is the value planted at the
    // start, 1 comes with a completed move.
    EXPECT_EQ(HostFloat(object->position->w), c.flags == 3 ? 3.0f : 1.0f);
    EXPECT_EQ(objects->size(), c.area != 0 && c.first == 0 ? 2u : 1u);
  }
  // The first query gets the step across, the next the step that the first left.
  EXPECT_THAT(object_steps.at(0), ElementsAre(4, 0, 1, 1));
  // The steps are those of the last case, where the first query took 1 off the 4 along x.
  EXPECT_THAT(area_steps.at(0), ElementsAre(3, 0, 1, 1));
  const auto& [own, start, step, moved, radius, height] = objects->at(0);
  // The cylinder's foot is raised by CollisionLift, 50 to 49, and its height shortened by the same
  // amount, 8 to 7. The object's own y is still 50 after the move.
  EXPECT_THAT(HostFloats(start), ElementsAre(10, 49, 20, 3));
  EXPECT_EQ(radius, F32(2.0f));
  EXPECT_EQ(height, F32(7.0f));
}

TEST_F(Moving, TheCorrectionIsWhatTheCollisionsTookOffInTheObjectsAxes) {
  // Turned a quarter: the local x axis is world -z, the local z axis world x.
  object->matrix->rows[0]->Set(0.0f, 0.0f, -1.0f, 0.0f);
  object->matrix->rows[2]->Set(1.0f, 0.0f, 0.0f, 0.0f);
  // The second entry serves the later move: the call record is not emptied in this test, and
  // without an area hit a move makes one object query.
  object_push = {1.5, 0};
  MoveObjectWithCollision(entity, object, NewVector(4, 0, 1, 0));
  EXPECT_EQ(HostFloat(entity->collision_correction[0]), 1.5f);  // -(x of D) along local z
  EXPECT_EQ(HostFloat(entity->collision_correction[1]), 0.0f);
  object->matrix->rows[1]->Set(0.0f, 1.0f, 0.0f, 0.0f);
  object->matrix->rows[0]->Set(0.0f, 1.0f, 0.0f, 0.0f);  // a vertical step shows in y
  object_push = {0, 0};
  MoveObjectWithCollision(entity, object, NewVector(0, 3, 0, 0));
  // Nothing is pushed here, yet the 3 upward is reported as lost, because the vertical part of a
  // step is not carried out.
  EXPECT_EQ(HostFloat(entity->collision_correction[1]), -3.0f);
}

// Covers two ways past the queries: bit 59 of the entity's flags, and an object with flag 2 and no
// entity. Both still leave y alone and set the fourth component to 1.
TEST_F(Moving, AnObjectWithoutCollisionMovesByThePlainStep) {
  entity->flag_bits = u64{1} << 59;
  EXPECT_EQ(MoveObjectWithCollision(entity, object, NewVector(4, 6, 1, 9)), 0);
  EXPECT_THAT(HostFloats(object->position), ElementsAre(14, 50, 21, 1));
  entity->flag_bits = 0;
  object->flags = 0x0002;
  object->entity = nullptr;
  EXPECT_EQ(MoveObjectWithCollision(entity, object, NewVector(-4, 0, 0, 0)), 0);
  EXPECT_THAT(HostFloats(object->position), ElementsAre(10, 50, 21, 1));
  EXPECT_THAT(*objects, IsEmpty());
  EXPECT_THAT(*areas, IsEmpty());
}

TEST_F(Moving, TheAnimationStepBlendsTheVelocityAndMovesWithCollision) {
  Stub(AnimationStepDelta,
       [](Ptr<ModelRecord>, Ptr<Vec4> delta) { delta->Set(2.0f, 9.0f, 6.0f, 1.0f); });
  // The factor 0.5 goes halfway from velocity to animation step: x from 0 toward 2 gives 1, z from
  // 2 toward 6 gives 4. The y of 5 is not blended with the 9.
  entity->velocity->Set(0.0f, 5.0f, 2.0f, 0.0f);
  EXPECT_EQ(MoveObjectByAnimationWithCollision(entity, 0.0f, 0.5f), 0);
  EXPECT_THAT(HostFloats(entity->velocity), ElementsAre(1, 5, 4, 0));
  EXPECT_THAT(HostFloats(object->position), ElementsAre(11, 50, 24, 1));
  const auto& [own, start, step, moved, radius, height] = objects->at(0);
  // This move uses AnimationCollisionLift, so the foot is at 50 - 2 and the height is 8 - 2.
  EXPECT_THAT(HostFloats(start), ElementsAre(10, 48, 20, 3));
  EXPECT_EQ(height, F32(6.0f));
  EXPECT_EQ(HostFloat(entity->collision_correction[0]), 0.0f);
  EXPECT_EQ(HostFloat(entity->collision_correction[1]), 0.0f);

  // Without collision: the object moves by the step, the velocity keeps it negated.
  EXPECT_EQ(MoveObjectByAnimationStep(entity), 0);
  EXPECT_THAT(HostFloats(entity->velocity), ElementsAre(-2, 5, -6, 0));
  EXPECT_THAT(HostFloats(object->position), ElementsAre(13, 50, 30, 1));
}

// The turn is the track's value at the next frame less that at the current one, added to the
// object's angles. Both the difference and the new angle are compared with the upper threshold
// alone, which is why -5 stays although it lies below -3.
TEST_F(GameTest, TheRootAnimationTurnsTheObjectByOneFramesChange) {
  const Ptr<EntityRecord> entity = New<EntityRecord>();
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  entity->object = object;
  object->parts = New<ModelPart>(1);
  object->animation = New<AnimationState>();
  const Ptr<ModelPart> root = object->parts;
  root->channel_animation = 5, root->channel_frame = 12, root->key_index = 3;
  const Ptr<AnimationTrack> track = New<AnimationTrack>();
  object->animation.Load()->track_table[5] = track;
  RootTurnThreshold = 3.0f;
  PlantFloats(RootTurnDifferenceWraps, {6, 6, 6});
  PlantFloats(RootTurnAngleWraps, {6, 6, 6});
  // Frame 13 is the one after the root's frame 12, so the differences are 4.5, 1 and -5.
  const auto& samples = Stub(EvaluateKeyTrack, [](Ptr<Vec4> value, Ptr<KeyTrack>, i32 frame, i32) {
    if (frame == 13)
      value->Set(5.0f, 1.0f, -5.0f);
    else
      value->Set(0.5f, 0.0f, 0.0f);
  });
  ApplyRootAnimationTurn(entity);
  EXPECT_THAT(samples, IsEmpty());  // no keys
  track->key_count = 2;
  object->angles->Set(0.0f, 2.5f, 0.0f, 7.0f);
  ApplyRootAnimationTurn(entity);
  ASSERT_EQ(samples.size(), 2u);
  EXPECT_EQ(std::get<2>(samples[0]), 13);
  EXPECT_EQ(std::get<2>(samples[1]), 12);
  // The root's key index is handed on to the lookup.
  EXPECT_EQ(std::get<3>(samples[1]), 3);
  EXPECT_EQ(std::get<1>(samples[0]), track.As<KeyTrack>());
  // 4.5 over 3 is brought down to -1.5; 1 is kept, and 3.5 then brought down; -5 is kept.
  EXPECT_THAT(HostFloats(object->angles), ElementsAre(-1.5, -2.5, -5, 7));
}

}  // namespace
}  // namespace lifted
