// The machine's links to the world's scripts: the script of the ground it lands on, the emitter
// and script of the object in front of it, its two per-frame callback slots, and putting an
// animation channel back in step with a part.
#include "lifted/machine/actions/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/object.h"
#include "lifted/render/animation/routines.h"
#include "lifted/script/interpreter/routines.h"

namespace lifted {

namespace {

constexpr u16 kActionMode = 0x10;

}  // namespace

// The label comes back even when the script could not start.
i32 StartLandingScript::Body(Ptr<MachineRecord> machine) {
  const Ptr<ObjectRecord> ground = machine->object.Load()->ground;
  if (ground == nullptr) return 0;
  const i16 label = ground->info.Load()->landing_script;
  if (label == 0) return 0;
  StartScriptThread(label, ground);
  return label;
}

// The emitter and the script are tried apart; each that starts adds its number to the result.
i32 TriggerObjectInFront::Body(Ptr<MachineRecord> machine) {
  if (machine->state == kActionMode) return 0;
  i32 started = 0;
  if (machine->object_in_front != nullptr) {
    const u8 emitter = machine->object_in_front.Load()->info.Load()->emitter;
    if (emitter != 0 && AttachEmitterToObject(emitter, machine->object_in_front, 0) >= 0) {
      started = emitter;
    }
  }
  if (machine->object_in_front != nullptr) {
    const i16 label = machine->object_in_front.Load()->info.Load()->interaction_script;
    if (label != 0 && StartScriptThread(label, machine->object_in_front) >= 0) {
      started = started + label;
    }
  }
  return started;
}

void ClearCallbackSlot::Body(Ptr<CallbackSlot> slot) {
  slot->callback = nullptr;
  slot->phase = 0;
  slot->counter = 0;
  slot->argument = 0;
}

// The counter counts the frames in which the callback neither replaced itself nor changed its
// phase.
void RunCallbackSlot::Body(Ptr<MachineRecord> machine, Ptr<CallbackSlot> slot) {
  const Fn<void(Ptr<MachineRecord>, Ptr<CallbackSlot>, u32)> callback = slot->callback;
  if (!callback) return;
  const u32 argument = slot->argument;
  const i16 phase = slot->phase;
  callback(machine, slot, argument);
  if (slot->callback != callback) return;
  if (slot->phase != phase) return;
  slot->counter = slot->counter + 1;
}

void PlayMachineAnimation::Body(Ptr<MachineRecord> machine, i32 part, i32 channels,
                                i32 blend_length) {
  const Ptr<ModelPart> parts = machine->parts;
  const u16 count = machine->object.Load()->part_count;
  for (i32 i = 0; i < count; ++i) {
    LoopHead();
    if (parts[i]->channel_mask & channels) {
      parts[i]->animation_locked = 0;
      parts[i]->channel_animation = ModelPart::kNoAnimation;
    }
  }
  const Ptr<ModelPart> leader = machine->parts.Load() + part;
  PlayAnimationMaskedFrom(machine->object, channels, leader->channel_animation,
                          leader->channel_frame, blend_length, leader->channel_loop);
}

}  // namespace lifted
