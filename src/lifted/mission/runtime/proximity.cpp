// Where the mission's objects lie from a player's machine or a camera: the object in front of a
// machine, the passes that mark objects by distance, and the cull of one mission's fixed objects.
#include "lifted/hud/message_box/records.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/hud/proximity/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/records/tables.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// The four literals that keep an angle within a turn: above the first, less the second; then
// below the third, plus the fourth.
struct AngleWrap : Record {
  FIELD(0x0, upper, F32);
  FIELD(0x4, upper_step, F32);
  FIELD(0x8, lower, F32);
  FIELD(0xC, lower_step, F32);
};

GLOBAL(0x4D7534, FrontSightWrap, AngleWrap);
// The same four wrap values as in an AngleWrap, but the range lies between them, so they are read
// one by one.
GLOBAL(0x4D7544, ViewCircleUpper, F32);
GLOBAL(0x4D7548, ViewCircleRange, F32);  // squared
GLOBAL(0x4D754C, ViewCircleUpperStep, F32);
GLOBAL(0x4D7550, ViewCircleLower, F32);
GLOBAL(0x4D7554, ViewCircleLowerStep, F32);
GLOBAL(0x4D7568, ProbeSightWrap, AngleWrap);
GLOBAL(0x4D75A8, BearingWrap, AngleWrap);
GLOBAL(0x4D75B8, BearingTurn, F32);  // the angle of a full turn of the sine table
GLOBAL(0x4D75BC, CullSightWrap, AngleWrap);
GLOBAL(0x4D75CC, CullFirstFactor, F32);
GLOBAL(0x4D75D0, CullRange, F32);  // squared
GLOBAL(0x4D75D4, CullSecondFactor, F32);

GLOBAL(0x4C9FF0, SightDirection, Vec4);
GLOBAL(0x4CA020, CullSightDirection, Vec4);

// The point of InsideObjectRangeXZ, which its caller writes first.
GLOBAL(0x70000010, RangeTestPoint, Vec4);

// The two marking passes below clear the old mark of such an object but do not measure it.
inline constexpr u16 kUntested = ObjectRecord::kNotDrawn | ObjectRecord::kHiddenByArea;
inline constexpr u16 kOutsideViewCircle = ObjectRecord::kLeftOutOfScene;
inline constexpr u16 kBeyondCameraRange = ObjectRecord::kUsesSecondShapes;
inline constexpr u16 kFarFromView = ObjectRecord::kNotDrawn;
inline constexpr u8 kKeepProbeMarks = 0x01;
inline constexpr i32 kMarkedObjectLimit = 128 * 8;  // bits in a pool's bitmap

// A plain copy of the wrap values, so that scattered ones and an AngleWrap block can go through
// the same function.
struct Wrap {
  F32 upper, upper_step, lower, lower_step;
};

Wrap WrapOf(Ptr<AngleWrap> block) {
  return {block->upper, block->upper_step, block->lower, block->lower_step};
}

// The angle is the source itself, or the wrap's upper limit less the source, turned back.
enum class SightForm { kDirect, kOffset };

// Working memory lent by the caller. The point is the result; the direction and the matrix are
// overwritten on the way.
struct SightSlots {
  Ptr<Vec4> point;
  Ptr<Vec4> direction;
  Ptr<Matrix4> matrix;
};

// A point `distance` from `base` along `direction`, turned about the vertical by the angle.
void PlaceSightPoint(const SightSlots& slots, Ptr<Vec4> base, F32 source, SightForm form,
                     const Wrap& wrap, Ptr<Vec4> direction, F32 distance) {
  // Copied first, because the turning and scaling below overwrite it and the source is a shared
  // constant.
  MoveQuad(slots.direction, direction);
  F32 angle = form == SightForm::kOffset ? wrap.upper - source : source;
  // Each limit is corrected once at most, so the source must lie within one step of the range.
  if (angle > wrap.upper) angle = angle - wrap.upper_step;
  if (angle < wrap.lower) angle = angle + wrap.lower_step;
  // In the offset form the difference is turned back: an upper limit of 3 and a source of 1 give
  // an angle of 2 and a rotation of -2.
  const F32 rotation = form == SightForm::kOffset ? -angle : angle;
  Vu0MatrixRotateY(slots.matrix, &IdentityMatrix, rotation);
  VectorCopy(slots.point, base);
  MatrixApply(slots.direction, slots.matrix, slots.direction);
  // Scaled before the base is added, so the distance is measured from the base.
  VectorScale(slots.direction, slots.direction, distance);
  VectorAdd(slots.point, slots.point, slots.direction);
}

// The square of the horizontal distance less the square of the model's radius term.
F32 RangeTerm(Ptr<ObjectRecord> object, Ptr<Vec4> point) {
  Local<Vec4> difference;
  VectorSubtract(difference, &object->draw_record.Load()->position, point);
  const F32 dx = difference->x;
  const F32 dz = difference->z;
  const F32 s = object->draw_record.Load()->radius;
  const F32 s2 = s * s;
  const F32 z2 = dz * dz;
  const F32 x2 = dx * dx;
  // Height plays no part. With dx 30, dz 40 and a radius of 10 the term is 2500 - 100 = 2400, and
  // it is negative when the point lies within the radius. Callers compare it with a squared range.
  return (z2 + x2) - s2;
}

void MarkFlag(Ptr<ObjectRecord> object, u16 bit) { object->flags = object->flags | bit; }

void ClearFlag(Ptr<ObjectRecord> object, u16 bit) { object->flags = object->flags & ~bit; }

void CullObject(i32 index, Ptr<Vec4> view_point, F32 range) {
  const Ptr<ObjectRecord> object = ObjectPools[0] + index;
  // The mark is kNotDrawn itself, so each call decides afresh by distance and drops whatever had
  // set the bit before.
  ClearFlag(object, kFarFromView);
  if (OutsideObjectRangeXZ(object, view_point, range) != 0) MarkFlag(object, kFarFromView);
}

void CullFacingObject(i32 index, F32 factor, Ptr<Vec4> view_point, F32 range) {
  const Ptr<ObjectRecord> object = ObjectPools[0] + index;
  const F32 bearing = CameraBearingSine(object);
  // The phase is written even if the object is then culled.
  object->phase = bearing * factor;
  CullObject(index, view_point, range);
}

}  // namespace

// The range is a square, and a term equal to it counts as not outside. InsideObjectRangeXZ also
// answers 0 there, so the two are not exact opposites.
i32 OutsideObjectRangeXZ::Body(Ptr<ObjectRecord> object, Ptr<Vec4> point, F32 range) {
  const i32 outside = RangeTerm(object, point) > range ? 1 : 0;
  RunningContext().SetWord(reg::v1, u32(outside));
  return outside;
}

i32 InsideObjectRangeXZ::Body(Ptr<ObjectRecord> object, F32 range) {
  return range > RangeTerm(object, &RangeTestPoint) ? 1 : 0;
}

// Picks the nearest usable object within 15 units of a point 10 units along the machine's sight
// direction, measured horizontally to the object's model position without its radius.
void FindObjectInFront::Body(i32 player) {
  const Ptr<ObjectRecord> machine = MachineObjects[player];
  const Ptr<MachineRecord> record = PlayerRecords[player];
  Local<Vec4> point;
  Local<Vec4> direction;
  Local<Matrix4> matrix;
  // Cleared first, so the record holds null when nothing is found.
  record->object_in_front = nullptr;
  PlaceSightPoint({point, direction, matrix}, &machine->position, machine->angles->y,
                  SightForm::kOffset, WrapOf(&FrontSightWrap), &SightDirection, 10.0f);
  // The square of 15. It shrinks to each nearer object's distance, and of two at the same distance
  // the earlier one stays, pool 0 before pool 1.
  F32 best = 225.0f;
  for (i32 pool = 0; pool < 2; ++pool) {
    const i32 count = CurrentMission->object_counts[pool];
    for (i32 k = 0; k < count; ++k) {
      const Ptr<ObjectRecord> object = ObjectPools[pool] + k;
      const Ptr<ObjectInfoRecord> info = object->info;
      // Only objects with an interaction script or an emitter can be chosen.
      if (info->interaction_script == 0 && info->emitter == 0) continue;
      if (object->flags & ObjectRecord::kSwitchedOff) continue;
      const F32 y = object->draw_record.Load()->position->y;
      // Heights from 30 below the point to 5 above it pass, both ends included: for a point at
      // 100, from 70 to 105.
      if (y > point->y + 5.0f) continue;
      if (point->y - 30.0f > y) continue;
      Local<Vec4> difference;
      VectorSubtract(difference, &object->draw_record.Load()->position, point);
      const F32 dx = difference->x;
      const F32 dz = difference->z;
      const F32 t = dz * dz + dx * dx;
      if (best > t) {
        record->object_in_front = object;
        best = t;
      }
    }
  }
}

// The circle's centre lies 1600 units from the camera along its yaw, so objects near the camera
// can fall outside it as well as distant ones.
void MarkObjectsOutsideViewCircle::Body(i32 player) {
  const Ptr<CameraRecord> camera = CameraRecords[player];
  Local<Vec4> point;
  Local<Vec4> direction;
  Local<Matrix4> matrix;
  const Wrap wrap{ViewCircleUpper, ViewCircleUpperStep, ViewCircleLower, ViewCircleLowerStep};
  const F32 range = ViewCircleRange;
  PlaceSightPoint({point, direction, matrix}, &camera->position, camera->yaw, SightForm::kDirect,
                  wrap, &SightDirection, 1600.0f);
  const i32 count = CurrentMission->object_counts[0];
  for (i32 k = 0; k < count; ++k) {
    const Ptr<ObjectRecord> object = ObjectPools[0] + k;
    const u16 flags = object->flags;
    // The old mark is dropped before the skip below, so an object that is not tested does not keep
    // it.
    object->flags = flags & ~kOutsideViewCircle;
    if (flags & kUntested) continue;
    if (!(range > RangeTerm(object, point))) MarkFlag(object, kOutsideViewCircle);
  }
}

void MarkObjectsBeyondCameraRange::Body(Ptr<CameraRecord> camera) {
  // Marks from an earlier call stay as they are when the mission has this switched off.
  if (CurrentMission->far_objects_marked == 0) return;
  const F32 range = CurrentMission->far_object_range;
  // Squared once here, because the test compares squares.
  const F32 threshold = range * range;
  // Must come before the loop: InsideObjectRangeXZ takes its point from this shared place and not
  // as an argument.
  MoveQuad(&RangeTestPoint, &camera->position);
  for (i32 pool = 0; pool < 2; ++pool) {
    const i32 count = CurrentMission->object_counts[pool];
    for (i32 k = 0; k < count; ++k) {
      const Ptr<ObjectRecord> object = ObjectPools[pool] + k;
      const u16 flags = object->flags;
      object->flags = flags & ~kBeyondCameraRange;
      if (flags & kUntested) continue;
      if (InsideObjectRangeXZ(object, threshold) == 0) MarkFlag(object, kBeyondCameraRange);
    }
  }
}

// Keeps one bit for each object in the bitmap of its pool, set when the object's zone takes in a
// point 35 units along the machine's sight direction.
void MarkObjectsAtProbePoint::Body(i32 player) {
  const Ptr<ObjectRecord> machine = MachineObjects[player];
  Local<Vec4> point;
  Local<Vec4> direction;
  Local<Matrix4> matrix;
  PlaceSightPoint({point, direction, matrix}, &machine->position, machine->angles->y,
                  SightForm::kOffset, WrapOf(&ProbeSightWrap), &SightDirection, 35.0f);
  const u8 keep = PlayerRecords[player]->spec->map_label_flags;
  const Ptr<u8> bitmaps[2] = {MapObjectBits0, MapObjectBits1};
  for (i32 pool = 0; pool < 2; ++pool) {
    const i32 count = CurrentMission->object_counts[pool];
    for (i32 i = 0; i < count; ++i) {
      const Ptr<ObjectRecord> object = ObjectPools[pool] + i;
      // An object passed over here keeps the bit it had.
      if (object->flags & (kUntested | ObjectRecord::kLeftOutOfScene)) continue;
      const i32 outside = TestObjectProximityZone(object, point);
      // The game went on into the next bitmap past the 1024th object; those keep no bit.
      if (i >= kMarkedObjectLimit) continue;
      // Eight objects share a byte, lowest bit first: object 37 is bit 5 of byte 4, with the mask
      // 0x20.
      const Ptr<u8> byte = bitmaps[pool] + (i >> 3);
      const u8 mask = u8(1 << (i & 7));
      // With the keep bit set a mark is never cleared here, so marks gather as the machine moves;
      // without it they follow the present point.
      if (outside == 0) {
        *byte = *byte | mask;
      } else if ((keep & kKeepProbeMarks) == 0) {
        *byte = *byte & u8(~mask);
      }
    }
  }
}

// Takes the heading from camera 0 to the model less the object's own turn, and looks up its
// negated sine. Other cameras have no influence.
F32 CameraBearingSine::Body(Ptr<ObjectRecord> object) {
  const Ptr<ObjectDrawRecord> model = object->draw_record;
  const F32 heading = HeadingTo(&CameraRecords[0]->position, &model->position);
  F32 angle = heading - object->angles->y;
  if (angle > BearingWrap->upper) angle = angle - BearingWrap->upper_step;
  if (angle < BearingWrap->lower) angle = angle + BearingWrap->lower_step;
  const F32 positive = PositiveAngle(angle);
  const F32 scaled = positive * 4096.0f;
  // A full turn is 4096 steps of the table, so a quarter of BearingTurn gives index 1024; the
  // fraction is cut off.
  const i32 index = Trunc(scaled / BearingTurn);
  return -SineTable[index];
}

// The indices are fixed, so pool 0 must hold at least 46 objects. The viewpoint lies 1000 units
// from camera 0 along its yaw.
void CullFixedObjectsByViewPoint::Body() {
  Local<Vec4> point;
  Local<Vec4> direction;
  Local<Matrix4> matrix;
  const Ptr<CameraRecord> camera = CameraRecords[0];
  PlaceSightPoint({point, direction, matrix}, &camera->position, camera->yaw, SightForm::kDirect,
                  WrapOf(&CullSightWrap), &CullSightDirection, 1000.0f);
  const F32 range = CullRange;
  const F32 first_factor = CullFirstFactor;
  // The first two groups also have their phase set from the camera's bearing, each with its own
  // factor; the last group is only culled.
  for (const i32 index : {32, 38}) CullFacingObject(index, first_factor, point, range);
  const F32 second_factor = CullSecondFactor;
  for (const i32 index : {37, 42, 43, 45}) CullFacingObject(index, second_factor, point, range);
  for (const i32 index : {7, 11, 12, 13, 14, 15}) CullObject(index, point, range);
}

}  // namespace lifted
