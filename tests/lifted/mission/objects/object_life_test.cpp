// One made-up object through a change of its entity's state, whose first step poses its parts
// from their animation and plays its sound spec at the object.
#include "lifted/flow/boot/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/entity.h"
#include "lifted/render/animation/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using Handler = Fn<void(Ptr<EntityRecord>, Ptr<ObjectRecord>, i32)>;
using SoundPlayerStub = Fn<i32(i32, u32, Ptr<Vec4>, i32, F32)>;

struct ObjectLife : GameTest {
  ObjectLife() {
    WorkPool = pool;
    pool->cursor = Ptr<void>(0x01A00004);
    // One track of one key: the part is posed at the key whatever the frame.
    const Ptr<AnimationHeader> animation = NewBytes(0x100).As<AnimationHeader>();
    animation->track_count = 1;
    animation->length = 20;
    const Ptr<AnimationTrack> track = animation->tracks;
    track->key_count = 1;
    track->keys = Ptr<AnimationKey>(0x40);  // by its offset from the animation
    const Ptr<AnimationKey> key = animation.As<AnimationKey>(0x40);
    key->frame = 0;
    key->span = 20;
    PlantFloats(key->position, {3, 4, 5, 1});
    PlantFloats(key->rotation, {0.5, 0.25, 0, 0});
    const Ptr<AnimationSet> set = NewBytes(0x20).As<AnimationSet>();
    AttachAnimationSet(set.As<u8>(), object, 0);
    RegisterAnimation(animation, object, 1);
    entity->object = object;
    PlantFloats(object->position, {10, 0, -2, 1});
    spec->id = 0x42;
    spec->volume = 80;
    spec->unk03 = 2;
    spec->unk04 = GuestFloat(1.5);
    SoundPlayerRoutines[0] = kPlayer;
  }

  static constexpr Handler kState{0x1FF700};
  static constexpr SoundPlayerStub kPlayer{0x1FF740};
  const Ptr<WorkPoolRecord> pool = NewBytes(0x50).As<WorkPoolRecord>();
  const Ptr<EntityRecord> entity = New<EntityRecord>();
  const Ptr<ObjectRecord> object = NewBytes(0x200).As<ObjectRecord>();
  const Ptr<SoundSpec> spec = New<SoundSpec>();
};

TEST_F(ObjectLife, AStateChangeRunsAStepThatPosesThePartsAndSoundsTheSpec) {
  const auto& plays = Stub(kPlayer, [](i32, u32, Ptr<Vec4>, i32, F32) { return 21; });
  i32 slot = -1;
  const auto& steps = Stub(kState, [&](Ptr<EntityRecord> e, Ptr<ObjectRecord> o, i32) {
    AnimateAllParts(o);
    slot = PlaySoundSpec(spec, o->position, 0, 0.5f);
    e->held_sound = static_cast<u8>(slot);
  });
  entity->state_timer = 9;

  EXPECT_EQ(SwitchObjectState(entity, kState), 1);
  EXPECT_THAT(steps, ElementsAre(FieldsAre(entity, object, 1)));
  EXPECT_EQ(entity->state_handler.Load(), kState);
  EXPECT_EQ(entity->state_timer, 0);
  const Ptr<ModelPart> part = object->parts;
  EXPECT_THAT(HostFloats(part->translation, 3), ElementsAre(3, 4, 5));
  EXPECT_THAT(HostFloats(part->angles, 2), ElementsAre(0.5, 0.25));
  // Half the sound's volume, its priority above it, at the object's position.
  EXPECT_THAT(plays, ElementsAre(FieldsAre(0x42, 0x20028u, Ptr<Vec4>(object->position), 127,
                                           GuestFloat(1.5))));
  EXPECT_EQ(entity->held_sound, 21);
  // The same state again without running it changes nothing.
  entity->state_timer = 4;
  EXPECT_EQ(SetObjectState(entity, kState), 0);
  EXPECT_EQ(entity->state_timer, 4);
  EXPECT_EQ(steps.size(), 1u);
}

}  // namespace
}  // namespace lifted
