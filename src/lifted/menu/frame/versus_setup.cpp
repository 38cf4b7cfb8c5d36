// The set-up of a two-machine match: once the machines are in step and know each other, they
// trade a check text and then their players' data, which is put in place and loaded.
#include "lifted/flow/boot/main_data.h"
#include "lifted/library/strings/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/versus.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/modes/routines.h"
#include "lifted/network/comm/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/render/textures/routines.h"
#include "lifted/sdk/gs/routines.h"

namespace lifted {
namespace {

GLOBAL(0x4CE7E0, SetupCheckText, char[]);

constexpr i32 kCheckBytes = 128;
constexpr i32 kPollLimit = 7201;  // for both exchanges together

// What a player's side sends: profile, machine, display blocks and image, back to back.
struct VersusPlayerBlock : Record {
  SIZE(0x5C30);
  FIELD(0x0000, profile, u8[0x320]);
  FIELD(0x0320, assembly, u8[0x1290]);
  FIELD(0x15B0, display_1, u8[0x90]);
  FIELD(0x1640, display_2, u8[0xA0]);
  FIELD(0x16E0, display_3, u8[0xA0]);
  FIELD(0x1780, display_4, u8[0x90]);
  FIELD(0x1810, image, u8[0x4420]);
};

struct SetupFrame : Record {
  SIZE(0xB990);
  FIELD(0x0000, local, VersusPlayerBlock);
  FIELD(0x5C30, received, VersusPlayerBlock);
  FIELD(0xB860, local_settings, MatchSettings);
  FIELD(0xB870, received_settings, MatchSettings);
  FIELD(0xB880, check, char[kCheckBytes]);
  FIELD(0xB900, received_check, char[kCheckBytes]);
  FIELD(0xB980, player, i32);
};

// The display blocks of a data area that travel with a player.
struct DisplayBlock {
  i32 block_offset, area_offset, bytes;
};
constexpr DisplayBlock kDisplayBlocks[] = {
    {0x15B0, 0x89B0, 0x90}, {0x1640, 0x8AE0, 0xA0}, {0x16E0, 0x8B80, 0xA0}, {0x1780, 0x8C20, 0x90}};

void Copy(Ptr<void> to, Ptr<void> from, u32 bytes) { MoveBlock(to, from, bytes); }

void PrepareLocalBlock(Ptr<VersusPlayerBlock> block, i32 profile) {
  Copy(block->profile, PlayerProfiles[profile], 0x320);
  Copy(block->assembly, Assemblies[0], 0x1290);
  Copy(block->image, PlayerData[0], 0x4420);
  for (const DisplayBlock& d : kDisplayBlocks) {
    Copy(block.As<void>(d.block_offset), PlayerData[0].As<void>(d.area_offset), d.bytes);
  }
}

// Every failure: its line for a while, then the window and the session are closed.
i32 Fail(i32 line, i32 result, i32 mark) {
  ShowVersusLine(line);
  CloseMessageWindow();
  CommFlushPending();
  CommClockStop();
  CommClose(0);
  MenuResult = mark;
  return result;
}

constexpr i32 kFailed = 3;
i32 TimeoutMark(i32 mode) { return mode == 0 ? 3 : 13; }

// The peer's block: polled once a frame, with the player able to cancel, and one limit for the
// check and the data together. 0 when it has come, else the failure's result.
i32 PollExchange(i32 mode, i32& polls, i32 timeout_line) {
  i32 polled = CommExchangePoll(0);
  for (;;) {
    LoopHead();
    if (polled == 1) return 0;
    if (++polls >= kPollLimit) return Fail(timeout_line, 1, TimeoutMark(mode));
    if (polled < 0) return Fail(2, 4, kFailed);
    if (VersusCancelPressed()) return Fail(3, 5, kFailed);
    MenuFrameNoInput();
    polled = CommExchangePoll(0);
  }
}

// The peer's part numbers, less one, in the row in use of the peer's part table.
void PlacePartTable(Ptr<AssemblyRecord> peer) {
  for (i32 i = 0; i < AssemblyRecord::kSlotCount; ++i) {
    const i32 part = peer->part_ids[i];
    const i32 row = PlayerData[1]->class_file_row;
    PlayerData[1]->class_file_rows[row][i] = part - 1;
  }
}

void PlaceDisplayBlocks(Ptr<VersusPlayerBlock> received) {
  for (const DisplayBlock& d : kDisplayBlocks) {
    Copy(PlayerData[1].As<void>(d.area_offset), received.As<void>(d.block_offset), d.bytes);
  }
}

void PlacePeerData(Ptr<SetupFrame> frame, i32 player) {
  const Ptr<VersusPlayerBlock> received = frame->received;
  if (player == 0) {
    Copy(PlayerProfiles[1], received->profile, 0x320);
    Copy(Assemblies[1], received->assembly, 0x1290);
    Copy(PlayerData[1], received->image, 0x4420);
    LoadAssemblyPartImages(1, 0x600, 0x40);
    UploadMenuTexture(PlayerData[1], 0, 1, 0x600, 0x40);
    UploadMenuTexture(PlayerData[0], 0, 1, 0, 0);
    PlaceDisplayBlocks(received);
    PlacePartTable(Assemblies[1]);
  } else {
    Copy(PlayerProfiles[0], received->profile, 0x320);
    Copy(Assemblies[1], Assemblies[0], 0x1290);  // this machine plays player 1
    Copy(Assemblies[0], received->assembly, 0x1290);
    Copy(PlayerData[1], received->image, 0x4420);
    PlaceDisplayBlocks(received);
    PlacePartTable(Assemblies[0]);
    LoadAssemblyPartImages(0, 0, 0);
    LoadAssemblyPartImages(1, 0x600, 0x40);
    UploadMenuTexture(PlayerData[0], 0, 1, 0x600, 0x40);
    UploadMenuTexture(PlayerData[1], 0, 1, 0, 0);
  }
}

// Player 1's match settings over player 0's.
void TakeSecondPlayersSettings() {
  const i32 timer = Assemblies[1]->battle_timer;
  const u8 setting = Assemblies[1]->unk70;
  const i16 mission = Assemblies[1]->unk22;
  Assemblies[0]->unk22 = mission;
  Assemblies[0]->unk70 = setting;
  Assemblies[0]->battle_timer = timer;
}

}  // namespace

i32 RunCommSessionSetup::Body(i32 mode) {
  const Local<SetupFrame> frame;
  CommClockStart();
  const i32 player = VersusLocalPlayer;
  frame->player = player;
  GameModeFlags->local_player = player;
  CurrentPlayer = player;
  if (mode == 0) PrepareLocalBlock(frame->local, player);
  if (mode == 2) PrepareLocalBlock(frame->local, 2);
  if (mode == 1) {
    frame->local_settings->battle_timer = Assemblies[0]->battle_timer.Load();
    frame->local_settings->unk22 = Assemblies[0]->unk22.Load();
    frame->local_settings->unk70 = Assemblies[0]->unk70.Load();
  }
  OpenMessageWindow();
  SelectMessageLine(1);

  // In step with the peer. There is no limit: the player's cancel ends a wait for a peer that
  // never comes, as a failed link does.
  for (;;) {
    LoopHead();
    const i32 in_step = CommSynchronize(0, 3);
    if (in_step == 1) break;
    if (in_step < 0) return Fail(2, 1, kFailed);
    if (VersusCancelPressed()) return Fail(3, 2, kFailed);
    MenuFrameNoInput();
  }
  if (ExchangePeerIdentity(mode) != 0) return Fail(3, 3, kFailed);

  SelectMessageLine(1);
  CommUpdate();
  i32 polls = 0;
  for (i32 i = 0; i < 14; ++i) frame->check[i] = SetupCheckText[i].Load();
  MemoryFill(frame->check + 14, 0, kCheckBytes - 14);
  for (i32 i = 0; i < 19; ++i) frame->received_check[i] = VersusCheckReceiveText[i].Load();
  MemoryFill(frame->received_check + 19, 0, kCheckBytes - 19);
  CommExchangeBegin(frame->check, frame->received_check, kCheckBytes);
  if (const i32 failed = PollExchange(mode, polls, 5); failed != 0) return failed;
  if (StringCompare(frame->check, frame->received_check) != 0) return Fail(2, 4, kFailed);

  if (mode == 1) {
    CommExchangeBegin(frame->local_settings, frame->received_settings, 16);
  } else {
    CommExchangeBegin(frame->local, frame->received, SizeOf<VersusPlayerBlock>());
  }
  if (const i32 failed = PollExchange(mode, polls, 2); failed != 0) return failed;
  CloseMessageWindow();
  CommClockStop();  // The session stays open for the match.

  const i32 p = frame->player;
  if (p == 0 || p == 1) {
    if (mode == 1) {
      if (p == 1) {
        ScreenMatchSettings->battle_timer = frame->received_settings->battle_timer.Load();
        ScreenMatchSettings->unk22 = frame->received_settings->unk22.Load();
        ScreenMatchSettings->unk70 = frame->received_settings->unk70.Load();
      }
    } else {
      PlacePeerData(frame, p);
      if (mode == 0 && VersusRoleFlag == p) TakeSecondPlayersSettings();
    }
  }
  if (mode == 1) return 0;
  LoadHudTextures(0, HudTexturesB);
  PrepareCommHudImages(0, frame->player);
  sceGsSyncPath(0, 0);
  PrepareCommHudImages(1, frame->player);
  sceGsSyncPath(0, 0);
  return 0;
}

}  // namespace lifted
