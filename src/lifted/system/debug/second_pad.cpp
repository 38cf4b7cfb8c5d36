// The second controller's debug pages. On every page L3 slows the game down and R1 with Cross
// reloads the common data; then the page: a counter, an entity to follow and drive, the camera's
// modes and blend, six tuning values, or a name index.
#include "lifted/camera/control/routines.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/flow/boot/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/library/stubs/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/entity.h"
#include "lifted/records/pad.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/debug/routines.h"

namespace lifted {

namespace {

// GsWaitVerticalBlank runs 30 times in each call of RunDebugPage while L3 is held. Camera modes
// are numbered 0 to 4, and CameraPage wraps at both ends.
constexpr i32 kSlowMotionVblanks = 30, kCameraModes = 5;
constexpr u64 kEntityBit54 = u64{1} << 54, kEntityBit59 = u64{1} << 59;

// These are the values RunDebugPage expects to find in DebugPageTable. The table decides which
// page number gets which page, so the order here carries no meaning.
enum DebugPageEntry : u32 {
  kCounterPage = 0x2AA618,
  kEntityPage = 0x2AA64C,
  kCameraPage = 0x2AA798,
  kTuningPage = 0x2AAB30,
  kNamePage = 0x2AAC44,
  kEmptyPage = 0x2AAC7C,
};

// The code that opens each menu line and indexes DebugMenuEditorTable. It is not a size: the
// tuning values edited as type 8 are 4-byte floats.
enum DebugMenuType : u32 { kHalfwordLine = 2, kWordLine = 4, kFloatLine = 8 };

u32 Held() { return PadEdgeWords[1]->held; }
// A bit must be set in both words, so a button that merely stays down is not a new press: held
// 0110 with up_before 0100 gives 0100.
u32 Pressed() { return PadEdgeWords[1]->held & PadEdgeWords[1]->up_before; }

Ptr<char> Label(i32 k) { return &DebugPageLabels[k][0]; }

// Derived fields of the objects, from the reloaded spawn parameters.
void ReloadCommonData() {
  // The pack has to be loaded before the loop, which works out each object's stored radius and
  // height from the spawn parameters; without the loop they would keep their old values.
  LoadCommonDataPack(CommonDataPackAt);
  const i32 count = CurrentMission.Load()->entity_count;
  Ptr<EntityRecord> entity = MissionEntities;
  for (i32 i = 0; i < count; ++i, ++entity) {
    const Ptr<ObjectRecord> object = entity->object;
    const Ptr<SpawnParameters> spawn = object->spawn_parameters;
    // The radius scales with x and the height with y: a scale x of 2.0 and a factor of 1.5 give a
    // radius of 3.0.
    object->radius = object->scale->x * spawn->radius_factor;
    object->height = spawn->height_factor * object->scale->y;
  }
}

void CounterPage() {
  if (Pressed() & kButtonTriangle) {
    // Steps 0, 1, 2 and back to 0.
    DebugCycleCounter = DebugCycleCounter < 2 ? DebugCycleCounter + 1 : 0;
  }
}

// With L2 and R2 held the face buttons switch the entity; the held buttons always drive it.
void EntityPage() {
  const Ptr<EntityRecord> entity = GetMissionEntity(DebugEntityIndex);
  if ((Held() & kButtonL2) && (Held() & kButtonR2)) {
    const u32 pressed = Pressed();
    // The chain takes one action per frame, so with several new presses the earliest test wins.
    if (pressed & kButtonSquare) {
      SetEntityAttackFlag(DebugEntityIndex, 0);
    } else if (pressed & kButtonCircle) {
      // The exclusive or flips this one bit and leaves the others; an index without an entity is
      // ignored.
      if (entity) entity->flag_bits = entity->flag_bits ^ kEntityBit54;
    } else if (pressed & kButtonUp) {
      SetCameraMode(0, 0);
    } else if (pressed & kButtonDown) {
      DebugEntityFlag = DebugEntityFlag ^ 1;
    } else if (pressed & kButtonLeft) {
      if (entity) entity->flag_bits = entity->flag_bits ^ kEntityBit59;
    } else {
      // Reached whenever none of the five buttons above is newly pressed; StepDebugEntity itself
      // looks for Triangle and Cross.
      StepDebugEntity(&DebugEntityIndex);
    }
  }
  // Runs after the step, so a newly chosen entity already receives this frame's buttons.
  DriveDebugEntity(DebugEntityIndex);
}

void CameraFactorMenu(Ptr<CameraRecord> camera) {
  const F64 step = CameraFactorStep;
  // The first argument must equal the number of six-value lines that follow. Limits and steps of
  // float lines are passed as F64.
  RunDebugMenu(2, {kFloatLine, Label(0), &camera->unk5C, F64(0.0), F64(1.0), step,  //
                   kFloatLine, Label(1), &camera->unk58, F64(0.0), F64(1.0), step});
}

// The blend counter up to the blend length, and the x, y and z of the pose's vectors.
void CameraBlendMenu(Ptr<CameraRecord> camera) {
  const F64 low = CameraVectorMinimum, high = CameraVectorMaximum;
  const u32 length = camera->blend_length;
  // The lines show the vectors in the order 0, 2, 1, 3: label 6 edits x of vector 2 and label 9
  // edits x of vector 1.
  const Ptr<Vec4> v0 = &camera->blend_vectors[0], v1 = &camera->blend_vectors[1];
  const Ptr<Vec4> v2 = &camera->blend_vectors[2], v3 = &camera->blend_vectors[3];
  // Thirteen lines: the counter, then three components for each of four vectors.
  RunDebugMenu(13, {kHalfwordLine,
                    Label(2),
                    &camera->blend_count,
                    0,
                    length,
                    1,  //
                    kFloatLine,
                    Label(3),
                    &v0->x,
                    low,
                    high,
                    F64(1.0),
                    kFloatLine,
                    Label(4),
                    &v0->y,
                    low,
                    high,
                    F64(1.0),
                    kFloatLine,
                    Label(5),
                    &v0->z,
                    low,
                    high,
                    F64(1.0),
                    kFloatLine,
                    Label(6),
                    &v2->x,
                    low,
                    high,
                    F64(1.0),
                    kFloatLine,
                    Label(7),
                    &v2->y,
                    low,
                    high,
                    F64(1.0),
                    kFloatLine,
                    Label(8),
                    &v2->z,
                    low,
                    high,
                    F64(1.0),
                    kFloatLine,
                    Label(9),
                    &v1->x,
                    low,
                    high,
                    F64(1.0),
                    kFloatLine,
                    Label(10),
                    &v1->y,
                    low,
                    high,
                    F64(1.0),
                    kFloatLine,
                    Label(11),
                    &v1->z,
                    low,
                    high,
                    F64(1.0),
                    kFloatLine,
                    Label(12),
                    &v3->x,
                    low,
                    high,
                    F64(1.0),
                    kFloatLine,
                    Label(13),
                    &v3->y,
                    low,
                    high,
                    F64(1.0),
                    kFloatLine,
                    Label(14),
                    &v3->z,
                    low,
                    high,
                    F64(1.0)});
}

// One frame of the blend; when it has reached its length the target pose is current.
void AdvanceBlend() {
  if (FeedCameraTarget(0, nullptr) != 0) ResetCameraBlend(0);
}

void CameraPage() {
  const Ptr<CameraRecord> camera = &CameraRecords[0];
  // Read once, so Square and Circle below step from the mode the frame began with, whatever the
  // page did in between.
  const i32 mode = GetCameraMode(0);
  switch (mode) {
    case 0:
      if (Pressed() & kButtonTriangle) SetCameraEyeHold(0, -1);
      CameraFactorMenu(camera);
      break;
    // Shares its index with the entity page, so a choice made on one page holds on the other.
    case 2: StepDebugEntity(&DebugEntityIndex); break;
    case 3:
      if (Pressed() & kButtonCross) {
        ResetCameraBlend(0);
      } else if (Pressed() & kButtonTriangle) {
        AdvanceBlend();
      }
      // Triangle advances the blend one step per press, R1 one step per frame while held; a new
      // Triangle press with R1 down advances it twice.
      if (Held() & kButtonR1) AdvanceBlend();
      CameraBlendMenu(camera);
      break;
    default: break;
  }
  if (Pressed() & kButtonSquare) {
    // From mode 0 this goes to 4; Circle goes from 4 to 0.
    SetCameraMode(0, mode - 1 < 0 ? kCameraModes - 1 : mode - 1);
  } else if (Pressed() & kButtonCircle) {
    SetCameraMode(0, mode + 1 >= kCameraModes ? 0 : mode + 1);
  }
}

void TuningPage() {
  const F64 balance = TuningBalanceStep, factor = TuningFactorStep, range = TuningRangeStep;
  const Ptr<F32> values = &DebugTuningValues[0];
  // Value k goes with label 15 + k. Only the first may be negative.
  RunDebugMenu(6, {kFloatLine, Label(15), values,     F64(-5.0), F64(5.0),  balance,
                   kFloatLine, Label(16), values + 1, F64(0.0),  F64(1.0),  factor,
                   kFloatLine, Label(17), values + 2, F64(0.0),  F64(10.0), range,
                   kFloatLine, Label(18), values + 3, F64(0.0),  F64(10.0), range,
                   kFloatLine, Label(19), values + 4, F64(0.0),  F64(10.0), range,
                   kFloatLine, Label(20), values + 5, F64(0.0),  F64(10.0), range});
}

// The copied name is not used.
void NamePage() {
  RunDebugMenu(1, {kWordLine, Label(21), &DebugNameIndex, -1, 48, 1});
  const Local<char[0x100]> name;
  // The index may be -1, which the cast passes on as 0xFFFFFFFF.
  CopyTaskTypeName(name, static_cast<u32>(DebugNameIndex.Load()));
}

}  // namespace

// Returns the latch and clears it, so a nonzero value is reported once. A page entry outside the
// switch returns its own result and leaves the latch alone.
i32 RunDebugPage::Body(i32 page) {
  if (Held() & kButtonL3) {
    for (i32 i = 0; i < kSlowMotionVblanks; ++i) {
      LoopHead();
      GsWaitVerticalBlank(0);
    }
  }
  // Done before the page runs, so the page already works on the reloaded data.
  if ((Held() & kButtonR1) && (Pressed() & kButtonCross)) ReloadCommonData();
  // Pages count from 1. Page 0 wraps to 0xFFFFFFFF, so the single unsigned test below rejects it
  // along with pages above 7.
  const u32 index = static_cast<u32>(page - 1);
  if (index < 7) {
    const u32 entry = DebugPageTable[static_cast<i32>(index)];
    switch (entry) {
      case kCounterPage: CounterPage(); break;
      case kEntityPage: EntityPage(); break;
      case kCameraPage: CameraPage(); break;
      case kTuningPage: TuningPage(); break;
      case kNamePage: NamePage(); break;
      case kEmptyPage: EmptyFunctionAt2AB5D0(); break;
      default: return Self.JumpTo(entry, page);
    }
  }
  const i32 latch = DebugPageLatch;
  if (latch != 0) DebugPageLatch = 0;
  return latch;
}

// Triangle and Cross step through the mission's entities, and camera 0 follows the one chosen.
void StepDebugEntity::Body(Ptr<i32> index) {
  const u32 pressed = Pressed();
  i32 entity = *index;
  if (pressed & kButtonTriangle) {
    entity -= 1;
    // With five entities, Triangle goes from 0 to 4, and Cross below from 4 to 0. The camera is
    // told only when a button changes the choice.
    if (entity < 0) entity = CurrentMission.Load()->entity_count - 1;
    SetCameraFollowEntity(0, entity);
  } else if (pressed & kButtonCross) {
    entity += 1;
    if (CurrentMission.Load()->entity_count - 1 < entity) entity = 0;
    SetCameraFollowEntity(0, entity);
  }
  *index = entity;
}

void DriveDebugEntity::Body(i32 index) {
  const u32 held = Held();
  // With nothing held, no request is made and the entity's requests are left as they are.
  if (held == 0) return;
  // Only the low 16 bits, the button word, are passed on.
  SetEntityRequests(index, held & 0xFFFF);
}

}  // namespace lifted
