// Aiming an entity's parts and handing them back, and the entities' own sounds.
#include "lifted/machine/actions/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/records/entity.h"
#include "lifted/render/animation/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Checks how an entity's parts are turned toward a point and later given back to their animation,
// and how the entity's sounds are started. The fixture has two list entries, each naming a part, a
// reference part and an animation channel, and stubs the mask, playback, centre and single-part
// aiming calls. Most tests drive the list routine and read the recorded calls. The single-part
// routine is tested through its real body, since the fixture stubs its normal entry. The sound
// test stands apart and scripts the slots that playback returns.
struct PartAiming : GameTest {
  PartAiming() {
    entity->object = object;
    object->parts = New<ModelPart>(4);
    object->position->Set(1.0f, 2.0f, 3.0f);
    list[0]->part = 2, list[0]->reference_part = 0, list[0]->channel = 3;
    list[1]->part = 3, list[1]->reference_part = 1, list[1]->channel = 5;
    masks = &Stub(SetPartAnimationMask);
    plays = &Stub(PlayAnimationMaskedFrom);
    // The stub gives the object's own position as its centre, so an aimed point can be traced back
    // to the target.
    centres = &Stub(GetObjectCenter, [](Ptr<Vec4> point, Ptr<ObjectRecord> of) {
      point->Set(of->position->x, of->position->y, of->position->z, 1.0f);
    });
    aims = &Stub(AimEntityPart);
  }
  const Ptr<EntityRecord> entity = New<EntityRecord>();
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  const Ptr<PartAimEntry> list = New<PartAimEntry>(2);
  const Calls<Ptr<ModelRecord>, i32, i32>* masks;
  const Calls<Ptr<ModelRecord>, i32, i32, i32, i32, i32>* plays;
  const Calls<Ptr<Vec4>, Ptr<ObjectRecord>>* centres;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, Ptr<PartAimEntry>, Ptr<Vec4>, i32, F32>* aims;
};

// The ratio is the ramp count over the first entry's length, 1 / 4 up to 4 / 4, and then stays at
// 1. The entity holds the count between calls, and losing the target starts it again.
TEST_F(PartAiming, AimsRampInOverTheListsLengthAndRestartOnANewTarget) {
  list[0]->ramp_length = 4;
  const Ptr<ObjectRecord> target = New<ObjectRecord>();
  target->position->Set(10.0f, 20.0f, 30.0f);
  entity->locked_target = target;
  entity->aiming = 7;  // anything but 1 is not aiming
  std::vector<std::pair<i32, float>> seen;
  for (i32 call = 0; call < 6; ++call) {
    AnimateEntityParts(entity, object, list, 2, 1);
    // The last recorded aim belongs to the second entry, which has no ramp length of its own, so
    // the first entry's length serves the whole list. The integer beside the ratio is 1 just on
    // the call that begins the aiming.
    seen.emplace_back(std::get<4>(aims->back()), HostFloat(std::get<5>(aims->back())));
  }
  EXPECT_THAT(seen, ElementsAre(std::pair(1, 0.25f), std::pair(0, 0.5f), std::pair(0, 0.75f),
                                std::pair(0, 1.0f), std::pair(0, 1.0f), std::pair(0, 1.0f)));
  EXPECT_EQ(entity->aim_ramp, 4);
  EXPECT_EQ(aims->size(), 12u);
  EXPECT_EQ(std::get<2>(aims->at(1)), list + 1);
  EXPECT_THAT(HostFloats(std::get<3>(aims->at(0))), ElementsAre(10, 20, 30, 1));

  entity->locked_target = nullptr;
  PlantFloats(entity->aim_direction, {1, 0, -2});
  UntargetedAimReach = 5.0f;
  AnimateEntityParts(entity, object, list, 1, 1);
  // The ramp restarts here but the aiming does not, so the flag stays 0 while the ratio falls back
  // to 0.25.
  EXPECT_EQ(std::get<4>(aims->back()), 0);
  EXPECT_EQ(HostFloat(std::get<5>(aims->back())), 0.25f);
  // Without a target the point is the object's centre plus 5 times the aim direction: 1 + 5, 2 + 0
  // and 3 - 10.
  EXPECT_THAT(HostFloats(std::get<3>(aims->back())), ElementsAre(6, 2, -7, 1));

  list[0]->ramp_length = 0;
  entity->aim_ramp = 0;
  AnimateEntityParts(entity, object, list, 0, 1);
  EXPECT_EQ(entity->aim_ramp, 0);
  EXPECT_EQ(aims->size(), 13u);
  EXPECT_THAT(*masks, IsEmpty());
}

TEST_F(PartAiming, ReleaseHandsThePartsBackToTheirChannelsAtTheReferenceFrame) {
  // Neither a release while nothing is aimed nor an aim without a list changes the state.
  AnimateEntityParts(entity, object, list, 2, 0);  // nothing aimed
  AnimateEntityParts(entity, object, nullptr, 2, 1);
  EXPECT_EQ(entity->aiming, 0);
  entity->aiming = 1;
  // An empty list still ends the aiming, without touching a part.
  AnimateEntityParts(entity, object, list, 0, 0);
  EXPECT_EQ(entity->aiming, 0);
  EXPECT_THAT(*masks, IsEmpty());
  EXPECT_THAT(*centres, IsEmpty());

  const Ptr<ModelPart> parts = object->parts;
  parts[0]->channel_animation = 6, parts[0]->channel_frame = 40, parts[0]->channel_loop = 1;
  parts[1]->channel_animation = 9, parts[1]->channel_frame = 12, parts[1]->channel_loop = 0;
  parts[2]->animation_locked = 1, parts[3]->animation_locked = 1;
  entity->aiming = 1;
  AnimateEntityParts(entity, object, list, 2, 0);
  // The mask is bit 0 plus the entry's channel bit: channel 3 gives 0x01 + 0x08, channel 5 gives
  // 0x01 + 0x20.
  EXPECT_THAT(*masks, ElementsAre(std::tuple(object, 2, 0x09), std::tuple(object, 3, 0x21)));
  // Playback names the channel bit alone and takes animation, frame and loop from the reference
  // part, so the released part joins that part's motion at its current frame.
  EXPECT_THAT(*plays, ElementsAre(std::tuple(object, 0x08, 6, 40, 30, 1),
                                  std::tuple(object, 0x20, 9, 12, 30, 0)));
  EXPECT_EQ(parts[2]->animation_locked, 0);
  EXPECT_EQ(parts[3]->channel_animation, 0xFF);
}

TEST_F(PartAiming, APartsAimIsTheSolversAnglesBlendedByTheRatio) {
  const Ptr<ModelPart> parts = object->parts;
  parts[2]->angles->Set(1.0f, 2.0f, 3.0f, 9.0f);
  list[0]->first_limit = 30.0f, list[0]->second_limit = 45.0f, list[0]->tilt = 7.0f;
  const Ptr<Vec4> point = NewVector(4, 5, 6);
  const auto& solved = Stub(AimNodeAtPoint, [](Ptr<ModelPart> node, Ptr<Matrix4>, Ptr<Vec4>,
                                               Ptr<Vec4>, Ptr<F32> limits, F32, F32) {
    EXPECT_THAT(HostFloats(limits), ElementsAre(-30, 30, -45, 45));
    // The solver writes over the part's angles in place, so the routine must have kept the old
    // ones for blending.
    node->angles->Set(3.0f, 6.0f, -1.0f);
  });
  const auto& trees = Stub(UpdateNodeTree);
  // At ratio 0.5 the angles land halfway: 1 and 3 give 2, 2 and 6 give 4, 3 and -1 give 1. The
  // fourth component keeps its 9.
  AimEntityPart::Body(entity, object, list, point, 1, 0.5f);
  EXPECT_THAT(HostFloats(parts[2]->angles), ElementsAre(2, 4, 1, 9));
  EXPECT_EQ(parts[2]->blend_length, 30);
  EXPECT_EQ(parts[2]->animation_locked, 1);
  EXPECT_THAT(*masks, ElementsAre(std::tuple(object, 2, 0x08)));
  ASSERT_EQ(solved.size(), 1u);
  // The solver works in the reference part's frame, and the part's nodes are then updated under
  // that same matrix.
  EXPECT_EQ(std::get<1>(solved[0]), parts[0]->node_matrix);
  EXPECT_EQ(std::get<2>(solved[0]), Ptr<Vec4>(parts[0]->node_matrix->rows[1]));
  EXPECT_EQ(std::get<3>(solved[0]), point);
  EXPECT_EQ(std::get<5>(solved[0]), F32(0.25f));
  EXPECT_EQ(std::get<6>(solved[0]), F32(7.0f));
  EXPECT_THAT(trees, ElementsAre(std::tuple(parts + 2, Ptr<Matrix4>(parts[0]->node_matrix))));
  AimEntityPart::Body(entity, object, list, point, 0, 1.0f);
  EXPECT_THAT(HostFloats(parts[2]->angles, 3), ElementsAre(3, 6, -1));
  // With the flag at 0 the mask is not set again, so the count stays at one.
  EXPECT_EQ(masks->size(), 1u);
}

// A value below 80 counts as a held sound; 80 and 0xFF count as none. While one is held the call
// returns 1 and plays nothing, otherwise it returns and stores the new slot.
TEST_F(GameTest, TheHeldSoundStartsOnlyWhileTheEntityHoldsNone) {
  std::vector<i32> slots = {12, 80};
  const auto& plays = Stub(PlaySoundSpec, [&](Ptr<SoundSpec>, Ptr<Vec4>, u32, F32) {
    const i32 slot = slots.front();
    slots.erase(slots.begin());
    return slot;
  });
  const Ptr<EntityRecord> entity = New<EntityRecord>();
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  entity->held_sound = 79;
  EXPECT_EQ(StartObjectSoundOnce(entity, object), 1);
  EXPECT_THAT(plays, IsEmpty());
  entity->held_sound = 0xFF;
  EXPECT_EQ(StartObjectSoundOnce(entity, object), 12);
  EXPECT_EQ(entity->held_sound, 12);
  entity->held_sound = 80;
  EXPECT_EQ(StartObjectSoundOnce(entity, object), 80);
  // A returned 80 is stored too, and by the same rule it does not stop a later start.
  EXPECT_EQ(entity->held_sound, 80);
  slots = {3, 4};
  EXPECT_EQ(PlayObjectSoundA(entity, object), 3);
  EXPECT_EQ(PlayObjectSoundB(entity, object), 4);
  const Ptr<Vec4> at = object->position;
  EXPECT_THAT(plays, ElementsAre(std::tuple(&EntityHeldSound, at, 1u, F32(1.0f)),
                                 std::tuple(&EntityHeldSound, at, 1u, F32(1.0f)),
                                 std::tuple(&EntitySoundA, at, 0u, F32(1.0f)),
                                 std::tuple(&EntitySoundB, at, 0u, F32(1.0f))));
}

}  // namespace
}  // namespace lifted
