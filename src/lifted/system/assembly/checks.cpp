// The callers only want the normal form: none of them reads the mask of failed checks.
#include "lifted/system/assembly/routines.h"

namespace lifted {

namespace {

// Slot 3 parts of these types leave no room for slot 4.
bool ExcludesSlot4(u8 type) { return type == 3 || type == 4; }

bool Filled(Ptr<AssemblyRecord> assembly, i32 slot) { return assembly->part_ids[slot] != 0; }

Ptr<PartLoads> LoadsOf(Ptr<AssemblyRecord> assembly, i32 slot) {
  return assembly.As<PartLoads>(static_cast<i32>(AssemblyRecord::kSlotOffsets[slot]));
}

// A part that takes both slots 10 and 11 is counted once, through slot 10.
template <class Load>
i32 SumLoads(Ptr<AssemblyRecord> assembly, std::initializer_list<i32> slots, Load load) {
  i32 sum = 0;
  for (const i32 slot : slots) {
    if (Filled(assembly, slot)) sum += load(LoadsOf(assembly, slot));
  }
  if (Filled(assembly, 11) && assembly->slot11_paired == 0) sum += load(LoadsOf(assembly, 11));
  return sum;
}

i32 FirstLoad(Ptr<PartLoads> loads) { return loads->first; }
i32 SecondLoad(Ptr<PartLoads> loads) { return loads->second; }

}  // namespace

u32 CollectCheckFailures::Body(Ptr<AssemblyRecord> assembly) {
  NormalizeAssembly(assembly);
  const i32 required = CheckRequiredSlots(assembly);
  const i32 slot6 = CheckSlot6Capacity(assembly);
  const i32 slot1 = CheckSlot1Capacity(assembly);
  const i32 slot3 = CheckSlot3Capacity(assembly);
  u32 failures = 0;
  if (required == 0) failures |= kMissingRequiredSlot;
  if (slot6 == 0) failures |= kSlot6Overloaded;
  if (slot1 == 0) failures |= kSlot1Overloaded;
  if (slot3 == 0) failures |= kSlot3Overloaded;
  return failures;
}

// A paired part in slot 11 wins over one in slot 10; afterwards a paired part lies in both slots
// with the same data.
void NormalizeAssembly::Body(Ptr<AssemblyRecord> assembly) {
  if (!Filled(assembly, 2) || assembly->slot2_type != 0) {
    assembly->part_ids[12] = 0;
    assembly->part_ids[13] = 0;
  }
  if (Filled(assembly, 3) && ExcludesSlot4(assembly->slot3_type)) assembly->part_ids[4] = 0;
  if (Filled(assembly, 11) && assembly->slot11_paired != 0) {
    assembly->part_ids[10] = assembly->part_ids[11];
    MoveBlock(assembly->slot10_block, assembly->slot11_block, 0xA0);
  }
  if (Filled(assembly, 10) && assembly->slot10_paired != 0) {
    assembly->part_ids[11] = assembly->part_ids[10];
    MoveBlock(assembly->slot11_block, assembly->slot10_block, 0xA0);
  }
}

i32 CheckRequiredSlots::Body(Ptr<AssemblyRecord> assembly) {
  for (const i32 slot : {0, 1, 2, 3}) {
    if (!Filled(assembly, slot)) return 0;
  }
  if (!ExcludesSlot4(assembly->slot3_type) && !Filled(assembly, 4)) return 0;
  for (const i32 slot : {5, 6, 7}) {
    if (!Filled(assembly, slot)) return 0;
  }
  return 1;
}

i32 CheckSlot6Capacity::Body(Ptr<AssemblyRecord> assembly) {
  if (!Filled(assembly, 6)) return 0;
  const i32 sum = SumLoads(assembly, {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 12, 13}, FirstLoad);
  return i32{assembly->slot6_capacity} >= sum ? 1 : 0;
}

i32 CheckSlot1Capacity::Body(Ptr<AssemblyRecord> assembly) {
  if (!Filled(assembly, 1)) return 0;
  i32 sum = 0;
  for (const i32 slot : {2, 9, 12, 13}) {
    if (Filled(assembly, slot)) sum += LoadsOf(assembly, slot)->second;
  }
  return i32{assembly->slot1_capacity} >= sum ? 1 : 0;
}

i32 CheckSlot3Capacity::Body(Ptr<AssemblyRecord> assembly) {
  if (!Filled(assembly, 3)) return 0;
  const i32 sum = SumLoads(assembly, {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 12, 13}, SecondLoad);
  return i32{assembly->slot3_capacity} >= sum ? 1 : 0;
}

}  // namespace lifted
