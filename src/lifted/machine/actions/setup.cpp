// A player's machine made ready for a match: its record cleared and filled from its
// specification, its object, model and attached objects prepared, and its first state frame run.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/machine/weapons/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/records/profile.h"
#include "lifted/render/animation/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/machine_assets/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// A word for each player that the set-up clears.
struct PlayerWordEntry : Record {
  // Entries lie 16 bytes apart, and only the first word of a player's entry is written here.
  SIZE(16);
  FIELD(0, word, u32);
};
GLOBAL(0x3169C0, Unk3169C0, PlayerWordEntry[4]);

// Subtracted from the machine's full height to give its eye height, so a larger value lowers the
// eyes.
GLOBAL(0x4D713C, EyeHeightOffset, F32);
GLOBAL(0x4D7140, SetUpSoundRange, F32);

// The state tables of the machine kinds.
GLOBAL(0x448410, StandardStateTable, MachineStateDescriptor[]);
GLOBAL(0x4480C8, LightStateTable, MachineStateDescriptor[]);  // kinds 1 and 2
GLOBAL(0x448780, HeavyStateTable, MachineStateDescriptor[]);  // kind 3

// The computer's machines take their object flags from the mission's entries.
struct MissionEntityEntry : Record {
  // Adding to an entry pointer steps by this size, so it has to match the spacing of the entries
  // in the mission's data.
  SIZE(0x80);
  FIELD(0, object_flags, u16);
};
// Where the entries begin, counted from the start of the mission header.
constexpr u32 kMissionEntityEntries = 0x402CC;

// The lowest slot value that the sound routines take as empty. Values from 0 to 79 name a sound
// that is being held, so a slot cleared to 0 would look occupied.
constexpr u8 kNoSound = 80;
// The model part whose frame ComputeElementPointInPartFrame measures its points in.
constexpr i32 kPointPart = 21;
// The first index of three runs of four parts: 13 to 16, 17 to 20 and 4 to 7.
constexpr i32 kGuardParts = 13, kBoosterParts = 17, kWeaponParts = 4;

Ptr<PoseElement> Element(Ptr<MachineRecord> machine, i32 index) {
  return &machine->pose_elements[index];
}

// Each attached object, or none where its part id is 0.
void AttachObjects(Ptr<MachineRecord> machine, i32 player) {
  struct Attachment {
    i32 sub_model;
    i32 part;  // whose id gates the object
  };
  // The row number is the index in attached_objects. Rows 2 and 3 share part 9, so an id of 0
  // there leaves both of those objects out.
  constexpr Attachment kAttachments[6] = {{3, 11}, {2, 10}, {5, 9}, {4, 9}, {1, 13}, {0, 12}};
  for (i32 i = 0; i < 6; ++i) {
    const Attachment& attachment = kAttachments[i];
    // The pointer is set first and taken back below if the part is absent, so code that walks
    // attached_objects has to allow for null entries, as both reset routines here do.
    machine->attached_objects[i] =
        Ptr<ModelRecord>(&MachineSubModels[attachment.sub_model][player]).As<ObjectRecord>();
    if (machine->spec->part_ids[attachment.part] == 0) machine->attached_objects[i] = nullptr;
  }
}

// Masks are sets of channel bits, and PlayMachineAnimation picks each part whose mask shares a bit
// with the channels asked for. This has to follow ResetObjectAnimation, which puts every mask back
// to 1.
void SetPartMasks(Ptr<ObjectRecord> object, i32 player) {
  SetPartAnimationMask(object, 12, 3);
  SetPartAnimationMask(object, 3, 3);
  const bool split = Assemblies[player]->slot2_type == 1;
  // Masks 9 and 5 both hold bit 0, so these parts also follow channel 1. With a slot 2 type of 1
  // both runs get 32 alone: they move together on that channel and no longer answer to channel 1.
  const i32 guard = split ? 32 : 9, booster = split ? 32 : 5;
  for (i32 i = 0; i < 4; ++i) SetPartAnimationMask(object, kGuardParts + i, guard);
  for (i32 i = 0; i < 4; ++i) SetPartAnimationMask(object, kBoosterParts + i, booster);
  for (i32 i = 0; i < 4; ++i) SetPartAnimationMask(object, kWeaponParts + i, 16);
}

void SetRest(Ptr<Vec4> vector) { vector->Set(0.0f, 0.0f, 0.0f, 1.0f); }

// Joins joint poses to pose elements. Poses 0 and 1 use the first effect pair; the two counted
// groups use the second. Both pairs must be loaded before this runs.
void BuildJointPoses(Ptr<MachineRecord> machine) {
  const Ptr<u8> first_pair = machine->effect_pairs[0], second_pair = machine->effect_pairs[1];
  InitPairedJointPoseAtElement(machine->joint_poses[0], machine, Element(machine, 12), first_pair);
  InitPairedJointPoseAtElement(machine->joint_poses[1], machine, Element(machine, 13), first_pair);
  // A count of 2 fills poses 6 and 7 from elements 14 and 15. The next group starts at pose 10, so
  // this one has room for four.
  for (i32 i = 0; i < machine->joint_group2_count; ++i) {
    LoopHead();
    InitPairedJointPoseAtElement(machine->joint_poses[6 + i], machine, Element(machine, 14 + i),
                                 second_pair);
  }
  for (i32 i = 0; i < machine->joint_group3_count; ++i) {
    LoopHead();
    InitPairedJointPoseAtElement(machine->joint_poses[10 + i], machine, Element(machine, 20 + i),
                                 second_pair);
  }
}

// Chooses the units by the special action kind: 2 gives one B unit, anything above 2 gives none,
// and 0 or 1 gives A units, whose number the specification and the mounting part settle.
void InitMountedUnits(Ptr<MachineRecord> machine) {
  const u8 selector = machine->spec->special_action_kind;
  if (selector == 2) {
    InitMountedUnitB(machine->mounted_units[0], machine, Element(machine, 22),
                     machine->spec->mounted_unit_b_descriptor);
    return;
  }
  if (selector > 2) return;
  // The single-unit flag wins over the mounting part's count, which is read only when the flag is
  // 0. Without the flag, a count other than 2 mounts nothing.
  if (machine->spec->single_mounted_unit != 0) {
    InitMountedUnitA(machine->mounted_units[0], machine, Element(machine, 22),
                     machine->spec->mounted_unit_a_descriptor);
    return;
  }
  const Ptr<MountingPartData> mounting = machine->spec->mounting_part.Load().As<MountingPartData>();
  if (mounting->unit_count != 2) return;
  InitMountedUnitA(machine->mounted_units[0], machine, Element(machine, 22),
                   machine->spec->mounted_unit_a_descriptor);
  InitMountedUnitA(machine->mounted_units[1], machine, Element(machine, 23),
                   machine->spec->mounted_unit_a_descriptor);
}

}  // namespace

// Runs in a fixed order: clear the record, compute the specification, set flags and lock-on, reset
// the animation, then masks, gauges, weapons, state table, pose, effects and sounds, and last the
// first state step. Later stages read what earlier ones wrote, so moving one needs a check of both
// sides. The result is that of the first state step.
i32 SetUpPlayerMachine::Body(i32 player) {
  const Ptr<MachineRecord> machine = &PlayerRecords[player];
  const Ptr<ObjectRecord> object = &MachineObjects[player];
  // Fields that are not set below rely on this zero fill, and anything written to the record
  // before it would be lost.
  MemoryFill(machine, 0, SizeOf<MachineRecord>());
  machine->player = player;
  Unk3169C0[player]->word = 0;
  // Fills the specification from the player's assembly and profile. Every later read of
  // machine->spec depends on it.
  ComputeMachineStats(machine->spec, &Assemblies[player], &PlayerProfiles[player]);
  ClearMachineInput(machine);
  machine->input_delay = 3;
  machine->withdrawn = 0;
  machine->unk1F = 0;
  machine->next_state = 0;
  SetAnimationAllParts(object, 0, 0);
  EvaluateAnimationAllParts(object);
  UpdateRootNodeMatrix(object);
  object->owner_machine = machine;
  object->event_routine = HandleMachineObjectMessage;

  // The object's flags: a player's by number, a computer's from the mission.
  const i32 pad_players = PadPlayerCount;
  if (player < pad_players) {
    // Player 0 gets bit 0 and any other pad player bit 2. The bits are added to those the object
    // already has.
    object->unk8E |= player != 0 ? 4 : 1;
  } else {
    const Ptr<MissionHeader> mission = WorkPool->mission;
    const i32 first = mission->entity_count;
    // Computer machines use the entries that follow the first entity_count ones. With 10 entities
    // and 2 pad players, player 3 reads entry 10 + 3 - 2 = 11.
    object->unk8E |=
        (mission.As<MissionEntityEntry>(kMissionEntityEntries) + (first + player - pad_players))
            ->object_flags;
  }
  const u64 flags = machine->spec->flags;
  if (flags & 0x1000000) object->unk8E |= 0x800;
  if (flags & 0x800000) object->unk8E |= 0x400;

  InitLockOnBlock(machine);
  // The mask lies inside the block that InitLockOnBlock has just cleared, so these bits can only
  // be added after that call.
  if ((machine->spec->trait_flags & 0x4) == 0) machine->lock_on->exclusion_mask |= 0x200;
  // Copies the object's low three flag bits, which is why the flags are settled first: the bit
  // given to player 0 above adds 1 to its mask, that of another pad player adds 4.
  machine->lock_on->exclusion_mask |= object->unk8E & 7;

  // The larger of the two ranges counts, and its square root becomes the reach: 2500 and 3600 give
  // 60.
  F32 reach = machine->spec->auto_fire_range_a;
  if (reach < machine->spec->auto_fire_range_b) reach = machine->spec->auto_fire_range_b;
  F32 root = Sqrt(reach);
  // All exponent bits set with a nonzero fraction means NaN, as the root of a negative number
  // gives. Infinity has a zero fraction and is kept. Only NaN goes to the library's routine.
  if ((root.bits & 0x7F800000) == 0x7F800000 && (root.bits & 0x007FFFFF) != 0) {
    root = FloatSquareRoot(reach);
  }
  object->reach = root;

  machine->parts = object->parts;
  machine->object = object;
  machine->object_in_front = nullptr;
  if (GameModeFlags->mode != GameMode::kMission) machine->previous_player = machine - 1;
  ResetObjectAnimation(object);
  // The zero fill left slot value 0, which would pass for a held sound. Without this the calls
  // further down would refresh sounds instead of starting them.
  for (i32 i = 0; i < 8; ++i) machine->sound_slots[i] = kNoSound;
  machine->status_timer_a = 0;
  // Every volume is multiplied by this factor, so the 0 left by the fill would silence the
  // machine.
  machine->sound_volume = 1.0f;
  machine->proximity_timer = 0;
  machine->countdown = 0;
  InitVibrationRecord(machine->vibration, GetPlayerPadPort(player));
  ResetAimPitch(machine, 0);

  SetPartMasks(object, player);
  if (machine->spec->movement_class == 1) {
    // Stops before the model's last part: with 30 parts, 23 to 28 get the mask and 29 keeps its
    // own.
    for (i32 i = 23; i < object->part_count - 1; ++i) {
      LoopHead();
      SetPartAnimationMask(object, i, 0x80);
    }
  }
  AttachObjects(machine, player);
  for (i32 i = 0; i < 6; ++i) ResetObjectAnimation(machine->attached_objects[i]);
  BuildMachineMarkerFrames(machine);
  for (i32 i = 0; i < 4; ++i) {
    // Elements 7 to 10 give points 0 to 3. The parts' node matrices are read here, so the model
    // must have been posed already.
    ComputeElementPointInPartFrame(&machine->points_on_part_21[i], machine, 7 + i);
  }
  // A slot without a callback is passed over by RunCallbackSlot until one is installed.
  ClearCallbackSlot(machine->first_callback_slot.As<CallbackSlot>());
  ClearCallbackSlot(machine->second_callback_slot.As<CallbackSlot>());

  machine->proximity_gauge = machine->spec->proximity_rest_value;
  // Starts as expired only if the rest value is above zero.
  machine->countdown_expired = machine->spec->proximity_rest_value > 0.0f ? 1 : 0;
  machine->volley_hook = nullptr;
  machine->auto_fire_hook = nullptr;
  ResetActionState(machine->charged_action.As<ActionStateRecord>());
  machine->status = 0;
  machine->action_events = 0;
  machine->area_class = 0;
  machine->guard_up = 0;
  machine->destroyed = 0;
  SetUpPartAction(machine, machine->spec->part_action);
  SetDefenceFactors(machine, machine->spec->defence);
  machine->ap = machine->spec->max_ap;
  machine->energy = machine->spec->starting_energy;
  // The index of the last part, kept in a byte: 30 parts give 29.
  machine->last_part = static_cast<u8>(static_cast<u8>(object->part_count) - 1);
  InitWeaponSlots(machine);

  // The kind's states and control routine.
  switch (machine->spec->movement_class) {
    case 1:
    case 2:
      machine->state_table = LightStateTable;
      machine->control_routine = GroundPostureStep;
      break;
    case 3:
      machine->state_table = HeavyStateTable;
      machine->control_routine = CushionFrameStep;
      break;
    default:
      machine->state_table = StandardStateTable;
      machine->control_routine = MoveTurnFrameStep;
      break;
  }
  // The first descriptor of the table, in keeping with state 0, which is entered at the end.
  machine->state_descriptor = machine->state_table;

  machine->position->Set(0.0f, -300.0f, 0.0f, 1.0f);
  machine->rotation->Set(0.0f, 0.0f, 0.0f, 1.0f);
  machine->carrier = nullptr;
  SetRest(machine->unkCB0);
  SetRest(machine->extra_velocity);
  SetRest(machine->carrier_position);
  SetRest(machine->carrier_rotation);
  // With no carrier, the identity leaves whatever it is applied to unchanged, which the zeros of
  // the fill would not.
  Vu0MatrixCopy(machine->carrier_matrix, IdentityMatrix);
  object->radius = 7.0f;
  machine->radius = 7.0f;
  SetAnimationAllParts(object, 0, 0);
  EvaluateAnimationAllParts(object);
  UpdateRootNodeMatrix(object);

  // The same height goes to both the object and the machine, and the eye height is derived from
  // it, so the three should change together.
  const F32 height = machine->spec->base_height + 1.5f;
  machine->object->height = height;
  machine->heat = 0.0f;
  machine->eye_height = height - EyeHeightOffset;
  machine->support_probe_lift = 2.5f;
  machine->fall_acceleration = machine->spec->fall_acceleration;
  machine->control_enabled = 1;
  machine->unk1818 = 0;
  machine->unk181C = 1.0f;
  machine->height = height;
  machine->pending_heat = 0.0f;
  machine->velocity->z = 0.0f;
  machine->velocity->y = 0.0f;
  machine->velocity->x = 0.0f;
  machine->unk1810 = 0;
  machine->unk1814 = 1.0f;

  // Only the first two attached objects have part data that can ask for a reset. Either the object
  // or the data may be null.
  for (i32 i = 0; i < 2; ++i) {
    ResetAttachedModelPose(machine->attached_objects[i],
                           machine->spec->attached_parts[i].Load().As<AttachedPartData>());
  }
  const auto spec_pair = [machine](i32 n) {
    return Ptr<u8>(machine->effect_pairs[n]).As<MountedEffectSpecPair>();
  };
  LoadMountedEffectSpecPair(spec_pair(0), machine->spec->effect_pair_descriptors[0]);
  LoadMountedEffectSpecPair(spec_pair(1), machine->spec->effect_pair_descriptors[1]);
  // Both pairs are loaded before the colours are copied between them, and the joint poses are
  // built after that from the finished pairs.
  if (machine->joint_group1_count != 0)
    CopyMountedEffectSpecPairColours(spec_pair(1), spec_pair(0));
  BuildJointPoses(machine);

  // The held sounds of the machine's idle.
  PlayMachineSoundSlot(machine, 0, CurrentMachine->spec->sound_ids.Load()[0], 0, 0,
                       SetUpSoundRange);
  // A base volume of 0 starts the sound silent but, if it starts, takes the slot, so later calls
  // on the slot only adjust volume, range and pitch.
  PlayMachineSoundSlot(machine, 5, CurrentMachine->spec->sound_ids.Load()[7], 0, 0,
                       SetUpSoundRange);
  PlayMachineSoundSlot(machine, 1, 3, 0, 0, SetUpSoundRange);

  InitMountedUnits(machine);
  SetMachineState(machine, 0);
  return StepMachineState(machine);
}

// Returns every part to mask 1 with no current animation, then starts animation 0 on all parts and
// evaluates it. A null model is ignored, which lets callers pass absent attachments. Masks set
// earlier are lost.
void ResetObjectAnimation::Body(Ptr<ModelRecord> model) {
  if (model == nullptr) return;
  if (model->part_count != 0) {
    for (i32 i = 0; i < model->part_count; ++i) {
      LoopHead();
      model->parts.Load()[i]->channel_animation = ModelPart::kNoAnimation;
      model->parts.Load()[i]->channel_mask = 1;
      model->parts.Load()[i]->channel_length = 1;
    }
  }
  SetAnimationAllParts(model, 0, 0);
  EvaluateAnimationAllParts(model);
}

// Clears the whole block, including its exclusion mask, and then records the machine's player
// number as the shooter's index.
void InitLockOnBlock::Body(Ptr<MachineRecord> machine) {
  MemoryFill(machine->lock_on, 0, SizeOf(machine->lock_on));
  ResetLockOnTargets(machine->lock_on);
  machine->lock_on->shooter_kind = 2;
  machine->lock_on->shooter_index = machine->player;
}

// The data, not the model, decides; a model that is absent is left alone.
void ResetAttachedModelPose::Body(Ptr<ModelRecord> model, Ptr<AttachedPartData> data) {
  if (data == nullptr) return;
  if (data->resets_pose != 1) return;
  if (model == nullptr) return;
  const u16 parts = model->part_count;
  // Puts the model at the origin with no rotation; both vectors keep a w of 1.
  model->angles->w = 1.0f;
  model->position->x = 0.0f;
  model->position->y = 0.0f;
  model->position->z = 0.0f;
  model->position->w = 1.0f;
  model->angles->x = 0.0f;
  model->angles->y = 0.0f;
  model->angles->z = 0.0f;
  if (parts != 0) {
    for (i32 i = 0; i < model->part_count; ++i) {
      LoopHead();
      model->parts.Load()[i]->channel_mask = 1;
      model->parts.Load()[i]->channel_animation = ModelPart::kNoAnimation;
    }
  }
  SetAnimationAllParts(model, 0, 1);
}

void InitPairedJointPoseAtElement::Body(Ptr<void> pose, Ptr<MachineRecord>,
                                        Ptr<PoseElement> element, Ptr<void> pair) {
  // The element's own start is read as a matrix, so PoseElement has to begin with one.
  InitMountedEffectPair(pose.As<MountedEffectPair>(), pair.As<MountedEffectSpecPair>(),
                        element->node_matrix, element.As<Matrix4>());
}

void InitMountedUnitA::Body(Ptr<void> unit, Ptr<MachineRecord> machine, Ptr<PoseElement> element,
                            i32 descriptor) {
  // The effect entry belongs to the machine, not the unit. Two mounted units load the same
  // descriptor into it in turn and share it.
  const Ptr<MountedEffectSpec> spec = Ptr<u8>(machine->mounted_unit_effect).As<MountedEffectSpec>();
  LoadMountedEffectSpec(spec, descriptor);
  InitSingleMountedEffect(unit.As<SingleMountedEffect>(), spec, element->node_matrix,
                          element.As<Matrix4>());
}

// The effect entry comes from the descriptor given, the unit from the next one.
void InitMountedUnitB::Body(Ptr<void> unit, Ptr<MachineRecord> machine, Ptr<PoseElement> element,
                            i32 descriptor) {
  const Ptr<MountedEffectSpec> spec = Ptr<u8>(machine->mounted_unit_effect).As<MountedEffectSpec>();
  LoadMountedEffectSpec(spec, descriptor);
  // The next descriptor is kept to 16 bits: 41 gives 42, and 0xFFFF wraps to 0.
  InitEmittingMountedEffect(unit.As<SingleMountedEffect>(), (descriptor + 1) & 0xFFFF, spec,
                            element->node_matrix, element.As<Matrix4>());
}

// Takes the element's offset through its node matrix, then subtracts the part's translation and
// applies the transposed matrix. The transpose serves as the inverse, which holds only while the
// part's matrix rotates without scaling.
void ComputeElementPointInPartFrame::Body(Ptr<Vec4> out, Ptr<MachineRecord> machine, i32 index) {
  const Ptr<PoseElement> element = Element(machine, index);
  Local<Matrix4> transposed;
  Local<Vec4[2]> work;
  const Ptr<Vec4> point = work, relative = work + 1;
  MatrixApply(point, element->node_matrix, element->frame->rows[3]);
  TransposeMatrix(transposed, machine->parts.Load()[kPointPart]->node_matrix);
  VectorSubtract(relative, point, transposed->rows[3]);
  MatrixApply(out, transposed, relative);
  // Makes the result a point again, whatever w the subtraction left.
  out->w = 1.0f;
}

}  // namespace lifted
