// The entity's situation toward its target, the vertical move request, the queries of an entity
// and the offset effects.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/collision/queries/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/machine.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Builds the record that describes where an entity stands relative to its target, and checks the
// requests and queries that depend on it or on the entity's own object. The fixture gives the
// entity an object with spawn parameters, replaces the angle functions by simple arithmetic and
// plants round constants, so each expected number can be traced by hand. The builder first fills
// the record, then copies the entity's own values, and adds the target's part when there is a
// target. Later tests cover the line of sight, vertical moves, the stuck counter, distances and
// bands, and effects and sounds started or stopped for an entity.
struct Situation : GameTest {
  Situation() {
    entity->object = own;
    own->spawn_parameters = parameters;
    own->position->Set(0.0f, 0.0f, 0.0f, 1.0f);
    entity->reference_point->Set(3.0f, 0.0f, 4.0f);
    parameters->band_distance = 100.0f, parameters->band_width = 20.0f;
    parameters->forced_weapon = 2, parameters->height_above_target = 6.0f;
    parameters->unk1B4 = 0.25f, parameters->unk1B8 = 0.75f, parameters->unk1BC = 0x1234;
    // A block is 64 bytes, hence 16 words per count. The pattern takes the place of the real fill
    // so that a field the builder leaves alone can be recognised afterwards.
    Stub(FillBlocks64, [](Ptr<void> at, u32 count) {
      for (u32 i = 0; i < count * 16; ++i) at.As<u32>()[i] = 0xAAAAAAAA;
    });
    Stub(DistanceXZ, [](Ptr<Vec4> a, Ptr<Vec4> b) {
      const double dx = HostFloat(a->x) - HostFloat(b->x), dz = HostFloat(a->z) - HostFloat(b->z);
      return GuestFloat(std::sqrt(dx * dx + dz * dz));
    });
    // The centre lies 1 toward -y from the position, so a result shows whether a routine measured
    // from the centre or from the position.
    Stub(GetObjectCenter, [](Ptr<Vec4> point, Ptr<ObjectRecord> of) {
      point->Set(of->position->x, of->position->y - 1.0f, of->position->z, 1.0f);
    });
    // Ten times the first argument plus the second makes swapped arguments visible: (3, 4) gives
    // 34 but (4, 3) gives 43.
    arcs = &Stub(FloatArcTangent2, [](F32 y, F32 x) { return y * 10.0f + x; });
    // No wrapping is done, so the expected errors are plain differences, even where they are far
    // larger than an angle could be.
    wraps = &Stub(WrapAngleDifference, [](F32 a, F32 b) { return a - b; });
    PlantFloats(&SituationConstants, {1, 100, 2, 3, 4, 5});
  }
  const Ptr<EntityRecord> entity = New<EntityRecord>();
  const Ptr<ObjectRecord> own = New<ObjectRecord>();
  const Ptr<SpawnParameters> parameters = NewBytes(0x1C0).As<SpawnParameters>();
  const Ptr<EntitySituation> situation = New<EntitySituation>();
  const Calls<F32, F32>* arcs;
  const Calls<F32, F32>* wraps;
};

TEST_F(Situation, WithoutATargetOnlyTheEntitysOwnFieldsAreWritten) {
  BuildEntitySituation(entity, situation, nullptr);
  EXPECT_EQ(situation->target.Load(), nullptr);
  EXPECT_THAT(HostFloats(situation->mode_weights), ElementsAre(1, 0.25, 0.75, 0));
  // The entity stands at the origin and its reference point at (3, 0, 4), which is 5 away.
  EXPECT_EQ(HostFloat(situation->anchor_distance), 5.0f);
  EXPECT_EQ(HostFloat(situation->band_distance), 100.0f);
  EXPECT_EQ(HostFloat(situation->band_width), 20.0f);
  EXPECT_EQ(HostFloat(situation->height_above_target), 6.0f);
  EXPECT_EQ(situation->forced_weapon, 2);
  EXPECT_EQ(situation->unk80, 0x1234u);
  EXPECT_EQ(situation->present, 0xAAAAAAAAu);  // the fill pattern stays
  EXPECT_EQ(situation->offset->x.Load().bits, 0xAAAAAAAAu);
  EXPECT_THAT(*arcs, IsEmpty());
  EXPECT_THAT(*wraps, IsEmpty());
}

TEST_F(Situation, ATargetGivesTheOffsetDistancesAnglesAndErrors) {
  const Ptr<ObjectRecord> target = New<ObjectRecord>();
  target->position->Set(3.0f, -12.0f, 4.0f, 1.0f);
  target->angles->y = 0.5f;
  entity->aim_pitch = 0.25f, entity->yaw = 1.0f;
  BuildEntitySituation(entity, situation, target);
  EXPECT_THAT(HostFloats(situation->offset), ElementsAre(3, -12, 4, 1));
  EXPECT_EQ(HostFloat(situation->distance_across), 5.0f);
  // The height joins in here: 5 across and 12 up give 13. Up is toward -y, so the pitch is taken
  // from the negated y offset.
  EXPECT_EQ(HostFloat(situation->distance), 13.0f);
  EXPECT_EQ(HostFloat(situation->yaw), 34.0f);     // 3 x 10 + 4
  EXPECT_EQ(HostFloat(situation->pitch), 125.0f);  // 12 x 10 + 5
  EXPECT_EQ(HostFloat(situation->pitch_error), 124.75f);
  EXPECT_EQ(HostFloat(situation->yaw_error), 33.0f);
  // Both yaws are shifted by a planted constant before they are compared: 34 - 2 = 32 and 0.5 - 4
  // = -3.5, a difference of 35.5.
  EXPECT_EQ(HostFloat(situation->offset_angle), (34.0f - 2.0f) - (0.5f - 4.0f));
  // Neither an entity nor a machine: the target's yaw turned, 1.5, not past 1, so down by 100.
  EXPECT_EQ(HostFloat(situation->pitch_against_target), -125.0f - (1.5f - 100.0f));
  EXPECT_EQ(situation->present, 1u);
  EXPECT_THAT(HostFloats(situation->target_position), ElementsAre(3, -12, 4, 1));
  EXPECT_EQ(HostFloat(situation->target_yaw), 0.5f);

  // A target with an entity takes that entity's pitch, even with a machine as well.
  const Ptr<EntityRecord> driver = New<EntityRecord>();
  driver->aim_pitch = 7.0f;
  target->entity = driver;
  // With both present the entity's 7 is used. The machine's 9 comes into play once the entity is
  // removed below.
  target->owner_machine = NewBytes(0x100).As<MachineRecord>();
  target->owner_machine.Load()->aim->x = 9.0f;
  BuildEntitySituation(entity, situation, target);
  EXPECT_EQ(HostFloat(situation->pitch_against_target), -125.0f - 7.0f);
  target->entity = nullptr;
  BuildEntitySituation(entity, situation, target);
  EXPECT_EQ(HostFloat(situation->pitch_against_target), -125.0f - 9.0f);

  // A parent node adds its heading to the facing.
  const Ptr<Matrix4> parent = NewBytes(0x80).As<Matrix4>(-0x20);
  entity->heading_source = Ptr<void>(parent.address);
  parent.As<Vec4>(0x60)->Set(1.0f, 0.0f, 2.0f);
  BuildEntitySituation(entity, situation, target);
  // The parent's direction (1, 0, 2) gives 1 x 10 + 2 = 12, added to the entity's own yaw of 1.
  EXPECT_EQ(HostFloat(situation->yaw_error), 34.0f - (12.0f + 1.0f));
}

TEST_F(Situation, TheSightTestClearsThePresentFlagWhenTheLineIsBlocked) {
  // The variant with the sight test reads its own set of constants, so planting those of the plain
  // builder would not be enough.
  PlantFloats(&SightedSituationConstants, {1, 100, 2, 3, 4, 5});
  const Ptr<ObjectRecord> target = New<ObjectRecord>();
  target->position->Set(3.0f, -12.0f, 4.0f, 1.0f);
  target->height = 8.0f, own->height = 4.0f;
  i32 blocked = 0;
  const auto& casts = Stub(CastSegment, [&](Ptr<Vec4> from, Ptr<Vec4> to, Ptr<Vec4>) {
    // The ends of the line lie three quarters of each height above the positions: 0 - 3 for a
    // height of 4, and -12 - 6 for a height of 8.
    EXPECT_THAT(HostFloats(from, 3), ElementsAre(0, -3, 0));
    EXPECT_THAT(HostFloats(to, 3), ElementsAre(3, -18, 4));
    return blocked;
  });
  EXPECT_EQ(BuildEntitySituationWithSight(entity, situation, target), 1);
  EXPECT_EQ(situation->present, 1u);
  blocked = 1;
  EXPECT_EQ(BuildEntitySituationWithSight(entity, situation, target), 0);
  EXPECT_EQ(situation->present, 0u);
  // Without a target no line is cast, so the count stays at 2.
  BuildEntitySituationWithSight(entity, situation, nullptr);
  EXPECT_EQ(casts.size(), 2u);
}

TEST_F(Situation, AVerticalMoveRunsTheActionAndThenClimbsOrSinksByADrawnFactor) {
  constexpr ActionRoutine kStep{0x1FF700};
  const auto& steps = Stub(kStep);
  std::vector<i32> drawn;
  // The same first number is returned on each call until a test replaces it, unlike a list that is
  // used up.
  const auto& draws = Stub(RandomNext, [&] { return drawn.at(0); });
  VerticalRandomDivisor = 65536.0f;
  const Ptr<ActionEntry> action = New<ActionEntry>();
  const Ptr<ObjectRecord> target = New<ObjectRecord>();
  situation->target = target;
  situation->height_above_target = 10.0f;
  target->position->y = 0.0f;
  own->position->y = -13.0f;  // wanted -10: 3 below it, toward +y
  parameters->entity_class = 4;

  RequestVerticalMove(entity, own, situation);  // no action: nothing
  EXPECT_THAT(draws, IsEmpty());
  entity->action_row = action;
  // The action has no step yet, and the move is still worked out. The low 16 bits give 0.5, the
  // factor is 1, and the 3 toward +y become the request 0x2000.
  drawn = {0x18000};  // 0.5 + 0.5: 3
  RequestVerticalMove(entity, own, situation);
  EXPECT_EQ(entity->requests, 0x2000);
  action->step = kStep;
  drawn = {0};  // 0.5: 1.5, nothing
  entity->requests = 0x8000;
  RequestVerticalMove(entity, own, situation);
  EXPECT_EQ(entity->requests, 0x8000);
  EXPECT_THAT(steps, ElementsAre(std::tuple(entity, situation)));
  own->position->y = -6.0f;  // 4 above it; with 0.5, exactly -2: nothing
  RequestVerticalMove(entity, own, situation);
  EXPECT_EQ(entity->requests, 0x8000);
  // The factor is 1 again, so the full -4 counts and 0x4000 is added beside the bit that was
  // already set.
  drawn = {0x8000};
  RequestVerticalMove(entity, own, situation);
  EXPECT_EQ(entity->requests, 0xC000);
  EXPECT_EQ(draws.size(), 4u);

  // Neither another class nor a missing target gets as far as a draw, yet the action's step runs
  // in both cases. That makes five runs: three above and two here.
  parameters->entity_class = 3;
  RequestVerticalMove(entity, own, situation);
  situation->target = nullptr;
  parameters->entity_class = 4;
  RequestVerticalMove(entity, own, situation);
  EXPECT_EQ(draws.size(), 4u);
  EXPECT_EQ(steps.size(), 5u);
}

TEST_F(Situation, TheStuckTestCountsCloseCallsInAByte) {
  entity->previous_position->Set(1.0f, 2.0f, 3.0f);
  own->position->Set(1.25f, 2.25f, 3.25f);
  std::vector<i32> results;
  for (i32 call = 1; call <= 256; ++call) results.push_back(IsObjectStuck(entity, own));
  // Results are indexed from 0, so this is call 30. The object counts as stuck from a count of 31
  // on.
  EXPECT_EQ(results[29], 0);
  EXPECT_EQ(results[30], 1);
  EXPECT_EQ(results[254], 1);
  EXPECT_EQ(results[255], 0);  // the count wrapped to 0
  EXPECT_EQ(entity->stuck_count, 0);
  // The register keeps the sum before it is cut to a byte, 256, while the stored count is 0.
  EXPECT_EQ(context.Word(reg::v1), 256u);
  own->position->Set(1.0f, 2.5f, 3.0f);  // exactly half a unit: not close
  // One call that is not close clears the whole count rather than lowering it by one.
  entity->stuck_count = 40;
  EXPECT_EQ(IsObjectStuck(entity, own), 0);
  EXPECT_EQ(entity->stuck_count, 0);
}

TEST_F(Situation, TheDistanceAndBandQueries) {
  const Ptr<ObjectRecord> target = New<ObjectRecord>();
  target->position->Set(3.0f, 13.0f, 4.0f);  // its centre is 12 down
  entity->chosen_target = target;
  // Measured from the entity's position to the target's centre: 3, 12 and 4 give 13. From centre
  // to centre the height would be 13 and the result larger.
  EXPECT_EQ(HostFloat(DistanceToTargetCenter(entity)), 13.0f);
  EXPECT_EQ(HostFloat(DistanceToTargetCenterXZ(entity)), 5.0f);

  const Ptr<F32> bands = New<F32>(3);
  PlantFloats(bands, {10, 20, 30});
  // The index is that of the first band not below the value, and equals the count when there is
  // none. The float register keeps the last band compared, so 31 gives index 3 and leaves 30.
  struct Case {
    double value;
    i32 index;
    float last;
  } cases[] = {{5, 0, 10}, {10, 0, 10}, {15, 1, 20}, {30, 2, 30}, {31, 3, 30}};
  for (const Case& c : cases) {
    EXPECT_EQ(FindFloatBandIndex(bands, 3, GuestFloat(c.value)), c.index) << c.value;
    EXPECT_EQ(HostFloat(F32::FromBits(context.fpr[0])), c.last) << c.value;
  }
  context.fpr[0] = 0x12345678;
  EXPECT_EQ(FindFloatBandIndex(bands, 0, 50.0f), 0);
  // A count of zero or less gives index 0, here even with a null table.
  EXPECT_EQ(FindFloatBandIndex(nullptr, -2, 50.0f), 0);

  Stub(WrapAngleSumFcs, [](F32 a, F32 b) { return a + b; });
  const auto& differences = Stub(WrapAngleFcs, [](F32 a, F32 b) { return a - b; });
  PointHeadingOffset = 0.5f;
  // The step from one point to the other is 1 on x and 2 on z, so the angle is 12. The planted 0.5
  // is added and the heading 4 taken off, giving 8.5; the height of 9 has no part in it.
  EXPECT_EQ(HostFloat(RelativeHeadingToPoint(NewVector(1, 0, 1), NewVector(2, 9, 3), 4.0f)),
            (10.0f + 2.0f + 0.5f) - 4.0f);
  EXPECT_EQ(differences.size(), 1u);
}

TEST_F(Situation, OffsetEffectsStartAtTheTurnedOffsetWithTheYAngleOpposed) {
  const auto& spawns = Stub(SpawnEffect, [](auto...) { return Ptr<void>(0x5000); });
  Stub(OppositeAngle, [](F32 angle) { return angle + 10.0f; });
  for (i32 i = 0; i < 4; ++i) own->matrix->rows[i]->lanes[i] = 2.0f;
  // This translation must not enter the result. If it did, the effect would start at x = 152
  // instead of 102.
  own->matrix->translation->Set(50.0f, 50.0f, 50.0f, 1.0f);
  own->position->Set(100.0f, 0.0f, 0.0f, 1.0f);
  // The index is passed on as a signed byte, so 0xFE arrives as -2.
  entity->index = 0xFE;
  const Ptr<ObjectRecord> target = New<ObjectRecord>();
  entity->chosen_target = target;
  // The high half is filled to show that the id is taken from the low 16 bits.
  OffsetEffectIds[3] = 0xAAAA0000u | 77;
  const Ptr<Vec4> offset = NewVector(1, 2, 3, 5), angles = NewVector(0.5, 1, 1.5, 0);
  EXPECT_EQ(SpawnEffectAtEntityOffset(entity, offset, angles, 3), Ptr<void>(0x5000));
  // The offset is turned in the caller's own vector and its w becomes 0, so a caller that needs
  // the original must keep a copy. The angles stay as they were, and the opposed y is passed in a
  // separate vector.
  EXPECT_THAT(HostFloats(offset), ElementsAre(2, 4, 6, 0));
  EXPECT_THAT(HostFloats(angles), ElementsAre(0.5, 1, 1.5, 0));
  ASSERT_EQ(spawns.size(), 1u);
  const auto& [id, side, group, damage, position, rotation, scale, extra, word] = spawns[0];
  EXPECT_EQ(id, 77);
  EXPECT_EQ(side, 1);
  EXPECT_EQ(group, -2);
  EXPECT_THAT(HostFloats(position), ElementsAre(102, 4, 6, 1));
  EXPECT_THAT(HostFloats(rotation), ElementsAre(0.5, 11, 1.5, 0));
  EXPECT_EQ(static_cast<u32>(word), target.address);

  entity->life_flags = 0x40;
  // With this flag set nothing is spawned and the flag's value comes back in place of an effect
  // pointer. A result that is not null is therefore no proof of an effect.
  EXPECT_EQ(SpawnEffectAtEntityOffset(entity, offset, angles, 3), Ptr<void>(0x40));
  EXPECT_EQ(spawns.size(), 1u);

  const auto& stops = Stub(StopSoundSlot);
  entity->held_sound = 12;
  StopEntitySound(entity);
  // The first call leaves 80 in held_sound, and the second passes 80 on to be stopped as well,
  // with no check in between.
  StopEntitySound(entity);
  EXPECT_THAT(stops, ElementsAre(std::tuple(12, 0), std::tuple(80, 0)));
  EXPECT_EQ(entity->held_sound, 80);
}

}  // namespace
}  // namespace lifted
