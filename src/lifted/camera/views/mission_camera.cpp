// The mission's own cameras: the replay camera's shots of the watched machine, the camera that
// keeps two machines in view, and the view and world-to-screen matrices built from an eye and a
// target.
#include "lifted/camera/views/routines.h"
#include "lifted/collision/pass/routines.h"
#include "lifted/collision/queries/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/records/tables.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/debug/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// The camera points of the mission: 128 places where a fixed shot can stand.
struct CameraPoint : Record {
  // Only position and present are read here. The array is indexed by the point numbers that
  // last_point stores, so this size must stay the stride of the mission's own data.
  SIZE(0x40);
  FIELD(0x00, position, Vec4);
  // Must be exactly 1 for the point to count; every other value skips it.
  FIELD(0x10, present, i8);
};
constexpr u32 kCameraPoints = 0x74710;  // into the mission's data
constexpr i32 kCameraPointCount = 128;
// Lies outside the indices 0 to 127, so after a fly-by the next fixed shot finds its nearest point
// different and places the eye anew.
constexpr i32 kNoPoint = 255;

// Compared with a squared distance, so it is in squared units: a reach of 100 would be stored as
// 10000.
GLOBAL(0x4D6D78, NearestPointBound, F32);

// The wrap of the machine's heading into the lead's turn.
struct HeadingWrap : Record {
  SIZE(16);
  // Serves twice: the heading is subtracted from it, and it is also the upper limit above which
  // the result is reduced.
  FIELD(0x0, offset, F32);
  FIELD(0x4, above, F32);
  FIELD(0x8, lower, F32);
  FIELD(0xC, below, F32);
};
GLOBAL(0x4D6D7C, LeadHeadingWrap, HeadingWrap);
GLOBAL(0x4D6D8C, FlyByPull, F32);
GLOBAL(0x4D6D90, FixedShotEasing, F32);
GLOBAL(0x4C9A90, FlyByLead, Vec4);

// The two-machine camera's side vector and its tuning.
GLOBAL(0x4C9AA0, TwoMachineSide, Vec4);
GLOBAL(0x4D6D94, TwoMachineRise, F32);
GLOBAL(0x4D6D98, TwoMachineDistance, F32);
GLOBAL(0x4D6D9C, TwoMachineKeep, F32);
GLOBAL(0x4D6DA0, TwoMachineTake, F32);

// Counted in steps of shot_counter. A fly-by adds one per update and a fixed shot two, so they run
// for 240 and 100 updates after the one that starts them.
constexpr i32 kFlyByLength = 240, kFixedLength = 200;
constexpr i32 kFlyBy = 1;

Ptr<CameraRecord> MissionCameraRecord() { return &CameraRecords[kReplayCamera]; }

void Copy(Ptr<Vec4> to, Ptr<Vec4> from) { VectorCopy(to, from); }

// The fly-by runs after the machine, drawn along by its lead.
void ContinueFlyBy(Ptr<MachineRecord> machine, Ptr<Vec4> lead) {
  const Ptr<MissionCameraState> camera = MissionCamera;
  Local<Vec4[3]> work;
  const Ptr<Vec4> pull = work, moved = work + 1, scaled = work + 2;
  // The pull aims at a point 16 less in y than the machine and grows with the square of the
  // horizontal distance: at 40 units flat is 1600 and the factor is FlyByPull itself, at 80 it is
  // four times that.
  VectorSubtract(pull, machine->position, camera->eye);
  const F32 flat = pull->x * pull->x + pull->z * pull->z;
  pull->y = pull->y - 16.0f;
  VectorScale(pull, pull, FlyByPull * flat / 1600.0f);
  VectorAdd(moved, camera->eye, pull);
  VectorSubtract(pull, machine->position, moved);
  // The eye moves only while it would stay more than 11 units away horizontally (11 squared is
  // 121). Otherwise it stands still and only the target goes on following.
  if (pull->x * pull->x + pull->z * pull->z > 121.0f) Copy(camera->eye, moved);
  Copy(camera->target, machine->position);
  // The target slides ahead of the machine as the shot ages: none of the lead at count 0, one
  // whole lead at 40, three at 120. Only x and z take it.
  VectorScale(scaled, lead, ToFloat(camera->shot_counter) / 40.0f);
  camera->target->x = camera->target->x + scaled->x;
  camera->target->z = camera->target->z + scaled->z;
  camera->target->y = camera->target->y - 10.0f;
}

// A fixed shot eases the eye toward its camera point.
void ContinueFixed(Ptr<MachineRecord> machine) {
  const Ptr<MissionCameraState> camera = MissionCamera;
  Local<Vec4> step;
  // Each update covers the same fraction of what is left, so the eye slows as it nears the anchor.
  VectorSubtract(step, camera->anchor, camera->eye);
  const F32 easing = FixedShotEasing;
  camera->eye->x = camera->eye->x + step->x * easing;
  camera->eye->y = camera->eye->y + step->y * easing;
  camera->eye->z = camera->eye->z + step->z * easing;
  Copy(camera->target, machine->position);
  camera->target->y = camera->target->y - 4.0f;
  // UpdateMissionCamera adds one more after this call, so the count rises by two per update.
  ++camera->shot_counter;
}

// Chooses the kind of the next shot and places its eye, then sweeps from its start to the eye so
// that no object stands between.
void StartShot(Ptr<MachineRecord> machine) {
  const Ptr<MissionCameraState> camera = MissionCamera;
  const u32 frame = BattleFrameCounter;
  // The choice depends on the low eight bits of the battle frame alone, so the same frame gives
  // the same roll. A roll of 69 gives a fixed shot, 70 a fly-by.
  const i32 roll = Trunc(RandomFloatTable[static_cast<i32>(frame & 0xFF)] * 100.0f);
  camera->shot_kind = roll < 70 ? 0 : kFlyBy;
  Ptr<Vec4> start = camera->anchor;
  if (camera->shot_kind == kFlyBy) {
    // An index 1024 further on is a quarter turn of the 4096-step table, so s and c put the eye on
    // a circle of radius 30 around the machine.
    const F32 s = SineTable[static_cast<i32>(frame & 0xFFF)];
    const F32 c = SineTable[static_cast<i32>((frame + 1024) & 0xFFF)];
    const Ptr<Vec4> at = machine->position;
    camera->anchor->Set(at->x, at->y - 10.0f, at->z);
    camera->eye->Set(at->x + 30.0f * s, at->y - 10.0f, at->z + 30.0f * c);
    camera->last_point = kNoPoint;
    Copy(camera->target, at);
    camera->target->y = at->y - 10.0f;
    camera->shot_length = kFlyByLength;
    start = camera->target;
  } else {
    Local<Vec4> point;
    const i32 nearest = FindNearestCameraPoint(machine->position, point);
    // When the nearest point has not changed, anchor and eye are kept, and the new shot carries on
    // from where the eye already is.
    if (nearest != camera->last_point) {
      camera->last_point = nearest;
      Copy(camera->anchor, point);
      const Ptr<Vec4> anchor = camera->anchor;
      // Starts the eye up to 10 units off the anchor on each axis, with phases an eighth of a turn
      // apart, which leaves ContinueFixed a distance to ease across.
      camera->eye->Set(anchor->x + 10.0f * SineTable[static_cast<i32>(frame & 0xFFF)],
                       anchor->y + 10.0f * SineTable[static_cast<i32>((frame + 512) & 0xFFF)],
                       anchor->z + 10.0f * SineTable[static_cast<i32>((frame + 1024) & 0xFFF)]);
    }
    Copy(camera->target, machine->position);
    camera->shot_length = kFixedLength;
    camera->target->y = camera->target->y - 4.0f;
  }
  Local<Vec4> way;
  VectorSubtract(way, camera->eye, start);
  // Must be taken before the normalize, which overwrites way in place.
  const F32 distance = Sqrt((way->x * way->x + way->y * way->y) + way->z * way->z);
  Vu0VectorNormalize(way, way);
  SweepSegmentAgainstObjects(start, way, camera->eye, distance);
  camera->shot_counter = 0;
}

}  // namespace

// The nearest present point below the bound; ties keep the lower index.
i32 FindNearestCameraPoint::Body(Ptr<Vec4> position, Ptr<Vec4> nearest) {
  // When no point qualifies, the result stays 0 and nearest is left unwritten.
  F32 best = NearestPointBound;
  i32 result = 0;
  const Ptr<CameraPoint> points = CurrentMission.Load().As<CameraPoint>(kCameraPoints);
  Local<Vec4> difference;
  for (i32 i = 0; i < kCameraPointCount; ++i) {
    LoopHead();
    const Ptr<CameraPoint> point = points + i;
    if (point->present != 1) continue;
    VectorSubtract(difference, position, point->position);
    const F32 dx = difference->x, dy = difference->y, dz = difference->z;
    const F32 square = (dy * dy + dx * dx) + dz * dz;
    if (best > square) {
      VectorCopy(nearest, point->position);
      best = square;
      result = i;
    }
  }
  return result;
}

// In view space the camera looks along +z; yaw turns from +z toward +x.
void BuildCameraView::Body(Ptr<CameraRecord> camera, Ptr<Vec4> eye, Ptr<Vec4> target,
                           Ptr<Matrix4> view) {
  Local<Vec4[2]> work;
  const Ptr<Vec4> direction = work, moved = work + 1;
  VectorCopy(camera->position, eye);
  VectorCopy(camera->target, target);
  VectorSubtract(direction, target, eye);
  VectorNormalize(direction, direction);
  // A direction of +x gives a yaw of a quarter turn, and one of -y a pitch of plus a quarter turn.
  camera->yaw = FloatArcTangent2(direction->x, direction->z);
  camera->pitch = FloatArcSine(-direction->y);
  Vu0MatrixRotateY(SceneMatrix, IdentityMatrix, -camera->yaw);
  Vu0MatrixRotateX(SceneMatrix, SceneMatrix, -camera->pitch);
  VectorScale(moved, eye, -1.0f);
  // Taken while SceneMatrix holds the rotation alone; after the translate below it would contain
  // the eye's offset too.
  Vu0MatrixRigidInverse(InverseCameraRotation, SceneMatrix);
  // The negated eye is turned into view axes first, so that the translation brings the eye to the
  // origin of view space.
  MatrixApply(moved, SceneMatrix, moved);
  Vu0MatrixTranslate(SceneMatrix, SceneMatrix, moved);
  Vu0MatrixMultiply(view, ProjectionMatrix, SceneMatrix);
}

void UpdateMissionCamera::Body(Ptr<Matrix4> view) {
  // View 2 watches player 0 and view 3 player 1; the view must be at least 2 here.
  const i32 watched = GameModeFlags->view - 2;
  const Ptr<MachineRecord> machine = &PlayerRecords[watched];
  const F32 heading = machine->rotation->y;
  const Ptr<MissionCameraState> camera = MissionCamera;
  // The lead points ahead of the machine.
  Local<Vec4> lead;
  Local<Matrix4> turn;
  MoveQuad(lead, FlyByLead);
  F32 angle = LeadHeadingWrap->offset - heading;
  if (angle > LeadHeadingWrap->offset) angle = angle - LeadHeadingWrap->above;
  if (angle < LeadHeadingWrap->lower) angle = angle + LeadHeadingWrap->below;
  Vu0MatrixRotateY(turn, IdentityMatrix, -angle);
  MatrixApply(lead, turn, lead);
  // A reset puts the eye straight on the nearest point and starts no shot; shot_kind and
  // shot_counter keep their values for the next update.
  if (CameraResetFlag != 0) {
    camera->last_point = FindNearestCameraPoint(machine->position, camera->eye);
    Copy(camera->anchor, camera->eye);
    CameraResetFlag = 0;
  } else {
    // A change of watched machine ends the running shot at once, so StartShot runs in this same
    // call.
    if (camera->last_view != GameModeFlags->view) camera->shot_counter = camera->shot_length;
    if (camera->shot_counter < camera->shot_length) {
      if (camera->shot_kind == kFlyBy) {
        ContinueFlyBy(machine, lead);
      } else {
        ContinueFixed(machine);
      }
      ++camera->shot_counter;
    } else {
      StartShot(machine);
    }
  }
  BuildCameraView(MissionCameraRecord(), camera->eye, camera->target, view);
  camera->last_view = GameModeFlags->view;
}

// Looks across the line between the two machines, from a distance that grows with theirs, and
// eases toward the eye that an object does not hide.
void UpdateTwoMachineCamera::Body(Ptr<Matrix4> view) {
  const Ptr<MissionCameraState> camera = MissionCamera;
  const Ptr<Vec4> a = MachineObjects[0]->position, b = MachineObjects[1]->position;
  Local<Vec4[8]> work;
  const Ptr<Vec4> side = work, middle = work + 1, across = work + 2, wanted = work + 3,
                  unit = work + 4, start = work + 5, hit = work + 6, smoothed = work + 7;
  MoveQuad(side, TwoMachineSide);
  // The anchor carries the smoothed eye from one call to the next, so a reset restarts the easing
  // from the midpoint of the machines.
  if (CameraResetFlag != 0) {
    VectorCopy(camera->eye, a);
    VectorAdd(camera->eye, camera->eye, b);
    VectorScale(camera->eye, camera->eye, 0.5f);
    Copy(camera->anchor, camera->eye);
    CameraResetFlag = 0;
  }
  VectorCopy(middle, a);
  VectorAdd(middle, middle, b);
  VectorScale(middle, middle, 0.5f);
  const F32 separation = Distance3(a, b);
  VectorCopy(across, a);
  VectorSubtract(across, across, b);
  Vu0VectorNormalize(across, across);
  side->x = across->z;
  side->z = across->x;
  across->y = 0.0f;
  // The horizontal part of the product is perpendicular to the flattened line between the
  // machines: with across along x, side keeps only z. Its y is replaced by the rise below.
  Vu0VectorCross(side, across, side);
  Vu0VectorNormalize(side, side);
  side->y = TwoMachineRise;
  Copy(camera->previous_target, camera->target);
  Copy(camera->target, middle);
  // Needed again because y was replaced; only a unit vector makes the scaling below give the
  // wanted distance.
  Vu0VectorNormalize(side, side);
  F32 distance = separation * TwoMachineDistance;
  // Keeps the distance from 15 to 250, which also keeps the division by it below from meeting
  // zero.
  if (15.0f > distance) distance = 15.0f;
  if (distance > 250.0f) distance = 250.0f;
  VectorScale(side, side, distance);
  // Whatever the sign of the rise, the eye ends up on the negative y side of the target.
  if (side->y > 0.0f) side->y = -side->y;
  camera->target->y = camera->target->y - 7.0f;
  VectorAdd(wanted, camera->target, side);
  Vu0VectorNormalize(unit, side);
  VectorScale(start, unit, 15.0f);
  VectorAdd(start, middle, start);
  // Comes to distance - 15, since start already lies 15 along the way: a distance of 100 leaves 85
  // to test, and 15 leaves none.
  const F32 length = distance * ((distance - 15.0f) / distance);
  if (ClipSegmentToObjectMeshes(start, unit, hit, length)) Copy(wanted, hit);
  Copy(camera->eye, wanted);
  VectorScale(smoothed, camera->anchor, TwoMachineKeep);
  // The hit point has been copied by now, so its slot is reused as scratch.
  VectorScale(hit, camera->eye, TwoMachineTake);
  VectorAdd(smoothed, hit, smoothed);
  Copy(camera->anchor, smoothed);
  // The view is built from the smoothed point, while camera->eye keeps the unsmoothed one.
  BuildCameraView(MissionCameraRecord(), smoothed, camera->target, view);
}

}  // namespace lifted
