// What a mission and a versus battle share at their start: cleared state, the mission's reverb,
// its own set-up routine, the machines at their start points, the collision lists, the ground
// under every machine and entity, the first script run and the HUD of the game mode.
#include "lifted/collision/pass/routines.h"
#include "lifted/collision/queries/routines.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/flow/results/ledger.h"
#include "lifted/hud/markers/records.h"
#include "lifted/hud/message_box/records.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/runtime/tables.h"
#include "lifted/records/entity.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/render/scene/routines.h"
#include "lifted/script/interpreter/routines.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// The reverb of each mission.
struct MissionSoundEntry : Record {
  SIZE(32);
  FIELD(0x0, mode, i8);
  FIELD(0x4, depth, i16);  // both sides
  FIELD(0x6, delay, i16);
  FIELD(0x8, feedback, i16);
  FIELD(0xA, volume, i16);  // both sides
};

GLOBAL(0x2E9E80, MissionSoundTable, MissionSoundEntry[kMissionSlots]);
GLOBAL(0x302568, VersusTimeSetting, i32);  // frames; below a two minutes' battle, none
GLOBAL(0x4D7578, MachineGroundHeight, F32);
GLOBAL(0x4D757C, EntityGroundHeight, F32);

GLOBAL(0x45C5C0, ObjectTallyTail, u32[0xC0]);

inline constexpr u16 kKeptOutOfCollisions = ObjectRecord::kSwitchedOff;
inline constexpr u32 kFewestCollisionVertices = 4;
inline constexpr u16 kNoArea = 0x00FF;
inline constexpr i32 kOpeningScript = 0x7FFF;
inline constexpr i32 kHudFrameElement = 27;
inline constexpr i32 kHudTimerElement = 7;
// At 60 frames a second 7200 frames are two minutes; a setting of 7200 keeps its time, one of 7199
// does not.
inline constexpr i32 kShortestTimedBattle = 7200;

// The places of the HUD case table.
enum HudCase : u32 {
  // These values must equal the words that HudModeCaseTable holds, since SetUpHud compares the two
  // directly.
  kTimedByPlayer = 0x166584,
  kFixed = 0x1665B4,
  kUntimedByPlayer = 0x1665C4,
  kDefault = 0x1665E0,
  kNone = 0x1665E8,
};

// Packs the pool's usable objects to the front of the list, in pool order. With five objects,
// number 1 switched off and number 3 having only 3 vertices, the entries become 0, 2, 4 and the
// count 3. The entries must have room for as many objects as the pool holds.
void BuildCollisionList(Ptr<ObjectList> list, i32 pool) {
  list->count = 0;
  const i32 count = CurrentMission->object_counts[pool];
  i32 taken = 0;
  const Ptr<Ptr<ObjectRecord>> entries = list->entries;
  for (i32 k = 0; k < count; ++k) {
    const Ptr<ObjectRecord> object = ObjectPools[pool] + k;
    // Tested before the mesh is loaded, so a switched-off object needs no mesh.
    if (object->flags & kKeptOutOfCollisions) continue;
    if (object->mesh.Load()->vertex_count < kFewestCollisionVertices) continue;
    entries[taken] = object;
    ++taken;
  }
  list->count = taken;
}

// The point 3 below `position` finds the ground; without one the first object of pool 0 is it.
void Ground(Ptr<ObjectRecord> object, Ptr<Vec4> position, F32 height) {
  Local<Vec4> probe;
  Local<Vec4> ground;
  // The probe is a copy because `position` belongs to the machine or entity and must not move; a y
  // of 10 is probed at 7.
  VectorCopy(probe, position);
  probe->y = probe->y - 3.0f;
  CollideWithObjectList(object, probe, ground, height, object->radius);
  // The point in `ground` is not used afterwards; what counts is the object's own ground link,
  // filled here when the search left it null.
  if (!object->ground.Load()) object->ground = ObjectPools[0];
}

void SetUpHud() {
  if (GameModeFlags->mode == GameMode::kMission) {
    HudSetupElementsDefault();
    return;
  }
  HudEnableElement(kHudFrameElement);
  const GameMode mode = GameModeFlags->mode;
  // Mode 1 gives 0 and mode 5 gives 4, the last table entry used. Mode 6 gives 5, and a mode of 0
  // would wrap to 0xFFFFFFFF, so both fail the test below and take the default.
  const u32 k = u32(i32(i8(u8(mode) - 1)));  // modes 1 to 128 give 0 to 127
  const u32 place = k < 5 ? u32(HudModeCaseTable[i32(k)]) : u32(kDefault);
  switch (place) {
    case kTimedByPlayer: {
      HudSetupElementsByPlayer();
      HudEnableElement(kHudTimerElement);
      const i32 time = VersusTimeSetting;
      BattleTimer = time;
      if (time < kShortestTimedBattle) BattleTimer = -1;
      break;
    }
    case kFixed: HudSetupElementsFixed(); break;
    case kUntimedByPlayer:
      HudSetupElementsByPlayer();
      HudEnableElement(kHudTimerElement);
      BattleTimer = -1;
      break;
    case kDefault: HudSetupElementsDefault(); break;
    // The frame element enabled before the table look-up is all that this function switches on
    // here.
    case kNone: break;
    default: MissionSetupCommon.JumpTo(place); break;
  }
}

}  // namespace

void MissionSetupCommon::Body() {
  // Read before the mission's own routine runs and kept for the ground loop near the end, so a
  // change that routine makes to the count does not alter that loop.
  const i32 entity_count = CurrentMission->entity_count;
  ClearWords(MissionScratchA, 0x20);
  ClearWords(MissionScratchB, 0x20);
  ClearWords(&ObjectTally->pool0, 0x300);
  ClearWords(&ObjectTally->pool1, 0x300);
  ClearWords(ObjectTallyTail, 0xC0);
  ClearWords(MapObjectBits0, 0x20);
  ClearWords(MapObjectBits1, 0x20);
  AllTargetsDownFlag = 0;
  ResetSpawnVariant();
  ClearWords(MapMarkerTable, 0x100);
  MapMarkerCount = 0;
  ClearWords(WorldMarkerTable, 0x100);

  const i32 mission = MissionNumber;
  WorldMarkerCount = 0;
  const Ptr<MissionSoundEntry> sound = MissionSoundTable[mission];
  const i16 depth = sound->depth;
  const i16 volume = sound->volume;
  const i32 request = AllocReverbRecord(sound->mode, depth, depth, sound->delay, sound->feedback,
                                        volume, volume, 0);
  SoundStateBlock->game_effect_request = request;
  SendReverbRecord(request);

  GameModeFlags->depth_markers = 0;
  ResetDepthMarkers();
  CountAreaVisibilityLists();
  BuildCollisionLists();
  SetUpMissionEntities(CurrentMission->entity_count, MissionEntities, ObjectPools[2]);

  GameModeFlags->input_locked = 0;
  GameModeFlags->mission_outcome = 0;
  GameModeFlags->reward_enabled[1] = 0;
  GameModeFlags->reward_enabled[0] = 0;
  // Emptied before the mission's routine is called, so whatever it puts here or in FurtherMachine
  // survives; clearing after the call would wipe it.
  ClearWords(&ExtraMachineRecord, 0xF28);
  const i32 own = MissionNumber;
  FurtherMachine = nullptr;
  CallMissionRoutine("MissionSetupTable", MissionSetupTable[own], 0);

  // Runs after the mission's routine, so the start points replace any place it gave these
  // machines. The record and its object hold separate positions and angles, and both are set so
  // that they agree. Machines from PadPlayerCount on are not moved here.
  for (i32 i = 0; i < PadPlayerCount; ++i) {
    const Ptr<MachineRecord> machine = PlayerRecords[i];
    VectorCopy(&machine->position, &CurrentMission->start_points[i]);
    machine->rotation->x = 0.0f;
    machine->rotation->z = 0.0f;
    machine->rotation->y = CurrentMission->start_headings[i];
    const Ptr<ObjectRecord> object = machine->object;
    VectorCopy(&object->position, &CurrentMission->start_points[i]);
    object->angles->x = 0.0f;
    object->angles->z = 0.0f;
    object->angles->y = CurrentMission->start_headings[i];
  }

  // Built after the mission's routine, so the flags and meshes it leaves decide which objects take
  // part.
  BuildCollisionList(&CollisionLists[0], 0);
  const i32 machines = MachineCount;
  BuildCollisionList(&CollisionLists[1], 1);

  // The machine count read with the first list; the loop's own test reads it again.
  if (machines > 0) {
    for (i32 i = 0; i < MachineCount; ++i) {
      const Ptr<ObjectRecord> object = MachineObjects[i];
      Ground(object, &PlayerRecords[i]->position, MachineGroundHeight);
      object->last_visible_area = kNoArea;
    }
  }
  for (i32 j = 0; j < entity_count; ++j) {
    const Ptr<ObjectRecord> object = MissionEntities.Load()[j]->object;
    // An entity that already has a ground keeps it, while the loop above searches for every
    // machine.
    if (!object->ground.Load()) Ground(object, &object->position, EntityGroundHeight);
    object->last_visible_area = kNoArea;
  }

  GameModeFlags->result_side = 0xFF;
  StartScriptThread(kOpeningScript, nullptr);
  RunScripts();
  // Comes after the first script run, so it reads the game mode as the scripts left it.
  SetUpHud();
}

}  // namespace lifted
