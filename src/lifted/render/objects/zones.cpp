// The level of the influence zones around an object, filtered from frame to frame.
#include "lifted/render/objects/zones.h"
#include "lifted/records/mission.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

GLOBAL(0x4D6D70, ZoneLevelKeep, F32);  // the weight of the previous level
GLOBAL(0x4D6D74, ZoneLevelTake, F32);  // and of the new sum

}  // namespace

// Each zone adds its strength, weighted by how far inside its sphere the object stands.
void UpdateObjectZoneLevel::Body(Ptr<ObjectRecord> object) {
  const Ptr<MissionHeader> mission = CurrentMission;
  const i32 base = object->ground->draw_record->zone_base;
  F32 sum = mission->zone_base_levels[base];
  Local<Vec4[2]> frame;
  const Ptr<Vec4> difference = frame, position = frame + 1;
  VectorCopy(position, object->position);
  for (i32 i = 1; i < InfluenceZones.kCount; ++i) {
    LoopHead();
    const Ptr<InfluenceZone> zone = &InfluenceZones[i];
    if (zone->active == 0) continue;
    VectorSubtract(difference, position, zone->centre);
    const F32 dx = difference->x, dy = difference->y, dz = difference->z;
    const F32 distance = (dx * dx + dy * dy) + dz * dz;
    const F32 radius = zone->radius;
    const F32 reach = radius * radius;
    F32 share = (reach - distance) / reach;
    if (0.0f > share) share = 0.0f;
    if (1.0f < share) share = 1.0f;
    sum = sum + share * zone->strength;
  }
  const F32 level = object->zone_filter * ZoneLevelKeep + sum * ZoneLevelTake;
  object->zone_filter = level;
  object->zone_level = level;
}

}  // namespace lifted
