// What screen I's task and its preview set-up share: the words through which the menus find the
// player being worked on, and the copies that the two make in passes of 32 bytes.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/two_player_builds/records.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"

namespace lifted {

// Record n of table 3300. The look-up answers record 0 for a missing key, and a record past the
// table's end would be read from whatever follows it: such a text is the table's last.
inline Ptr<u8> Text3300(i32 n) {
  constexpr i32 kRecords = 512;
  return MenuTexts3300[n < kRecords ? n : kRecords - 1]->text.As<u8>();
}

// Classes 5 to 9 have a second data buffer.
inline i32 ClassBuffersOf(i32 k) { return k >= 5 && k <= 9 ? 2 : 1; }

// No call lies between these stores, so their order is not seen.
inline void PointAtPlayer(i32 p) {
  const Ptr<PlayerDataRecord> player = PlayerData[p];
  SharedScreenRecordPointer = player;
  MenuProfileRecord = PlayerProfiles[p];
  CurrentClassFileRow = player->class_file_rows[player->class_file_row];
  ItemFlagTable1 = player->blocks[0];
  ItemFlagTable2 = player->blocks[1];
  ItemFlagTable0 = player->blocks[2];
  ScreenIPreviewPlayer = p;
}

// An ascending copy with a preemption check before each pass of 32 bytes, and the rest of a
// size that is no multiple of 32 after the last. The buffers never overlap, so the game's 64-bit
// moves copy the same bytes as this.
inline void CopyInPasses(Ptr<u8> to, Ptr<u8> from, u32 bytes) {
  constexpr u32 kPass = 32;
  const u32 whole = bytes / kPass * kPass;
  for (u32 done = 0; done < whole; done += kPass) {
    LoopHead();
    MoveBlock(to + i32(done), from + i32(done), kPass);
  }
  if (whole < bytes) MoveBlock(to + i32(whole), from + i32(whole), bytes - whole);
}

}  // namespace lifted
