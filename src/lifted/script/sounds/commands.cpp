// The two script commands that place ambient sounds: each adds a record to its table and finishes.
#include "lifted/script/sounds/routines.h"

namespace lifted {

// The game appends past the end of a full table, over the table after it; a command that finds
// its table full adds nothing.
void ScriptCmdAddSoundPoint::Body(Ptr<ScriptCommandSlot> slot) {
  const i32 n = SoundPointCount;
  if (n < kSoundPoints) {
    const Ptr<SoundPoint> point = &SoundPointTable[n];
    point->position->x = F32::FromBits(slot->operands[1]->value);
    point->position->y = F32::FromBits(slot->operands[2]->value);
    point->position->z = F32::FromBits(slot->operands[3]->value);
    point->slot = i32(slot->operands[0]->value.Load());
    point->radius = F32::FromBits(slot->operands[4]->value);
    SoundPointCount = n + 1;
  }
  slot->opcode = 0;
}

void ScriptCmdAddSoundHeight::Body(Ptr<ScriptCommandSlot> slot) {
  const i32 n = SoundHeightCount;
  if (n < kSoundHeights) {
    const Ptr<SoundHeight> level = &SoundHeightTable[n];
    level->height = F32::FromBits(slot->operands[1]->value);
    level->slot = i32(slot->operands[0]->value.Load());
    level->range = F32::FromBits(slot->operands[2]->value);
    SoundHeightCount = n + 1;
  }
  slot->opcode = 0;
}

}  // namespace lifted
