// The scene's draw pass: the fog of the viewed player's ground, the player machines' models brought
// up to date, and every entry's own draw routine in two passes.
#include "lifted/kit/vu0.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/render/animation/routines.h"
#include "lifted/render/entries/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// The fog of a ground's area lies in its draw record's fog record.
struct FogSource : Record {
  FIELD(0x10, parameters, Vec4);
};

// The game steps the angle until it lies within the bounds, which a step that leaves the angle
// where it was (a constant of 0, the wrong sign, or one lost beside a huge angle) would never
// reach: such a step stops the run instead of the game's endless loop.
void Wrap(Ptr<F32> angle, Ptr<AngleBounds> bounds) {
  F32 value = *angle;
  if (value > bounds->upper) {
    do {
      LoopHead();
      const F32 next = value - bounds->down;
      if (!(next < value)) StopRun("an angle-wrap step that does not lower the angle", next.bits);
      value = next;
    } while (value > bounds->upper);
    *angle = value;
  }
  value = *angle;
  if (value < bounds->lower) {
    do {
      LoopHead();
      const F32 next = value + bounds->up;
      if (!(next > value)) StopRun("an angle-wrap step that does not raise the angle", next.bits);
      value = next;
    } while (value < bounds->lower);
    *angle = value;
  }
}

// The parts that a machine carries in its slots, and the slots that each one's matrix is in. The
// part ids of the machine's specification say whether it carries them.
constexpr i32 kBothShoulders = 9, kSlot1Part = 10, kSlot0Part = 11, kSlot5Part = 12,
              kSlot4Part = 13;

void UpdateMachineModel(Ptr<MachineRecord> machine) {
  VectorCopy(machine->object.Load()->position, machine->position);
  const Ptr<F32> angles = &machine->rotation->x;
  for (i32 axis = 0; axis < 3; ++axis) Wrap(angles + axis, MachineAngleBounds[axis]);
  VectorCopy(machine->object.Load()->angles, machine->rotation);
  if (GameModeFlags->two_players != 0) return;
  UpdateRootNodeMatrix(machine->object);
  const Ptr<ModelPart> parts = machine->parts;
  // The game passes part 3's child on whether there is one or not, and the tree update would
  // write a null node's matrix at the bottom of memory: a part 3 without children has no tree.
  if (const Ptr<ModelPart> child = parts[3]->first_child) {
    UpdateNodeTree(child, parts[3]->node_matrix);
  }
  const Ptr<i16> part_ids = machine->spec->part_ids;
  if (part_ids[kSlot1Part] != 0) UpdateAttachmentMatrix(machine, 1);
  if (part_ids[kSlot0Part] != 0) UpdateAttachmentMatrix(machine, 0);
  if (part_ids[kBothShoulders] != 0) {
    AlignAttachmentMatrix(machine, 2);
    AlignAttachmentMatrix(machine, 3);
  }
  if (part_ids[kSlot4Part] != 0) UpdateAttachmentMatrix(machine, 4);
  if (part_ids[kSlot5Part] != 0) UpdateAttachmentMatrix(machine, 5);
}

// The first pass keeps the alpha-tested entries, which write depth; the second draws the others
// into the frame alone, still tested against depth.
constexpr i32 kSecondContext = 2;

void DrawPass(bool first_pass) {
  for (i32 i = 0; i < activeTaskCount; ++i) {
    LoopHead();
    const Ptr<TaskRecord> entry = SortedSceneEntries[i];
    const bool in_first = (entry->kind_flags & TaskRecord::kHasDrawRoutine) != 0;
    if (in_first != first_pass) continue;
    entry->draw_routine.Load()(entry->model, entry, SceneEntryMatrices[i]);
  }
}

struct DrawFrame : Record {
  SIZE(0x60);
  FIELD(0x40, fog_offset, Vec4);  // in w
  FIELD(0x50, fog_scale, Vec4);   // in w
};

}  // namespace

// The draw routines find the fog pair in vf12.w and vf13.w.
void DrawSceneEntries::Body() {
  Local<DrawFrame> frame;
  const Ptr<ObjectRecord> ground = MachineObjects[CurrentPlayer]->ground;
  if (ground) {
    VectorCopy(FogParameters, ground->draw_record.Load()->fog.Load().As<FogSource>()->parameters);
  }
  frame->fog_offset->w = FogParameters->z;
  frame->fog_scale->w = FogParameters->w;
  LoadVectorPairVu0(frame->fog_offset, frame->fog_scale);
  FlushGsTextureCache();
  for (i32 i = 0; i < MachineCount; ++i) {
    LoopHead();
    UpdateMachineModel(PlayerRecords[i]);
  }
  using gs::AlphaTest, gs::AlphaFail, gs::DepthTest;
  SetPixelTest(1, AlphaTest::kNotEqual, 0, AlphaFail::kKeep, 0, 0, 1, DepthTest::kGreater,
               kSecondContext);
  DrawPass(true);
  SetPixelTest(1, AlphaTest::kNever, 0, AlphaFail::kFrameOnly, 0, 0, 1, DepthTest::kGreater,
               kSecondContext);
  DrawPass(false);
  FlushGsTextureCache();
  sceGsSyncPath(kGsWait, 0);
}

}  // namespace lifted
