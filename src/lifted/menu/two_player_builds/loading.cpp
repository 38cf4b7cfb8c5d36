// Screen I's staged loading of a player's data, one class a call, and the two sides' result
// counts that its panels show.
#include "lifted/menu/two_player_builds/records.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/files/routines.h"

namespace lifted {

namespace {

constexpr i32 kNoItem = -1;  // A row's word for a class without an item.

}  // namespace

// The class's file is read into the screen's buffer and installed once it is in. Without the
// wait the call that starts the read, and every one until it has finished, answers -1; with it
// the step ends in the one call. The caller stops at class 14: neither the step nor the row is
// bounded here.
i32 LoadCatalogueStep::Body(i32 slot, i32 wait) {
  const Ptr<PlayerDataRecord> player = PlayerData[slot == 0 ? 0 : 1];
  const i8 waits = i8(wait);
  if (PreviewLoadState->load_started == 0) {
    PreviewLoadState->load_started = 1;
    const i32 row = player->class_file_row;
    const i32 step = PreviewLoadState->category;
    const i32 item = player->class_file_rows[row][step];
    const Ptr<u8> buffer = ScreenILoadBuffer;
    if (item == kNoItem) {
      LoadDiscFile(kNoItemFile, buffer, 0, waits);
    } else {
      LoadDiscFile(item + FileNumberBases[step], buffer, 0, waits);
    }
  }
  if (DiscLoader->finished_entry == 0) {
    if (waits == 0) return -1;
    LoopHead();
  }
  SetUpPreviewCategory(PreviewLoadState->category);
  const u8 loaded = u8(MenuScreenStep.Load());
  const i32 step = PreviewLoadState->category;
  PreviewLoadState->load_started = 0;
  PreviewLoadState->category = step + 1;
  MenuScreenStep = i8(loaded + 1);
  return step + 1;
}

// Side 0 or 1 counts a result of +1 or -1; the answer is the new count before it is cut to 16
// bits, -1 for any other result and 1 for any other side.
i32 TallySideResult::Body(i32 side, i32 result) {
  if (side != 0 && side != 1) return 1;
  i32 tally = 0;
  if (result == 1) {
    tally = side;
  } else if (result == -1) {
    tally = 2 + side;
  } else {
    return -1;
  }
  const i32 count = i32(SideResultTallies[tally].Load()) + 1;
  SideResultTallies[tally] = u16(count);
  return count;
}

}  // namespace lifted
