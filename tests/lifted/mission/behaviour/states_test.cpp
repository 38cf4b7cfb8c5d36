// The part animation resets and queries, the state wrappers, and the distance, step and angle
// helpers of an object.
#include "lifted/collision/queries/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/model.h"
#include "lifted/render/objects/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Resets and reads the animation state of a model's parts, changes an entity's state handler, and
// computes steps, angles and distances for objects. The tests stand alone and use the plain game
// fixture, building the records they need. Several pin down details a caller could depend on:
// which fields a reset leaves alone, when a handler is run at once, and which input vectors are
// changed. Stubs stand where a result passes through the collision or angle routines.
TEST_F(GameTest, AResetLeavesEveryPartUnheldInChannelZeroAtFrameZero) {
  const Ptr<ModelRecord> model = New<ModelRecord>();
  model->parts = New<ModelPart>(3);
  EXPECT_EQ(ResetPartAnimationStates(model), 0);
  // A reset would have written 1 here, so the 0 shows that part_count governs the loop, not the
  // presence of the array.
  EXPECT_EQ(model->parts.Load()[0]->channel_mask, 0);  // no parts: nothing written
  model->part_count = 3;
  for (i32 i = 0; i < 3; ++i) {
    const Ptr<ModelPart> part = model->parts.Load() + i;
    // Each value differs from what a reset writes, so a skipped field would show. Length and loop
    // flag are expected to survive.
    part->animation_locked = 1, part->channel_animation = 4, part->key_index = 9;
    part->channel_mask = 6, part->channel_frame = 12, part->channel_length = 30,
    part->channel_loop = 1;
  }
  ResetPartAnimationStates(model);
  for (i32 i = 0; i < 3; ++i) {
    const Ptr<ModelPart> part = model->parts.Load() + i;
    EXPECT_EQ(part->animation_locked, 0);
    EXPECT_EQ(part->channel_animation, 0xFF);
    EXPECT_EQ(part->key_index, 0);
    EXPECT_EQ(part->channel_mask, 1);
    EXPECT_EQ(part->channel_frame, 0);
    EXPECT_EQ(part->channel_length, 30);
    EXPECT_EQ(part->channel_loop, 1);
  }
}

TEST_F(GameTest, TheFirstPartsQueriesReadItsFrameAgainstItsLength) {
  const Ptr<ModelRecord> model = New<ModelRecord>();
  model->parts = New<ModelPart>(1);
  const Ptr<ModelPart> part = model->parts;
  part->channel_loop = 1;
  EXPECT_EQ(ClearFirstPartLoopFlag(nullptr, model), part);
  EXPECT_EQ(part->channel_loop, 0);
  // The end is the last frame, length - 1, or anything beyond it. A length of 0 also counts as
  // ended: 0 is compared with -1, which as an unsigned 16-bit number would be 65535 and give the
  // opposite answer.
  struct Case {
    u16 frame, length;
    i32 at_end;
  } cases[] = {{0, 0, 1}, {0, 1, 1}, {0, 2, 0}, {8, 10, 0}, {9, 10, 1}, {12, 10, 1}};
  for (const Case& c : cases) {
    part->channel_frame = c.frame, part->channel_length = c.length;
    EXPECT_EQ(IsFirstPartAnimationAtEnd(nullptr, model), c.at_end) << c.frame << " of " << c.length;
    EXPECT_EQ(context.Word(reg::v1), part.address);
  }
  part->channel_frame = 0xFFFE;
  // The frame comes back unsigned; read as a signed number it would be -2.
  EXPECT_EQ(GetFirstPartAnimationFrame(nullptr, model), 0xFFFEu);
}

TEST_F(GameTest, TheStateWrappersChangeTheStateWithAndWithoutRunningIt) {
  using Handler = Fn<void(Ptr<EntityRecord>, Ptr<ObjectRecord>, i32)>;
  constexpr Handler kHandler{0x1FF600};
  const auto& runs = Stub(kHandler);
  const Ptr<EntityRecord> entity = New<EntityRecord>();
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  entity->object = object;
  EXPECT_EQ(SetObjectState(entity, kHandler), 1);
  entity->state_timer = 5;
  // Setting the handler that is already in place reports 0 and leaves the timer running.
  EXPECT_EQ(SetObjectState(entity, kHandler), 0);
  EXPECT_EQ(entity->state_timer, 5);
  EXPECT_THAT(runs, IsEmpty());
  // Switching to the same handler is not skipped: the timer restarts and the handler runs at once,
  // with 1 as its last argument.
  EXPECT_EQ(SwitchObjectState(entity, kHandler), 1);
  EXPECT_EQ(entity->state_timer, 0);
  EXPECT_THAT(runs, ElementsAre(std::tuple(entity, object, 1)));
  // A zero handler is stored and reported as a change, but there is nothing to run.
  EXPECT_EQ(SwitchObjectState(entity, Handler{0u}), 1);
  EXPECT_EQ(entity->state_handler.Load(), Handler{0u});
  EXPECT_EQ(runs.size(), 1u);
}

TEST_F(GameTest, AStepWithoutCollisionTestsMovesTheOutputPointAcrossOnly) {
  const auto& moves =
      Stub(MoveCylinderAgainstAreaObjects, [](auto...) { return Ptr<ObjectRecord>(0x1234); });
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  const Ptr<EntityRecord> entity = New<EntityRecord>();
  object->entity = entity;
  const Ptr<Vec4> start = NewVector(0, 0, 0), step = NewVector(1, 5, 2, 0),
                  moved = NewVector(10, 20, 30, 7);
  EXPECT_EQ(MoveObjectStepWithAreaCollision(object, start, step, moved, 2.0f, 3.0f), 1);
  EXPECT_EQ(moves.size(), 1u);
  EXPECT_EQ(std::get<4>(moves[0]), F32(2.0f));
  EXPECT_EQ(std::get<5>(moves[0]), F32(3.0f));

  // Bit 59 of the entity's flags bypasses the collision routine, so the count of moves stays at 1
  // from here on.
  entity->flag_bits = u64{1} << 59;
  EXPECT_EQ(MoveObjectStepWithAreaCollision(object, start, step, moved, 2.0f, 3.0f), 0);
  // The caller's step is changed too: its y is 0 and its w is 1 afterwards. The output point gains
  // 1 on x and 2 on z and keeps its own y and w.
  EXPECT_THAT(HostFloats(step), ElementsAre(1, 0, 2, 1));
  EXPECT_THAT(HostFloats(moved), ElementsAre(11, 20, 32, 7));
  EXPECT_THAT(HostFloats(start), ElementsAre(0, 0, 0, 1));
  object->entity = nullptr;
  // This object flag alone is enough to bypass the collision routine, which is why a null entity
  // does no harm here.
  object->flags = 0x0002;  // no entity is read
  EXPECT_EQ(MoveObjectStepWithAreaCollision(object, start, step, moved, 2.0f, 3.0f), 0);
  EXPECT_EQ(moves.size(), 1u);
}

TEST_F(GameTest, ThePitchIsAboveTheHorizontalAndTheYawFromZTowardX) {
  const auto& arcs = Stub(FloatArcTangent2, [](F32 y, F32 x) { return y + x; });
  const Ptr<F32> angles = New<F32>(2);
  // The pitch is taken from -y = 2 over the length across, 5 from 3 and 4. The yaw is taken from x
  // and z.
  DirectionToPitchYaw(angles, NewVector(3, -2, 4));
  EXPECT_THAT(arcs,
              ElementsAre(std::tuple(F32(2.0f), F32(5.0f)), std::tuple(F32(3.0f), F32(4.0f))));
  EXPECT_THAT(HostFloats(angles, 2), ElementsAre(7, 7));

  // A direction read from the pair itself gives a yaw from the pitch just written.
  const Ptr<Vec4> shared = NewVector(3, -2, 4);
  // The pitch, 2 + 5 = 7, is written over x before the yaw is computed, so the yaw sees 7 where 3
  // stood.
  DirectionToPitchYaw(shared.As<F32>(), shared);
  EXPECT_EQ(arcs.back(), std::tuple(F32(7.0f), F32(4.0f)));

  Stub(GetObjectCenter,
       [](Ptr<Vec4> point, Ptr<ObjectRecord>) { point->Set(1.0f, 2.0f, 3.0f, 1.0f); });
  // The offset from the centre is 3, 4 and 0, so the height counts in this distance.
  EXPECT_EQ(HostFloat(DistanceFromPointToObjectCenter(NewVector(4, 6, 3), New<ObjectRecord>())),
            5.0f);
}

}  // namespace
}  // namespace lifted
