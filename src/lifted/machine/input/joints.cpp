// The machine's limbs in their four groups of paired records: in each pair one record is driven
// and the next is its mirror. The driven groups give the step's intensity, its loop sound, the
// feet of the footfall effects and their area effect.
#include "lifted/effects/areas/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/input/records.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/weapons/records.h"
#include "lifted/machine/weapons/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/records/machine.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// The records of each group among the machine's twelve.
constexpr i32 kGroup1 = 0;
// A quad mirrors from the outside in: 2 is copied to 5 and 3 to 4. UpdateJointGroup4Pair uses only
// 2 and 3, so there record 3 is a mirror, not a driven record.
constexpr i32 kGroup4Front = 2, kGroup4Back = 3, kGroup4BackMirror = 4, kGroup4FrontMirror = 5;
constexpr i32 kGroup2 = 6;
constexpr i32 kGroup3 = 10;

// Bits of the second event word.
constexpr u32 kGroup1Driven = 0x0001;
constexpr u32 kGroup2Driven = 0x0002;
constexpr u32 kGroup3Area = 0x0020;
constexpr u32 kBoostedStep = 0x2000;
// Either bit puts group 2's feet on the footfall list, but only kGroup2Driven is handed to the
// records as their drive.
constexpr u32 kGroup2Feet = kGroup2Driven | kBoostedStep;

constexpr i32 kStepSoundSlot = 1;
constexpr i16 kNodeFeetAction = 3;
constexpr i32 kFirstNodeFoot = 18;  // of the pose elements
constexpr i32 kFootRoom = 8;        // of the foot list
constexpr i32 kAreaEffectOwner = 2;

Ptr<MountedEffectPair> Pose(Ptr<MachineRecord> machine, i32 index) {
  return machine->joint_poses.As<MountedEffectPair>() + index;
}

void Mirror(Ptr<MountedEffectPair> to, Ptr<MountedEffectPair> from) {
  CopyMountedEffectPairMirrored(to, from);
}

// Group 2 may not hold more records than the list has room for feet; the game's list would run
// over into the rest of its frame, and the list here stops instead.
struct FootList {
  Ptr<Ptr<Matrix4>> entries;
  i32 count = 0;

  void Append(Ptr<Matrix4> foot) {
    if (count < kFootRoom) entries[count++] = foot;
  }
};

// The factor is 1/128, so a step_magnitude of 64 gives 0.5 and 128 gives 1.0.
F32 Magnitude(Ptr<MountedEffectPair> pose) { return pose->step_magnitude * 0.0078125f; }

// Group 2's magnitude counts half beside group 1.
F32 Group2Magnitude(Ptr<MachineRecord> machine) {
  // A step_magnitude of 96 gives 0.75, halved to 0.375; without group 1 the doubling below brings
  // back 0.75.
  F32 magnitude = Magnitude(Pose(machine, kGroup2)) * 0.5f;
  if (machine->joint_group1_count == 0) magnitude = magnitude * 2.0f;
  return magnitude;
}

F32 StepIntensity(Ptr<MachineRecord> machine) {
  F32 intensity = 0.0f;
  if (machine->joint_group1_count != 0) intensity = Magnitude(Pose(machine, kGroup1));
  // Group 2 replaces group 1's value instead of adding to it, and only while that value is under
  // the threshold. The result can therefore be lower than the one it replaces.
  if (machine->joint_group2_count != 0 && StepIntensityThreshold > intensity) {
    intensity = Group2Magnitude(machine);
  }
  // The boosted step sets a floor, not a fixed value. The bit is read from the machine's own event
  // word, not from the events passed to UpdateJointGroups.
  if ((machine->action_events & kBoostedStep) && MinimumBoostedIntensity > intensity) {
    intensity = MinimumBoostedIntensity;
  }
  return intensity;
}

void SetStepSound(Ptr<MachineRecord> machine, F32 intensity) {
  SetMachineSoundVolume(machine, kStepSoundSlot, Trunc(intensity * ToFloat(StepLoopVolume)),
                        ToFloat(StepLoopRange));
  const i32 quiet = StepLoopPitchQuiet, full = StepLoopPitchFull;
  // Pitch runs linearly between the two ends: with 100 for quiet and 200 for full, an intensity of
  // 0.5 gives 150. Nothing clamps here, so an intensity above 1 goes past the full pitch.
  SetMachineSoundPitch(machine, kStepSoundSlot, quiet + Trunc(intensity * ToFloat(full - quiet)));
}

// Adds to whatever the sum holds, so the caller must set it first. Driven and mirrored records lie
// side by side, and both are counted.
void AddFootPoints(Ptr<Vec4> sum, Ptr<MachineRecord> machine, i32 first, i32 count) {
  for (i32 k = 0; k < count; ++k) {
    LoopHead();
    VectorAdd(sum, sum, Pose(machine, first + k)->foot_point);
  }
}

}  // namespace

void ResetJointGroups::Body(Ptr<MachineRecord> machine) {
  // Group 1's count is only tested for zero; its mirror is written even if the count is 1. Group
  // 2's mirrors depend on the count.
  if (machine->joint_group1_count != 0) {
    ResetMountedEffectPair(Pose(machine, kGroup1));
    Mirror(Pose(machine, kGroup1 + 1), Pose(machine, kGroup1));
  }
  if (machine->joint_group2_count == 0) return;
  ResetMountedEffectPair(Pose(machine, kGroup2));
  if (machine->joint_group2_count > 1) Mirror(Pose(machine, kGroup2 + 1), Pose(machine, kGroup2));
  if (machine->joint_group2_count <= 2) return;
  // Records from the third on go in pairs, and an odd last one has no mirror. A count of 3 resets
  // records 6 and 8 and mirrors only 6 to 7.
  for (i32 k = 2; k < machine->joint_group2_count; k += 2) {
    LoopHead();
    const Ptr<MountedEffectPair> pose = Pose(machine, kGroup2 + k);
    ResetMountedEffectPair(pose);
    if (k + 1 < machine->joint_group2_count) Mirror(pose + 1, pose);
  }
}

void UpdateJointGroups::Body(Ptr<MachineRecord> machine, u32 events) {
  Local<Ptr<Matrix4>[kFootRoom]> entries;
  FootList feet{entries};

  if (machine->joint_group2_count != 0) {
    i32 k = 0;
    do {
      LoopHead();
      const Ptr<MountedEffectPair> pose = Pose(machine, kGroup2 + k);
      // The record is updated even when its bit is clear, with a drive of 0. On a boosted step
      // without the driven bit, its foot is still listed.
      UpdateMountedEffectPair(pose, events & kGroup2Driven);
      if (events & kGroup2Feet) feet.Append(pose->foot);
      if (k + 1 < machine->joint_group2_count) {
        Mirror(pose + 1, pose);
        if (events & kGroup2Feet) feet.Append((pose + 1)->foot);
      }
      k += 2;
    } while (k < machine->joint_group2_count);
  }
  if (machine->joint_group1_count != 0) {
    const Ptr<MountedEffectPair> pose = Pose(machine, kGroup1);
    UpdateMountedEffectPair(pose, events & kGroup1Driven);
    Mirror(pose + 1, pose);
    // Group 1's feet replace those of group 2 when its bit is set, so the list then holds exactly
    // two.
    if (events & kGroup1Driven) {
      feet.count = 0;
      feet.Append(pose->foot);
      feet.Append((pose + 1)->foot);
    }
  }
  // Must follow both group updates, because it sums the foot points and reads the magnitudes of
  // their records.
  StartFootfallAreaEffect(machine);
  F32 intensity = StepIntensity(machine);
  // The loop sound takes the intensity of the joints; the fixed 1.0 set below for the node feet
  // reaches only the footfall effects.
  SetStepSound(machine, intensity);

  // Declared outside the branch because the foot list keeps pointers to these matrices until
  // SpawnFootfallEffects has been called.
  Local<Matrix4[2]> node_feet;
  // This action takes its feet from pose elements 18 and 19 and drops any feet listed by the
  // groups.
  if (machine->charged_action_kind == kNodeFeetAction) {
    feet.count = 0;
    for (i32 j = 0; j < 2; ++j) {
      const Ptr<PoseElement> node = &machine->pose_elements[kFirstNodeFoot + j];
      MatrixMultiply(node_feet + j, node->node_matrix, node->frame);
      feet.Append(node_feet + j);
    }
    intensity = 1.0f;
  }

  const Ptr<ObjectRecord> body = machine->object;
  // The effects get the lower of the two heights: support_y 5 over ground_y 3 passes 3 with the
  // contact ground type. Equal heights take the other branch. The call is made even when no feet
  // are listed.
  if (machine->support_y > machine->ground_y) {
    SpawnFootfallEffects(machine, body->contact_ground_type, feet.count, feet.entries,
                         machine->action_event_kind, intensity, machine->ground_y);
  } else {
    SpawnFootfallEffects(machine, body->ground_type, feet.count, feet.entries,
                         machine->action_event_kind, intensity, machine->support_y);
  }
}

void UpdateJointGroup4Pair::Body(Ptr<MachineRecord> machine, u32 drive) {
  UpdateMountedEffectPair(Pose(machine, kGroup4Front), drive);
  Mirror(Pose(machine, kGroup4Back), Pose(machine, kGroup4Front));
}

// The side byte says which of the two driven records takes the drive.
void UpdateJointGroup4Quad::Body(Ptr<MachineRecord> machine, u32 drive) {
  // Any value but 0 or 1 leaves all four records as they were.
  const i8 side = machine->part_action_side;
  const Ptr<MountedEffectPair> front = Pose(machine, kGroup4Front);
  const Ptr<MountedEffectPair> back = Pose(machine, kGroup4Back);
  if (side == 1) {
    UpdateMountedEffectPair(front, drive);
    Mirror(Pose(machine, kGroup4FrontMirror), front);
    // The other side is updated too, with no drive, and each mirror is copied only after its
    // source has been updated.
    UpdateMountedEffectPair(back, 0);
    Mirror(Pose(machine, kGroup4BackMirror), back);
  } else if (side == 0) {
    UpdateMountedEffectPair(back, drive);
    Mirror(Pose(machine, kGroup4BackMirror), back);
    UpdateMountedEffectPair(front, 0);
    Mirror(Pose(machine, kGroup4FrontMirror), front);
  }
}

void UpdateJointGroup3::Body(Ptr<MachineRecord> machine, u32 drive) {
  if (machine->joint_group3_count == 0) return;
  UpdateMountedEffectPair(Pose(machine, kGroup3), drive);
  if (machine->joint_group3_count >= 2) Mirror(Pose(machine, kGroup3 + 1), Pose(machine, kGroup3));
}

void StartFootfallAreaEffect::Body(Ptr<MachineRecord> machine) {
  Local<Vec4> centre;
  centre->Set(0.0f, 0.0f, 0.0f, 1.0f);
  i32 count = 0;
  F32 strength = 0.0f;
  Ptr<F32> parameters = nullptr;

  const u8 group1 = machine->joint_group1_count;
  if (group1 != 0) {
    strength = Magnitude(Pose(machine, kGroup1));
    parameters = Pose(machine, kGroup1)->area_parameters;
    AddFootPoints(centre, machine, kGroup1, group1);
    count = group1;
  }
  const u8 group2 = machine->joint_group2_count;
  if (group2 != 0) {
    // A weak group 1 is dropped altogether, feet and strength. Otherwise group 2 only adds its
    // feet: two and four feet make a count of 6, or 4 if group 1 is dropped.
    if (AreaEffectMagnitudeThreshold > strength) {
      centre->Set(0.0f, 0.0f, 0.0f, 1.0f);
      count = 0;
      strength = Group2Magnitude(machine);
    }
    AddFootPoints(centre, machine, kGroup2, group2);
    count = count + group2;
    // Group 2's parameters win whenever it has records, even where the strength stays group 1's.
    parameters = Pose(machine, kGroup2)->area_parameters;
  }

  if (!(machine->action_events & kGroup3Area)) {
    if (!parameters || count == 0) return;
  } else {
    // Group 3's two feet, whatever its count, with the parameters of the charged action's effect.
    const u8 index = machine->spec->charged_action_part.As<ChargedActionPart>()->mode_effect;
    const Ptr<EffectDefinition> definition = DefinitionRecords.As<EffectDefinition>() + index;
    // Starts the sum afresh, so nothing gathered from groups 1 and 2 enters the point of group 3's
    // effect.
    centre->Set(0.0f, 0.0f, 0.0f, 1.0f);
    AddFootPoints(centre, machine, kGroup3, 2);
    strength = Magnitude(Pose(machine, kGroup3)) * 1.5f;
    const Ptr<F32> borrowed = definition->area_parameters;
    if (!borrowed) return;
    // Must equal the number of feet summed above, since the mean below divides by it.
    count = 2;
    parameters = borrowed;
  }
  VectorScale(centre, centre, 1.0f / ToFloat(count));
  // With group 3's factor of 1.5, a magnitude of 0.5 arrives here as 0.75 and is passed on as
  // 2.25.
  StartAreaEffect(kAreaEffectOwner, 0, centre, 1, strength * 3.0f, parameters[0], parameters[1],
                  parameters[2]);
}

}  // namespace lifted
