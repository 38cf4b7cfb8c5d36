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

}  // namespace

// The integers are worked out afresh from their start and the calls before this one, so they end
// one step short of their targets. The game reaches past the 32 settings with a larger index; such
// a command changes nothing and ends.
void ScriptCmdInterpolateParamEntry::Body(Ptr<ScriptCommandSlot> slot) {
  const i32 index = slot->Int(0);
  if (u32(index) >= u32(kSettings)) return slot->Finish();
  const Ptr<FogEntry> entry = &CurrentMission.Load()->fog_table[index];
  const Ptr<i32> ints = &entry->components->x;
  if (slot->state[kFirstCount] == 0) {
    for (i32 j = 0; j < 3; ++j) slot->state[kStartInts + j] = u32(ints[j].Load());
    slot->state[kFirstCount] = u32(slot->Int(6));
    const F32 n = ToFloat(slot->Int(6));
    slot->state[kFloatSteps] = ((slot->Float(1) - entry->offset) / n).bits;
    slot->state[kFloatSteps + 1] = ((slot->Float(2) - entry->scale) / n).bits;
    for (i32 j = 0; j < 3; ++j) {
      slot->state[kIntSteps + j] = ((ToFloat(slot->Int(3 + j)) - ToFloat(ints[j])) / n).bits;
    }
  }
  entry->offset += slot->StateFloat(kFloatSteps);
  entry->scale += slot->StateFloat(kFloatSteps + 1);
  const F32 k = ToFloat(i32(slot->state[kFirstCount].Load()) - slot->Int(6));
  for (i32 j = 0; j < 3; ++j) {
    ints[j] = i32(slot->state[kStartInts + j].Load()) + Trunc(slot->StateFloat(kIntSteps + j) * k);
  }
  const i32 left = slot->Int(6) - 1;
  slot->operands[6]->value = u32(left);
  if (left <= 0) slot->Finish();
}

// Held back while the mission is ending.
void ScriptCmdShowMissionText::Body(Ptr<ScriptCommandSlot> slot) {
  if (GameModeFlags->mission_outcome != 0) return;
  MessageBoxOpenText(&CurrentMission.Load()->texts[slot->Int(1)]->characters[0], slot->Int(0));
  slot->Finish();
}

void ScriptCmdWaitButtons::Body(Ptr<ScriptCommandSlot> slot) {
  if ((u32(slot->Int(0)) & PadEdgeWords[0]->held) != 0) slot->Finish();
}

// An end once set stays.
void ScriptCmdSetMissionEndStatus::Body(Ptr<ScriptCommandSlot> slot) {
  if (GameModeFlags->mission_outcome == 0) {
    const i32 code = slot->Int(0);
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
  slot->Finish();
}

void ScriptCmdStartBgmStream::Body(Ptr<ScriptCommandSlot> slot) {
  StartBgmStream(slot->Int(0), 0);
  slot->Finish();
}

void ScriptCmdShowMessage::Body(Ptr<ScriptCommandSlot> slot) {
  MessageBoxOpen(slot->Int(0));
  slot->Finish();
}

void ScriptCmdLoadSoundBank::Body(Ptr<ScriptCommandSlot> slot) {
  LoadSoundBank(slot->Int(0));
  slot->Finish();
}

}  // namespace lifted
