// The keys of the screens that show one of a player's three stored builds beside a menu of rows:
// up and down move the cursor round the rows, R1 and L1 show the next or the previous build, whose
// parts then load one a frame while the shown record keeps the parts of the build shown before.
#pragma once

#include "lifted/menu/machine_models/records.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

inline constexpr i32 kStoredBuildParts = 14;  // The part numbers at the start of a stored build.

// Where a screen keeps what a build switch leaves for the load of the new build's parts.
struct StoredBuildSwitch {
  Ptr<i32> part_buffer;  // The new build's parts, until they have loaded.
  Ptr<i32> previous;     // The build shown before the switch.
  Ptr<i32> loading;      // 1 while the new build's parts load.
};

inline Ptr<PlayerDataRecord> StoredBuildOwner() { return SharedScreenRecordPointer; }
inline bool StoredBuildSwitchAllowed() {
  constexpr i32 kSwitchAllowedByte = 3;  // Of MenuScreenStates->unk09.
  return MenuScreenStates->unk09[kSwitchAllowedByte] != 0;
}

// Wraps round the rows: up wraps only below the first row and down only past the last, so a cursor
// left outside the rows moves one row. The cursor goes to the windows' choice word too.
inline void MoveRowCursor(i32 step, i32 rows) {
  constexpr i32 kLoudest = 127;
  PlaySoundEffect(kMenuCursorSound, kLoudest);
  i32 cursor = MenuUnk4685CC + step;
  if (step < 0 && cursor < 0) cursor = rows - 1;
  if (step > 0 && cursor >= rows) cursor = 0;
  MenuUnk4685CC = cursor;
  MenuCursorTable[0] = MenuUnk4685CC;
}

// After a switch the shown build takes over the new build's part words as far as they have
// loaded: the first `loaded` of them, in rising order. The load's step count can stand above the
// fourteen words of the buffer; the copy stops at them rather than run into the next build.
inline void CopyLoadedParts(Ptr<i32> shown, Ptr<i32> part_buffer, i32 loaded) {
  const i32 words = loaded < kStoredBuildParts ? loaded : kStoredBuildParts;
  for (i32 n = 0; n < words; ++n) {
    LoopHead();
    shown[n] = part_buffer[n];
  }
}

// The pad is off until the new build's parts are in; only R1 starts the set-up's step count again.
inline void SwitchStoredBuild(i32 step, const StoredBuildSwitch& at) {
  const i8 shown = StoredBuildOwner()->class_file_row;
  at.previous[0] = shown;
  i8 next = i8(shown + step);
  if (step > 0 && next >= PlayerDataRecord::kEntries) next = 0;
  if (step < 0 && next < 0) next = PlayerDataRecord::kEntries - 1;
  StoredBuildOwner()->class_file_row = next;
  MenuInputPhase = kMenuInputOff;
  at.loading[0] = 1;
  if (step > 0) MenuScreenStep = 0;
  MenuLoadProgress = 0;
  LateBlockIndex = 0;
  EarlyBlockIndex = 0;
  CurrentClassFileRow = StoredBuildOwner()->class_file_rows[StoredBuildOwner()->class_file_row];
  for (i32 n = 0; n < kStoredBuildParts; ++n) {
    LoopHead();
    at.part_buffer[n] = CurrentClassFileRow.Load()[n];
  }
  for (i32 n = 0; n < kStoredBuildParts; ++n) {
    LoopHead();
    CurrentClassFileRow.Load()[n] = StoredBuildOwner()->class_file_rows[at.previous[0]][n];
  }
}

// One key a frame, up first; a new cancel press stops them all, and so does an open dialog. R1 and
// L1 need the switch allowed.
inline void TakeStoredBuildKeys(i32 rows, const StoredBuildSwitch& at) {
  const u64 input = MenuInputBlock[0]->all;
  if ((input & (MenuNewPress(kMenuCircle) | kMenuUp)) == kMenuUp && MenuDialogOpen == 0) {
    MoveRowCursor(-1, rows);
  } else if ((input & (MenuNewPress(kMenuCircle) | kMenuDown)) == kMenuDown &&
             MenuDialogOpen == 0) {
    MoveRowCursor(1, rows);
  } else if ((input & (MenuNewPress(kMenuCircle) | MenuNewPress(kMenuR1))) ==
                 MenuNewPress(kMenuR1) &&
             MenuDialogOpen == 0 && StoredBuildSwitchAllowed()) {
    SwitchStoredBuild(1, at);
  } else if ((input & (MenuNewPress(kMenuCircle) | MenuNewPress(kMenuL1))) ==
                 MenuNewPress(kMenuL1) &&
             MenuDialogOpen == 0 && StoredBuildSwitchAllowed()) {
    SwitchStoredBuild(-1, at);
  }
}

}  // namespace lifted
