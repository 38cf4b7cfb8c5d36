// Fades, the letterbox bars, the control lock and the HUD. The handlers only set the game mode's
// bytes; the screen fade draws them later in the frame.
#include "lifted/records/game_mode.h"
#include "lifted/script/screen/routines.h"

namespace lifted {

namespace {

enum FadeMode : i8 { kFadeOutToBlack = 1, kFadeInFromBlack = 2, kFadeOutToWhite = 6 };
constexpr i32 kFadeDone = 254;  // a counter above this is a finished fade
constexpr i32 kFrames = 0, kTopHeight = 1, kBottomHeight = 2;  // state words of the letterbox

// The three fade commands differ only in their mode. The counter that a later call sees is the one
// that the previous frame's fade left.
void Fade(Ptr<ScriptCommandSlot> slot, FadeMode mode) {
  if (slot->state[0] == 0) {
    GameModeFlags->match_state = mode;
    GameModeFlags->fade_timer = 0;
    GameModeFlags->fade_step = i8(*(&slot->operands[0]->value).As<u8>());
    slot->state[0] = 1;
  }
  if (GameModeFlags->fade_timer > kFadeDone) slot->Finish();
}

}  // namespace

void ScriptCmdSetControlLock::Body(Ptr<ScriptCommandSlot> slot) {
  GameModeFlags->input_locked = 1;
  slot->Finish();
}

void ScriptCmdClearControlLock::Body(Ptr<ScriptCommandSlot> slot) {
  GameModeFlags->input_locked = 0;
  slot->Finish();
}

void ScriptCmdFadeInFromBlack::Body(Ptr<ScriptCommandSlot> slot) { Fade(slot, kFadeInFromBlack); }
void ScriptCmdFadeOutToBlack::Body(Ptr<ScriptCommandSlot> slot) { Fade(slot, kFadeOutToBlack); }
void ScriptCmdFadeOutToWhite::Body(Ptr<ScriptCommandSlot> slot) { Fade(slot, kFadeOutToWhite); }

// The game divides by the frame count; a count of 0 opens the bars fully at once.
void ScriptCmdOpenLetterbox::Body(Ptr<ScriptCommandSlot> slot) {
  GameModeFlags->letterbox = 1;
  const i32 k = i32(slot->state[kFrames].Load()) + 1;
  slot->state[kFrames] = u32(k);
  const i32 frames = slot->Int(2);
  if (frames == 0) {
    GameModeFlags->letterbox_top = u8(slot->Int(0));
    GameModeFlags->letterbox_bottom = u8(slot->Int(1));
    slot->Finish();
    return;
  }
  GameModeFlags->letterbox_top = u8(DivNoTrap(k * slot->Int(0), frames));
  GameModeFlags->letterbox_bottom = u8(DivNoTrap(k * slot->Int(1), frames));
  if (k >= frames) slot->Finish();
}

// The top height doubles as the mark that the heights were taken: with no top bar both are taken
// again on every call. A frame count of 0, which the game divides by, closes them at once.
void ScriptCmdCloseLetterbox::Body(Ptr<ScriptCommandSlot> slot) {
  if (slot->state[kTopHeight] == 0) {
    slot->state[kTopHeight] = GameModeFlags->letterbox_top;
    slot->state[kBottomHeight] = GameModeFlags->letterbox_bottom;
  }
  const i32 k = i32(slot->state[kFrames].Load()) + 1;
  slot->state[kFrames] = u32(k);
  const i32 frames = slot->Int(0);
  if (frames == 0) {
    GameModeFlags->letterbox_top = 0;
    GameModeFlags->letterbox_bottom = 0;
    GameModeFlags->letterbox = 0;
    slot->Finish();
    return;
  }
  GameModeFlags->letterbox_top =
      u8(DivNoTrap(i32(slot->state[kTopHeight].Load()) * (frames - k), frames));
  GameModeFlags->letterbox_bottom =
      u8(DivNoTrap(i32(slot->state[kBottomHeight].Load()) * (frames - k), frames));
  if (k >= frames) {
    GameModeFlags->letterbox = 0;
    slot->Finish();
  }
}

void ScriptCmdSetHudVisible::Body(Ptr<ScriptCommandSlot> slot) {
  GameModeFlags->hud_hidden = slot->Int(0) == 0 ? 1 : 0;
  slot->Finish();
}

}  // namespace lifted
