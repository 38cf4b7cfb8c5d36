// The passes over the mission's objects in each frame: the matrices of the objects that follow a
// node of a target, and the destruction of the objects whose hit points have run out.
#include "lifted/flow/results/ledger.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/render/animation/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/script/interpreter/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// The bits of an object's placement flags that these passes read.
enum MissionPlacement : u16 {
  // In pool 1 this bit goes before a mount link: an object that has it is rebuilt by itself and
  // does not follow a target.
  kRebuiltEachFrame = 0x0004,
  kDestructible = 0x0008,
  kCollapses = 0x0010,  // with an animation, instead of vanishing
  // Looked at only when a collapse has finished.
  kVanishesWhenLow = 0x0040,
};

// And of its flags.
enum DestructionFlags : u16 {
  // These two bits are cleared together when a successor is brought into the scene.
  kOutOfScene = ObjectRecord::kNotDrawn | ObjectRecord::kSwitchedOff,
  kDown = ObjectRecord::kFinished,
  kDestroyed = kOutOfScene | kDown,
  // Set on a destructible successor as it enters the scene. A collapsing object of pool 1 cannot
  // be destroyed by the frame's pass without it.
  kLiveSuccessor = 0x0008,
  // Set when a successor's animation is started, and cleared by StepCollapse when it is done.
  kCollapsing = 0x0010,
};

inline constexpr u16 kHierarchy = 0x0001;          // of the model flags: the nodes have parents
inline constexpr u16 kSuccessorAnimates = 0x0001;  // of the model flags: a successor's animation
// A mount link keeps the target's index in pool 2 in its low ten bits and the node above them:
// 0x0C05 is node 3 of target 5. A link of zero means no target, so node 0 of target 0 cannot be
// named.
inline constexpr u16 kTargetIndexMask = 0x3FF;
inline constexpr u32 kTargetNodeShift = 10;
inline constexpr i32 kDestroyedEvent = 3;
inline constexpr i32 kAnyoneElse = ObjectTallyTables::kUncredited;

// The sound that an object's destruction plays, from its draw record.
struct DestructionSound : Record {
  FIELD(0x10, sound, i16);  // 0 for none
  FIELD(0x12, parameter, i16);
  FIELD(0x14, range, F32);
};

GLOBAL(0x4D7580, CollapseLowLimit, F32);  // Node 1 below this at the end of a collapse: vanish.

Ptr<ObjectRecord> TargetOf(u16 attachment) {
  return ObjectPools[2] + (attachment & kTargetIndexMask);
}

// Writes fresh local matrices over the node matrices. It has to run before the object's matrix is
// applied, which is done in place.
void RebuildNodes(Ptr<ObjectRecord> object, u32 local_return) {
  for (i32 j = 0; j < object->part_count; ++j) {
    const Ptr<ModelPart> node = object->parts + j;
    BuildNodeLocalMatrix.From(local_return, object, node, &node->node_matrix);
  }
}

// The object takes the matrix of its target's node, and its nodes and model position follow.
void FollowTarget(Ptr<ObjectRecord> object, u16 attachment) {
  const Ptr<ObjectRecord> target = TargetOf(attachment);
  const Ptr<ModelPart> followed = target->parts + i32(attachment >> kTargetNodeShift);
  Vu0MatrixCopy.From(0x167118, &object->matrix, &followed->node_matrix);
  if (object->model_flags & kHierarchy) {
    RebuildNodes(object, 0x167150);
    // A second loop, because the local matrices of all nodes must be built before they are
    // combined.
    for (i32 j = 0; j < object->part_count; ++j) {
      MatrixMultiply4x4.From(0x167180, object->parts + j);
    }
  } else {
    RebuildNodes(object, 0x1671C0);
  }
  for (i32 j = 0; j < object->part_count; ++j) {
    const Ptr<ModelPart> node = object->parts + j;
    // Source and destination are the same matrix, so a second run without a rebuild would apply
    // the object's matrix twice.
    MatrixMultiply.From(0x1671FC, &node->node_matrix, &object->matrix, &node->node_matrix);
  }
  const Ptr<ObjectDrawRecord> model = object->draw_record;
  // Kept before the position is overwritten, because the height bounds are moved by the
  // difference: from 10 to 12.5 both rise by 2.5.
  const F32 old_y = model->position->y;
  Local<Vec4> point;
  MatrixApply.From(0x167224, point, &object->matrix, &object->local_point);
  model->position->x = point->x;
  model->position->y = point->y;
  const F32 rise = point->y - old_y;
  model->position->z = point->z;
  object->lowest_y = object->lowest_y + rise;
  object->highest_y = object->highest_y + rise;
}

bool WantsDestruction(Ptr<ObjectRecord> object) {
  if ((object->placement_flags & kDestructible) == 0) return false;
  // An object already down is not destroyed again, though its hit points stay at zero.
  if (object->flags & kDown) return false;
  return object->hit_points == 0;
}

void StepCollapse(Ptr<ObjectRecord> object) {
  AdvanceAnimationWithEffects.From(0x1673C4, object);
  // Node 1's height is stored after each step, so the test below uses the pose of the last one.
  object->unk15C = object->parts.Load()[1]->translation->y;
  if (IsAnimationDone.From(0x1673D8, object) == 0) return;
  const u16 flags = object->flags;
  object->flags = (flags & ~kCollapsing) | kDown;
  // Both conditions are needed to take the object out of the scene; otherwise it is finished but
  // its drawing bits stay as they were. Both writes start from the flags read before the first.
  if ((object->placement_flags & kVanishesWhenLow) && object->unk15C < CollapseLowLimit) {
    object->flags = (flags & ~kCollapsing) | kDestroyed;
  }
}

}  // namespace

void UpdateMissionObjectMatrices::Body() {
  const i32 first_count = CurrentMission->object_counts[0];
  for (i32 k = 0; k < first_count; ++k) {
    const Ptr<ObjectRecord> object = ObjectPools[0] + k;
    if (object->placement_flags & kRebuiltEachFrame) UpdateObjectMatrices.From(0x167090, object);
  }
  const i32 second_count = CurrentMission->object_counts[1];
  for (i32 k = 0; k < second_count; ++k) {
    const Ptr<ObjectRecord> object = ObjectPools[1] + k;
    if (object->placement_flags & kRebuiltEachFrame) {
      UpdateObjectMatrices.From(0x1670C8, object);
      continue;
    }
    const u16 attachment = object->info->mount_link;
    if (attachment != 0) FollowTarget(object, attachment);
  }
}

// Only kind 2 with attacker 0 or 1 names a player. The result is used as the row of the
// destruction tallies, with kUncredited as the row for the rest.
i32 LastAttackerPlayer::Body(Ptr<ObjectRecord> object) {
  const i8 kind = object->attacker_kind;
  // The kind goes back in v1 as well; the entity core reads it there.
  RunningContext().SetWord(reg::v1, u32(i32(kind)));
  if (kind == 2) {
    const u8 attacker = object->attacker;
    if (attacker <= 1) return attacker;
  }
  return kAnyoneElse;
}

// Destroys the object, brings in its successor and goes on with that one while it is destructible
// and has no hit points left. Returns the hit points of a successor that stands, or 0 if the chain
// ends at one that cannot be destroyed or at the bound.
i32 RunObjectDestruction::Body(Ptr<ObjectRecord> object) {
  // A chain of successors longer than the two pools comes back to an object that it has already
  // destroyed, and would go round for ever: it ends there.
  const i32 bound = CurrentMission->object_counts[0] + CurrentMission->object_counts[1];
  for (i32 destroyed = 0; destroyed <= bound; ++destroyed) {
    // Asked again on each pass, so each object in the chain is credited from its own attacker
    // fields.
    const i32 credit = LastAttackerPlayer.From(0x166E88, object);
    const Ptr<ObjectInfoRecord> info = object->info;
    const i16 label = info->destruction_script;
    if (label != 0) StartScriptThread.From(0x166EA8, label, object);
    const Ptr<ObjectDrawRecord> model = object->draw_record;
    const Ptr<DestructionSound> sound = model->unk3C.Load().As<DestructionSound>();
    if (sound->sound != 0) {
      PlaySoundEffectAt.From(0x166EC8, sound->sound, sound->parameter, &model->position,
                             sound->range);
    }
    const u16 attachment = info->mount_link;
    // The target that carries the object is told of the loss, if it has an event routine.
    if (attachment != 0) {
      const Ptr<ObjectRecord> target = TargetOf(attachment);
      const Fn<i32(Ptr<ObjectRecord>, i32, Ptr<void>)> event = target->event_routine;
      if (event) event.From(0x166EFC, target, kDestroyedEvent, object);
    }
    // An object that collapses is not marked down here; in pool 1 StepCollapse does that when the
    // animation is done.
    if ((object->placement_flags & kCollapses) == 0) object->flags = object->flags | kDestroyed;

    const u16 successor = info->successor;
    // The pool bits are the successor's, yet they also choose the tally in which the destroyed
    // object is counted. Values 2 and 3 take the successor from pool 0 and count nothing.
    const u32 kind = (successor >> ObjectReference::kPoolShift) & 3;
    const i32 index = successor & ObjectReference::kIndexMask;
    Ptr<ObjectRecord> next;
    if (kind == 0) {
      // The count is one byte and wraps from 255 to 0. It is kept by the model of the destroyed
      // object, not of the successor.
      const Ptr<u8> tally = &ObjectTally->pool0[credit][object->model_id];
      *tally = u8(*tally + 1);
      next = ObjectPools[0] + index;
    } else if (kind == 1) {
      const Ptr<u8> tally = &ObjectTally->pool1[credit][object->model_id];
      *tally = u8(*tally + 1);
      next = ObjectPools[1] + index;
    } else {
      next = ObjectPools[0] + index;
    }

    next->flags = next->flags & ~kOutOfScene;
    if (next->placement_flags & kDestructible) {
      next->flags = (next->flags & ~kOutOfScene) | kLiveSuccessor;
    }
    if (next->model_flags & kSuccessorAnimates) {
      next->flags = next->flags | kCollapsing;
      SetAnimation.From(0x167004, next, 0);
    }
    if ((next->placement_flags & kDestructible) == 0) return 0;
    const i32 hit_points = next->hit_points;
    if (hit_points > 0) return hit_points;
    object = next;
  }
  return 0;
}

// Pool 0 goes first, then pool 1, then the collapses, so a collapse started by either pass takes
// its first step in the same frame.
void UpdateObjectDestruction::Body() {
  const i32 first_count = CurrentMission->object_counts[0];
  const Ptr<ObjectRecord> first = ObjectPools[0];
  for (i32 k = 0; k < first_count; ++k) {
    if (WantsDestruction(first + k)) RunObjectDestruction.From(0x1672FC, first + k);
  }
  const i32 second_count = CurrentMission->object_counts[1];
  const Ptr<ObjectRecord> second = ObjectPools[1];
  for (i32 k = 0; k < second_count; ++k) {
    const Ptr<ObjectRecord> object = second + k;
    if (!WantsDestruction(object)) continue;
    // A collapsing object needs kLiveSuccessor set and kCollapsing clear: of these bits 0x08
    // passes, while 0x00 and 0x18 are skipped.
    if ((object->placement_flags & kCollapses) &&
        (object->flags & (kLiveSuccessor | kCollapsing)) != kLiveSuccessor) {
      continue;
    }
    RunObjectDestruction.From(0x167370, object);
  }
  const i32 collapsing_count = CurrentMission->object_counts[1];
  const Ptr<ObjectRecord> collapsing = ObjectPools[1];
  for (i32 k = 0; k < collapsing_count; ++k) {
    const Ptr<ObjectRecord> object = collapsing + k;
    if ((object->placement_flags & kCollapses) == 0) continue;
    if (object->flags & kDown) continue;
    if (object->flags & kCollapsing) StepCollapse(object);
  }
}

}  // namespace lifted
