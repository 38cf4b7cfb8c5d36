// What lies under and around a machine: the ground, the surface it stands on, and the place it
// moves to, through the collision queries.

#include "lifted/collision/queries/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/movement/tuning.h"
#include "lifted/records/machine.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr u8 kStandsOnMachine = 11;

struct GroundFrame : Record {
  SIZE(0x60);
  FIELD(0x00, probe, Vec4);
  FIELD(0x10, result, Vec4);
};

struct StandingFrame : Record {
  SIZE(0x80);
  FIELD(0x00, probe, Vec4);
  FIELD(0x10, area_result, Vec4);
  FIELD(0x20, machine_result, Vec4);
};

}  // namespace

F32 ProbeGroundHeight::Body(Ptr<MachineRecord> machine, Ptr<Vec4> point, F32 lift) {
  const Local<GroundFrame> frame;
  VectorCopy(&frame->probe, point);
  frame->probe->y = frame->probe->y + lift;
  const Ptr<ObjectRecord> contact = ResolveGroundContact(
      machine->object, &frame->probe, &frame->result, GroundQueryHeight, machine->radius);
  if (!contact) frame->result->y = point->y + NoGroundDrop;
  return frame->result->y;
}

// What carries the machine is written on every call: the area that its object is in when the
// area's objects hold it up, else nothing, with the machine's own place.
F32 ProbeStandingSurface::Body(Ptr<MachineRecord> machine, Ptr<Vec4> point, F32 lift) {
  const F32 radius = machine->radius - StandingRadiusMargin;
  const F32 height = StandingQueryHeight;
  const Local<StandingFrame> frame;
  VectorCopy(&frame->probe, point);
  frame->probe->y = frame->probe->y + lift;
  // The area query leaves its result alone when the object is in no area.
  MoveQuad(&frame->area_result, &frame->probe);
  const Ptr<ObjectRecord> area_hit =
      CollideWithAreaObjects(machine->object, &frame->probe, &frame->area_result, height, radius);
  const Ptr<ObjectRecord> other = FindHitObjectAtForPlayer(machine->player, &frame->probe,
                                                           &frame->machine_result, height, radius);
  bool on_machine = false;
  if (other) {
    frame->machine_result->y = frame->machine_result->y - MachineTopMargin;
    if (frame->area_result->y > frame->machine_result->y) {
      machine->object->ground_type = kStandsOnMachine;
      frame->area_result->y = frame->machine_result->y;
      on_machine = true;
    }
  }
  Ptr<ObjectRecord> area = nullptr;
  if (!on_machine) {
    if (area_hit) {
      area = machine->object->ground;
    } else if (!other) {
      frame->area_result->x = frame->probe->x;
      frame->area_result->y = frame->probe->y + height;
      frame->area_result->z = frame->probe->z;
    }
  }
  if (area) {
    machine->carrier = area;
    VectorCopy(&machine->carrier_position, &area->position);
    VectorCopy(&machine->carrier_rotation, &area->angles);
    Vu0MatrixCopy(&machine->carrier_matrix, &area->matrix);
  } else {
    machine->carrier = nullptr;
    VectorCopy(&machine->carrier_position, &machine->position);
    VectorCopy(&machine->carrier_rotation, &machine->rotation);
    Vu0MatrixCopy(&machine->carrier_matrix, IdentityMatrix);
  }
  if (frame->probe->y > frame->area_result->y) frame->area_result->y = frame->probe->y;
  return frame->area_result->y;
}

// The point comes back no lower than it went in, and the result is how far above the machine's
// feet it lies.
F32 ResolveMovePosition::Body(Ptr<Vec4> corrected, Ptr<MachineRecord> machine, Ptr<Vec4> point) {
  const F32 radius = machine->radius - MoveRadiusMargin;
  const Local<Vec4> other_result;
  // As above, for an object in no area.
  MoveQuad(corrected, point);
  const Ptr<ObjectRecord> area_hit =
      ProbeCeilingOnAreaObjects(machine->object, point, corrected, MoveQueryHeight, radius);
  const Ptr<ObjectRecord> other = FindHitObjectAtBForPlayer(
      machine->player, corrected, other_result, MoveMachineQueryHeight, radius);
  if (other && other_result->y > corrected->y) corrected->y = other_result->y;
  if (!other && !area_hit) {
    corrected->x = point->x;
    corrected->y = point->y - MoveMachineQueryHeight;
    corrected->z = point->z;
  }
  if (corrected->y > point->y) corrected->y = point->y;
  return machine->position->y - corrected->y;
}

}  // namespace lifted
