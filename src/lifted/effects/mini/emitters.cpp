// Running the emitters attached to objects in every frame, and ending each once its object is
// finished.
#include "lifted/effects/mini/routines.h"
#include "lifted/records/emitter.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

constexpr i32 kEndSoundOfKind0 = 3006;
constexpr i32 kEndSoundOfKind1 = 3005;
constexpr i32 kPriority60 = 0x3C0000;

// The object's position hears the end sound; a kind other than 0 and 1 plays none.
void PlayEndSound(Ptr<EmitterRecord> emitter) {
  const Ptr<EmitterDefinition> definition = emitter->definition;
  const u8 kind = definition->sound_kind;
  if (kind != 0 && kind != 1) return;
  const i32 sound = kind == 0 ? kEndSoundOfKind0 : kEndSoundOfKind1;
  const i32 parameter = kPriority60 | definition->sound_parameter;
  const Ptr<ObjectRecord> object = emitter->object;
  PlaySoundEffectAt(sound, parameter, object->position,
                    UnsignedToFloat(definition->sound_distance));
}

}  // namespace

// The routine of the ending frame runs before the object is looked at, and may change both the
// object and the sound slot. An emitter without an object never ends here.
void UpdateAttachedEmitters::Body() {
  for (i32 n = 0; n < kEmitterRecords; ++n) {
    LoopHead();
    const Ptr<EmitterRecord> emitter = &EmitterPool[n];
    if (emitter->in_use == 0) continue;
    EmitterFrameRoutines[emitter->type](emitter);
    const Ptr<ObjectRecord> object = emitter->object;
    if (!object) continue;
    if ((object->flags & ObjectRecord::kFinished) == 0) continue;
    const i32 slot = emitter->sound_slot;
    emitter->in_use = 0;
    if (slot == EmitterRecord::kSoundsOff) {
      emitter->object = nullptr;
      continue;
    }
    if (slot != EmitterRecord::kNoSound) StopSoundSlot(slot, 0);
    PlayEndSound(emitter);
    emitter->object = nullptr;
  }
}

}  // namespace lifted
