// What kind of match is being played and how far it has come.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

enum class GameMode : i8 {
  kMission = 0,
  kLinkVersus = 1,
  kComputerDuel = 2,  // Two machines, of which the computer pilots one.
  kSplitVersus = 3,
  kSplitWithResults = 4,  // Two players, who are paid on a results screen.
  kNetworkVersus = 5,
};

// The end of the game state block, which is cleared on each pass of the main loop. The game
// addresses these fields absolutely, so the offsets are written that way.
struct GameStateBlock : Record {
  static constexpr u32 kAt = 0x2FD2F0;
  SIZE(0x200);
  FIELD(0x2FD2F0 - kAt, reload_count, i16);
  FIELD(0x2FD2F2 - kAt, reload_value, i16);
  FIELD(0x2FD408 - kAt, unk408, u8);
  FIELD(0x2FD409 - kAt, unk409, u8);
  FIELD(0x2FD40A - kAt, unk40A, u8);
  FIELD(0x2FD40B - kAt, unk40B, u8);
  FIELD(0x2FD40C - kAt, input_locked, i8);
  FIELD(0x2FD40D - kAt, match_state, i8);  // 0 while it runs; 3, 4 and 5 end it.
  FIELD(0x2FD40E - kAt, fade_timer, i16);
  FIELD(0x2FD410 - kAt, fade_step, i8);
  FIELD(0x2FD411 - kAt, unk411, u8);
  FIELD(0x2FD412 - kAt, result_code, u8);  // Not 0: the match is over.
  FIELD(0x2FD413 - kAt, letterbox, i8);
  FIELD(0x2FD414 - kAt, letterbox_top, u8);  // lines
  FIELD(0x2FD415 - kAt, letterbox_bottom, u8);
  FIELD(0x2FD416 - kAt, mission_outcome, i8);
  FIELD(0x2FD418 - kAt, unk418, u8);
  FIELD(0x2FD41C - kAt, frame_count, i32);
  FIELD(0x2FD420 - kAt, result_side, u8);  // a player, or 2
  FIELD(0x2FD421 - kAt, hud_hidden, i8);
  FIELD(0x2FD422 - kAt, mode, GameMode);
  FIELD(0x2FD423 - kAt, quit_code, u8);
  FIELD(0x2FD424 - kAt, replay, i8);
  FIELD(0x2FD425 - kAt, pause_stage, i8);
  FIELD(0x2FD426 - kAt, hud_hidden_before_pause, u8);
  FIELD(0x2FD427 - kAt, replay_cut, u8);
  FIELD(0x2FD428 - kAt, unk428, u8);
  FIELD(0x2FD429 - kAt, chosen_by_menu_result_2, u8);
  FIELD(0x2FD42A - kAt, loading_screen_design, u8);
  FIELD(0x2FD42B - kAt, connection_failed, i8);
  FIELD(0x2FD42C - kAt, world_steps, i8);  // The world advances in this frame.
  FIELD(0x2FD42D - kAt, battle_outcome, u8);
  FIELD(0x2FD430 - kAt, local_player, i32);
  FIELD(0x2FD434 - kAt, view, i32);  // 0 and 1 are the players', 2 and 3 the replay cameras'.
  FIELD(0x2FD438 - kAt, unk438, i32);
  FIELD(0x2FD43C - kAt, reward_enabled, i32[2]);
  FIELD(0x2FD444 - kAt, two_players, i8);
  FIELD(0x2FD445 - kAt, depth_markers, i8);

  // Against another console.
  bool IsLinked() const {
    const GameMode current = mode;
    return current == GameMode::kLinkVersus || current == GameMode::kNetworkVersus;
  }
};
GLOBAL(0x2FD2F0, GameModeFlags, GameStateBlock);
GLOBAL(0x497DEB, UnkFadeFlag497DEB, u8);  // Not 0: the failure messages are held back.

GLOBAL(0x31A704, UnkFadeWord31A704, i16);   // Not 0: the failure messages are opened even so.
GLOBAL(0x4D91C0, BattleFrameCounter, u32);  // Counts the frames in which the world steps.
GLOBAL(0x4D920C, WorldHoldCount, i32);      // Frames for which the world stands still.
GLOBAL(0x4D946C, BattleTimer, i32);         // The versus battle's time; -1 for none.

}  // namespace lifted
