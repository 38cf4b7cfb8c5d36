// Objects that ride on a node of another object's part tree: the carrier with its riders, markers
// and held sound, and the segment chain with the objects it carries.
#include "lifted/effects/mini/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/hud/markers/records.h"
#include "lifted/hud/message_box/records.h"
#include "lifted/library/format/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

// The object takes the node's whole matrix, its attached record goes where its offset reaches
// under it, and both its heights follow that record's rise or fall.
void PlaceObjectAtNode::Body(Ptr<ObjectRecord> object, Ptr<ModelPart> part) {
  Local<Vec4> point;
  MenuCopyWords(object->matrix.As<u32>(), part->node_matrix.As<u32>(), 16);
  UpdateNodeTree(object->parts.Load() + 1, object->matrix);
  const F32 old_y = object->draw_record.Load()->position->y;
  MatrixApply(point, object->matrix, object->local_point);
  const Ptr<ObjectDrawRecord> attached = object->draw_record;
  attached->position->x = point->x;
  attached->position->y = point->y;
  attached->position->z = point->z;
  const F32 dy = point->y - old_y;
  object->lowest_y = object->lowest_y + dy;
  object->highest_y = object->highest_y + dy;
}

namespace {

constexpr i32 kNodes = 7;        // nodes 1 to 7 of the carrying object
constexpr i32 kTableLength = 8;  // of which the last entry is not read
constexpr i32 kEmitTries = 4;
constexpr i32 kEmittedTaskKind = 360;
constexpr i32 kSetPieceSound = 0xC02;
constexpr i32 kSetPieceSoundParameter = 0x3C007F;  // priority 60, parameter 0x7F
constexpr i32 kFirstNoSlot = 80;
constexpr i32 kSoundNode = 4;
constexpr u16 kHidden = ObjectRecord::kNotDrawn | ObjectRecord::kSwitchedOff;

using ObjectTable = u32[kTableLength];

Ptr<ObjectRecord> PoolOne(u32 index) { return ObjectPools[1] + static_cast<i32>(index); }

void SetBit(Ptr<ObjectRecord> object, u16 bit) {
  object->flags = static_cast<u16>(object->flags | bit);
}
void ClearBit(Ptr<ObjectRecord> object, u16 bit) {
  object->flags = static_cast<u16>(object->flags & ~bit);
}

// Of each entry, the three objects lose or gain the not-drawn bit in table order, then the
// switched-off bit in the same order.
void ChangeListedObjects(Ptr<u32> first, Ptr<u32> second, Ptr<u32> third,
                         void (*change)(Ptr<ObjectRecord>, u16)) {
  const Ptr<ObjectRecord> pool = ObjectPools[1];
  for (i32 i = 0; i < kNodes; ++i) {
    const Ptr<ObjectRecord> a = pool + static_cast<i32>(first[i].Load());
    const Ptr<ObjectRecord> b = pool + static_cast<i32>(second[i].Load());
    const Ptr<ObjectRecord> d = pool + static_cast<i32>(third[i].Load());
    change(a, ObjectRecord::kNotDrawn);
    change(b, ObjectRecord::kNotDrawn);
    change(d, ObjectRecord::kNotDrawn);
    change(a, ObjectRecord::kSwitchedOff);
    change(b, ObjectRecord::kSwitchedOff);
    change(d, ObjectRecord::kSwitchedOff);
  }
}

// Each component is brought back by a turn at most once each way.
void WrapAngle(Ptr<F32> angle, F32 upper, F32 turn, F32 lower) {
  if (*angle > upper) *angle = *angle - turn;
  if (lower > *angle) *angle = turn + *angle;
}

void WrapAngles(Ptr<Vec4> angles, F32 upper, F32 turn, F32 lower) {
  WrapAngle(&angles->x, upper, turn, lower);
  WrapAngle(&angles->y, upper, turn, lower);
  WrapAngle(&angles->z, upper, turn, lower);
}

struct Emission {
  u32 frame_step;
  F32 threshold;
  F32 limit;
};

// A draw in every try and every frame; a task only in the frames of the step, and only for a
// value strictly between the threshold and the limit.
void EmitAlongNode(Ptr<ModelPart> node, Ptr<Vec4> points, Ptr<Vec4> rotation,
                   const Emission& emission) {
  Local<Vec4> at;
  for (i32 k = 0; k < kEmitTries; ++k) {
    const i32 drawn = RandomNext();
    const u32 frame = BattleFrameCounter;
    const F32 value = 1000.0f - (1000.0f * ToFloat(drawn)) * F32::FromBits(0x30800000);
    if (frame % emission.frame_step != 0 || !(value > emission.threshold) ||
        !(value < emission.limit)) {
      continue;
    }
    MatrixApply(at, node->node_matrix, points + k);
    at->w = 1.0f;
    SpawnTask(kEmittedTaskKind, 0, 0, static_cast<i32>(at.address),
              static_cast<i32>(rotation.address), 0, 0, 0, 0, 0);
  }
}

// Node 1 emits from the first four points, the others from the last four.
Ptr<Vec4> EmitPointsOf(Ptr<Vec4> points, i32 node) {
  return node == 1 ? points : points + kEmitTries;
}

// Started while the mission is undecided and no sound is held, again in every frame until one is
// given; stopped once the mission is decided.
void KeepSetPieceSound(i32 slot, Ptr<Vec4> position) {
  const i8 outcome = GameModeFlags->mission_outcome;
  if (slot == kNoHeldSound && outcome == 0) {
    const i32 given =
        PlaySoundEffectAtHeld(kSetPieceSound, kSetPieceSoundParameter, position, 2000.0f);
    MissionSounds->held_slot = given;
    if (given >= kFirstNoSlot) MissionSounds->held_slot = kNoHeldSound;
    return;
  }
  if (outcome == 0) return;
  const i32 held = MissionSounds->held_slot;
  if (held == kNoHeldSound) return;
  StopSoundSlot(held, 0);
  MissionSounds->held_slot = kNoHeldSound;
}

}  // namespace

GLOBAL(0x44BF60, PrepareCarrierTables, ObjectTable[4]);  // of pool 1; the second is not read
GLOBAL(0x44BFE0, CarrierRiderTables, ObjectTable[4]);    // the four riders of each node
GLOBAL(0x4CA1E0, CarrierMarkerOffsets, Vec4[2]);         // of node 1, and of the others
GLOBAL(0x4D76CC, CarrierTurn, F32);
GLOBAL(0x4D76D0, CarrierWrapUpper, F32);
GLOBAL(0x4D76D4, CarrierWrapLower, F32);
GLOBAL(0x4D76D8, CarrierEmitLimit, F32);
GLOBAL(0x4D76DC, CarrierWorldMarkerRange, F32);
GLOBAL(0x1C38420, CarrierSoundPosition, Vec4);

// The riders of chain nodes 1 to 7 in four tables, and the two more that nodes 1 and 7 carry.
struct SegmentChainObjects : Record {
  SIZE(0x88);
  FIELD(0x00, riders, ObjectTable[4]);
  FIELD(0x80, end_riders, u32[2]);
};
GLOBAL(0x44C060, SegmentChainObjectTable, SegmentChainObjects);
GLOBAL(0x4D7710, SegmentChainWrapUpper, F32);
GLOBAL(0x4D7714, SegmentChainWrapPeriod, F32);
GLOBAL(0x4D7718, SegmentChainWrapLower, F32);
GLOBAL(0x4D771C, SegmentChainEmitLimit, F32);
GLOBAL(0x1C38430, SegmentChainSoundPosition, Vec4);

void PrepareCarrier::Body() {
  const Ptr<ObjectRecord> carrier = ObjectPools[1];
  MissionSounds->held_slot = kNoHeldSound;
  SetBit(carrier, kHidden | ObjectRecord::kFinished);
  ChangeListedObjects(PrepareCarrierTables[0], PrepareCarrierTables[2], PrepareCarrierTables[3],
                      SetBit);
  SetAnimation(carrier, 0);
  AdvanceAnimationAndPose(carrier);
}

namespace {

// Of node i + 1: its four riders, its map marker at the offset's point under the node and its
// world marker there too.
void PlaceRidersAndMarkers(Ptr<ModelPart> node, i32 i, Ptr<Vec4> marker_offsets) {
  const Ptr<ObjectRecord> pool = ObjectPools[1];
  for (i32 table = 0; table < 4; ++table) {
    PlaceObjectAtNode(pool + static_cast<i32>(CarrierRiderTables[table][i].Load()), node);
  }
  const Ptr<Vec4> offset = marker_offsets + (i == 0 ? 0 : 1);
  MatrixApply(MapMarkerTable[i]->position, node->node_matrix, offset);
  MenuCopyWords(WorldMarkerTable[i]->position.As<u32>(), MapMarkerTable[i]->position.As<u32>(), 4);
}

// Both markers are written whatever the first rider's state; they show only while it is in play.
void MarkNode(i32 i) {
  const Ptr<MapMarker> map = &MapMarkerTable[i];
  const Ptr<WorldMarker> world = &WorldMarkerTable[i];
  map->kind = 1;
  map->always_shown = 1;
  const F32 range = CarrierWorldMarkerRange;
  const Ptr<ObjectRecord> rider = PoolOne(CarrierRiderTables[0][i]);
  const u16 flags = rider->flags;
  world->kind = 1;
  world->always_shown = 1;
  world->range = range;
  map->position->w = 1.0f;
  map->shown = (flags & ObjectRecord::kFinished) == 0 ? 1 : 0;
  world->position->w = 1.0f;
  world->visible =
      (PoolOne(CarrierRiderTables[0][i])->flags & ObjectRecord::kFinished) == 0 ? 1 : 0;
}

}  // namespace

// Frame 300 shows the riders and leaves the animation where it is; every later frame moves it.
void UpdateCarrier::Body() {
  constexpr u32 kRevealFrame = 300;
  constexpr u32 kEmitFrameStep = 10;
  Local<Vec4[2]> marker_offsets;
  Local<Vec4[8]> emit_points;
  Local<Vec4> rotation;
  const Ptr<ObjectRecord> carrier = ObjectPools[1];
  MoveQuads(marker_offsets, CarrierMarkerOffsets, 2);
  MoveQuads(emit_points, SegmentSpawnOffsets, 8);
  const u32 frame = BattleFrameCounter;
  if (frame < kRevealFrame) return;
  if (frame == kRevealFrame) {
    ChangeListedObjects(CarrierRiderTables[0], CarrierRiderTables[2], CarrierRiderTables[3],
                        ClearBit);
  } else {
    AdvanceAnimationAndPose(carrier);
  }
  const Ptr<ModelPart> parts = carrier->parts;
  WorldMarkerCount = kNodes;
  MapMarkerCount = kNodes;
  const F32 turn = CarrierTurn;
  ClearWords(rotation, 4);
  for (i32 n = 1; n <= kNodes; ++n) {
    LoopHead();
    const Ptr<ModelPart> node = parts + n;
    PlaceRidersAndMarkers(node, n - 1, marker_offsets.As<Vec4>());
    VectorAdd(rotation, rotation, node->angles);
    WrapAngles(rotation, CarrierWrapUpper, turn, CarrierWrapLower);
    rotation->w = 1.0f;
    const Emission emission{kEmitFrameStep, 350.0f, CarrierEmitLimit};
    EmitAlongNode(node, EmitPointsOf(emit_points.As<Vec4>(), n), rotation, emission);
    MarkNode(n - 1);
  }
  const i32 slot = MissionSounds->held_slot;
  const Ptr<Vec4> at = carrier->parts.Load()[kSoundNode]->node_matrix->rows[3];
  CarrierSoundPosition->x = at->x;
  CarrierSoundPosition->y = at->y;
  CarrierSoundPosition->w = 1.0f;
  CarrierSoundPosition->z = at->z;
  KeepSetPieceSound(slot, CarrierSoundPosition);
}

// Frame 0 starts the chain 2600 frames into its animation and shows the riders of the first,
// third and fourth tables; frame 1650 takes the two end riders out of sight. The bounds are game
// data that nothing writes, so the upper bound and the period are the same read once.
void UpdateSegmentChain::Body() {
  constexpr u32 kEndRidersFrame = 1650;
  constexpr i32 kWarmUpFrames = 2600;
  constexpr u32 kEmitFrameStep = 12;
  Local<Vec4> rotation;
  Local<Vec4[8]> emit_points;
  const Ptr<ObjectRecord> chain = ObjectPools[1];
  const u32 frame = BattleFrameCounter;
  MoveQuads(emit_points, SegmentSpawnOffsets, 8);
  const Ptr<SegmentChainObjects> table = SegmentChainObjectTable;
  bool pose = true;
  if (frame == 0) {
    ChangeListedObjects(table->riders[0], table->riders[2], table->riders[3], ClearBit);
    SetAnimation(chain, 0);
    for (i32 k = 0; k < kWarmUpFrames; ++k) {
      LoopHead();
      AdvanceAnimation(chain);
    }
    pose = BattleFrameCounter != 0;
  } else if (frame == kEndRidersFrame) {
    SetBit(PoolOne(table->end_riders[0]), kHidden);
    SetBit(PoolOne(table->end_riders[1]), kHidden);
  }
  if (pose) AdvanceAnimationAndPose(chain);
  ClearWords(rotation, 4);
  const F32 upper = SegmentChainWrapUpper;
  const Ptr<ModelPart> parts = chain->parts;
  const F32 period = SegmentChainWrapPeriod;
  for (i32 n = 1; n <= kNodes; ++n) {
    LoopHead();
    const Ptr<ModelPart> node = parts + n;
    for (i32 list = 0; list < 4; ++list) {
      PlaceObjectAtNode(PoolOne(table->riders[list][n - 1]), node);
    }
    VectorAdd(rotation, rotation, node->angles);
    WrapAngles(rotation, upper, period, SegmentChainWrapLower);
    rotation->w = 1.0f;
    const Emission emission{kEmitFrameStep, 390.0f, SegmentChainEmitLimit};
    EmitAlongNode(node, EmitPointsOf(emit_points.As<Vec4>(), n), rotation, emission);
  }
  PlaceObjectAtNode(PoolOne(table->end_riders[0]), chain->parts.Load() + 1);
  PlaceObjectAtNode(PoolOne(table->end_riders[1]), chain->parts.Load() + kNodes);
  const Ptr<Vec4> at = chain->parts.Load()[kSoundNode]->node_matrix->rows[3];
  SegmentChainSoundPosition->x = at->x;
  SegmentChainSoundPosition->y = at->y;
  SegmentChainSoundPosition->z = at->z;
  SegmentChainSoundPosition->w = 1.0f;
  KeepSetPieceSound(MissionSounds->held_slot, SegmentChainSoundPosition);
}

}  // namespace lifted
