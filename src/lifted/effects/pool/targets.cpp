// Target references: a kind and an index that name an object of the third pool or a player's
// machine, and the side mask of the record they name.
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/pool/tasks.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"

namespace lifted {

namespace {

constexpr i32 kObjectRef = 1, kMachineRef = 2;
constexpr i32 kReferencePool = 2;
constexpr u16 kSideBits = 0x7;
constexpr u8 kTraitStateBit = 0x4;
constexpr u32 kMachineStateMask = 0x200, kAlwaysMask = 0x3000;

}  // namespace

// Neither the index nor the pool is checked.
Ptr<ObjectRecord> ReferencedRecord(i32 kind, i32 index) {
  if (kind == kObjectRef) return ObjectPools[kReferencePool].Load() + index;
  if (kind == kMachineRef) return PlayerRecords[index]->object;
  return nullptr;
}

Ptr<ObjectRecord> ResolveTargetRef::Body(i32 kind, i32 index) {
  return ReferencedRecord(kind, index);
}

// The named record's side bits, bits 12 and 13 always, and bit 9 for a machine whose state trait
// is clear.
u32 TargetRefHitMask::Body(i32 kind, i32 index) {
  const Ptr<ObjectRecord> record = ReferencedRecord(kind, index);
  if (!record) return 0;
  u32 mask = record->unk8E & kSideBits;
  if (kind == kMachineRef) {
    const Ptr<MachineRecord> machine = record->owner_machine;
    if ((machine->spec->trait_flags & kTraitStateBit) == 0) mask |= kMachineStateMask;
  }
  return mask | kAlwaysMask;
}

}  // namespace lifted
