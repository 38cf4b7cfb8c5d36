// The machine on the ground: probes under its feet, the body's tilt, the landing cushion, and
// walking by the animation's own motion with its footsteps.
#include "lifted/collision/queries/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/stats/lengths.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/model.h"
#include "lifted/render/animation/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// Two ground jobs and a walk step work here on one machine record. For posture, four points of
// part 21 are probed, three of the contacts give a plane normal in that part's frame, and the
// normal is smoothed into up_vector, from which part 22 is turned and the parts from 23 on are
// updated. The cushion limits vertical velocity near the ground and reports the landing in
// action_events and action_event_kind. The walk plays an animation, pushes the machine by that
// animation's step and posts footstep events from its keys.
GLOBAL(0x4D71C4, MountProbeRadius, F32);
GLOBAL(0x4D71C8, FootProbeRadius, F32);
GLOBAL(0x4D94AC, MountFloorHeight, F32);
GLOBAL(0x4D94B0, FootFloorHeight, F32);
GLOBAL(0x4D71D0, HighestContactMargin, F32);
GLOBAL(0x4D71D4, ContactHeightCap, F32);
GLOBAL(0x4D720C, SecondGroundMargin, F32);
GLOBAL(0x4D7210, CushionSineScale, F32);
GLOBAL(0x4D7214, FastMoveSpeed, F32);
GLOBAL(0x448740, RootMotionWalkAnimations, i32[9]);
GLOBAL(0x49A100, FootstepVolume, i32);
GLOBAL(0x49A130, FootstepDistance, i32);

constexpr i32 kBodyPart = 21;
constexpr i32 kTiltedPart = 22;
constexpr i32 kFirstUnderTilt = 23;
constexpr i32 kFeet = 4;
constexpr u32 kNoDirection = 8;
constexpr i32 kWalkLength = 20;
constexpr i32 kFootstepSound = 1;

constexpr u16 kLandingState = 2;
constexpr u16 kNoCushionState = 14;
constexpr u16 kHardLanding = 0x0002;
constexpr u16 kCushioned = 0x2000;
constexpr u16 kLeftFootstep = 0x0080;
constexpr u16 kRightFootstep = 0x0100;
constexpr u16 kFootstepMotion = 0x0010;
constexpr u16 kMovedForDirection = 0x0001;
constexpr u8 kHardLandingKind = 2;

// Which three contacts span the plane when the one at the index is the highest.
constexpr i32 kPlaneContacts[kFeet][3] = {{1, 2, 3}, {0, 2, 3}, {0, 3, 1}, {0, 2, 1}};

// Gives the part's own matrix, not a copy: FitBodyToGround writes part 22's rotation through it.
Ptr<Matrix4> PartMatrix(Ptr<MachineRecord> machine, i32 part) {
  return machine->parts.Load()[part]->node_matrix;
}

// The probe sits ProbeDepth below the point; without a contact the floor height stands in.
F32 Probe(Ptr<Vec4> contact, Ptr<MachineRecord> machine, Ptr<Matrix4> frame, Ptr<Vec4> point,
          F32 radius, F32 floor) {
  const Local<Vec4> world;
  MatrixApply(world, frame, point);
  const Local<Vec4> shape;
  VectorCopy(shape, world);
  const F32 depth = machine->height;
  // The offset and the reach passed below both come from the machine's height, the reach being 10
  // longer, so they must change together.
  shape->y = shape->y - depth;
  if (CollideWithAreaObjects(machine->object, shape, contact, depth + 10.0f, radius)) {
    return contact->y;
  }
  // A miss still fills a complete point, so callers can fit a plane through it. The return value
  // alone does not tell a miss from a hit.
  contact->x = shape->x;
  contact->y = floor;
  contact->z = shape->z;
  contact->w = 1.0f;
  return contact->y;
}

// A direction in part 21's frame: the transpose of its matrix applied.
void IntoBodyFrame(Ptr<MachineRecord> machine, Ptr<Vec4> result, Ptr<Vec4> direction) {
  const Local<Matrix4> transposed;
  // The transpose undoes the rotation only while the matrix's axes are perpendicular and of unit
  // length. Result and direction may be the same vector, as in GroundNormalFromContacts.
  TransposeMatrix(transposed, PartMatrix(machine, kBodyPart));
  MatrixApply(result, transposed, direction);
}

}  // namespace

F32 ProbeMountGround::Body(Ptr<Vec4> contact, Ptr<MachineRecord> machine, i32 mount) {
  // The point is the element's own frame translation, carried by the element's node matrix,
  // whereas a foot point is carried by part 21's.
  const Ptr<PoseElement> element = &machine->pose_elements[mount];
  return Probe(contact, machine, element->node_matrix, element->frame->translation,
               MountProbeRadius, MountFloorHeight);
}

F32 ProbeFootGround::Body(Ptr<Vec4> contact, Ptr<MachineRecord> machine, i32 foot) {
  return Probe(contact, machine, PartMatrix(machine, kBodyPart), &machine->points_on_part_21[foot],
               FootProbeRadius, FootFloorHeight);
}

void FitBodyToGround::Body(Ptr<MachineRecord> machine) {
  const Local<Vec4[kFeet]> contacts;
  for (i32 foot = 0; foot < kFeet; ++foot) ProbeFootGround(&contacts[foot], machine, foot);
  const Local<Vec4> normal;
  if (GroundNormalFromContacts(normal, machine, contacts) == 0) {
    // A zero result leaves the normal unwritten, so part 22's present up row takes its place and
    // up_vector moves toward the tilt the part already has.
    IntoBodyFrame(machine, normal, PartMatrix(machine, kTiltedPart)->rows[1]);
  }
  SmoothUpVector(machine, normal);
  const Local<Vec4> forward;
  // Part 22's forward row has to be read before the copy below overwrites it.
  IntoBodyFrame(machine, forward, PartMatrix(machine, kTiltedPart)->rows[2]);
  const Local<Matrix4> basis;
  // The basis removes forward's part along up by a plain dot product, which needs a unit up
  // vector; SmoothUpVector has just normalised it.
  BuildUpForwardBasis(basis, forward, machine->up_vector);
  const Local<Matrix4> turned;
  // The basis is expressed in part 21's frame, so part 21's matrix brings it back out before it
  // goes to part 22.
  MatrixMultiply(turned, PartMatrix(machine, kBodyPart), basis);
  const Ptr<Matrix4> tilted = PartMatrix(machine, kTiltedPart);
  MoveBlock(tilted, turned, 3 * SizeOf<Vec4>());  // its translation row stays
  // Runs after the copy, so that the parts below take the new tilt.
  UpdateNodeTree(&machine->parts.Load()[kFirstUnderTilt], tilted);
}

// The highest contact is left out; the plane of the other three is fitted with capped heights.
i32 GroundNormalFromContacts::Body(Ptr<Vec4> normal, Ptr<MachineRecord> machine,
                                   Ptr<Vec4> contacts) {
  const F32 margin = HighestContactMargin;
  F32 best = contacts[0]->y;
  i32 highest = 0;
  for (i32 i = 1; i < kFeet; ++i) {
    const F32 y = contacts[i]->y;
    // A contact must beat the recorded best by more than the margin. With a margin of 1, heights
    // 0, 0.6 and 1.2 skip the second and record the third. Four equal heights keep index 0, so
    // contacts 1, 2 and 3 form the plane.
    if (y > best + margin) {
      best = y;
      highest = i;
    }
  }
  // A recorded y of 5 or more above the machine's own y value gives up the fit, with the normal
  // untouched.
  if (best - machine->position->y >= 5.0f) return 0;
  const Local<Vec4[3]> plane;
  // Works on copies, so the capping below does not alter the caller's contacts.
  for (i32 i = 0; i < 3; ++i) VectorCopy(&plane[i], &contacts[kPlaneContacts[highest][i]]);
  F32 lowest = plane[0]->y;
  if (lowest > plane[1]->y) lowest = plane[1]->y;
  if (lowest > plane[2]->y) lowest = plane[2]->y;
  const F32 cap = ContactHeightCap;
  for (i32 i = 0; i < 3; ++i) {
    // Taking the same amount off all three leaves the normal unchanged; only the cap flattens it.
    // With a cap of 4, heights 12, 10 and 19 become 2, 0 and 4.
    const F32 y = plane[i]->y - lowest;
    plane[i]->y = y;
    if (y > cap) plane[i]->y = cap;
  }
  // The order of points in kPlaneContacts decides which side the normal points to, so swapping two
  // entries of a row would flip it.
  TriangleNormal(normal, &plane[0], &plane[1], &plane[2]);
  IntoBodyFrame(machine, normal, normal);
  return 1;
}

// The normal comes from two consecutive edges. The three points must not lie in one line, or the
// cross product is zero and has no direction.
void TriangleNormal::Body(Ptr<Vec4> normal, Ptr<Vec4> p0, Ptr<Vec4> p1, Ptr<Vec4> p2) {
  const Local<Vec4> u;
  VectorSubtract(u, p1, p0);
  const Local<Vec4> v;
  VectorSubtract(v, p2, p1);
  VectorCross(normal, v, u);
  Vu0VectorNormalize(normal, normal);
}

void GroundPostureStep::Body(Ptr<MachineRecord> machine) {
  FitBodyToGround(machine);
  // Compares heading and position with the previous ones, so it must run before those are replaced
  // by the current ones.
  MarkMoveOrTurnEvent(machine);
}

// Within 50 units of the ground the sinking speed is held to a sine of the height.
i32 ApplyGroundCushion::Body(Ptr<MachineRecord> machine) {
  const u16 state = machine->state;
  // The result is 14 when no cushion applies, 2 for a hard landing, and otherwise 1 or 0 for fast
  // or slow horizontal movement.
  if (state == kLandingState || state == kNoCushionState) return kNoCushionState;
  F32 ground = machine->support_y;
  const F32 second = machine->ground_y;
  const F32 y = machine->position->y;
  // Here y grows toward the ground. The second height wins if it is reached sooner and is not more
  // than the margin behind the machine. With y 100, margin 5 and support at 130, a second height
  // of 120 is taken and one of 90 is ignored.
  if (ground > second && second > y - SecondGroundMargin) ground = second;
  const F32 clearance = ground - y;
  if (clearance > 50.0f) return kNoCushionState;
  const F32 sine = FloatSine(clearance * CushionSineScale / 50.0f);
  // The allowed speed shrinks with the sine's argument, down to 0 at zero clearance. It is read
  // through CurrentMachine, while the hard landing test below uses the argument's own spec; the
  // two agree only when both are the same machine.
  F32 cushion = CurrentMachine.Load()->spec->fall_speed * sine;
  if (cushion < 0.0f) cushion = 0.0f;
  const F32 sinking = machine->velocity->y;
  if (sinking > cushion) {
    const F32 excess = sinking - cushion;
    if (excess > machine->spec->fall_acceleration) {
      machine->action_event_kind = kHardLandingKind;
      machine->action_events = machine->action_events | kHardLanding;
    }
    // One call takes off at most 0.5. Sinking at 3 with a cushion of 2 gives 2.5, while an excess
    // of 0.3 is removed whole.
    machine->velocity->y = sinking - (excess > 0.5f ? 0.5f : excess);
  }
  const u16 events = machine->action_events;
  // The bit may also have been raised before this call, for instance by PostMachineEvent2, and
  // then the kind already stored is kept.
  if (events & kHardLanding) return kHardLanding;
  const F32 speed = HorizontalLength(machine->velocity->x, machine->velocity->z);
  machine->action_events = events | kCushioned;
  const u8 fast = speed > FastMoveSpeed ? 1 : 0;
  machine->action_event_kind = fast;
  return fast;
}

// Its result is the cushion's, left where that put it.
void CushionFrameStep::Body(Ptr<MachineRecord> machine) { ApplyGroundCushion(machine); }

// The root part's step, turned by the heading, is the push and its own length the limit.
void ApplyRootMotion::Body(Ptr<MachineRecord> machine) {
  const Local<Vec4> step;
  AnimationStepDelta(machine->object, step);
  const Local<Matrix4> rotation;
  // Only the heading turns the step, so the body's tilt does not bend the push.
  Vu0MatrixRotateY(rotation, IdentityMatrix, machine->rotation->y);
  MatrixApply(step, rotation, step);
  AddHorizontalVelocityLimited(machine, step, HorizontalLength(step->x, step->z));
}

// The inner keys of the last part's track mark the footsteps.
i32 FootstepKeyCheck::Body(Ptr<MachineRecord> machine, i32 sound, i32 volume, F32 distance) {
  const u8 last = machine->last_part;
  // The same index picks the part and its track in the animation's table.
  const Ptr<ModelPart> part = &machine->parts.Load()[last];
  const u8 animation = part->channel_animation;
  const u16 frame = part->channel_frame;
  const Ptr<AnimationState> state = machine->object.Load()->animation;
  const Ptr<AnimationTrack> track = state->track_table[animation].Load() + last;
  const u16 count = track->key_count;
  // The first and last keys are never footsteps: a track of 5 keys tests 1, 2 and 3, and one of 2
  // has none to test.
  if (count <= 2) return 0;
  for (i32 i = 1; i < count - 1; ++i) {
    const Ptr<AnimationKey> key = track->keys.Load() + i;
    // The match is exact, so a key whose frame is stepped over gives no sound and no event.
    if (key->frame != frame) continue;
    PlayMachineSoundFwd(machine, sound, volume, distance);
    // The sign of the key's x picks the foot; an x of exactly 0 counts as right.
    const bool left = key->position->x > 0.0f;
    machine->action_events = machine->action_events | (left ? kLeftFootstep : kRightFootstep);
    machine->motion_events = machine->motion_events | kFootstepMotion;
    return 1;
  }
  return 0;
}

i32 RootMotionWalkStep::Body(Ptr<MachineRecord> machine, u32 direction) {
  // Only the low 16 bits count, and they must be 0 to 8 to stay within the nine animations. The
  // value 8 still plays its entry but does not mark a directed move.
  const u32 d = direction & 0xFFFF;
  if (d != kNoDirection) machine->motion_events = machine->motion_events | kMovedForDirection;
  const i32 animation = RootMotionWalkAnimations[static_cast<i32>(d)];
  const Ptr<ModelPart> parts = machine->parts;
  // Read before the play call, which may change it; the comparison below needs the animation from
  // before.
  const u8 old = parts[kTiltedPart]->channel_animation;
  PlayAnimationInPhase(machine->object, animation, kWalkLength, 1);
  const Ptr<i16> lengths = CurrentMachine.Load()->spec->animation_parameters;
  // The lengths are also restored when the animation is unchanged but part 22's blend length no
  // longer matches the spec.
  if (animation != old || parts[kTiltedPart]->blend_length != lengths[2]) {
    parts[3]->blend_length = lengths[0];
    parts[0]->blend_length = lengths[0];
    parts[kTiltedPart]->blend_length = lengths[2];
  }
  const Ptr<MachineSpec> tuning = CurrentMachine.Load()->spec;
  ApplyTurnInput(machine, tuning->turn_acceleration, tuning->turn_rate_limit);
  ApplyRootMotion(machine);
  return FootstepKeyCheck(machine, kFootstepSound, FootstepVolume, ToFloat(FootstepDistance));
}

}  // namespace lifted
