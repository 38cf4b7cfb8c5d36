// The order in which the dynamic objects are drawn: farthest first, by the depth of their positions
// in the view, and the depth markers that the build may put between them.
#include "lifted/kit/vu0.h"
#include "lifted/records/camera.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/render/scene/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

using namespace vu0;

namespace {

constexpr u16 kScenerySkipped =
    ObjectRecord::kNotDrawn | ObjectRecord::kHiddenByArea | ObjectRecord::kLeftOutOfScene;
constexpr u16 kEntitySkipped = kScenerySkipped | ObjectRecord::kFinished;

// vf16 = the view matrix applied to the point (x, y, z, 1), whatever the quadword's w.
void TransformToView(Ptr<void> position) {
  Load(vf16, position);
  ACC = vf1 * vf16.x;
  ACC = ACC + vf2 * vf16.y;
  ACC = ACC + vf3 * vf16.z;
  vf16 = ACC + vf4 * vf0.w;
}

// Appends the records of one pool that are drawn; scenery takes its position from its draw record.
void CollectPool(Ptr<ObjectRecord> pool, i32 count, u16 skipped, bool scenery) {
  if (count == 0) return;
  const Ptr<Ptr<ObjectRecord>> objects = DepthSortObjects;
  const Ptr<DepthSortEntry> entries = DepthSortEntries;
  i32 n = DepthSortCount;
  for (i32 i = 0; i < count; ++i) {
    LoopHead();
    const Ptr<ObjectRecord> object = pool + i;
    if (object->flags & skipped) continue;
    objects[n] = object;
    TransformToView(scenery ? Ptr<void>(object->draw_record->position) : object->position);
    Store(entries + n, vf16);
    const F32 offset = object->info.As<PlacementRecord>()->depth_offset;
    const Ptr<DepthSortEntry> entry = entries + n;
    entry->key = entry->key - offset;
    ++n;
  }
  DepthSortCount = n;
}

// The machines by index; those from the always-drawn count on stay out while their state says so.
void CollectMachines(i32 machines) {
  if (machines <= 0) return;
  const i32 always_drawn = PadPlayerCount;
  const Ptr<Ptr<ObjectRecord>> objects = DepthSortObjects;
  const Ptr<DepthSortEntry> entries = DepthSortEntries;
  i32 n = DepthSortCount;
  for (i32 i = 0; i < machines; ++i) {
    LoopHead();
    if (i >= always_drawn && PlayerRecords[i]->withdrawn != 0) continue;
    const Ptr<ObjectRecord> object = &MachineObjects[i];
    if (object->flags & ObjectRecord::kNotDrawn) continue;
    objects[n] = object;
    TransformToView(object->position);
    Store(entries + n, vf16);
    ++n;
  }
  DepthSortCount = n;
}

}  // namespace

void CollectDynamicObjects::Body() {
  const Ptr<MissionHeader> mission = CurrentMission;
  DepthSortCount = 0;
  const i32 entities = mission->entity_count;
  const i32 pool0 = mission->object_counts[0];
  const i32 pool1 = mission->object_counts[1];
  LoadMatrixVu0(SceneMatrix);
  CollectPool(ObjectPools[0], pool0, kScenerySkipped, true);
  const i32 machines = MachineCount;
  CollectPool(ObjectPools[1], pool1, kScenerySkipped, true);
  CollectPool(ObjectPools[2], entities, kEntitySkipped, false);
  CollectMachines(machines);
}

// A Shell sort with the gaps 1, 4, 13, 40, ...: the largest key first, the object words moving with
// their entries. It is not stable.
void ShellSortObjectsByDepth::Body() {
  const i32 n = DepthSortCount;
  u32 gap = 1;
  if (n >= 2) {
    while (static_cast<i32>(gap) < n) gap = 3 * gap + 1;
  }
  for (;;) {
    LoopHead();
    const i32 h = static_cast<i32>(gap);
    if (h < n) {
      for (i32 g = h; g < n; ++g) {
        const Ptr<Ptr<ObjectRecord>> objects = DepthSortObjects;
        const Ptr<DepthSortEntry> entries = DepthSortEntries;
        for (i32 j = g - h; j >= 0; j -= h) {
          LoopHead();
          const F32 nearer = entries[j]->key, farther = entries[j + h]->key;
          if (!(farther > nearer)) break;
          const Ptr<ObjectRecord> first = objects[j];
          const Ptr<ObjectRecord> second = objects[j + h];
          objects[j] = second;
          objects[j + h] = first;
          Load(vf16, entries + (j + h));
          Load(vf17, entries + j);
          Store(entries + j, vf16);
          Store(entries + (j + h), vf17);
        }
      }
    }
    const u32 next = gap / 3;
    if (gap <= 2) break;
    gap = next;
  }
}

void SortDynamicObjects::Body() {
  CollectDynamicObjects();
  ShellSortObjectsByDepth();
}

void ResetDepthMarkers::Body() {
  GameModeFlags->depth_markers = 0;
  DepthMarkerCount = 0;
}

}  // namespace lifted
