// The entry that a change of an entity's state or move direction runs: chosen from the game's
// tables by the state, and within it by the direction, the class, the turn, the fall or a flag.
#include "lifted/mission/kinds/routines.h"

namespace lifted {

namespace {

using EntryRoutine = Fn<void(Ptr<ObjectRecord>, u32, u32, u32, F32)>;

constexpr i32 kStates = 28;
constexpr i8 kRepeatedState = 3;  // chosen and run again on every call
constexpr i8 kNoDirection = 8;
constexpr u8 kSecondSide = 0x02;  // of the weapon flags

// The six direction tables, nine entries each, one after the other.
constexpr i32 kDirections = 9;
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

Ptr<StateEntry> DirectionEntry(DirectionTable table, i32 direction) {
  return Ptr<StateEntry>(&DirectionStateEntries[0]) + (table * kDirections + direction);
}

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
  const bool second = object->spawn_parameters.Load()->entity_class == 2;
  if (turn > 0.0f) return &TurnStateEntries[second ? 2 : 0];
  if (turn < 0.0f) return &TurnStateEntries[second ? 3 : 1];
  return nullptr;
}

// A copy whose second argument is moved on by the entity's own spawn parameters.
Ptr<StateEntry> Adjusted(Ptr<EntityRecord> entity, Ptr<StateEntry> copy, i32 single) {
  MoveQuad(copy, &SingleStateEntries[single]);
  const u16 offset = entity->object.Load()->spawn_parameters.Load()->weapons[4]->cooldown;
  copy->second = copy->second + offset;
  return copy;
}

}  // namespace

// A state beyond the table, or a negative one, runs nothing; so does an entry without a routine.
void RunStateChangeEntry::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, i32 state_before,
                               i32 direction_before, F32 turn) {
  const i8 state = entity->action_mode;
  const i8 direction = entity->move_direction;
  if (state == state_before && direction == direction_before && state != kRepeatedState) return;
  if (static_cast<u32>(state) >= kStates) return;
  Local<StateEntry> copy;
  Ptr<StateEntry> entry = nullptr;
  const u32 word = StateChangeCases[state];
  switch (word) {
    case kByClassCase: entry = ByClass(object, direction); break;
    case kByTurnCase: entry = ByTurn(object, turn); break;
    case kByDashCase:
      entry =
          DirectionEntry(kOtherClassTable,
                         entity->dash_countdown != 0 ? entity->held_direction.Load() : direction);
      break;
    case kByHeldCase: entry = DirectionEntry(kHeldTable, entity->held_direction); break;
    case kSingle0Case: entry = &SingleStateEntries[0]; break;
    case kSingle1Case: entry = &SingleStateEntries[1]; break;
    case kByFallCase:
      if (direction == kNoDirection) {
        entry = &SingleStateEntries[entity->velocity->y > 0.0f ? 2 : 3];
      } else {
        entry = DirectionEntry(kFallTable, direction);
      }
      break;
    case kSingle4Case: entry = &SingleStateEntries[4]; break;
    case kSingle8Case: entry = &SingleStateEntries[8]; break;
    case kAdjusted5Case: entry = Adjusted(entity, copy, 5); break;
    case kSingle6Case: entry = &SingleStateEntries[6]; break;
    case kAdjusted7Case: entry = Adjusted(entity, copy, 7); break;
    case kSingle9Case: entry = &SingleStateEntries[9]; break;
    case kSingle10Case: entry = &SingleStateEntries[10]; break;
    case kSingle11Case: entry = &SingleStateEntries[11]; break;
    case kSingle12Case: entry = &SingleStateEntries[12]; break;
    case kSingle13Case: entry = &SingleStateEntries[13]; break;
    case kSingle14Case: entry = &SingleStateEntries[14]; break;
    case kSingle15Case: entry = &SingleStateEntries[15]; break;
    case kFirstBySideCase:
      entry = &TurnStateEntries[(entity->weapon_flags & kSecondSide) != 0 ? 6 : 4];
      break;
    case kSecondBySideCase:
      entry = &TurnStateEntries[(entity->weapon_flags & kSecondSide) != 0 ? 7 : 5];
      break;
    case kTurn8Case: entry = &TurnStateEntries[8]; break;
    case kTurn9Case: entry = &TurnStateEntries[9]; break;
    default: return Self.JumpTo(word, entity, object, state_before, direction_before, turn);
  }
  if (!entry) return;
  const EntryRoutine routine(entry->routine);
  if (routine.pc == 0) return;
  routine(object, entry->first, entry->second, entry->third, turn);
}

}  // namespace lifted
