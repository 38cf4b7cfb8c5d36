// Which scenery can be seen from where the viewer stands: the objects of pools 0 and 1 in areas
// that the viewer's area does not list are hidden from the sort.
#include "lifted/records/mission.h"
#include "lifted/render/scene/routines.h"

namespace lifted {

namespace {

constexpr u8 kListEnd = 0xFF;
constexpr u32 kListBytes = 63;

bool IsListed(Ptr<AreaVisibility> list, u32 length, u8 area) {
  for (u32 i = 0; i < length; ++i) {
    if (list->areas[static_cast<i32>(i)] == area) return true;
  }
  return false;
}

// Every record of pools 0 and 1 loses its hidden bit, and gets it back when its area is neither
// the viewer's nor listed for it.
void HidePools(Ptr<ObjectRecord> pool0, i32 count0, Ptr<ObjectRecord> pool1, i32 count1,
               Ptr<AreaVisibility> list, u8 viewer_area) {
  const u32 length = list->count;
  const Ptr<ObjectRecord> pools[] = {pool0, pool1};
  const i32 counts[] = {count0, count1};
  for (i32 p = 0; p < 2; ++p) {
    for (i32 j = 0; j < counts[p]; ++j) {
      LoopHead();
      const Ptr<ObjectRecord> object = pools[p] + j;
      const u16 flags = object->flags;
      const u8 area = object->area;
      object->flags = flags & ~ObjectRecord::kHiddenByArea;
      if (area == viewer_area || IsListed(list, length, area)) continue;
      object->flags |= ObjectRecord::kHiddenByArea;
    }
  }
}

}  // namespace

void CountAreaVisibilityLists::Body() {
  const i32 areas = CurrentMission->area_count;
  for (u8 i = 0; i < areas; ++i) {
    LoopHead();
    const Ptr<AreaVisibility> list = &CurrentMission->visibility[i];
    u32 length = 0;
    if (list->areas[0] != kListEnd) {
      for (length = 1; length < kListBytes; ++length) {
        LoopHead();
        if (list->areas[static_cast<i32>(length)] == kListEnd) break;
      }
    }
    list->count = static_cast<u8>(length);
  }
}

void UpdateAreaVisibility::Body(Ptr<ObjectRecord> viewer) {
  const Ptr<ObjectRecord> ground = viewer->ground;
  const u16 last = viewer->last_visible_area;
  const u8 area = ground->area;
  const Ptr<MissionHeader> mission = CurrentMission;
  if (area == last) return;
  HidePools(ObjectPools[0], mission->object_counts[0], ObjectPools[1], mission->object_counts[1],
            &mission->visibility[area], area);
  viewer->last_visible_area = area;
}

void ApplyAreaVisibility::Body(Ptr<ObjectRecord> viewer) {
  const Ptr<MissionHeader> mission = CurrentMission;
  const u8 area = viewer->ground->area;
  HidePools(ObjectPools[0], mission->object_counts[0], ObjectPools[1], mission->object_counts[1],
            &mission->visibility[area], area);
  viewer->last_visible_area = area;
}

// Not 0 when the object can be seen from the viewer's area. With an empty list the game returns
// the list's offset in the mission data, which is never 0.
i32 IsObjectAreaVisible::Body(Ptr<ObjectRecord> object, Ptr<ObjectRecord> viewer) {
  const u8 area = viewer->ground->area;
  const Ptr<MissionHeader> mission = CurrentMission;
  const Ptr<AreaVisibility> list = &mission->visibility[area];
  const u32 length = list->count;
  if (length == 0) return static_cast<i32>(BytesBetween(mission, list));
  const u8 object_area = object->area;
  if (object_area == area) return 1;
  return IsListed(list, length, object_area) ? 1 : 0;
}

}  // namespace lifted
