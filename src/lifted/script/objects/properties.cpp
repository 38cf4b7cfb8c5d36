// An object's emitter, light set, group and hit points from scripts, its model entries rewritten,
// world markers, and a random float for the script.
#include "lifted/hud/markers/records.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/render/models/routines.h"
#include "lifted/script/objects/routines.h"

namespace lifted {

namespace {

constexpr i32 kNoObjectKind = 255;
constexpr i32 kWorldMarkers = 32, kLightSets = 32;

Ptr<ObjectRecord> ObjectOf(Ptr<ScriptCommandSlot> slot) {
  return ResolveObjectRef(slot->Int(0), slot->Int(1));
}

}  // namespace

// Below the bound, by the generator's 31 bits.
void ScriptCmdRandomFloat::Body(Ptr<ScriptCommandSlot> slot) {
  const i32 r = RandomNext();
  const F32 x = (slot->Float(0) * ToFloat(r)) * 4.656612873077393e-10f;
  ScriptStoreFloat(&slot->operands[1], x);
  slot->Finish();
}

// The game takes any index of the first pool; one past the pool's objects changes nothing.
void ScriptCmdReplaceModelTriples::Body(Ptr<ScriptCommandSlot> slot) {
  const i32 index = slot->Int(0);
  if (u32(index) < u32(CurrentMission.Load()->object_counts[0])) {
    ReplaceObjectEntryTriples(ObjectPools[0].Load() + index, slot->Int(1), slot->Int(2),
                              slot->Int(3), slot->Int(4), slot->Int(5), slot->Int(6));
  }
  slot->Finish();
}

// A reference that names no object gets nothing, in this command and the three after it.
void ScriptCmdAttachEmitterToObject::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<ObjectRecord> object = ObjectOf(slot);
  if (object) AttachEmitterToObject(slot->Int(2), object, slot->Int(3));
  slot->Finish();
}

// The game points the model at whatever the number names; one past the 32 light sets is ignored.
void ScriptCmdSetModelColorRecord::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<ObjectRecord> object = ObjectOf(slot);
  const Ptr<ObjectDrawRecord> model = object ? Ptr<ObjectDrawRecord>(object->draw_record) : nullptr;
  const Ptr<MissionHeader> mission = CurrentMission;
  slot->Finish();
  const i32 record = slot->Int(2);
  if (model && u32(record) < u32(kLightSets)) model->light_set = &mission->light_sets[record];
}

void ScriptCmdSetObjectGroup::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<ObjectRecord> object = ObjectOf(slot);
  if (object) object->area = u8(slot->Int(2));
  slot->Finish();
}

void ScriptCmdZeroObjectHp::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<ObjectRecord> object = ObjectOf(slot);
  if (object) object->hit_points = 0;
  slot->Finish();
}

// The game appends past a full list, over the map's object bits behind it; here such a marker is
// dropped.
void ScriptCmdAddWorldMarker::Body(Ptr<ScriptCommandSlot> slot) {
  if (WorldMarkerCount >= kWorldMarkers) return slot->Finish();
  if (slot->Int(0) == kNoObjectKind) {
    WorldMarkerTable[WorldMarkerCount]->object = nullptr;
  } else {
    const Ptr<ObjectRecord> object = ObjectOf(slot);
    WorldMarkerTable[WorldMarkerCount]->object = object;
  }
  const i32 n = WorldMarkerCount;
  const Ptr<WorldMarker> marker = &WorldMarkerTable[n];
  marker->position->Set(slot->Float(2), slot->Float(3), slot->Float(4), 1.0f);
  WorldMarkerCount = n + 1;
  marker->kind = i8(slot->Int(5));
  marker->visible = 1;
  slot->Finish();
  marker->range = slot->Float(6);
}

}  // namespace lifted
