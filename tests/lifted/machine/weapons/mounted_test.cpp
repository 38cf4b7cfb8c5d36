// The machine's mounted effects over a made-up task descriptor table.
#include <cmath>

#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/render/objects/routines.h"
#include "weapons_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Fixture that fills a task descriptor table with numbers derived from the kind, plants two
// default blocks, and replaces the tinted task spawn with one that hands out a new record and
// keeps it in `tasks` in spawn order. The tests load a spec from the table, spawn or initialise
// effects from it, step them, and read back from the numbers which descriptor was used and how far
// an effect has moved.
class Mounted : public WeaponTest {
 protected:
  Mounted() {
    StubPending();
    PlantFloats(&IdentityMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    // The kind is used as the index itself, so 257 entries are needed for kind 256 to have a
    // filled descriptor. That shows kind 256 being refused by its number and not for want of data.
    descriptors = NewBytes(257 * 0x100).As<TaskDescriptor>();
    TaskDescriptors = descriptors.As<void>();
    for (i32 kind = 1; kind <= 256; ++kind) {
      const Ptr<TaskDescriptor> d = descriptors + kind;
      // Kind 7 carries the top bit of the 16-bit number, so a load that cut or sign-extended it
      // would fail the check for 0x8001.
      d->first_model = static_cast<u16>(kind == 7 ? 0x8001 : kind);
      // Kind 3 gives colour 3 and spin 30, so one float is enough to tell which descriptor was
      // read.
      d->colour_start[0] = ToFloat(kind);
      d->spin_speed = ToFloat(kind * 10);
      d->cycle_length = static_cast<u16>(kind);
      // Start and middle differ in w as well (1 and 0), so a full size and a flicker size that
      // were swapped would show.
      PlantFloats(d->scale_start, {4, 4, 4, 1});
      PlantFloats(d->scale_middle, {2, 2, 2, 0});
      PlantFloats(d->scale_end, {0, 0, 0, 0});
      // With rates of one half a step covers half the remaining distance, which keeps the expected
      // values exact in binary.
      d->grow_rate = 0.5f;
      d->fade_in_rate = 0.5f;
      d->shrink_rate = 0.5f;
      d->fade_out_rate = 0.5f;
    }
    // The defaults are 20 nines for a single spec and 44 eights for a pair, so a default block can
    // be told from a loaded one and from the other default.
    PlantFloats(Ptr<void>(0x4490C0), std::vector<double>(20, 9));
    PlantFloats(Ptr<void>(0x449010), std::vector<double>(44, 8));
    Stub(SpawnTaskTinted, [this](i32, Ptr<Vec4>, Ptr<Matrix4>) {
      const Ptr<TaskRecord> task = New<TaskRecord>();
      tasks.push_back(task);
      return task;
    });
  }
  Ptr<TaskDescriptor> descriptors;
  std::vector<Ptr<TaskRecord>> tasks;
};

TEST_F(Mounted, ALookComesFromItsKindOrFromTheDefault) {
  const Ptr<MountedEffectSpec> spec = New<MountedEffectSpec>();
  // These kinds lie outside 1 to 255: the call returns null, but the spec is still filled, with
  // the whole default block.
  for (const i32 kind : {0, 256, -1}) {
    EXPECT_FALSE(LoadMountedEffectSpec(spec, kind)) << kind;
    EXPECT_EQ(HostFloats(spec, 20), std::vector<float>(20, 9)) << kind;
  }
  EXPECT_EQ(LoadMountedEffectSpec(spec, 7), descriptors + 7);
  EXPECT_EQ(spec->template_index, 0x8001u);
  EXPECT_EQ(spec->colour[0], F32(7.0f));
  EXPECT_THAT(HostFloats(spec->full_size), ElementsAre(4, 4, 4, 1));
  EXPECT_THAT(HostFloats(spec->flicker_size), ElementsAre(2, 2, 2, 0));
  // The highest kind that is accepted.
  EXPECT_EQ(LoadMountedEffectSpec(spec, 255), descriptors + 255);
}

TEST_F(Mounted, APairTakesTwoKindsInARowOrIsWhollyTheDefault) {
  const Ptr<MountedEffectSpecPair> pair = New<MountedEffectSpecPair>();
  // The two floats behind the spin speeds are planted to show that a load from the table leaves
  // them as they were.
  PlantFloats(pair.As<void>(8), {5, 5});
  EXPECT_EQ(LoadMountedEffectSpecPair(pair, 3), 1);
  EXPECT_THAT(HostFloats(pair, 4), ElementsAre(30, 40, 5, 5));
  EXPECT_EQ((pair->sides + 1)->colour[0], F32(4.0f));
  // Kind 255 would need 256 for its second side. That one is refused, so the first side is not
  // taken either and all 44 floats come from the default.
  EXPECT_EQ(LoadMountedEffectSpecPair(pair, 255), 0);
  EXPECT_EQ(HostFloats(pair, 44), std::vector<float>(44, 8));

  const Ptr<MountedEffectSpecPair> copy = New<MountedEffectSpecPair>();
  LoadMountedEffectSpecPair(pair, 3);
  CopyMountedEffectSpecPairColours(copy, pair);
  EXPECT_EQ(copy->sides->colour[0], F32(3.0f));
  EXPECT_EQ((copy->sides + 1)->colour[0], F32(4.0f));
  // Only colours are copied here: the copy's spin speed stays 0 although the source holds 30.
  EXPECT_EQ(copy->spin_speeds[0], F32(0.0f));
}

TEST_F(Mounted, AnEffectGrowsInThenFlickersBetweenItsSizes) {
  const Ptr<MountedEffectSpec> spec = New<MountedEffectSpec>();
  LoadMountedEffectSpec(spec, 2);
  Ptr<F32>{0x4D7294}[0] = 10.0f;  // restart alpha
  Ptr<F32>{0x4D7298}[0] = 0.5f;   // grown margin
  const Ptr<MountedEffect> effect = New<MountedEffect>();
  EXPECT_EQ(SpawnMountedEffect(effect, spec), tasks[0]);
  // A spawned effect starts with alpha 0, to be faded in by the grow calls.
  EXPECT_EQ(effect->colour->w, F32(0.0f));
  EXPECT_THAT(HostFloats(effect->matrix, 16),
              ElementsAre(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
  std::vector<std::pair<float, float>> ranges;
  // Each range asked for is recorded and the answer is fixed at 3, which makes the flicker target
  // known.
  Stub(RandomFloatInRange, [&](F32 low, F32 high) {
    ranges.emplace_back(HostFloat(low), HostFloat(high));
    return F32(3.0f);
  });
  // The scale x (0 -> 2) less the full size's w (1) is above the margin.
  EXPECT_EQ(GrowMountedEffect(effect, 1), 0);
  // Half of the way from 0 to the full size 4.
  EXPECT_EQ(effect->scale->x, F32(2.0f));
  EXPECT_EQ(effect->colour->w, F32(64.0f));
  EXPECT_EQ(effect->grown, 0);
  // Respawned with a margin that it meets.
  Ptr<F32>{0x4D7298}[0] = 1.0f;
  // The same step gives the same difference, 2 - 1 = 1, and a difference equal to the margin
  // counts as grown.
  SpawnMountedEffect(effect, spec);
  EXPECT_EQ(GrowMountedEffect(effect, 1), 1);
  // The call that sets the grown flag draws nothing; flickering begins with the next call.
  EXPECT_THAT(ranges, IsEmpty());
  EXPECT_EQ(GrowMountedEffect(effect, 1), 1);
  // One flicker step makes three draws, with the flicker size 2 as the low bound and the full size
  // 4 as the high one.
  EXPECT_THAT(ranges, ElementsAre(std::make_pair(2.0f, 4.0f), std::make_pair(2.0f, 4.0f),
                                  std::make_pair(2.0f, 4.0f)));
  EXPECT_EQ(effect->scale->x, F32(2.5f));  // halfway from 2 to the drawn 3
  // Off, it fades and shrinks, and the flag stays.
  EXPECT_EQ(GrowMountedEffect(effect, 0), 1);
  // Half of 2.5, as the shrink rate is one half and the target is 0.
  EXPECT_EQ(effect->scale->x, F32(1.25f));
  // Back on below the restart alpha, it starts from scale 0.
  effect->colour->w = 5.0f;
  GrowMountedEffect(effect, 1);
  // Halfway from 0 to the drawn 3. Without the restart it would be halfway from 1.25 to 3, which
  // is 2.125.
  EXPECT_EQ(effect->scale->x, F32(1.5f));
}

TEST_F(Mounted, HidingAndPlacingReachTheTaskWhenThereIsOne) {
  const Ptr<MountedEffectSpec> spec = New<MountedEffectSpec>();
  LoadMountedEffectSpec(spec, 2);
  const Ptr<MountedEffect> effect = New<MountedEffect>();
  SpawnMountedEffect(effect, spec);
  const Ptr<TaskRecord> task = tasks[0];
  // Eight floats cover the colour (1, 2, 3, alpha 100) and the scale behind it (2, 3, 4).
  PlantFloats(effect->colour, {1, 2, 3, 100, 2, 3, 4, 0});
  const Ptr<Matrix4> at = New<Matrix4>();
  PlantFloats(at, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1});
  PlaceMountedEffect(effect, at);
  // The scale multiplies the axes of the given matrix, while its translation is kept unscaled.
  EXPECT_THAT(HostFloats(effect->matrix, 16),
              ElementsAre(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 7, 8, 9, 1));
  EXPECT_THAT(HostFloats(task->colour), ElementsAre(1, 2, 3, 100));
  HideMountedEffect(effect);
  EXPECT_THAT(HostFloats(task->scale), ElementsAre(0, 0, 0, 1));
  EXPECT_EQ(task->colour->w, F32(0.0f));
  // Hiding clears the task's scale and alpha but leaves the effect's own colour, so a later
  // placing still has it to pass on.
  EXPECT_EQ(effect->colour->x, F32(1.0f));
  // An effect may have no task; both calls must then get by without one.
  effect->task = nullptr;
  HideMountedEffect(effect);
  PlaceMountedEffect(effect, at);
}

TEST_F(Mounted, APairSpawnsItsFourCopiesAndSpinsThemAgainstEachOther) {
  const Ptr<MountedEffectSpecPair> specs = New<MountedEffectSpecPair>();
  LoadMountedEffectSpecPair(specs, 1);
  const Ptr<MountedEffectPair> pair = New<MountedEffectPair>();
  const Ptr<Matrix4> parent = New<Matrix4>(), mount = New<Matrix4>();
  MoveRecord<Matrix4>(parent, &IdentityMatrix);
  MoveRecord<Matrix4>(mount, &IdentityMatrix);
  std::vector<u32> spawned_for;
  Stub(SpawnMountedEffect, [&](Ptr<MountedEffect> e, Ptr<MountedEffectSpec>) {
    spawned_for.push_back(e.address);
    return Ptr<TaskRecord>(nullptr);
  });
  InitMountedEffectPair(pair, specs, parent, mount);
  // The copies start at 0x20 and are 0x70 bytes apart, two to a side, so the second side begins at
  // 0x20 + 2 * 0x70 = 0x100.
  const u32 a = pair.address + 0x20, b = pair.address + 0x100;
  // Spawning alternates between the sides, second side first: the first copy of both, then the
  // second copy of both.
  EXPECT_THAT(spawned_for, ElementsAre(b, a, b + 0x70, a + 0x70));
  EXPECT_EQ(pair->spin_speeds[0], F32(10.0f));
  EXPECT_EQ(pair->spin_speeds[1], F32(20.0f));

  // The stub adds without wrapping, so one update from angle 0 gives the spin speeds themselves,
  // 10 and 20.
  Stub(WrapAngle, [](F32 angle, F32 step) { return angle + step; });
  const auto& grows = Stub(GrowMountedEffect);
  std::vector<float> angles;
  Stub(PoseMountedEffectPair, [&](Ptr<MountedEffectPair>, Ptr<MountedEffect>, F32 angle) {
    angles.push_back(HostFloat(angle));
  });
  UpdateMountedEffectPair(pair, 1);
  // Growth is run on the first copy of each side, indices 0 and 2, and not on the second copies.
  EXPECT_THAT(grows, ElementsAre(FieldsAre(Ptr<MountedEffect>(pair->copies), 1),
                                 FieldsAre(Ptr<MountedEffect>(pair->copies + 2), 1)));
  EXPECT_THAT(angles, ElementsAre(10, 20));
  const Ptr<MountedEffectPair> mirror = New<MountedEffectPair>();
  CopyMountedEffectPairMirrored(mirror, pair);
  // Mirroring poses the new pair with the source's angles negated; the first two entries are from
  // the update before it.
  EXPECT_THAT(angles, ElementsAre(10, 20, -10, -20));
}

TEST_F(Mounted, APoseTurnsTheTwoCopiesOfASideOppositeWays) {
  const Ptr<MountedEffectPair> pair = New<MountedEffectPair>();
  pair->parent = New<Matrix4>();
  pair->mount = New<Matrix4>();
  MoveRecord<Matrix4>(pair->parent, &IdentityMatrix);
  MoveRecord<Matrix4>(pair->mount, &IdentityMatrix);
  // The scale goes into the posed matrix, so it has to be non-zero for the rotation to be visible.
  for (i32 i = 0; i < 2; ++i) PlantFloats((pair->copies + i)->scale, {1, 1, 1, 1});
  PoseMountedEffectPair(pair, pair->copies, GuestFloat(M_PI / 2));
  const std::vector<float> first = HostFloats(pair->copies->matrix, 4);
  const std::vector<float> second = HostFloats((pair->copies + 1)->matrix, 4);
  // A quarter turn puts the first row's length into its second element, with opposite signs for
  // the two copies. Which copy gets the plus is left open.
  EXPECT_NEAR(first[1], -second[1], 1e-4);
  EXPECT_NEAR(std::abs(first[1]), 1.0, 1e-3);
}

TEST_F(Mounted, AnEmittingEffectEmitsEveryPeriodWhileItIsOn) {
  const Ptr<MountedEffectSpec> spec = New<MountedEffectSpec>();
  LoadMountedEffectSpec(spec, 2);
  const Ptr<SingleMountedEffect> single = New<SingleMountedEffect>();
  const Ptr<Matrix4> parent = New<Matrix4>(), mount = New<Matrix4>();
  // The period is half the cycle length, rounded up: 3 gives 2, 2 gives 1, 255 gives 128. The kind
  // is cut to 16 bits first, so 0x10000 + 255 acts as 255, and a refused kind gets 0x7FFF.
  for (const auto& [kind, period] :
       {std::pair<i32, u16>{3, 2}, {2, 1}, {0x10000 + 255, 128}, {0, 0x7FFF}, {256, 0x7FFF}}) {
    InitEmittingMountedEffect(single, kind, spec, parent, mount);
    EXPECT_EQ(single->emission_period, period) << kind;
  }
  EXPECT_EQ(single->emission_kind, 0);
  const Ptr<TaskRecord> task = InitEmittingMountedEffect(single, 3, spec, parent, mount);
  EXPECT_EQ(task, tasks.back());
  EXPECT_EQ(task->collision_mode, 0);
  Stub(GrowMountedEffect);
  Stub(PlaceMountedEffect);
  const Ptr<TaskRecord> emitted = New<TaskRecord>();
  // Bits already set in the mode show that 0x40 is added to them and does not replace them.
  emitted->attach_mode = 0x03;
  const auto& emits =
      Stub(SpawnTask, [&](i32, i32, i32, i32, i32, i32, i32, i32, i32, i32) { return emitted; });
  // With period 2 the second and the sixth call emit. The off call drops the count begun by the
  // third; had the count been held, the counter would end at 1 and not 0.
  for (const i32 on : {1, 1, 1, 0, 1, 1}) UpdateEmittingMountedEffect(single, on);
  EXPECT_EQ(emits.size(), 2u);
  EXPECT_EQ(std::get<0>(emits[0]), 3);
  EXPECT_EQ(emitted->attach_target, Ptr<Matrix4>(single->effect->matrix));
  EXPECT_EQ(emitted->attach_mode, 0x43);
  EXPECT_EQ(single->counter, 0);
}

TEST_F(Mounted, ASingleEffectFollowsItsMount) {
  const Ptr<MountedEffectSpec> spec = New<MountedEffectSpec>();
  const Ptr<SingleMountedEffect> single = New<SingleMountedEffect>();
  const Ptr<Matrix4> parent = New<Matrix4>(), mount = New<Matrix4>();
  PlantFloats(parent, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1});
  PlantFloats(mount, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1});
  // A left-over count, to show that initialising clears it.
  single->counter = 5;
  EXPECT_EQ(InitSingleMountedEffect(single, spec, parent, mount), tasks[0]);
  EXPECT_EQ(single->counter, 0);
  Stub(GrowMountedEffect);
  UpdateSingleMountedEffect(single, 1);
  // The mount's translation is added to the parent's: 1 + 10, 2 + 20, 3 + 30.
  EXPECT_THAT(HostFloats(single->effect->matrix->translation), ElementsAre(11, 22, 33, 1));
  single->counter = 4;
  HideSingleMountedEffect(single);
  EXPECT_EQ(single->counter, 0);
}

}  // namespace
}  // namespace lifted
