// The aim-stance weapon: the machine takes an aim stance, hands its arms to the stance channel and
// fires volleys of shot effects that grow at their launch points before they leave.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/weapons/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/render/animation/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// Used for the stow motion as well as the draw motion.
constexpr i32 kDrawBlend = 10;
constexpr i32 kOwnSide = 2;
// This item alone fires from the middle of its two launch points and carries an effect anchored at
// each of them.
constexpr i32 kTwoPointItem = 87;
// Point 0 gets effect 105 and point 1 gets 106.
constexpr i32 kFirstAnchoredEffect = 105;
// Stands in lock_out while a volley runs. The volley replaces it, with reload_wait when it
// completes or 0 when no round could be taken.
constexpr i16 kVolleyLockOut = 255;

constexpr u16 kAimStanceState = 14, kLeavingStanceState = 15;
// Bits of the specification's flags: the first lets EnterAimStanceWeapon take the stance at once,
// the second lets the ready state carry on while airborne.
constexpr u64 kStanceWithoutState = 0x20000, kFiresInAnyState = 0x40000;
constexpr u16 kAirborne = 0x0001;

// By machine state: where the idle state goes on after a press, to its stance path (the suspended
// flag cleared, machine state 14, the arms to the stance, the draw motion, the ready state) or to
// its return. Both places lie inside the routine and their addresses are not known here, so a word
// of the table is followed as the game's data gives it, and one inside the routine stops the run.
constexpr u16 kStanceStates = 16;

// The part that the specification names at +0x770 can forbid the stance to take arms.
struct StanceArmsVeto : Record {
  FIELD(0x88, vetoes, u8);
};

// The growth of a shot's effects and the recoil push after a volley.
GLOBAL(0x4D7264, GrowthAngle, F32);  // over the whole growth time
GLOBAL(0x4D7268, GrowthCap, F32);    // before the last growth frame
GLOBAL(0x4D726C, PushLimitOffset, F32);
GLOBAL(0x499B34, RecoilPushScale, F32);
GLOBAL(0x499B38, RecoilPushLimit, F32);
GLOBAL(0x4D7270, FixedRecoilStrength, F32);

constexpr i32 kRecoilPart = 3;

// The machine's arm channels and the stance channel they are handed to.
constexpr i32 kStanceChannel = 64;
constexpr u8 kForeArms = 4, kUpperArms = 8;
// Each mask holds its group's bit, 8 or 4, plus bit 1. Parts restored to these masks therefore
// match again when EnterAimStance looks for the group's bit.
constexpr i32 kUpperArmMask = 9, kForeArmMask = 5;
// Upper arm parts are 13 to 16 and forearm parts 17 to 20.
constexpr i32 kFirstUpperArmPart = 13, kFirstForeArmPart = 17, kArmPartsEach = 4;
constexpr i32 kPoseChannel = 2, kHoldBlend = 30;

// The launch points that one shot fires from, as many as the slot keeps effects for.
i32 PointsPerShot(Ptr<WeaponItem> item) {
  // The cap keeps the loops over points inside the slot's shot_effects array.
  const i32 points = item->shots_per_trigger;
  return points < WeaponSlotRecord::kShotEffects ? points : WeaponSlotRecord::kShotEffects;
}

// The recoil pushes the machine back along its heading.
void PushBack(Ptr<MachineRecord> machine, Ptr<WeaponItem> item) {
  Local<Matrix4> turn;
  Vu0MatrixRotateY(turn, &IdentityMatrix, machine->rotation->y);
  // The speed limit depends on the machine's radius but has a ceiling: a radius of 10 with an
  // offset of 4 gives 6, and a RecoilPushLimit of 5 brings that to 5.
  F32 limit = machine->radius - PushLimitOffset;
  if (limit > RecoilPushLimit) limit = RecoilPushLimit;
  const F32 strength = RecoilPushScale * ToFloat(item->recoil_strength);
  Local<Vec4> push;
  const Ptr<Vec4> back = turn->rows + 2;
  push->x = back->x * strength;
  // The push stays horizontal whatever the heading row holds.
  push->y = 0.0f;
  push->z = back->z * strength;
  push->w = 1.0f;
  AddHorizontalVelocityLimited(machine, push, limit);
}

}  // namespace

// Installs the routines that the slot runs through and chooses how shots are spawned by item id.
// The result is the address of the chosen spawn routine, not a success flag.
i32 SetUpAimStanceWeapon::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  static_cast<void>(machine);
  const i32 id = slot->item->id;
  slot->enter = EnterAimStanceWeapon;
  slot->leave = LeaveAimStanceWeapon;
  slot->ready_state = AimStanceWeaponReady;
  slot->trigger = AimStanceWeaponTrigger;
  // The slot calls its routines as returning i32, while these two return nothing, hence the casts.
  // Their result carries no meaning.
  slot->fire_callback = StartRecoilJointOffset.As<i32(Ptr<MachineRecord>, Ptr<WeaponSlotRecord>)>();
  slot->inactive = EaseWeaponModelsInactive.As<i32(Ptr<MachineRecord>, Ptr<WeaponSlotRecord>)>();
  slot->shot_effect = id == kTwoPointItem ? SpawnMidpointShotEffect : SpawnLaunchPointShotEffect;
  return static_cast<i32>(slot->shot_effect.Load().pc);
}

// Returns 1 when the stance is taken at once, with the weapon already being drawn, and 0 when the
// slot goes to idle and waits for a press.
i32 EnterAimStanceWeapon::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  if ((machine->spec->flags & kStanceWithoutState) != 0) {
    EnterAimStance(machine, slot);
    PlayWeaponModelsAnimation(slot, slot->item->draw_motion, kDrawBlend, 0);
    SetSlotState(slot, AimStanceWeaponReady);
    return 1;
  }
  SetSlotState(slot, AimStanceWeaponIdle);
  return 0;
}

// Eases the models toward their rest angle on each call, then waits for the weapon's button while
// control is enabled. What a press does depends on the machine's state through StanceCases.
i32 AimStanceWeaponIdle::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  EaseWeaponModelAngles(machine, slot, 0);
  if (machine->control_enabled == 0) return 0;
  if ((machine->pressed_buttons & machine->spec->binding73C) == 0) return 0;
  const u16 state = machine->state;
  // StanceCases is indexed by state, so states from 16 up are turned away before the read.
  if (state >= kStanceStates) return 0;
  const u32 path = StanceCases[state];
  return Self.JumpTo(path, machine, slot);
}

// Checks in order whether the stance is being left, whether the machine is airborne, whether the
// weapon is drawn and whether the trigger is active. Returns 1 once fire control has been updated,
// and 0 when it stops earlier.
i32 AimStanceWeaponReady::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  EaseWeaponModelAngles(machine, slot, 1);
  AttachLaunchPointEffects(machine, slot);
  if (machine->state == kAimStanceState) {
    if (IsFirstChannelFinished(machine->object) == 0) return 0;
    // Moving or thrusting ends the stance only once the lock-out has run out, so the reload wait
    // after a volley cannot be cut short this way. Machines outside state 14 skip this test
    // altogether.
    if (slot->lock_out == 0) {
      const Ptr<MachineSpecification> spec = machine->spec;
      const u16 held = machine->held_buttons;
      const bool moving = (held & (spec->move_w_binding | spec->move_x_binding |
                                   spec->move_y_binding | spec->move_z_binding)) != 0;
      if (moving || (held & spec->thrust_binding) != 0) {
        LeaveWeaponSlot(machine, machine->weapon_slot);
        return 0;
      }
    }
  }
  // In the air the targets are reset and nothing further runs, so neither fire control nor the
  // trigger is reached.
  if ((machine->state_flags & kAirborne) != 0 && (machine->spec->flags & kFiresInAnyState) == 0) {
    ResetLockOnTargets(LockOnOf(machine));
    return 0;
  }
  if (slot->step == 0) {
    // The draw motion is started only if the model shows no animation, so one already begun by
    // EnterAimStanceWeapon is not restarted.
    if (slot->first_model->channel_animations[0] == 0) {
      PlayWeaponModelsAnimation(slot, slot->item->draw_motion, kDrawBlend, 0);
    }
    if (IsWeaponModelAnimationDone(slot, slot->item->draw_motion) == 0) return 0;
    // From step 1 on, fire control is updated without waiting for the draw motion; the test
    // further down still holds back the trigger until it is done.
    slot->step = static_cast<i16>(slot->step + 1);
  }
  UpdateWeaponFireControl(machine, slot);
  if (IsWeaponModelAnimationDone(slot, slot->item->draw_motion) == 0) return 1;
  if (IsWeaponTriggerActive(machine, slot) == 0) return 1;
  const SlotRoutine trigger = slot->trigger;
  trigger(machine, slot);
  return 1;
}

i32 AimStanceWeaponTrigger::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  static_cast<void>(machine);
  // Set before the volley starts so that the slot is locked for its whole length.
  slot->lock_out = kVolleyLockOut;
  SetSlotState(slot, AimStanceWeaponVolley);
  return 1;
}

// Runs in steps: 0 prepares, 1 counts down and fires, 2 grows the effects. Step 0 runs on into
// step 1, and firing runs on into the growth, within the same call. It relies on step being 0 when
// the state begins.
i32 AimStanceWeaponVolley::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  const Ptr<WeaponItem> item = slot->item;
  UpdateWeaponFireControl(machine, slot);
  const i16 step = slot->step;
  if (step == 0) {
    slot->volleys_fired = 0;
    slot->step = 1;
    slot->next_volley = 0;
  } else if (step != 1 && step != 2) {
    return 0;
  }
  if (step != 2) {
    // The 0 set at preparation becomes -1, so the first shot leaves at once. A shot_interval of 10
    // fires on the tenth call after it was set.
    const i32 countdown = slot->next_volley - 1;
    slot->next_volley = countdown;
    if (countdown > 0) return 0;
    // Without a round the volley ends early: the lock-out is lifted, and neither recoil nor reload
    // wait follows.
    if (ConsumeWeaponRound(machine, item) == 0) {
      slot->lock_out = 0;
      SetSlotState(slot, AimStanceWeaponReady);
      return 0;
    }
    SetWeaponModelsAnimation(slot, item->fire_motion, 0);
    for (i32 i = 0; i < PointsPerShot(item); ++i) {
      const Fn<Ptr<void>(Ptr<MachineRecord>, Ptr<WeaponSlotRecord>, i32)> spawn = slot->shot_effect;
      // The effects are kept so that the growth step can move and aim them on later calls.
      slot->shot_effects[i] = spawn(machine, slot, i);
    }
    slot->step = static_cast<i16>(slot->step + 1);
  }
  // With no growth time the shot is counted in the same call, and its effects are neither moved
  // nor aimed again here.
  const u8 growth = item->growth_frames;
  if (growth != 0) {
    const i16 frames = slot->state_frames;
    const F32 wave = FloatSine(GrowthAngle * ToFloat(frames) / ToFloat(growth));
    F32 value = 1.0f;
    // With 20 growth frames, the sine is held to GrowthCap up to frame 18, and from frame 19 the
    // value is exactly 1. That 1 is what lets the code pass the return below.
    if (frames < growth - 1) value = wave > GrowthCap ? GrowthCap.Load() : wave;
    // A launch point whose effect could not be made is passed over.
    for (i32 i = 0; i < PointsPerShot(item); ++i) {
      const Ptr<EffectRecord> effect = slot->shot_effects[i].Load().As<EffectRecord>();
      if (!effect) continue;
      // Refreshed on each call so that a growing effect stays on its launch point while the model
      // moves.
      GetLaunchPointPose(effect->position, effect->angles, slot, i, 1);
      effect->growth = value;
    }
    // The step stays 2, so the next call resumes the growth without taking another round.
    if (value < 1.0f) return 0;
    for (i32 i = 0; i < PointsPerShot(item); ++i) {
      const Ptr<EffectRecord> effect = slot->shot_effects[i].Load().As<EffectRecord>();
      if (!effect) continue;
      // Only a fully grown effect is turned toward the aim point; until then its angles are those
      // of the launch point.
      AnglesTowardAimPoint(effect->angles, machine, effect->position);
    }
  }
  const i32 shots = slot->volleys_fired + 1;
  slot->volleys_fired = shots;
  // With three shots to a volley, the first two go back to step 1 with the interval set and the
  // third goes on to the recoil.
  if (shots < static_cast<i32>(item->shots_per_volley)) {
    slot->step = 1;
    slot->next_volley = item->shot_interval;
    return 0;
  }
  // Only profile level 0 is pushed back; at other levels the recoil shows only in the joint
  // offset.
  if (machine->spec->profile_level == 0) PushBack(machine, item);
  // Must come before StartRecoilJointOffset, which takes its duration from lock_out. Otherwise it
  // would work from the 255 of the volley.
  slot->lock_out = slot->item->reload_wait;
  StartRecoilJointOffset(machine, slot);
  SetSlotState(slot, AimStanceWeaponReady);
  return 0;
}

Ptr<void> SpawnLaunchPointShotEffect::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot,
                                           i32 point) {
  const Ptr<WeaponItem> item = slot->item;
  Local<Vec4> aim;
  GetWeaponAimPoint(aim, machine);
  // Spawns from the given launch point, so a shot with several points makes one effect at each.
  return SpawnEffectSimple(item->effect, kOwnSide, machine->owner, item->shot_parameters,
                           slot->launch_points + point, aim, 0);
}

Ptr<void> SpawnMidpointShotEffect::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot,
                                        i32 point) {
  // The point is ignored, so repeated calls within one shot spawn at the same middle.
  static_cast<void>(point);
  const Ptr<WeaponItem> item = slot->item;
  // The volley takes its round before spawning, so a count of 0 here means this shot uses the last
  // one, and the anchored effects go with it.
  if (item->ammunition == 0) ReleaseLaunchPointEffects(machine, slot);
  Local<Vec4[5]> work;
  const Ptr<Vec4> middle = work, second = work + 1, aim = work + 2, way = work + 3,
                  angles = work + 4;
  GetLaunchPointPosition(middle, slot, 0);
  GetLaunchPointPosition(second, slot, 1);
  // second now holds the difference between the points, and half of it is added to the first: x
  // values of 2 and 6 give a difference of 4 and a middle of 4.
  VectorSubtract(second, second, middle);
  middle->x = middle->x + second->x * 0.5f;
  middle->y = middle->y + second->y * 0.5f;
  middle->z = middle->z + second->z * 0.5f;
  GetWeaponAimPoint(aim, machine);
  VectorSubtract(way, aim, middle);
  AnglesAlong(angles, way);
  return SpawnEffect(item->effect, kOwnSide, machine->owner, item->shot_parameters, middle, angles,
                     nullptr, nullptr, 0);
}

// Called on each pass of the ready state. Only empty places are filled, so existing effects are
// kept and one that could not be made is tried again. With no ammunition nothing is attached, so
// released effects do not return.
void AttachLaunchPointEffects::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  const Ptr<WeaponItem> item = slot->item;
  if (item->id != kTwoPointItem) return;
  if (item->ammunition == 0) return;
  for (i32 i = 0; i < 2; ++i) {
    if (slot->anchored_effects[i]) continue;
    slot->anchored_effects[i] =
        SpawnEffectSimple(kFirstAnchoredEffect + i, kOwnSide, machine->owner, nullptr,
                          slot->launch_points + i, nullptr, 0);
  }
}

void ReleaseLaunchPointEffects::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  static_cast<void>(machine);
  if (slot->item->id != kTwoPointItem) return;
  for (i32 i = 0; i < 2; ++i) {
    const Ptr<void> effect = slot->anchored_effects[i];
    if (!effect) continue;
    InitEffectStateOnce(effect);
    // Cleared so that the effect is not ended twice and AttachLaunchPointEffects can make a new
    // one.
    slot->anchored_effects[i] = nullptr;
  }
}

// Reads slot->lock_out, so the reload wait must already be in place when this is called.
void StartRecoilJointOffset::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  const Ptr<JointOffsetTimer> timer = JointOffsetTimers(machine) + kRecoilPart;
  F32 strength = ToFloat(slot->item->recoil_strength);
  strength = strength * 1.5f;
  // Together the factors are 1.5 / 64: a recoil of 32 gives 0.75 and an amount of -22.5. From 43
  // up the strength is capped at 1, for an amount of -30.
  strength = strength * 0.015625f;
  if (strength > 1.0f) strength = 1.0f;
  timer->counter = 0;
  // Replaces the computed strength after the cap, so the cap does not apply to the fixed value.
  if (machine->spec->profile_level != 0) strength = FixedRecoilStrength;
  timer->delay = 0;
  const i16 lock_out = slot->lock_out;
  timer->scale = 1.0f;
  timer->amount = strength * -30.0f;
  // Two thirds of the lock-out, in whole numbers: 60 gives 40. The offset thus ends before the
  // weapon is ready again.
  timer->duration = static_cast<i16>(2 * lock_out / 3);
}

void EaseWeaponModelsInactive::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  return EaseWeaponModelAngles(machine, slot, 0);
}

// Turns the models toward upright when straight is nonzero, otherwise toward the specification's
// rest angle about x; y and z go to 0 in both cases.
void EaseWeaponModelAngles::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot,
                                 i32 straight) {
  const F32 x_target = straight == 0 ? machine->spec->weapon_rest_angle.Load() : F32(0.0f);
  const auto ease = [x_target](Ptr<ModelRecord> model) {
    // The lock stays set after this call; LeaveAimStanceWeapon clears it before the stow motion.
    model->parts->animation_locked = 1;
    EaseAngleToward(&model->parts->angles->x, x_target, 10.0f);
    EaseAngleToward(&model->parts->angles->y, 0.0f, 10.0f);
    EaseAngleToward(&model->parts->angles->z, 0.0f, 10.0f);
    // The node tree is updated last so that it takes in the three new angles.
    UpdateNodeTree(model->parts, model->matrix);
  };
  ease(slot->first_model);
  if (slot->second_model) ease(slot->second_model);
}

i32 LeaveAimStanceWeapon::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  const u8 showing = slot->first_model->channel_animations[0];
  // Skipped when no animation is showing or the stow motion already is, so leaving twice neither
  // restarts the motion nor restores the arms again.
  if (showing != 0 && static_cast<i32>(showing) != slot->item->stow_motion) {
    RestoreArmPartChannels(machine, GetStanceArmMask(machine, slot));
    EndWeaponPose(machine, slot);
    slot->first_model->parts->animation_locked = 0;
    if (slot->second_model) slot->second_model->parts->animation_locked = 0;
    PlayWeaponModelsAnimation(slot, slot->item->stow_motion, kDrawBlend, 0);
    // Only a machine still in the stance state is moved on; one in another state, such as a stance
    // taken without state 14, keeps its own.
    if (machine->state == kAimStanceState) SetMachineState(machine, kLeavingStanceState);
  }
  SetSlotState(slot, AimStanceWeaponIdle);
  ReleaseLaunchPointEffects(machine, slot);
  return 1;
}

// Returns the bits of the arm groups the stance may take, 0 for none. The kinds are the item codes
// given when the weapon was appended: 1 takes the upper arms, 2 the forearms, 4 and 5 both. A
// nonzero stance_arms removes the forearms, so 4 and 5 give 8 instead of 12.
i32 GetStanceArmMask::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  const Ptr<WeaponItem> item = slot->item;
  if ((item->trigger_flags & WeaponItem::kTakesArmChannels) == 0) return 0;
  i32 arms = 0;
  switch (item->kind) {
    case 1: arms = kUpperArms; break;
    case 2: arms = machine->spec->stance_arms == 0 ? kForeArms : 0; break;
    case 4:
    case 5: arms = machine->spec->stance_arms == 0 ? kForeArms | kUpperArms : kUpperArms; break;
    default: break;
  }
  // Tested last and overrides the choice above, whatever the kind.
  if (machine->spec->mounting_part.Load().As<StanceArmsVeto>()->vetoes != 0) return 0;
  return arms;
}

void EnterAimStance::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  const i32 arms = GetStanceArmMask(machine, slot);
  if ((arms & kUpperArms) != 0) EndPartGroupMotion(machine);
  const Ptr<ModelPart> parts = machine->parts;
  if (machine->object->part_count != 0) {
    for (i32 i = 0; i < machine->object->part_count; ++i) {
      const Ptr<ModelPart> part = parts + i;
      // Parts are chosen by their current mask, so with arms at 0 none is moved and only the pose
      // routine starts.
      if ((part->channel_mask & arms) == 0) continue;
      SetPartAnimationMask(machine->object, i, kStanceChannel);
      part->animation_locked = 0;
    }
  }
  HoldMachineChannelParts(machine, kPoseChannel, kHoldBlend);
  // The routine is given the slot, so the slot has to stay valid while it runs.
  StartMachineRoutine(SecondMachineRoutine(machine), AimWeaponModelsPoseRoutine, slot);
}

void RestoreArmPartChannels::Body(Ptr<MachineRecord> machine, i32 arms) {
  // No arms means nothing was handed over. Otherwise both groups are gone through whichever bits
  // are set, because the test for the stance mask picks out the parts to restore.
  if (arms == 0) return;
  const Ptr<ModelPart> parts = machine->parts;
  for (i32 k = 0; k < kArmPartsEach; ++k) {
    // A part whose mask is not exactly the stance channel is left as it is, so masks set elsewhere
    // survive.
    if ((parts + kFirstUpperArmPart + k)->channel_mask == kStanceChannel) {
      SetPartAnimationMask(machine->object, kFirstUpperArmPart + k, kUpperArmMask);
    }
    if ((parts + kFirstForeArmPart + k)->channel_mask == kStanceChannel) {
      SetPartAnimationMask(machine->object, kFirstForeArmPart + k, kForeArmMask);
    }
  }
}

}  // namespace lifted
