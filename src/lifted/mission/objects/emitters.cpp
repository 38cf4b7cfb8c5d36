// Records of the emitter pool set up for an object, and the object that a record's link names.
#include "lifted/flow/memory/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/records/emitter.h"
#include "lifted/system/vectors/routines.h"
#include "runtime/core/function_table.h"

namespace lifted {

namespace {

constexpr u16 kNoObject = 0xFFFF;
constexpr u16 kPoolBits = 0xC000;
constexpr u16 kIndexBits = 0x3FFF;

// Pool bits of 0 name pool 0, any others pool 1. The index is not checked against the pool.
Ptr<ObjectRecord> LinkedObject(u16 reference) {
  const Ptr<ObjectRecord> base = (reference & kPoolBits) == 0 ? ObjectPools[0] : ObjectPools[1];
  return base + (reference & kIndexBits);
}

// A word of the set-up table that is no routine stops the run, naming the table and the word.
void CallSetupRoutine(EmitterRoutine routine, Ptr<EmitterRecord> record) {
  const ps2host::FunctionEntry* row = ps2host::FindGuestFunction(routine.pc);
  if (row == nullptr || row->host_fn == nullptr) {
    StopRun("a word of EmitterSetupRoutines that is no routine", routine.pc);
  }
  routine(record);
}

}  // namespace

// Refused (-1): emitter 0, a finished object, an object that any record names, even a free one,
// and a full pool. The first free record is taken.
i32 AttachEmitterToObject::Body(i32 emitter, Ptr<ObjectRecord> object, i32 sounds_off) {
  if (emitter == 0) return -1;
  if (object->flags & ObjectRecord::kFinished) return -1;
  for (i32 i = 0; i < kEmitterRecords; ++i) {
    if (EmitterPool[i]->object == object) return -1;
  }
  i32 index = 0;
  while (index < kEmitterRecords && EmitterPool[index]->in_use != 0) ++index;
  if (index == kEmitterRecords) return -1;
  const Ptr<EmitterRecord> record = &EmitterPool[index];
  const Ptr<EmitterDefinition> definition =
      EmitterDefinitions.Load().As<EmitterDefinition>() + (emitter - 1);
  ClearWords(record, SizeOf<EmitterRecord>() / 4);
  record->in_use = static_cast<u8>(index + 1);
  const u8 type = definition->type;
  record->definition = definition;
  record->object = object;
  record->type = type;
  VectorCopy(record->home_position, object->position);
  VectorCopy(record->home_angles, object->angles);
  if (object) {
    record->link_reference = object->info.Load()->linked_object;
  } else {
    record->link_reference = 0;
  }
  const i32 slot = sounds_off == 0 ? EmitterRecord::kNoSound : EmitterRecord::kSoundsOff;
  record->second_sound_slot = slot;
  record->sound_slot = slot;
  CallSetupRoutine(EmitterSetupRoutines[record->type], record);
  return 0;
}

// The address goes back in v0 and the pool bits in v1; both are -1 for no object.
u32 ResolveLinkedObject::Body(Ptr<EmitterRecord> record) {
  const u16 reference = record->link_reference;
  if (reference == kNoObject) {
    record->linked_object = nullptr;
    RunningContext().SetWord(reg::v1, 0xFFFFFFFF);
    return 0xFFFFFFFF;
  }
  const Ptr<ObjectRecord> object = LinkedObject(reference);
  record->linked_object = object;
  RunningContext().SetWord(reg::v1, reference & kPoolBits);
  return object.address;
}

// The linked object gets the emitter its own info names, with sounds off. Without a link the
// result is -1 in v0 and v1; without an object or an emitter to attach it is nothing callers
// read.
i32 AttachLinkedObjectEmitter::Body(Ptr<EmitterRecord> record) {
  const u16 reference = record->link_reference;
  if (reference == kNoObject) {
    RunningContext().SetWord(reg::v1, 0xFFFFFFFF);
    return -1;
  }
  const Ptr<ObjectRecord> object = LinkedObject(reference);
  if (!object) return 0;
  const u8 emitter = object->info.Load()->emitter;
  if (emitter == 0) return 0;
  return AttachEmitterToObject(emitter, object, 1);
}

}  // namespace lifted
