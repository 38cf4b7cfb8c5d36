// Where the parts' data lies, the control bindings, the type code's class and the flag bits.
#include "lifted/machine/stats/routines.h"

namespace lifted {

namespace {

// LookupControlBinding gives up when its position reaches this count, so it must not exceed the
// length of button_actions.
constexpr i32 kButtonPositions = 16;

// The cases of the class jump table.
constexpr u32 kClassCase0 = 0x14C598;
// The case words do not rise in class order: class 2's lies between those of 0 and 1, so a class
// can't be worked out from a word's distance to the first.
constexpr u32 kClassCase2 = 0x14C5A0;
constexpr u32 kClassCase1 = 0x14C5A8;
constexpr u32 kClassCase3 = 0x14C5B0;

// Bits of the machine's flag word.
constexpr u32 kFlagsFromClass = 0x02470000;  // bits 16, 17, 18, 22 and 25
constexpr u32 kStateSevenAllowed = 0x00010000;
constexpr u32 kFlagBit17 = 0x00020000;
constexpr u32 kFlagBit18 = 0x00040000;
// This bit, like the slot 1 and level bits below, lies outside kFlagsFromClass. The clear in
// SetSpecFlagBits leaves it alone, so it needs its own SetFlag on both outcomes.
constexpr u32 kOwnBlocksFlag = 0x00080000;
constexpr u32 kSlot1FlagA = 0x00100000;
constexpr u32 kSlot1FlagB = 0x00200000;
constexpr u32 kFlagBit22 = 0x00400000;
constexpr u32 kFlagBit25 = 0x02000000;
constexpr u32 kLevelTwoFlag = 0x04000000;
constexpr u8 kOwnBlocksKind = 2;

// Clears the bit before setting it, so an old value never survives. The bool parameter lets
// callers pass a masked word: 0x10 counts as on just as 1 does.
void SetFlag(Ptr<MachineSpec> spec, u32 bit, bool on) {
  spec->flags = (spec->flags & ~bit) | (on ? bit : 0u);
}

template <class Block>
Ptr<Block> SlotBlock(Ptr<AssemblyRecord> assembly, i32 slot) {
  return assembly.As<Block>(static_cast<i32>(AssemblyRecord::kSlotOffsets[slot]));
}

// An optional slot has no block while its part id is 0.
template <class Block>
Ptr<Block> OptionalBlock(Ptr<AssemblyRecord> assembly, i32 slot, i16 part_id) {
  return part_id != 0 ? SlotBlock<Block>(assembly, slot) : nullptr;
}

}  // namespace

// The first button position that holds the action, and the mask of that position.
u32 LookupControlBinding::Body(u32 action, Ptr<PlayerOptions> layout) {
  i32 position = 0;
  while (static_cast<u32>(layout->button_actions[position]) != action) {
    if (++position == kButtonPositions) return 0;
  }
  // The position found is only a key into this second table, whose rows may lie in another order.
  // Failure in either search gives 0, a mask that matches no button.
  for (i32 entry = 0; entry < kControlBindingEntries; ++entry) {
    if (ControlBindingTable[entry]->position == position) return ControlBindingTable[entry]->mask;
  }
  return 0;
}

// Works in place and returns 1 whether or not the id changed. OptionalBlock takes 0 for an empty
// slot, so an id that has passed through here no longer reads as empty.
i32 EnsureNonZeroPartId::Body(Ptr<i16> part_id) {
  if (*part_id == 0) *part_id = 1;
  return 1;
}

// Fills the shared PartSlotPointers that the flag, total, class code and rating routines read, so
// it must run before them. Slots 0, 1, 2, 3, 5 and 6 always get a pointer; slot 4 and slots 7 to
// 13 are null when their id is 0. The pointers lead into the assembly itself, so a changed id
// needs another call.
void SetPartSlotPointers::Body(Ptr<AssemblyRecord> assembly) {
  const i16 id4 = assembly->part_ids[4];
  const i16 id7 = assembly->part_ids[7];
  const i16 id8 = assembly->part_ids[8];
  const i16 id9 = assembly->part_ids[9];
  const i16 id10 = assembly->part_ids[10];
  const i16 id11 = assembly->part_ids[11];
  const i16 id12 = assembly->part_ids[12];
  const i16 id13 = assembly->part_ids[13];
  PartSlotPointers->slot0 = SlotBlock<Slot0Block>(assembly, 0);
  PartSlotPointers->slot1 = SlotBlock<Slot1Block>(assembly, 1);
  PartSlotPointers->slot3 = SlotBlock<Slot3Block>(assembly, 3);
  PartSlotPointers->slot2 = SlotBlock<Slot2Block>(assembly, 2);
  PartSlotPointers->slot11 = OptionalBlock<ExtensionBlock>(assembly, 11, id11);
  PartSlotPointers->slot10 = OptionalBlock<ExtensionBlock>(assembly, 10, id10);
  PartSlotPointers->slot13 = OptionalBlock<Slot13Block>(assembly, 13, id13);
  PartSlotPointers->slot12 = OptionalBlock<WeaponPartBlock>(assembly, 12, id12);
  PartSlotPointers->slot4 = OptionalBlock<Slot4Block>(assembly, 4, id4);
  PartSlotPointers->slot5 = SlotBlock<Slot5Block>(assembly, 5);
  PartSlotPointers->slot6 = SlotBlock<Slot6Block>(assembly, 6);
  PartSlotPointers->slot7 = OptionalBlock<Slot7Block>(assembly, 7, id7);
  PartSlotPointers->slot8 = OptionalBlock<WeaponPartBlock>(assembly, 8, id8);
  PartSlotPointers->slot9 = OptionalBlock<Slot9Block>(assembly, 9, id9);
}

// 1 + (ratio - 1) * slope, raised to `low`, then lowered to `high`.
F32 ClampedResponse::Body(F32 ratio, F32 slope, F32 low, F32 high) {
  // A ratio of 1 gives 1 before the limits, whatever the slope. With ratio 1.5, slope 0.5 and
  // limits 0.8 and 1.2, t goes 0.5, 0.25, 1.25 and ends at 1.2.
  F32 t = ratio - 1.0f;
  t = slope * t;
  t = t + 1.0f;
  if (low > t) t = low;
  if (t > high) t = high;
  return t;
}

// Which class each type code has is the game's data: a table of the four cases below.
i32 ClassFromTypeCode::Body(Ptr<MachineSpec> spec, u32 type_code) {
  // Only the low three bits choose the entry, so type code 0x0B reads entry 3.
  const u32 word = ClassCases[static_cast<i32>(type_code & 7)];
  switch (word) {
    case kClassCase0: return 0;
    case kClassCase2: return 2;
    case kClassCase1: return 1;
    case kClassCase3: return 3;
    default: return Self.JumpTo(word, spec, type_code);
  }
}

// Keeps both a pointer to the class's entry and a copy of its first halfword. The class is not
// range-checked, and the multiplication is in bytes because the table is viewed as u8 first.
void SelectClassEntry::Body(Ptr<MachineSpec> spec, i32 movement_class) {
  const Ptr<u16> entry = Ptr<u8>(ClassEntries).As<u16>(movement_class * kClassEntryBytes);
  spec->class_entry = entry;
  spec->class_word = *entry;
}

// Needs type_code set beforehand. The pointer stored here is the one the state steps read their
// blend lengths through.
void SelectTypeEntry::Body(Ptr<MachineSpec> spec) {
  const u32 code = spec->type_code;
  spec->animation_parameters =
      Ptr<u8>(TypeEntries).As<i16>(static_cast<i32>(code & 7) * kTypeEntryBytes);
}

void SetSpecFlagBits::Body(Ptr<MachineSpec> spec, i32 movement_class) {
  // A class without a row in the table ends up with these five bits off, unless the level turns
  // two of them on below.
  spec->flags = spec->flags & ~kFlagsFromClass;
  for (i32 entry = 0; entry < 4; ++entry) {
    if (ClassFlagTable[entry]->movement_class != movement_class) continue;
    const u32 flags = ClassFlagTable[entry]->flags;
    // Row flags of 0x09 turn on bits 16 and 22 and turn the other three off.
    SetFlag(spec, kStateSevenAllowed, flags & 0x01);
    SetFlag(spec, kFlagBit17, flags & 0x02);
    SetFlag(spec, kFlagBit18, flags & 0x04);
    SetFlag(spec, kFlagBit22, flags & 0x08);
    SetFlag(spec, kFlagBit25, flags & 0x10);
    break;
  }
  const u32 level = spec->profile_level;
  // Must follow the class row, whose SetFlag calls could otherwise clear the two bits again.
  if (level >= 4) spec->flags = spec->flags | kFlagBit17 | kFlagBit18;
  SetFlag(spec, kOwnBlocksFlag, PartSlotPointers->slot2.Load()->kind == kOwnBlocksKind);
  const u32 slot1_bits = PartSlotPointers->slot1.Load()->flag_bits;
  SetFlag(spec, kSlot1FlagA, slot1_bits & 1);
  SetFlag(spec, kSlot1FlagB, slot1_bits & 2);
  SetFlag(spec, kLevelTwoFlag, level >= 2);
}

// The loads of the carried parts, at most what the legs allow.
i32 ComputeCappedPartTotal::Body() {
  i32 total = PartSlotPointers->slot0.Load()->load + PartSlotPointers->slot1.Load()->load +
              PartSlotPointers->slot2.Load()->load + PartSlotPointers->slot3.Load()->load +
              PartSlotPointers->slot5.Load()->load + PartSlotPointers->slot6.Load()->load;
  for (const Ptr<PartSlotBlock> block :
       {Ptr<PartSlotBlock>(PartSlotPointers->slot12), Ptr<PartSlotBlock>(PartSlotPointers->slot13),
        Ptr<PartSlotBlock>(PartSlotPointers->slot11), Ptr<PartSlotBlock>(PartSlotPointers->slot4),
        Ptr<PartSlotBlock>(PartSlotPointers->slot7), Ptr<PartSlotBlock>(PartSlotPointers->slot8),
        Ptr<PartSlotBlock>(PartSlotPointers->slot9)}) {
    if (block) total += block->load;
  }
  const Ptr<ExtensionBlock> slot10 = PartSlotPointers->slot10;
  // Unlike the other optional slots, slot 10 counts only when its variant is 0.
  if (slot10 && slot10->variant == 0) total += slot10->load;
  const Ptr<Slot3Block> slot3 = PartSlotPointers->slot3;
  // The legs' own load is in both the cap and the total, so the allowance really limits the other
  // parts. With legs of 20, an allowance of 100 and other parts of 130, the total of 150 is cut to
  // 120.
  const i32 cap = slot3->load + slot3->load_allowance;
  return cap < total ? cap : total;
}

// By the part in slot 13, or by slot 2's kind when slot 13 is empty.
i32 SlotClassCode::Body() {
  const Ptr<Slot13Block> slot13 = PartSlotPointers->slot13;
  const Ptr<Slot2Block> slot2 = PartSlotPointers->slot2;
  if (slot13) {
    const u32 kind = slot13->kind;
    // Kinds 0 to 2 pass through as they are and higher ones fold into 3, so kind 7 gives 3.
    return kind <= 2 ? static_cast<i32>(kind) : 3;
  }
  return slot2->kind == kOwnBlocksKind ? 0 : 3;
}

}  // namespace lifted
