// Screen D2's loading, its post task and the close routine of its choice dialog, and the menu pack
// loader that several screens share.
#include <algorithm>

#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/files/routines.h"

namespace lifted {
namespace {

constexpr i32 kMenuPackFile = 3104;
constexpr i64 kSectorBytes = 2048;
constexpr i32 kPackHeaderBytes = 16, kPackEntryBytes = 16;
constexpr i32 kImageHeaderBytes = 32;  // Before an image's pixels.
constexpr i32 kTablesDone = 14, kModelDone = 15, kPackDone = 16, kAllDone = 17;

Ptr<i32> CurrentClassRow() {
  const Ptr<SharedScreenRecord> area = SharedScreenRecordPointer;
  const i32 row = area->class_file_row;
  return SharedScreenRecordPointer.Load()->class_file_rows[row];
}

}  // namespace

// Once the screen's task has finished, it and this task leave the tables.
void MenuScreenD2PostTask::Body(i32 /*task*/) {
  const Ptr<ScreenD2Work> work = ScreenDWorkPointer;
  if (work->finished == 0) return;
  const i32 task = work->task;
  ScreenDWorkPointer = nullptr;
  MenuSlotTables->screen_tasks[task] = nullptr;
  MenuSlotTables->screen_post_tasks[task] = nullptr;
}

void ResetScreenD2PackGate::Body() {
  MenuLoadProgress = 0;
  ScreenD2PackReady = 0;
}

// The first choice leaves the screen, and its model fades out and closes.
void ScreenD2DialogCloseRoutine::Body() {
  if (static_cast<i8>(DialogChoiceResult.Load()) != 0) return;
  MenuInputPhase = kMenuInputOff;
  MenuScreenStates->unk01[0] = 0;
  MenuLeaveRequest = 1;
  MenuInputLock = 1;
  MenuFrameReport = 1;
  MenuUnk4685C4 = 0;
  CloseScreenModel();
}

// The pack is taken only as far as the file read into the buffer holds it: no entry past its end,
// and no image whose record does not start inside it. The game followed the count and the offsets
// wherever they led, and a short file left what the buffer held before to be read as the pack.
i32 LoadMenuPackAsync::Body() {
  if (MenuPackLoading == 0) {
    MenuPackLoading = 1;
    LoadDiscFile(kMenuPackFile, MenuPackBuffer.Load(), 0, 0);
  }
  if (DiscLoader->finished_entry == 0) return -1;
  FlushCache(0);
  const i64 file_bytes = i64{ArchiveToc[kMenuPackFile]->sector_count} * kSectorBytes;
  const i64 entries_in_file =
      file_bytes < kPackHeaderBytes ? 0 : (file_bytes - kPackHeaderBytes) / kPackEntryBytes;
  const i32 count = static_cast<i32>(
      std::min<i64>(PackEntryCount(MenuPackBuffer.Load().As<DataPack>()), entries_in_file));
  for (i32 k = 0; k < count; ++k) {
    LoopHead();
    const Ptr<void> image = PackEntryAddress(MenuPackBuffer.Load().As<DataPack>(), k);
    const i64 offset = BytesBetween(MenuPackBuffer.Load(), image);
    if (offset < 0 || offset > file_bytes - kImageHeaderBytes) continue;
    UploadMenuTexture(image, 0, 1, 0, 0);
  }
  MenuPackLoading = 0;
  MenuLoadProgress = MenuLoadProgress + 1;
  return 1;
}

// One call can run several stages: each test reads the step again.
void RunScreenD2LoadSteps::Body() {
  if (MenuLoadProgress <= kTablesDone - 1) {
    LoadSharedScreenTables(CurrentClassRow(), ScreenDAreaPointer, 1, 0, 0, 0, 0, 0);
  }
  if (MenuLoadProgress == kTablesDone) {
    const Ptr<SharedScreenRecord> area = SharedScreenRecordPointer;
    const i32 row = area->class_file_row;
    SendMenuImageToGs(SharedScreenRecordPointer.Load()->entries[row]);
    QueueScreenModel(-1);
    MenuLoadProgress = MenuLoadProgress + 1;
  }
  if (MenuLoadProgress == kModelDone) {
    if (ScreenD2PackReady == 0) LoadMenuPackAsync();
    if (MenuLoadProgress != kPackDone) return;
    ScreenD2PackReady = 1;
    LoopHead();
  }
  if (MenuLoadProgress == kPackDone) {
    MenuScreenStates->unk01[1] = 1;
    MenuInputPhase = kMenuInputOpen;
    MenuLoadProgress = kAllDone;
  }
}

}  // namespace lifted
