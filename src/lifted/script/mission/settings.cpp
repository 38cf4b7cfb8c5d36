// A mission setting moved toward its targets over frames, the mission's messages and its end, a
// wait for buttons, and the mission's music and sound bank.
#include "lifted/hud/message_box/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/mission.h"
#include "lifted/records/pad.h"
#include "lifted/script/mission/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

constexpr i32 kSettings = 32;
// State words of the interpolation: the count at the start, the integers' start values, and the
// steps of the two floats and the three integers.
constexpr i32 kFirstCount = 0, kStartInts = 1, kFloatSteps = 7, kIntSteps = 9;

// The end codes that close the mission without its end message.
constexpr i32 kQuietSuccess = 6, kQuietFailure = 5;
constexpr i8 kSuccess = 1, kFailure = 3;

i32 IntOf(Ptr<ScriptCommandSlot> slot, i32 i) { return i32(slot->operands[i]->value.Load()); }
F32 FloatOf(Ptr<ScriptCommandSlot> slot, i32 i) { return F32::FromBits(slot->operands[i]->value); }
F32 StateFloat(Ptr<ScriptCommandSlot> slot, i32 j) { return F32::FromBits(slot->state[j]); }
void Finish(Ptr<ScriptCommandSlot> slot) { slot->opcode = 0; }

}  // namespace

// The integers are worked out afresh from their start and the calls before this one, so they end
// one step short of their targets. The game reaches past the 32 settings with a larger index; such
// a command changes nothing and ends.
void ScriptCmdInterpolateParamEntry::Body(Ptr<ScriptCommandSlot> slot) {
  const i32 index = IntOf(slot, 0);
  if (u32(index) >= u32(kSettings)) return Finish(slot);
  const Ptr<FogEntry> entry = &CurrentMission.Load()->fog_table[index];
  const Ptr<i32> ints = &entry->components->x;
  if (slot->state[kFirstCount] == 0) {
    for (i32 j = 0; j < 3; ++j) slot->state[kStartInts + j] = u32(ints[j].Load());
    slot->state[kFirstCount] = u32(IntOf(slot, 6));
    const F32 n = ToFloat(IntOf(slot, 6));
    slot->state[kFloatSteps] = ((FloatOf(slot, 1) - entry->offset) / n).bits;
    slot->state[kFloatSteps + 1] = ((FloatOf(slot, 2) - entry->scale) / n).bits;
    for (i32 j = 0; j < 3; ++j) {
      slot->state[kIntSteps + j] = ((ToFloat(IntOf(slot, 3 + j)) - ToFloat(ints[j])) / n).bits;
    }
  }
  entry->offset += StateFloat(slot, kFloatSteps);
  entry->scale += StateFloat(slot, kFloatSteps + 1);
  const F32 k = ToFloat(i32(slot->state[kFirstCount].Load()) - IntOf(slot, 6));
  for (i32 j = 0; j < 3; ++j) {
    ints[j] = i32(slot->state[kStartInts + j].Load()) + Trunc(StateFloat(slot, kIntSteps + j) * k);
  }
  const i32 left = IntOf(slot, 6) - 1;
  slot->operands[6]->value = u32(left);
  if (left <= 0) Finish(slot);
}

// Held back while the mission is ending.
void ScriptCmdShowMissionText::Body(Ptr<ScriptCommandSlot> slot) {
  if (GameModeFlags->mission_outcome != 0) return;
  MessageBoxOpenText(&CurrentMission.Load()->texts[IntOf(slot, 1)]->characters[0], IntOf(slot, 0));
  Finish(slot);
}

void ScriptCmdWaitButtons::Body(Ptr<ScriptCommandSlot> slot) {
  if ((u32(IntOf(slot, 0)) & PadEdgeWords[0]->held) != 0) Finish(slot);
}

// An end once set stays.
void ScriptCmdSetMissionEndStatus::Body(Ptr<ScriptCommandSlot> slot) {
  if (GameModeFlags->mission_outcome == 0) {
    const i32 code = IntOf(slot, 0);
    if (code == kQuietSuccess) {
      GameModeFlags->unk428 = 1;
      GameModeFlags->mission_outcome = kSuccess;
    } else if (code == kQuietFailure) {
      GameModeFlags->unk428 = 1;
      GameModeFlags->mission_outcome = kFailure;
    } else {
      GameModeFlags->mission_outcome = i8(code);
    }
  }
  Finish(slot);
}

void ScriptCmdStartBgmStream::Body(Ptr<ScriptCommandSlot> slot) {
  StartBgmStream(IntOf(slot, 0), 0);
  Finish(slot);
}

void ScriptCmdShowMessage::Body(Ptr<ScriptCommandSlot> slot) {
  MessageBoxOpen(IntOf(slot, 0));
  Finish(slot);
}

void ScriptCmdLoadSoundBank::Body(Ptr<ScriptCommandSlot> slot) {
  LoadSoundBank(IntOf(slot, 0));
  Finish(slot);
}

}  // namespace lifted
