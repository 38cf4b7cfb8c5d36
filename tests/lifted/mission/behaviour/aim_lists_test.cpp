// The part aim lists, and the sounds on animation keys.
#include "lifted/machine/actions/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/records/entity.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// The entry aims part 2 relative to part 1. The solver stub overwrites the part's angles with a
// fixed result of 30, 60, -30, so anything else found in them after a call comes from the blend
// that follows the solver. The entry points to its active flag, ramp and last target, so that
// state outlives a call and the tests can set it directly.
struct AimLists : GameTest {
  AimLists() {
    entity->object = object;
    object->parts = New<ModelPart>(4);
    entry->part = 2, entry->reference_part = 1, entry->channel = 4;
    entry->active = New<i8>(), entry->ramp = New<i8>();
    entry->last_target = New<Ptr<ObjectRecord>>();
    entry->tilt = 3.0f;
    masks = &Stub(SetPartAnimationMask);
    Stub(GetObjectPointAtHeight, [](Ptr<Vec4> point, Ptr<ObjectRecord>, F32 fraction) {
      EXPECT_EQ(fraction, F32(0.75f));
      point->Set(7.0f, 8.0f, 9.0f, 1.0f);
      return point;
    });
    Stub(GetObjectCenter,
         [](Ptr<Vec4> point, Ptr<ObjectRecord>) { point->Set(1.0f, 2.0f, 3.0f, 5.0f); });
    solved = &Stub(AimNodeAtPoint, [this](Ptr<ModelPart> node, Ptr<Matrix4>, Ptr<Vec4>,
                                          Ptr<Vec4> point, Ptr<F32>, F32, F32) {
      // The aim point is copied at the call, as the recorded tuple keeps only its address. It
      // shows which of the two point stubs supplied the target: 7, 8, 9 with a target, or a point
      // built from 1, 2, 3 without one.
      aimed_at.push_back(HostFloats(point));
      node->angles->Set(30.0f, 60.0f, -30.0f);
    });
    trees = &Stub(UpdateNodeTree);
  }
  Ptr<ModelPart> Part(i32 i) { return object->parts.Load() + i; }

  const Ptr<EntityRecord> entity = New<EntityRecord>();
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  const Ptr<PartAimListEntry> entry = New<PartAimListEntry>();
  const Calls<Ptr<ModelRecord>, i32, i32>* masks;
  const Calls<Ptr<ModelPart>, Ptr<Matrix4>, Ptr<Vec4>, Ptr<Vec4>, Ptr<F32>, F32, F32>* solved;
  const Calls<Ptr<ModelPart>, Ptr<Matrix4>>* trees;
  std::vector<std::vector<float>> aimed_at;
};

// The ramp counts calls and the share of the solved angles is ramp / 30, taken before the ramp is
// increased. The first call therefore leaves the old angles, the second gives 30 x 1 / 30 = 1
// degree of x, and a ramp of 30 gives the whole result. The ramp then stops at 31.
TEST_F(AimLists, AnAimStartsTheBlendAtZeroAndReachesTheSolverAfter30Calls) {
  const Ptr<ObjectRecord> target = New<ObjectRecord>();
  entity->locked_target = target;
  AimEntityPartAtTarget(entity, object, entry);
  EXPECT_EQ(*entry->active.Load(), 1);
  // The mask 0x10 is bit 4, the entry's channel. It is set only when the aim becomes active, which
  // is why one call is still recorded after four aims.
  EXPECT_THAT(*masks, ElementsAre(std::tuple(object, 2, 0x10)));
  EXPECT_EQ(Part(2)->animation_locked, 1);
  EXPECT_EQ(Part(2)->blend_length, 30);
  EXPECT_EQ(Part(2)->channel_animation, 0xFF);
  EXPECT_THAT(HostFloats(Part(2)->angles, 3), ElementsAre(0, 0, 0));  // a share of 0
  EXPECT_EQ(*entry->last_target.Load(), target);
  EXPECT_EQ(*entry->ramp.Load(), 1);
  // The node is the aimed part, but the matrix and the up vector, its second row, come from the
  // reference part. Swapping the two parts would aim in the wrong frame.
  const auto& [node, matrix, up, point, limits, divisor, tilt] = solved->at(0);
  EXPECT_EQ(node, Part(2));
  EXPECT_EQ(matrix, Ptr<Matrix4>(Part(1)->node_matrix));
  EXPECT_EQ(up, Ptr<Vec4>(Part(1)->node_matrix->rows[1]));
  EXPECT_EQ(limits, Ptr<F32>(ListAimLimits));
  EXPECT_EQ(divisor, F32(0.25f));
  EXPECT_EQ(tilt, F32(3.0f));
  EXPECT_THAT(aimed_at.back(), ElementsAre(7, 8, 9, 1));

  // The blend starts from the angles the part has before the solver runs, so they are cleared
  // first to make the expected share easy to read.
  Part(2)->angles->Set(0.0f, 0.0f, 0.0f);
  AimEntityPartAtTarget(entity, object, entry);  // 1/30 of the way
  EXPECT_FLOAT_EQ(HostFloat(Part(2)->angles->x), 1.0f);
  *entry->ramp.Load() = 30;
  Part(2)->angles->Set(0.0f, 0.0f, 0.0f);
  AimEntityPartAtTarget(entity, object, entry);
  EXPECT_THAT(HostFloats(Part(2)->angles, 3), ElementsAre(30, 60, -30));
  EXPECT_EQ(*entry->ramp.Load(), 31);
  AimEntityPartAtTarget(entity, object, entry);
  EXPECT_EQ(*entry->ramp.Load(), 31);
  EXPECT_EQ(masks->size(), 1u);
  EXPECT_EQ(trees->size(), 4u);

  // A new target restarts the blend; an entry that keeps no target never does.
  entity->locked_target = object;
  // The ramp was at 31. It goes back to 0 because this target differs from the stored one, and the
  // call then raises it to 1.
  AimEntityPartAtTarget(entity, object, entry);
  EXPECT_EQ(*entry->ramp.Load(), 1);
  // Without a place to store the last target no change can be noticed, so the ramp continues from
  // 1 to 2 although the target is another one.
  entry->last_target = nullptr;
  entity->locked_target = target;
  AimEntityPartAtTarget(entity, object, entry);
  EXPECT_EQ(*entry->ramp.Load(), 2);
}

// The point is the object's centre plus the direction times the reach: 1 + 10 = 11, 2 + 0 = 2 and
// 3 - 10 = -7. The w of 5 is the centre's own; the direction's 9 must not be added to it.
TEST_F(AimLists, WithoutATargetTheAimPointIsAlongTheEntitysAimDirection) {
  UntargetedListAimReach = 10.0f;
  entity->aim_direction->Set(1.0f, 0.0f, -1.0f, 9.0f);
  AimEntityPartAtTarget(entity, object, entry);
  EXPECT_THAT(aimed_at.back(), ElementsAre(11, 2, -7, 5));
}

// An entry that isn't active returns 0 and touches nothing. The flag is then set to 2 to show that
// a value other than 1 also counts as active.
TEST_F(AimLists, AReleaseGivesThePartBackToItsChannelAtTheReferenceFrame) {
  const auto& plays = Stub(PlayAnimationMaskedFrom, [](auto...) { return 5; });
  EXPECT_EQ(ReleaseEntityPartAim(entity, object, entry), 0);
  EXPECT_THAT(*masks, IsEmpty());
  *entry->active.Load() = 2;
  Part(1)->channel_animation = 12, Part(1)->channel_frame = 33, Part(1)->channel_loop = 1;
  Part(2)->animation_locked = 1;
  EXPECT_EQ(ReleaseEntityPartAim(entity, object, entry), 5);
  EXPECT_EQ(*entry->active.Load(), 0);
  EXPECT_EQ(Part(2)->animation_locked, 0);
  EXPECT_THAT(*masks, ElementsAre(std::tuple(object, 2, 0x11)));
  // The animation 12, frame 33 and loop flag 1 are those of the reference part, so the released
  // part rejoins its neighbour in step. The mask is the channel's bit 4, and the player's result
  // of 5 is handed back to the caller.
  EXPECT_THAT(plays, ElementsAre(std::tuple(object, 0x10, 12, 33, 60, 1)));
}

// The last argument selects aiming or releasing for the whole list. The count is signed, so -1 has
// to run nothing rather than be taken for a huge number.
TEST_F(AimLists, AListRunsEachEntryOnceAndACountBelowOneRunsNone) {
  const auto& aims = Stub(AimEntityPartAtTarget);
  const auto& releases = Stub(ReleaseEntityPartAim);
  const Ptr<PartAimListEntry> list = New<PartAimListEntry>(3);
  RunEntityPartAimList(entity, object, list, 3, 1);
  RunEntityPartAimList(entity, object, list, 1, 0);
  EXPECT_THAT(aims,
              ElementsAre(std::tuple(entity, object, list), std::tuple(entity, object, list + 1),
                          std::tuple(entity, object, list + 2)));
  EXPECT_THAT(releases, ElementsAre(std::tuple(entity, object, list)));
  RunEntityPartAimList(entity, object, list, 0, 1);
  RunEntityPartAimList(entity, object, list, -1, 0);
  EXPECT_EQ(aims.size(), 3u);
  EXPECT_EQ(releases.size(), 1u);
}

TEST_F(GameTest, ASoundStartsOnEachInnerKeyAtThePartsFrame) {
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  object->part_count = 2;
  object->parts = New<ModelPart>(2);
  object->animation = New<AnimationState>();
  // The frame and the animation are taken from the last part, and the track with the same index is
  // searched for keys.
  const Ptr<ModelPart> last = object->parts.Load() + 1;
  last->channel_animation = 3, last->channel_frame = 10;
  const Ptr<AnimationTrack> tracks = New<AnimationTrack>(2);
  object->animation.Load()->track_table[3] = tracks;
  const Ptr<AnimationKey> keys = New<AnimationKey>(5);
  tracks[1]->keys = keys;
  // Four of the five keys match frame 10, including the first and the last, so only their place in
  // the track can keep those two silent.
  for (const auto& [i, frame] :
       std::vector<std::pair<i32, u16>>{{0, 10}, {1, 10}, {2, 4}, {3, 10}, {4, 10}}) {
    keys[i]->frame = frame;
  }
  const Ptr<SoundSpec> sound = New<SoundSpec>();
  sound->id = 41, sound->volume = 0x60, sound->unk03 = 2, sound->unk04 = 0.5f;
  const auto& plays = Stub(PlaySoundEffectAt);
  // A value of 9 is left in v0 so that the returned 0 must come from the routine itself.
  context.gpr[reg::v0] = 9;
  // Tracks of up to two keys have no inner key. A count of 0 is included because the last index,
  // count - 1, must not wrap and start a long loop.
  for (const u16 count : {0, 1, 2}) {
    tracks[1]->key_count = count;
    EXPECT_EQ(PlaySoundAtAnimationKeys(object, sound), 0);
  }
  EXPECT_THAT(plays, IsEmpty());
  tracks[1]->key_count = 5;  // keys 1 and 3 sound; 0 and 4 never
  PlaySoundAtAnimationKeys(object, sound);
  const Ptr<Vec4> at = object->position;
  // The second argument packs two fields of the sound: 2 shifted up by 16 bits plus the volume
  // 0x60 is 0x20060.
  EXPECT_THAT(plays, ElementsAre(std::tuple(41, 0x20060, at, F32(0.5f)),
                                 std::tuple(41, 0x20060, at, F32(0.5f))));
  context.gpr[reg::v0] = 9;
  // With a null object the routine returns early and sets no result, so the caller sees what v0
  // held before, here 9.
  EXPECT_EQ(PlaySoundAtAnimationKeys(nullptr, sound), 9);
}

}  // namespace
}  // namespace lifted
