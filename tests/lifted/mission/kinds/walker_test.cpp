// The walking machine's constructor and its motion helpers.
#include "kinds_fixture.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/model.h"
#include "lifted/records/task.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

using testing::_;

// Fixture for the walking machine's constructor and helpers, with the shared initialiser, the
// state change and the effect spawn recorded instead of run.
struct Walker : KindsFixture {
  Walker() {
    Stub(InitMissionObject);
    states = &Stub(SetObjectState);
    attached = &Stub(SpawnObjectAttachedEffects);
  }
  const Ptr<EntityRecord> entity = Entity(0);
  const Calls<Ptr<EntityRecord>, EntityState>* states = nullptr;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, i32>* attached = nullptr;
};

// Both fields start with other values so that the reset can be seen; 8 stands for no direction,
// since 0 to 7 are real ones. No attached effect is set in the spawn parameters, so none is
// spawned.
TEST_F(Walker, ItIsBuiltWithItsUpdateEndAndEngageState) {
  entity->move_direction = 3;
  entity->action_mode = 5;
  InitWalkingMachine(entity, Object(0));
  EXPECT_EQ(entity->action_mode, 0);
  EXPECT_EQ(entity->move_direction, 8);
  EXPECT_EQ(entity->drive_routine.Load().pc, 0x18A8C0u);
  EXPECT_EQ(entity->finaliser.Load().pc, 0x1819A0u);
  EXPECT_EQ(std::get<1>((*states)[0]).pc, 0x18CA28u);
  EXPECT_TRUE(attached->empty());
  EXPECT_THAT(StubCallNames(), ElementsAre("InitMissionObject", "SetObjectState"));
}

TEST_F(Walker, SomeObjectTypesAreMarkedStandStillOrHearTasks) {
  Spawn(0)->attached_effect = 4;
  Object(0)->model_id = 33;
  InitWalkingMachine(entity, Object(0));
  // The whole 64-bit word is compared. The 8 at bit 48 is move_direction, whose byte lies in this
  // word, and bit 37 is the mark that model 33 gets.
  EXPECT_EQ(entity->more_flag_bits, (u64{8} << 48) | (u64{1} << 37));  // and the direction byte
  EXPECT_THAT(*attached, ElementsAre(FieldsAre(entity, Object(0), 4)));
  Object(0)->model_id = 69;
  InitWalkingMachine(entity, Object(0));
  // Model 69 differs by its drive routine alone; its finaliser is the usual one.
  EXPECT_EQ(entity->drive_routine.Load().pc, 0x189D98u);
  EXPECT_EQ(entity->finaliser.Load().pc, 0x1819A0u);
  for (const u16 type : {55, 79, 80}) {
    // Cleared before each model, so that an event routine left by the model before cannot pass the
    // check.
    Object(1)->event_routine = nullptr;
    Object(1)->model_id = type;
    InitWalkingMachine(Entity(1), Object(1));
    EXPECT_EQ(Object(1)->event_routine.Load().pc, 0x18C638u);
    EXPECT_EQ(Object(1)->reach, GuestFloat(80.0));
    EXPECT_EQ(Entity(1)->drive_routine.Load().pc, 0x18A8C0u);
  }
}

// The planted axis (0, 0.5, 1) times 3 is (0, 1.5, 3), and added to (3, 0, 1) it gives (3, 1.5,
// 4). The limit looks at x and z, so y keeps its 1.5 while the other two are halved.
TEST_F(Walker, ThePushAddsTheAxisAndLimitsOnlyTheHorizontalSpeed) {
  Stub(UpdateChildNodeMatrix);
  // Returning the vector unchanged lets the matrix act as the identity, so the sums can be
  // followed by hand.
  const auto& applies =
      Stub(MatrixApply, [](Ptr<Vec4> out, Ptr<Matrix4>, Ptr<Vec4> v) { MoveQuad(out, v); });
  Stub(VectorNormalize, [](Ptr<Vec4> out, Ptr<Vec4> in) { MoveQuad(out, in); });
  Stub(VectorScale, [](Ptr<Vec4> out, Ptr<Vec4> in, F32 k) {
    out->x = in->x * k;
    out->y = in->y * k;
    out->z = in->z * k;
  });
  Stub(VectorAdd, [](Ptr<Vec4> out, Ptr<Vec4> a, Ptr<Vec4> b) {
    out->x = a->x + b->x;
    out->y = a->y + b->y;
    out->z = a->z + b->z;
  });
  PlantFloats(&WalkPushAxis, {0, 0.5, 1, 0});
  PlantFloats(entity->velocity, {3, 0, 1, 0});
  PushEntityAlongObjectAxis(entity, Object(0), GuestFloat(3.0), GuestFloat(2.5));
  // (3, 1.5, 4): its horizontal length 5 comes down to 2.5.
  EXPECT_THAT(HostFloats(entity->velocity), ElementsAre(1.5f, 1.5f, 2.0f, 0.0f));
  EXPECT_THAT(applies,
              ElementsAre(FieldsAre(_, Ptr<Matrix4>(Object(0)->matrix), Ptr<Vec4>(&WalkPushAxis))));
  PlantFloats(entity->velocity, {0, 0, 0, 0});
  // The horizontal length is 1 here, under the limit of 2.5, so nothing is scaled.
  PushEntityAlongObjectAxis(entity, Object(0), GuestFloat(1.0), GuestFloat(2.5));
  EXPECT_THAT(HostFloats(entity->velocity), ElementsAre(0.0f, 0.5f, 1.0f, 0.0f));
}

// Of five keys the inner three have the frames 12, 7 and 12. The channel stands at frame 12, so
// two of them match and two sounds are played; counting the outer keys would give four.
TEST_F(Walker, TheInnerKeysAtTheLastPartsFrameSound) {
  const auto& sounds = Stub(PlaySoundEffectAt);
  const Ptr<ModelRecord> model = Object(0);
  model->part_count = 2;
  model->parts = New<ModelPart>(2);
  model->animation = New<AnimationState>();
  const Ptr<AnimationTrack> tracks = New<AnimationTrack>(2);
  // The track table is indexed by the last part's channel_animation, and the track inside it by
  // the part's own number, here 1.
  model->animation.Load()->track_table[3] = tracks;
  const Ptr<AnimationKey> keys = New<AnimationKey>(5);
  tracks[1]->keys = keys;
  tracks[1]->key_count = 5;
  const u16 frames[] = {12, 12, 7, 12, 12};  // the first and last never count
  for (i32 i = 0; i < 5; ++i) keys[i]->frame = frames[i];
  const Ptr<ModelPart> last = model->parts.Load() + 1;
  last->channel_animation = 3;
  last->channel_frame = 12;
  const Ptr<SoundSpec> spec = New<SoundSpec>();
  spec->id = 0x55;
  // Volume and the next field are packed into one argument: 90 is 0x5A, and with 2 shifted up 16
  // bits it becomes 0x2005A.
  spec->volume = 90;
  spec->unk03 = 2;
  spec->unk04 = GuestFloat(1.5);
  PlayAnimationKeySound(model, spec);
  EXPECT_THAT(sounds,
              ElementsAre(FieldsAre(0x55, 0x2005A, Ptr<Vec4>(model->position), GuestFloat(1.5)),
                          FieldsAre(0x55, 0x2005A, _, _)));
  // Two keys are a first and a last with nothing between them, so this call is silent.
  tracks[1]->key_count = 2;
  PlayAnimationKeySound(model, spec);
  // 0xFF means that no animation plays; it must not be used as an index into the track table.
  last->channel_animation = 0xFF;
  tracks[1]->key_count = 5;
  PlayAnimationKeySound(model, spec);
  PlayAnimationKeySound(nullptr, spec);
  EXPECT_EQ(sounds.size(), 2u);
}

// Fixture for the message that may answer a nearby task with an effect. The answer needs a random
// draw below the chance and a heading and elevation inside two windows, and each can be set by a
// test on its own.
struct Message : KindsFixture {
  Message() {
    EntityTable = entities;
    // LastEntity is the last row itself and not one past it.
    LastEntity = entities + (kRows - 1);
    // The stub reads the member on each call, so a test changes the draw between messages.
    draws = &Stub(RandomNext, [this] { return draw; });
    Stub(GetObjectCenter, [](Ptr<Vec4> p, Ptr<ObjectRecord>) { PlantFloats(p, {0, 0, 0, 1}); });
    // Headings and elevations are given by the test: the first call is the heading.
    Stub(FloatArcTangent2, [this](F32, F32) { return GuestFloat(angles[turn++ % 2]); });
    spawns_made = &Stub(SpawnEntityEffectSeries);
    PlantFloats(&MessageYawUpper, {180, 360, -180, 360, 0.1, 180, 360, -180, 360, 0.1});
    Spawn(0)->weapons[3]->cooldown = 50;
    // The limits are whole numbers scaled by the planted 0.1: 2 gives 0.2 for the pitch and 3
    // gives 0.3 for the yaw.
    Spawn(0)->weapon_envelopes[3]->pitch_limit = 2;  // pitch window 0.2
    Spawn(0)->weapon_envelopes[3]->yaw_limit = 3;    // yaw window 0.3
    task = NewBytes(0x180).As<TaskRecord>();
    PlantFloats(task->position, {3, -4, 0, 1});
  }
  i32 Send(i32 message = 1) { return WalkingMachineMessage(Object(0), message, task); }

  Ptr<TaskRecord> task = nullptr;
  i32 draw = 49;
  double angles[2] = {0.25, -0.15};
  // Counts the arc tangent calls, since its parity chooses heading or elevation. It has to be set
  // back to 0 before a message whenever an earlier one may have stopped after the heading.
  u32 turn = 0;
  const Calls<>* draws = nullptr;
  const Calls<Ptr<EntityRecord>, Ptr<EffectList>, Ptr<Vec4>, Ptr<ObjectRecord>>* spawns_made =
      nullptr;
};

TEST_F(Message, ANearTaskInsideTheWindowsGetsTheFourthWeaponsEffects) {
  Send();
  EXPECT_THAT(*spawns_made, ElementsAre(FieldsAre(
                                Entity(0), Ptr<WeaponEntry>(Spawn(0)->weapons + 3).As<EffectList>(),
                                nullptr, task.As<ObjectRecord>())));
  EXPECT_EQ(draws->size(), 1u);
}

// The draw is taken modulo 100, so 150 counts as 50 and fails against 50 while 49 passes. An angle
// equal to its window fails too, and the sign does not matter: -0.25 and -0.19 pass together at
// the end.
TEST_F(Message, TheChanceAndBothWindowsAreStrict) {
  draw = 150;  // 50 of 100 is not below the chance of 50
  Send();
  draw = 49;
  angles[0] = 0.3;  // the yaw window exactly
  turn = 0;
  Send();
  angles[0] = -0.25;
  angles[1] = 0.2;  // the pitch window exactly
  turn = 0;
  Send();
  EXPECT_TRUE(spawns_made->empty());
  // Three messages made three draws, so the draw comes before the windows are looked at.
  EXPECT_EQ(draws->size(), 3u);
  angles[1] = -0.19;
  turn = 0;
  Send();
  EXPECT_EQ(spawns_made->size(), 1u);
}

// A wrong message, a missing task, a missing object and an entity outside the table are all turned
// away before the draw. That matters because a draw moves the random sequence on.
TEST_F(Message, OtherMessagesAndStrangersDrawNothing) {
  Send(3);
  EXPECT_EQ(WalkingMachineMessage(Object(0), 1, nullptr), 0);
  EXPECT_EQ(WalkingMachineMessage(nullptr, 1, task), 0);
  Object(0)->entity = New<EntityRecord>();  // outside the table
  Send();
  EXPECT_TRUE(draws->empty());
}

}  // namespace
}  // namespace lifted
