// The motion steps: the stretched length, the drifting tasks and particles, the sub-shots and the
// hit effects.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// The fixture plants one pool task with a blank descriptor and a scale factor of 1. Tests fill in
// just the fields they exercise, and the factor must be nonzero or the scales multiplied by it
// would vanish.
class Motion : public GameTest {
 protected:
  Motion() {
    task->slot_number = 1;
    task->descriptor = descriptor;
    task->scale_factor = 1.0f;
  }
  // Each draw of the shared sequence in turn.
  void Draws(std::vector<i32> values) {
    // The list is captured by value, but the index is read through the fixture. A draw past the
    // end makes at() throw, so an unexpected extra draw fails the test instead of returning a
    // made-up number.
    Stub(RandomNext, [this, values] { return values.at(draws_++); });
  }
  // Counts the draws taken and doubles as the index of the next one. Draws() does not rewind it,
  // so a test that plants a second list must zero it first.
  size_t draws_ = 0;
  const Ptr<TaskRecord> task = &TaskPool[0];
  const Ptr<TaskDescriptor> descriptor = New<TaskDescriptor>();
};

// The length grows by the speed up to scale_end z: 2, 4, then 5 instead of 6. The z scale is that
// length over scale_middle z, so 2 / 10, 4 / 10 and 5 / 10. Meanwhile the position takes one
// velocity step a frame, reaching 4 in x, and the w components stay out of both sums.
TEST_F(Motion, AStretchedTaskGrowsToItsLimitAndShrinksToNothing) {
  task->speed = 2.0f;
  descriptor->scale_start->x = 3.0f;
  descriptor->scale_start->y = 4.0f;
  descriptor->scale_middle->z = 10.0f;
  descriptor->scale_end->z = 5.0f;
  PlantFloats(task->velocity, {1, 0, 0, 9});
  task->scale->w = 6.0f;
  std::vector<u32> lengths, scales;
  for (i32 frame = 0; frame < 4; ++frame) {
    ExtendTaskLength(task);
    lengths.push_back(task->length.Load().bits);
    // Raw bits are kept because the rounding shows just in the last one: 0.2 truncates to
    // 0x3E4CCCCC, while rounding to nearest would give 0x3E4CCCCD.
    scales.push_back(task->scale->z.Load().bits);
  }
  EXPECT_THAT(lengths, ElementsAre(GuestFloat(2).bits, GuestFloat(4).bits, GuestFloat(5).bits,
                                   GuestFloat(5).bits));
  // Each quotient is rounded toward zero.
  EXPECT_THAT(scales,
              ElementsAre(0x3E4CCCCC, 0x3ECCCCCC, GuestFloat(0.5).bits, GuestFloat(0.5).bits));
  EXPECT_THAT(HostFloats(task->position), ElementsAre(4, 0, 0, 0));
  EXPECT_THAT(HostFloats(task->scale), ElementsAre(3, 4, 0.5, 6));

  // The length is already at its limit, so this frame shows the factor alone: 3, 4 and 0.5 double
  // to 6, 8 and 1, and w keeps its 6.
  task->scale_factor = 2.0f;
  ExtendTaskLength(task);
  EXPECT_THAT(HostFloats(task->scale), ElementsAre(6, 8, 1, 6));

  // Retracting takes the length from 5 through 3 and 1 to 0, since 1 − 2 is held at 0. The z scale
  // is again length / 10 but without the factor of 2, giving 0.3 and 0.1 truncated. The position
  // is put at the impact point, w included.
  PlantFloats(task->impact_position, {7, 8, 9, 10});
  scales.clear();
  for (i32 frame = 0; frame < 3; ++frame) {
    RetractTaskLength(task);
    scales.push_back(task->scale->z.Load().bits);
  }
  EXPECT_THAT(scales, ElementsAre(0x3E999999, 0x3DCCCCCC, 0u));
  EXPECT_EQ(task->length, GuestFloat(0));
  EXPECT_THAT(HostFloats(task->position), ElementsAre(7, 8, 9, 10));
  EXPECT_EQ(task->scale->x, GuestFloat(6));  // retracting leaves x, y and the factor alone
}

// Adds motion parameters with a speed range of 1 to 3. The angle routine is replaced by a fixed
// forward z, so anything seen in x or y comes from the drift increments.
class Drift : public Motion {
 protected:
  Drift() {
    task->spawn_params = params;
    params->lifetime = 40;
    params->speed_low = 1.0f;
    params->speed_high = 3.0f;
    // This field takes the float as raw bits, unlike its neighbours; the set-up hands the same
    // −0.5 on as the acceleration.
    params->speed_term = GuestFloat(-0.5).bits;
    params->drift_y = 0.25f;
    params->drift_x = 0.5f;
    Stub(AnglesToDirection, [](Ptr<Vec4> d, Ptr<Vec4>) { PlantFloats(d, {0, 0, 1, 1}); });
  }
  const Ptr<MotionParams> params = New<MotionParams>();
};

TEST_F(Drift, TheSetUpDrawsTheSpeedFactorAndThenAVariantOnlyWhenThereAreSeveral) {
  // The first draw counts by its low half, 0x8000 / 65536 = 0.5, and the 0x1234 above it has no
  // effect. The second is divided by 16384, which gives 2 and drops the 5, so the model is entry
  // 10 + 2 = 12.
  Draws({0x12348000, 2 * 16384 + 5});
  descriptor->first_model = 10;
  descriptor->model_count = 3;
  SetupTaskMotion(task, descriptor, params);
  EXPECT_EQ(draws_, 2u);
  EXPECT_EQ(task->lifetime, 40);
  EXPECT_EQ(task->speed, GuestFloat(2));  // 1 + 2 × 0.5
  EXPECT_EQ(task->acceleration, GuestFloat(-0.5));
  EXPECT_EQ(task->model, &modelTable[12]);
  EXPECT_THAT(HostFloats(task->velocity), ElementsAre(0, 0, 1, 1));

  // The counter is rewound for the new one-value list. With a single variant a second draw would
  // run past that list, and the null model shows that the set-up leaves the field alone.
  draws_ = 0;
  Draws({0});
  descriptor->model_count = 1;
  task->model = nullptr;
  SetupTaskMotion(task, descriptor, params);
  EXPECT_EQ(draws_, 1u);
  EXPECT_EQ(task->model, nullptr);
  EXPECT_EQ(task->speed, GuestFloat(1));

  // A lifetime of 0 skips the set-up: no draw is taken, and the task keeps its own 5 frames.
  params->lifetime = 0;
  task->lifetime = 5;
  SetupTaskMotion(task, descriptor, params);
  EXPECT_EQ(draws_, 1u);
  EXPECT_EQ(task->lifetime, 5);
}

TEST_F(Drift, ATaskDriftsByItsScaledVelocityPlusTheIncrementsAndFades) {
  // One draw is enough because the blank descriptor has no variants. It gives the speed 1 + 2 ×
  // 0.5 = 2.
  Draws({0x8000});
  task->colour->w = 128.0f;
  InitDriftTask(task);
  EXPECT_EQ(task->alpha_rate, F32::FromBits(0x404CCCCC));  // 3.2, toward zero
  EXPECT_EQ(task->update_routine.Load().pc, UpdateDriftTask.pc);
  EXPECT_EQ(task->hit_routine.Load().pc, 0u);
  EXPECT_EQ(task->second_pass_routine.Load().pc, 0u);
  EXPECT_EQ(task->speed, GuestFloat(2));  // the factor 2 − 0.5 = 1.5 each frame

  // The position moves by the old velocity, and only then is the velocity scaled by 1.5 and given
  // the increments 0.5 and 0.25. The alpha loses 128 / 40 a frame, so 124.8 remains, truncated in
  // its last bit.
  UpdateDriftTask(task);
  EXPECT_THAT(HostFloats(task->position), ElementsAre(0, 0, 1, 0));
  EXPECT_THAT(HostFloats(task->velocity), ElementsAre(0.5, 0.25, 1.5, 1));
  EXPECT_THAT(HostFloats(task->direction), ElementsAre(0, 0, 1, 1));
  EXPECT_EQ(task->colour->w, F32::FromBits(0x42F99999));

  // Adding −5 takes the factor below zero, where it counts as 0. The forward 1.5 disappears and
  // the increments alone remain; an unheld factor would have sent the task backwards.
  task->acceleration = GuestFloat(-5);  // a negative factor stops it
  UpdateDriftTask(task);
  EXPECT_THAT(HostFloats(task->velocity), ElementsAre(0.5, 0.25, 0, 1));
}

// The factor is 0.25 + 0.25 = 0.5, so z goes from 4 to 2, and the pushes then add 3 in x and 2 in
// y at full weight. Pushing before scaling would leave 1.5 and 1. The position has already moved
// by the old 4.
TEST_F(Drift, AParticleIsPushedAfterItsVelocityIsScaled) {
  const Ptr<DriftParams> pushes = New<DriftParams>();
  pushes->first_push = 2.0f;
  pushes->second_push = 3.0f;
  PlantFloats(FirstPushDirection, {0, 1, 0, 0});
  PlantFloats(SecondPushDirection, {1, 0, 0, 0});
  PlantFloats(task->velocity, {0, 0, 4, 1});
  task->speed = 0.25f;
  task->acceleration = 0.25f;
  MoveDriftingParticle(task, pushes);
  EXPECT_THAT(HostFloats(task->position), ElementsAre(0, 0, 4, 0));
  EXPECT_THAT(HostFloats(task->velocity), ElementsAre(3, 2, 2, 1));
}

// Halfway to the middle key the scale has covered 0.7071 of the way, the square root of 0.5;
// halfway past it, 0.25, its square, so 1 + 2 × 0.25 = 1.5. The colours run linearly between the
// same keys. Five frames share four models, so the index is held at the last entry instead of
// reaching entry 24.
TEST_F(Drift, AParticleStepsItsModelsAndKeysAndSpins) {
  descriptor->cycle_length = 5;
  descriptor->first_model = 20;
  descriptor->model_count = 4;
  descriptor->scale_key_times[0] = 2;  // the middle of the period: L = 0.5
  PlantFloats(&descriptor->scale_start, {0, 0, 0});
  PlantFloats(&descriptor->scale_middle, {1, 1, 1});
  PlantFloats(&descriptor->scale_end, {3, 3, 3});
  descriptor->colour_key_times[0] = 2;
  PlantFloats(descriptor->colour_start, {0, 8, 8, 8});
  PlantFloats(descriptor->colour_middle, {1, 8, 8, 8});
  PlantFloats(descriptor->colour_end, {3, 8, 8, 8});
  // Above 3 an angle loses 6, below −3 it gains 6. Five steps of 1 end at 5 − 6 = −1; steps of 2
  // pass 4 twice and end at −2.
  for (i32 axis = 0; axis < 3; ++axis) PlantFloats(&ParticleSpinWraps[axis], {3, 6, -3, 6});
  PlantFloats(task->spin_rate, {1, 2, 0});
  std::vector<float> scales, colours;
  std::vector<Ptr<ModelRecord>> models;
  for (i32 frame = 0; frame < 5; ++frame) {
    task->sequence_tick = static_cast<u16>(frame);
    AnimateDriftingParticle(task, descriptor);
    scales.push_back(HostFloat(task->scale->x));
    colours.push_back(HostFloat(task->colour->x));
    models.push_back(task->model);
  }
  EXPECT_THAT(scales, ElementsAre(0, HostFloat(F32::FromBits(0x3F3504F3)), 1, 1.5, 3));
  EXPECT_THAT(colours, ElementsAre(0, 0.5, 1, 2, 3));
  EXPECT_THAT(models, ElementsAre(&modelTable[20], &modelTable[21], &modelTable[22],
                                  &modelTable[23], &modelTable[23]));
  EXPECT_THAT(HostFloats(task->rotation, 3), ElementsAre(-1, -2, 0));  // 5 and 10 wrapped

  // A colour of the spawner's keeps its first three components; the factor follows the keys.
  task->flags = TaskRecord::kColourGiven;
  task->scale_factor = 2.0f;
  task->sequence_tick = 4;
  // All four components start at 9, so the 8 in w shows that the alpha still follows its key while
  // the spawner's three are kept.
  PlantFloats(task->colour, {9, 9, 9, 9});
  AnimateDriftingParticle(task, descriptor);
  EXPECT_THAT(HostFloats(task->colour), ElementsAre(9, 9, 9, 8));
  EXPECT_EQ(task->scale->x, GuestFloat(6));

  // With no models there is no entry to take: the model stays.
  descriptor->model_count = 0;
  AnimateDriftingParticle(task, descriptor);
  EXPECT_EQ(task->model, &modelTable[23]);
}

// CopyShotEffectWords reads the spawn target as the shooter's effect record. The end effect lands
// in impact_effect, and the fire word is copied whole; its upper half is dropped later, when a
// shot is launched.
TEST_F(Motion, TheEffectWordsAreCopiedFromTheShootersRecord) {
  const Ptr<ShotEffects> source = New<ShotEffects>();
  source->target = 1;
  source->fire_effect = 0x00010105;
  source->end_effect = 3;
  task->spawn_target = source;
  CopyShotEffectWords(task);
  EXPECT_EQ(task->shot_target, 1u);
  EXPECT_EQ(task->fire_effect, 0x00010105u);
  EXPECT_EQ(task->impact_effect, 3u);
}

// The launch runs as a chain: the drawn angles feed the target search together with the hit mask,
// and the search result goes to the spawned effect as its last argument. Each stub returns a
// distinct number so that it can be recognised at the next step.
TEST_F(Motion, ASubShotFliesAlongItsDrawnAnglesAtTheBestTargetThere) {
  SubShotPitchSpread = 0.1f;
  SubShotYawSpread = 0.2f;
  SubShotSearchWindow = 0.7f;
  const auto& spreads = Stub(RandomSpreadAngles, [](Ptr<F32> out, Ptr<F32>, F32, F32) {
    out[0] = GuestFloat(0.05);
    out[1] = GuestFloat(-0.1);
  });
  const auto& masks = Stub(TargetRefHitMask, [](i32, i32) { return 0x3003u; });
  const auto& searches = Stub(
      FindBestTarget, [](Ptr<Vec4>, Ptr<F32>, u32, i32, i32, F32, F32, F32) { return 0x777u; });
  std::vector<float> angles;
  const auto& effects = Stub(SpawnEffect, [&](i32, i32, i32, Ptr<void>, Ptr<Vec4>,
                                              Ptr<Vec4> rotation, Ptr<Vec4>, Ptr<Vec4>, i32) {
    // The angles are copied while the call runs, because the recorded arguments hold just their
    // address.
    angles = HostFloats(rotation);
    return Ptr<void>(0x4000);
  });
  task->side = 2;
  task->owner = 200;
  // The spawned id is the low half of this word, 0x105. The owner 200 goes to the mask and the
  // search as it is, but to the effect as a signed byte, 200 − 256 = −56.
  task->fire_effect = 0x00010105;
  task->damage_record = Ptr<void>(0x8800);
  EXPECT_EQ(LaunchSubShot(task), Ptr<void>(0x4000));
  ASSERT_EQ(spreads.size(), 1u);
  // The first argument is matched against the second, which proves that the angles are spread in
  // place.
  EXPECT_THAT(spreads[0], FieldsAre(std::get<1>(spreads[0]), std::get<1>(spreads[0]),
                                    GuestFloat(0.1), GuestFloat(0.2)));
  EXPECT_THAT(masks, ElementsAre(FieldsAre(2, 200)));
  ASSERT_EQ(searches.size(), 1u);
  EXPECT_THAT(searches[0], FieldsAre(&task->position, std::get<1>(spreads[0]), 0x3003u, 2, 200,
                                     GuestFloat(300), GuestFloat(0.7), GuestFloat(0.7)));
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_THAT(effects[0], FieldsAre(0x105, 2, -56, Ptr<void>(0x8800), &task->position,
                                    std::get<5>(effects[0]), nullptr, nullptr, 0x777));
  EXPECT_THAT(angles, ElementsAre(0.05f, -0.1f, 0, 1));
}

// Records each spawned effect and returns 0x100 plus its id, so a returned pointer tells which
// effect it belongs to.
class HitEffects : public Motion {
 protected:
  HitEffects() {
    task->side = 1;
    task->owner = 0xFE;
    task->target_kind = 1;
    task->target_index = 6;
    Stub(SpawnEffect, [this](i32 id, i32 side, i32 owner, Ptr<void>, Ptr<Vec4>, Ptr<Vec4> rotation,
                             Ptr<Vec4>, Ptr<Vec4>, i32 block) {
      // A nonzero last argument is the address of a parameter block whose word at 0x40 is recorded
      // as the mode; −1 stands for no block. It must be read here, during the call.
      const i32 mode = block ? Ptr<i32>(static_cast<u32>(block) + 0x40)[0] : -1;
      spawned.push_back({id, side, owner, rotation.address, mode});
      return Ptr<void>(0x100 + static_cast<u32>(id));
    });
  }
  struct Spawned {
    i32 id, side, owner;
    u32 rotation;
    i32 mode;
    bool operator==(const Spawned&) const = default;
  };
  std::vector<Spawned> spawned;
  const u32 rotation = (&task->rotation).address;
};

// The stub accepts just kind 1 with index 6, the fixture's target, so changing the kind selects
// the other path. The argument 9 becomes the mode of effect 11 and plays no part for a large
// target. When two effects are spawned, the second one's pointer is returned.
TEST_F(HitEffects, ALargeTargetGetsItsOwnEffectAndAnyOtherTheSparkAndTheFlash) {
  Stub(IsEntityRef50or51, [](i32 kind, i32 index) { return kind == 1 && index == 6 ? 1 : 0; });
  EXPECT_EQ(SpawnHitEffects(task, 9), Ptr<void>(0x100 + 297));
  task->target_kind = 2;
  EXPECT_EQ(SpawnHitEffects(task, 9), Ptr<void>(0x100 + 296));
  EXPECT_THAT(spawned, ElementsAre(Spawned{297, 1, -2, 0, 1}, Spawned{11, 1, -2, rotation, 9},
                                   Spawned{296, 1, -2, rotation, 1}));
}

// The id is the low half of the word, so 0x10005 spawns effect 5. Without a contact mode that
// effect's pointer is returned. After a strike, effect 11 with mode 4 and effect 296 follow, and
// the last pointer is returned; an id of 0 is still spawned.
TEST_F(HitEffects, TheGivenEffectComesFirstAndTheTargetEffectsOnlyAfterAStrike) {
  Stub(IsEntityRef50or51);
  EXPECT_EQ(SpawnHitEffectsWithId(task, 0x10005), Ptr<void>(0x105));
  task->contact_mode = 1;
  EXPECT_EQ(SpawnHitEffectsWithId(task, 0), Ptr<void>(0x100 + 296));
  EXPECT_THAT(spawned,
              ElementsAre(Spawned{5, 1, -2, 0, -1}, Spawned{0, 1, -2, 0, -1},
                          Spawned{11, 1, -2, rotation, 4}, Spawned{296, 1, -2, rotation, 1}));
}

}  // namespace
}  // namespace lifted
