// The collision pass of each frame: the colliding tasks against the machines' and the objects'
// hit cylinders, the sphere tasks against each other, then against the meshes of the objects of
// the collision lists. Every hit is written into the task, for the task runner to act on; a sphere
// task's contact routine is called at once.
#include "lifted/collision/pass/routines.h"
#include "lifted/collision/pass/transform.h"
#include "lifted/collision/pass/triangle.h"
#include "lifted/kit/vu0.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/task.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

using namespace vu0;

constexpr F32 kHalf = F32::FromBits(0x3F000000);

// The task's collision mode.
enum CollisionMode : u8 {
  kAgainstCylinders = 0x01,  // and the mounted objects' meshes
  kAgainstMeshes = 0x02,
  kSphere = 0x04,
  kShortensOnHit = 0x08,  // else a hit ends the task's collisions
};
// What the task's hit kind says.
enum HitKind : u8 { kHitCylinder = 1, kHitMesh = 2 };
// What a hit or a contact names: a pool-2 object, a machine, or another task.
enum TargetKind : u8 { kTargetObject = 1, kTargetMachine = 2, kTargetTask = 3 };

constexpr u16 kNotTested = 0x0002;        // of machines and pool-2 objects
constexpr u16 kObjectNotTested = 0x0004;  // of pool-2 objects only
constexpr u16 kPoolOneObject = 0x4000;    // in the object code a hit on a pool-1 object leaves

struct PassFrame : Record {
  SIZE(0x1880);
  FIELD(0x00, difference, Vec4);  // and the segment's midpoint in the pool passes
  FIELD(0x10, tester, Vec4);      // the cylinder's or the sphere's position
  FIELD(0x20, direction, Vec4);   // the pool passes' copy of the task's
  FIELD(0x70, candidates, Ptr<TaskRecord>[512]);
  FIELD(0x870, selected, Ptr<TaskRecord>[512]);  // every task that collides this frame
  FIELD(0x1070, phase, Ptr<TaskRecord>[512]);    // those that the current phases test
  FIELD(0x1870, selected_count, i32);
  FIELD(0x1874, count_word, i32);

  void Append(Ptr<TaskRecord> task) const {
    phase[count_word] = task;
    count_word = count_word + 1;
  }
};

// ---- The segment checks

void SelectTasks(Ptr<PassFrame> frame) {
  const i32 active = activeTaskCount;
  for (i32 i = 0; i < active; ++i) {
    LoopHead(0x157D28);
    const Ptr<TaskRecord> task = activeTaskList[i];
    if (task->collision_mode == 0) continue;
    frame->selected[frame->selected_count] = task;
    frame->selected_count = frame->selected_count + 1;
  }
  if (frame->selected_count <= 0) return;
  for (i32 i = 0; i < frame->selected_count; ++i) {
    LoopHead(0x157D78);
    const Ptr<TaskRecord> task = frame->selected[i];
    if (task->collision_mode & kAgainstCylinders) frame->Append(task);
  }
}

F32 SphereRadius(Ptr<TaskRecord> task) {
  return task->descriptor.Load()->collision_radius * task->scale->x;
}

// One machine or pool-2 object against every task of the phase list. A segment keeps testing
// after a hit, so the last hit in walk order stands. The index is the walk's whole count: the
// owner byte is compared with it and a contact routine hears it, and a hit keeps its low byte.
void TestTasksAgainstCylinder(Ptr<PassFrame> frame, Ptr<ObjectRecord> object, TargetKind kind,
                              u32 index, u32 loop_block) {
  VectorCopy(frame->tester, object->position);
  const F32 radius = Cleaned(object->radius), height = Cleaned(object->height);
  const i32 count = frame->count_word;
  const Ptr<CollisionWork> work = QueryWork();
  for (i32 i = 0; i < count; ++i) {
    LoopHead(loop_block);
    const Ptr<TaskRecord> task = frame->phase[i];
    work->hit = 0;
    if (task->collision_mode & kSphere) {
      if (!task->contact_routine.Load() || !task->descriptor) continue;
      const F32 sphere = SphereRadius(task);
      work->radius = sphere;
      TestSphereAgainstCylinder(frame->tester, task->position, radius, height, sphere);
      if (work->hit != 0) task->contact_routine(task, kind, index);
      continue;
    }
    if (task->side == kind && static_cast<u32>(task->owner.Load()) == index)
      continue;  // Its own never hit it.
    TestSegmentAgainstObject(frame->tester, task->position, task->direction, radius, height,
                             task->speed);
    if (work->hit == 0) continue;
    task->target_kind = kind;
    task->target_index = static_cast<u8>(index);
    task->contact_mode = kHitCylinder;
    task->collision_mode = 0;
  }
}

void TestAgainstMachines(Ptr<PassFrame> frame) {
  for (i32 m = 0; m < MachineCount; ++m) {
    LoopHead(0x157DC0);
    const Ptr<ObjectRecord> machine = &MachineObjects[m];
    if (machine->flags & kNotTested) continue;
    TestTasksAgainstCylinder(frame, machine, kTargetMachine, static_cast<u32>(m), 0x157E10);
  }
}

void TestAgainstPoolTwo(Ptr<PassFrame> frame) {
  const u16 count = CurrentMission.Load()->object_counts[2];
  Ptr<ObjectRecord> object = ObjectPools[2];
  for (u16 j = 0; j < count; ++j, ++object) {
    LoopHead(0x157F20);
    if (object->flags & (kObjectNotTested | kNotTested)) continue;
    TestTasksAgainstCylinder(frame, object, kTargetObject, u32{j}, 0x157F70);
  }
}

// The contact routine of a sphere task with one of another task.
void TestSphereAgainstTasks(Ptr<PassFrame> frame, Ptr<TaskRecord> sphere) {
  VectorCopy(frame->tester, sphere->position);
  const F32 reach = SphereRadius(sphere);
  const i32 count = frame->count_word;
  const Ptr<CollisionWork> work = QueryWork();
  for (i32 i = 0; i < count; ++i) {
    LoopHead(0x1580E0);
    const Ptr<TaskRecord> other = frame->phase[i];
    if (other == sphere) continue;
    if (!(other->collision_mode & kSphere)) {
      // The test takes a squared radius; the game passes the radius itself.
      TestSphereAgainstSegment(frame->tester, other->position, other->direction, reach,
                               other->speed);
      if (work->hit != 0) sphere->contact_routine(sphere, kTargetTask, other.address);
      continue;
    }
    if (!other->descriptor) continue;
    const F32 other_reach = SphereRadius(other);
    work->radius = other_reach;
    const F32 sum = reach + other_reach;
    VectorSubtract(frame->difference, frame->tester, other->position);
    const F32 x = frame->difference->x, y = frame->difference->y, z = frame->difference->z;
    const F32 limit = sum * sum;
    if ((x * x + y * y) + z * z < limit) {
      sphere->contact_routine(sphere, kTargetTask, other.address);
    }
  }
}

void TestSpheresAgainstTasks(Ptr<PassFrame> frame) {
  for (i32 k = 0; k < frame->count_word; ++k) {
    LoopHead(0x158078);
    const Ptr<TaskRecord> sphere = frame->phase[k];
    if (!(sphere->collision_mode & kSphere)) continue;
    if (!sphere->contact_routine.Load()) continue;
    if (!sphere->descriptor) continue;
    TestSphereAgainstTasks(frame, sphere);
  }
}

// ---- The pool passes

struct PoolPass {
  i32 list;           // of the collision lists
  bool mounted_only;  // objects carried by a part of a pool-2 object
  bool mode_tested;   // a task is tried only while it has kAgainstMeshes
  u16 code_bits;      // added to the object code that a hit leaves in the task
  u32 object_loop, selection_loop, fours_loop, rest_loop, candidate_loop, strip_loop, triangle_loop;
};

constexpr PoolPass kMountedPass{1,        true,     false,    kPoolOneObject, 0x1581E8, 0x158240,
                                0x158368, 0x1583F8, 0x158468, 0x1584E8,       0x158520};
constexpr PoolPass kPoolZeroPass{0,        false,    true,     0,        0x158738, 0x158788,
                                 0x1588B8, 0x158948, 0x1589B8, 0x158A38, 0x158A70};
constexpr PoolPass kPoolOnePass{1,        false,    true,     kPoolOneObject, 0x158C30, 0x158C80,
                                0x158DB0, 0x158E40, 0x158EB0, 0x158F30,       0x158F68};

// The tasks whose segment comes near the object: its midpoint within half its length of the
// object's circle, and its vertical span touching the object's.
i32 ChooseCandidates(Ptr<PassFrame> frame, Ptr<ObjectRecord> object, const PoolPass& pass) {
  const Ptr<ObjectDrawRecord> model = object->draw_record;
  const i32 count = frame->count_word;
  const Ptr<SegmentSweepWork> work = SweepWork();
  i32 chosen = 0;
  for (i32 i = 0; i < count; ++i) {
    LoopHead(pass.selection_loop);
    const Ptr<TaskRecord> task = frame->phase[i];
    if (pass.mode_tested && !(task->collision_mode & kAgainstMeshes)) continue;
    const F32 length = task->speed;
    const F32 half = length * kHalf;
    work->length = length;
    work->half_extent = half;
    Load(vf16, task->position);
    Load(vf17, task->direction);
    MoveIn(vf31, half);
    vf18.xyz = vf17 * vf31.x;
    Store(work->start, vf16);
    Store(frame->direction, vf17);
    vf19.xyz = vf16 + vf18;
    Store(frame->difference, vf19);
    const F32 range = half + model->radius;
    if (OutsideRadiusXZ(object, frame->difference, range) != 0) continue;
    const F32 rise = frame->direction->y * work->half_extent;
    work->rise = rise;
    const F32 extent = F32() < rise ? rise : -rise;  // +0.0 gives -0.0
    work->rise = extent;
    const F32 middle = frame->difference->y;
    if (middle + extent < object->lowest_y) continue;
    if (object->highest_y < middle - extent) continue;
    frame->candidates[chosen++] = task;
  }
  return chosen;
}

void TransformMesh(Ptr<ObjectRecord> object, const PoolPass& pass) {
  const Ptr<CollisionMesh> mesh = object->mesh;
  const Ptr<Vec4> from = mesh->vertices;
  LoadMatrixVu0(object->matrix);
  TransformVertices(from, mesh->vertex_count, pass.fours_loop, pass.rest_loop);
}

// The candidate's segment in the work area and the frame, afresh: the choice left there the
// values of the last task it tried.
void SetUpCandidate(Ptr<PassFrame> frame, Ptr<TaskRecord> task) {
  const Ptr<SegmentSweepWork> work = SweepWork();
  work->length = task->speed;
  VectorCopy(work->start, task->position);
  VectorCopy(frame->direction, task->direction);
  const F32 half = work->length * kHalf;
  work->half_extent = half;
  VectorScale(frame->difference, frame->direction, half);
  VectorAdd(frame->difference, work->start, frame->difference);
}

// Whether the segment's midpoint lies outside the triangle's box grown by half its length.
bool OutsideGrownBox(Ptr<Vec4> corner0, Ptr<Vec4> corner1, Ptr<Vec4> corner2, Ptr<Vec4> middle) {
  const Ptr<SegmentSweepWork> work = SweepWork();
  const F32 half = work->half_extent;
  triangle::BoundCorners(corner0, corner1, corner2);
  MoveIn(vf21, half);
  vf19.xyz = vf19 - vf21.x;
  vf20.xyz = vf20 + vf21.x;
  Store(work->box_min, vf19);
  Store(work->box_max, vf20);
  return work->box_min->y > middle->y || middle->y > work->box_max->y ||
         work->box_min->x > middle->x || work->box_min->z > middle->z ||
         middle->x > work->box_max->x || middle->z > work->box_max->z;
}

void RecordMeshHit(Ptr<TaskRecord> task, Ptr<ObjectRecord> object, Ptr<StripRecord> first,
                   const PoolPass& pass) {
  const u8 surface = first->ground_type;
  const u8 mode = task->collision_mode;
  task->contact_kind = surface;
  task->contact_mode = kHitMesh;
  if (mode & kShortensOnHit) {
    const F32 along = SweepWork()->distance;
    const u16 code = object->player;
    task->speed = along;  // The segment now ends at the hit.
    task->hit_object_ref = code | pass.code_bits;
  } else {
    task->collision_mode = 0;
    task->hit_object_ref = object->player | pass.code_bits;
  }
}

// Whether the triangle that begins at `first` is hit, and if so records the hit.
bool TestTriangle(Ptr<PassFrame> frame, Ptr<TaskRecord> task, Ptr<ObjectRecord> object,
                  Ptr<StripRecord> first, const PoolPass& pass) {
  const Ptr<Vec4> corner0 = first[0]->corner, corner1 = first[1]->corner,
                  corner2 = first[2]->corner;
  if (OutsideGrownBox(corner0, corner1, corner2, frame->difference)) return false;
  const Ptr<SegmentSweepWork> work = SweepWork();
  TestSegmentAgainstTriangle(corner0, corner1, corner2, work->start, frame->direction,
                             work->length);
  if (work->hit == 0) return false;
  RecordMeshHit(task, object, first, pass);
  return true;
}

// The first triangle hit, in strip order and then triangle order, ends the candidate's walk. A
// mesh without strips, or a strip without a triangle, gives none: the game's loops run once
// before they test their counts.
void TestCandidate(Ptr<PassFrame> frame, Ptr<TaskRecord> task, Ptr<ObjectRecord> object,
                   const PoolPass& pass) {
  const Ptr<CollisionMesh> mesh = object->mesh;
  Ptr<MeshPacket> strip = mesh->strips;
  const i32 strips = mesh->strip_count;
  SetUpCandidate(frame, task);
  for (i32 s = strips; s > 0; --s) {
    LoopHead(pass.strip_loop);
    const u16 count = strip->entry_count;
    Ptr<StripRecord> element = strip->entries;
    if (element->marker_a != kSkipsStrip) {
      for (i32 k = count - 2; k > 0; --k, ++element) {
        LoopHead(pass.triangle_loop);
        if (TestTriangle(frame, task, object, element, pass)) return;
      }
    }
    strip = NextStrip(strip, count);
  }
}

// The list and its count are read again at every object.
void RunPoolPass(Ptr<PassFrame> frame, const PoolPass& pass) {
  const Ptr<ObjectList> list = &CollisionLists[pass.list];
  for (i32 k = 0; k < list->count; ++k) {
    LoopHead(pass.object_loop);
    const Ptr<ObjectRecord> object = list->entries.Load()[k];
    if (pass.mounted_only && object->info.Load()->mount_link == 0) continue;
    const i32 chosen = ChooseCandidates(frame, object, pass);
    if (chosen == 0) continue;
    TransformMesh(object, pass);
    for (i32 j = 0; j < chosen; ++j) {
      LoopHead(pass.candidate_loop);
      TestCandidate(frame, frame->candidates[j], object, pass);
    }
  }
}

// The tasks for the meshes of both lists, by their modes as the earlier phases left them.
void SelectMeshTasks(Ptr<PassFrame> frame) {
  frame->count_word = 0;
  const i32 count = frame->selected_count;
  for (i32 i = 0; i < count; ++i) {
    LoopHead(0x1586E8);
    const Ptr<TaskRecord> task = frame->selected[i];
    if (task->collision_mode & kAgainstMeshes) frame->Append(task);
  }
}

}  // namespace

void TransformVertices(Ptr<Vec4> from, u32 count, u32 fours_loop, u32 rest_loop) {
  const u32 copied = CopiedVertices(count);
  Ptr<Vec4> to = SweepWork()->vertices;
  for (u32 i = copied / 4; i > 0; --i, from += 4, to += 4) {
    LoopHead(fours_loop);
    Load(vf16, from + 0);
    Load(vf17, from + 1);
    Load(vf18, from + 2);
    Load(vf19, from + 3);
    TransformByMatrix(vf16);
    TransformByMatrix(vf17);
    TransformByMatrix(vf18);
    TransformByMatrix(vf19);
    Store(to + 0, vf16);
    Store(to + 1, vf17);
    Store(to + 2, vf18);
    Store(to + 3, vf19);
  }
  for (u32 i = copied & 3; i > 0; --i, ++from, ++to) {
    LoopHead(rest_loop);
    Load(vf16, from);
    TransformByMatrix(vf16);
    Store(to, vf16);
  }
}

// With both collision lists empty the mesh passes find nothing to walk and no task changes.
void RunCollisionPass::Body() {
  Local<PassFrame> frame;
  SelectTasks(frame);
  TestAgainstMachines(frame);
  TestAgainstPoolTwo(frame);
  TestSpheresAgainstTasks(frame);
  RunPoolPass(frame, kMountedPass);
  SelectMeshTasks(frame);
  if (frame->count_word == 0) return;
  RunPoolPass(frame, kPoolZeroPass);
  RunPoolPass(frame, kPoolOnePass);
}

}  // namespace lifted
