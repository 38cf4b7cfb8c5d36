// Lookups over the game's tables: a position in the joined part lists, and the numbers of an
// item's definition record.
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/records/common_data.h"

namespace lifted {
namespace {

constexpr i32 kListAbsent = 270;  // What the presence-checking lookups answer for a missing list.

// The position in the joined lists of position `position` of list `list`: the sizes of the lists
// before it, then the position, which adds nothing when it is not positive.
i32 JoinedListIndex(i32 list, i32 position) {
  i32 index = 0;
  for (i32 i = 0; i < list; ++i) index += CategoryEntryCounts[i];
  // The game counts the position up one at a time; the sum is the same.
  if (position > 0) index += position;
  return index;
}

// The fields of a definition record that the garage reads.
struct DefinitionNumbers : Record {
  SIZE(0x100);
  FIELD(0x18, half18, u16);
  FIELD(0x28, number, F32);
};

// The definition that an item record names by its id byte.
Ptr<DefinitionNumbers> ItemDefinition(Ptr<void> record) {
  const u32 id = record.As<u8>()[1];
  return DefinitionRecords.Load().As<DefinitionNumbers>() + id;
}

}  // namespace

i32 SizedListIndexOrNone::Body(Ptr<i32> presence, i32 list, i32 position) {
  if (presence[list] == -1) return kListAbsent;
  return JoinedListIndex(list, position);
}

i32 SizedListIndex::Body(i32 list, i32 position) {
  const i32 index = JoinedListIndex(list, position);
  RunningContext().SetWord(reg::v1, static_cast<u32>(index));
  return index;
}

i32 SizedListIndexOrNone16::Body(Ptr<i16> presence, i32 list, i32 position) {
  if (presence[list] == 0) return kListAbsent;
  return JoinedListIndex(list, position);
}

u32 GetDefinitionHalfword::Body(Ptr<void> record) { return ItemDefinition(record)->half18; }

F32 GetDefinitionRecord::Body(Ptr<void> record) {
  const Ptr<DefinitionNumbers> definition = ItemDefinition(record);
  // The callers read the number in f0; the record's address is left in v0 as well.
  RunningContext().SetWord(reg::v0, definition.address);
  return definition->number;
}

}  // namespace lifted
