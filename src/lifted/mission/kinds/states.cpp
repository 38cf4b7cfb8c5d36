// The entry that a change of an entity's state or move direction runs: chosen from the game's
// tables by the state, and within it by the direction, the class, the turn, the fall or a flag.
#include "lifted/mission/kinds/routines.h"
#include "lifted/mission/kinds/shared.h"

namespace lifted {

namespace {

using EntryRoutine = Fn<void(Ptr<ObjectRecord>, u32, u32, u32, F32)>;

// Matches the length of StateChangeCases, so a state that passes the range test in
// RunStateChangeEntry is also a valid index into that table.
constexpr i32 kStates = 28;
constexpr i8 kRepeatedState = 3;  // chosen and run again on every call
// Still a usable column: each direction table has nine entries, 0 to 8, and this value picks the
// last one.
constexpr i8 kNoDirection = 8;
constexpr u8 kSecondSide = 0x02;  // of the weapon flags

// The six direction tables, nine entries each, one after the other.
constexpr i32 kDirections = 9;
// The values are row numbers that DirectionEntry multiplies by kDirections, so their order has to
// follow the order of the tables in DirectionStateEntries.
enum DirectionTable : i32 {
  kWalkTable = 0,
  kSecondClassTable = 1,
  kFifthClassTable = 2,
  kOtherClassTable = 3,
  kHeldTable = 4,
  kFallTable = 5,
};

// The case blocks of the state table, in the routine.
constexpr u32 kByClassCase = 0x18E148;
constexpr u32 kByTurnCase = 0x18E1C8;
constexpr u32 kByDashCase = 0x18E244;
constexpr u32 kByHeldCase = 0x18E26C;
constexpr u32 kSingle0Case = 0x18E284;
constexpr u32 kSingle1Case = 0x18E290;
constexpr u32 kByFallCase = 0x18E29C;
constexpr u32 kSingle4Case = 0x18E2E4;
constexpr u32 kSingle8Case = 0x18E2F0;
constexpr u32 kAdjusted5Case = 0x18E2FC;
constexpr u32 kSingle6Case = 0x18E314;
constexpr u32 kAdjusted7Case = 0x18E320;
constexpr u32 kSingle9Case = 0x18E350;
constexpr u32 kSingle10Case = 0x18E35C;
constexpr u32 kSingle11Case = 0x18E368;
constexpr u32 kSingle12Case = 0x18E374;
constexpr u32 kSingle13Case = 0x18E380;
constexpr u32 kSingle14Case = 0x18E38C;
constexpr u32 kSingle15Case = 0x18E398;
constexpr u32 kFirstBySideCase = 0x18E3A4;
constexpr u32 kSecondBySideCase = 0x18E3C0;
constexpr u32 kTurn8Case = 0x18E3E4;
constexpr u32 kTurn9Case = 0x18E3F0;

// Row times nine plus column: kHeldTable with direction 3 gives 4 * 9 + 3 = 39. The direction is
// not checked, and a 9 would land on the first entry of the next table.
Ptr<StateEntry> DirectionEntry(DirectionTable table, i32 direction) {
  return Ptr<StateEntry>(&DirectionStateEntries[0]) + (table * kDirections + direction);
}

// Classes 0 and 3 share a table. Classes without a case of their own, such as 1 and 4, get the
// table that the dash block also uses.
Ptr<StateEntry> ByClass(Ptr<ObjectRecord> object, i32 direction) {
  switch (object->spawn_parameters.Load()->entity_class) {
    case 0:
    case 3: return DirectionEntry(kWalkTable, direction);
    case 2: return DirectionEntry(kSecondClassTable, direction);
    case 5: return DirectionEntry(kFifthClassTable, direction);
    default: return DirectionEntry(kOtherClassTable, direction);
  }
}

// Only the sign of the turn counts; none for no turn.
Ptr<StateEntry> ByTurn(Ptr<ObjectRecord> object, F32 turn) {
  // Class 2 has its own pair, entries 2 and 3, and the other classes use 0 and 1. In each pair the
  // positive turn comes first.
  const bool second = object->spawn_parameters.Load()->entity_class == 2;
  if (turn > 0.0f) return &TurnStateEntries[second ? 2 : 0];
  if (turn < 0.0f) return &TurnStateEntries[second ? 3 : 1];
  return nullptr;
}

// A copy whose second argument is moved on by the entity's own spawn parameters.
Ptr<StateEntry> Adjusted(Ptr<EntityRecord> entity, Ptr<StateEntry> copy, i32 single) {
  // The addition has to be made on a copy: made in SingleStateEntries itself, it would pile up
  // with every call.
  MoveQuad(copy, &SingleStateEntries[single]);
  const u16 offset = entity->object.Load()->spawn_parameters.Load()->weapons[4]->cooldown;
  copy->second = copy->second + offset;
  return copy;
}

// The enumerators count up from 0, so -1 cannot be mistaken for a real block.
constexpr auto kNoBlock = static_cast<StateEntryBlock>(-1);

// The runner's case blocks are the chooser's blocks, one to one.
StateEntryBlock BlockOf(u32 word) {
  // The words held in StateChangeCases are addresses, not block numbers, so they are matched one
  // by one. A word without a match yields kNoBlock, which the runner handles separately.
  switch (word) {
    case kByClassCase: return StateEntryBlock::kByClass;
    case kByTurnCase: return StateEntryBlock::kByTurn;
    case kByDashCase: return StateEntryBlock::kByDash;
    case kByHeldCase: return StateEntryBlock::kByHeld;
    case kSingle0Case: return StateEntryBlock::kSingle0;
    case kSingle1Case: return StateEntryBlock::kSingle1;
    case kByFallCase: return StateEntryBlock::kByFall;
    case kSingle4Case: return StateEntryBlock::kSingle4;
    case kSingle8Case: return StateEntryBlock::kSingle8;
    case kAdjusted5Case: return StateEntryBlock::kAdjusted5;
    case kSingle6Case: return StateEntryBlock::kSingle6;
    case kAdjusted7Case: return StateEntryBlock::kAdjusted7;
    case kSingle9Case: return StateEntryBlock::kSingle9;
    case kSingle10Case: return StateEntryBlock::kSingle10;
    case kSingle11Case: return StateEntryBlock::kSingle11;
    case kSingle12Case: return StateEntryBlock::kSingle12;
    case kSingle13Case: return StateEntryBlock::kSingle13;
    case kSingle14Case: return StateEntryBlock::kSingle14;
    case kSingle15Case: return StateEntryBlock::kSingle15;
    case kFirstBySideCase: return StateEntryBlock::kFirstBySide;
    case kSecondBySideCase: return StateEntryBlock::kSecondBySide;
    case kTurn8Case: return StateEntryBlock::kTurn8;
    case kTurn9Case: return StateEntryBlock::kTurn9;
    default: return kNoBlock;
  }
}

}  // namespace

// The result points into the game's tables, except for the two adjusted blocks, which return
// `copy`; the caller must keep `copy` alive for as long as it uses the entry. None comes back for
// a turn of 0 in kByTurn.
Ptr<StateEntry> ChooseStateEntry(StateEntryBlock block, Ptr<EntityRecord> entity,
                                 Ptr<ObjectRecord> object, i8 direction, F32 turn,
                                 Ptr<StateEntry> copy) {
  switch (block) {
    case StateEntryBlock::kByClass: return ByClass(object, direction);
    case StateEntryBlock::kByTurn: return ByTurn(object, turn);
    case StateEntryBlock::kByDash:
      // While the dash countdown is not 0, the held direction decides and the current one is
      // ignored.
      return DirectionEntry(kOtherClassTable, entity->dash_countdown != 0
                                                  ? entity->held_direction.Load()
                                                  : direction);
    case StateEntryBlock::kByHeld: return DirectionEntry(kHeldTable, entity->held_direction);
    case StateEntryBlock::kSingle0: return &SingleStateEntries[0];
    case StateEntryBlock::kSingle1: return &SingleStateEntries[1];
    case StateEntryBlock::kByFall:
      // Without a direction the vertical speed decides: above 0 gives single entry 2, while 0 or
      // less gives 3. The fall table is therefore read only for real directions.
      if (direction == kNoDirection) {
        return &SingleStateEntries[entity->velocity->y > 0.0f ? 2 : 3];
      }
      return DirectionEntry(kFallTable, direction);
    case StateEntryBlock::kSingle4: return &SingleStateEntries[4];
    case StateEntryBlock::kSingle8: return &SingleStateEntries[8];
    case StateEntryBlock::kAdjusted5: return Adjusted(entity, copy, 5);
    case StateEntryBlock::kSingle6: return &SingleStateEntries[6];
    case StateEntryBlock::kAdjusted7: return Adjusted(entity, copy, 7);
    case StateEntryBlock::kSingle9: return &SingleStateEntries[9];
    case StateEntryBlock::kSingle10: return &SingleStateEntries[10];
    case StateEntryBlock::kSingle11: return &SingleStateEntries[11];
    case StateEntryBlock::kSingle12: return &SingleStateEntries[12];
    case StateEntryBlock::kSingle13: return &SingleStateEntries[13];
    case StateEntryBlock::kSingle14: return &SingleStateEntries[14];
    case StateEntryBlock::kSingle15: return &SingleStateEntries[15];
    case StateEntryBlock::kFirstBySide:
      // The two sides are interleaved across both blocks: entries 4 and 5 serve when the flag is
      // clear, 6 and 7 when it is set.
      return &TurnStateEntries[(entity->weapon_flags & kSecondSide) != 0 ? 6 : 4];
    case StateEntryBlock::kSecondBySide:
      return &TurnStateEntries[(entity->weapon_flags & kSecondSide) != 0 ? 7 : 5];
    case StateEntryBlock::kTurn8: return &TurnStateEntries[8];
    case StateEntryBlock::kTurn9: return &TurnStateEntries[9];
  }
  // Reached only by a value outside the enumerators, such as kNoBlock.
  return nullptr;
}

// A state beyond the table, or a negative one, runs nothing; so does an entry without a routine.
void RunStateChangeEntry::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, i32 state_before,
                               i32 direction_before, F32 turn) {
  // State and direction are read from the entity as they are now, so the caller has to save the
  // earlier values before changing them and pass those in.
  const i8 state = entity->action_mode;
  const i8 direction = entity->move_direction;
  // A change of either one is enough to go on.
  if (state == state_before && direction == direction_before && state != kRepeatedState) return;
  // The cast lets one comparison cover both ends: a state of -1 becomes 4294967295 and fails it
  // just as 28 does.
  if (static_cast<u32>(state) >= kStates) return;
  // Declared here, outside the chooser, because `entry` may point to it until the call at the end
  // has been made.
  Local<StateEntry> copy;
  const u32 word = StateChangeCases[state];
  const StateEntryBlock block = BlockOf(word);
  if (block == kNoBlock) {
    // A word that matches no known block is passed on with the routine's own arguments, and
    // nothing below runs.
    return Self.JumpTo(word, entity, object, state_before, direction_before, turn);
  }
  const Ptr<StateEntry> entry = ChooseStateEntry(block, entity, object, direction, turn, copy);
  if (!entry) return;
  const EntryRoutine routine(entry->routine);
  if (routine.pc == 0) return;
  // The entry supplies three arguments; the object and the turn come from this call.
  routine(object, entry->first, entry->second, entry->third, turn);
}

}  // namespace lifted
