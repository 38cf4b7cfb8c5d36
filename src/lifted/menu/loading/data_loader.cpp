// The menu's data, loaded one step a frame behind the loading screen: the text tables, the image
// files of the menu heap, and then the text records of each class.
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/class_text.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/modes/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/files/routines.h"

namespace lifted {
namespace {

// The step rests at this value once everything is in: it is still inside the switch's range, where
// it falls to the default and returns 0.
constexpr i32 kLoaded = 28;
constexpr i32 kSteps = 29;
// Fixed sizes by which the heap pointer moves on, whatever the length of the file read: 0x177000
// is 1,536,000 bytes.
constexpr u32 kImagePackBytes = 0x177000;
constexpr u32 kData3105Bytes = 0x32000;

// Still waiting: no load has finished since the last one started.
constexpr i32 kWaiting = -1;

struct WorkArea : Record {
  SIZE(0x1400);
};

// The file buffer is reused by each table, so a table must be parsed before the next load starts.
// A heap load lands at the current heap pointer and is kept only if Reserve then moves that
// pointer.
enum class To { kFileBuffer, kHeap };

i32 StartLoad(i32 step, i32 file, To to) {
  const Ptr<void> destination = to == To::kHeap ? MenuHeapPointer.Load() : LoadBuffer.Load();
  const i32 started = LoadDiscFile(file, destination, 0, 0);
  MenuLoadStep = step + 1;  // also when the loader was busy and started nothing
  return started;
}

bool LoadFinished() { return DiscLoader->finished_entry != 0; }

// Claims the heap space after the load, not before it, since StartLoad read the file to the
// pointer as it stood. With the pointer at P, step 15 keeps P as MenuDataPack and leaves P +
// 0x177000, where step 16 loads file 3105. Returns the new heap address, not a step.
i32 Reserve(i32 step, u32 bytes, const auto& keep) {
  if (!LoadFinished()) return kWaiting;
  const Ptr<u8> start = MenuHeapPointer;
  MenuHeapPointer = start + static_cast<i32>(bytes);
  keep = std::remove_cvref_t<decltype(keep.Load())>(start.address);
  MenuLoadStep = step + 1;
  return static_cast<i32>((start + static_cast<i32>(bytes)).address);
}

// While the load runs the step stays put, so the next call polls again.
i32 Parse(i32 step, Fn<void(i32)> parser) {
  if (!LoadFinished()) return kWaiting;
  parser(1);
  MenuLoadStep = step + 1;
  return step + 1;
}

bool BuildsSecondArea(i32 mode) { return mode == 5 || mode == 6 || mode == 11; }

i32 SendImagesOfFile3106() {
  if (!LoadFinished()) return kWaiting;
  const i32 mode = MenuMode;
  const i32 initialised = MenuInitialised;
  // The filling copies words of table 3301, whose parser ran at step 9.
  if (mode == 4 || (initialised == 0 && (mode == 10 || mode == 6 || mode == 5 || mode == 11))) {
    FillRowImageBlocks();
  }
  // File 3106 is never reserved: step 20 reads file 3000 over it, so its images must be taken
  // here.
  LoadMenuImages(3106, MenuHeapPointer, 1);
  const Ptr<u8> entry = PackEntryAddress(MenuDataPack, 4).As<u8>();
  // An 8 x 2 image of the pack's fifth entry, to block 0x3C85.
  QueueImageTransfer(entry + 32 + entry.As<i32>(4)[0], 0x3C85, 1, 0, 0, 0, 8, 2);
  MenuLoadStep = 20;
  return 20;
}

i32 SendRowImages() {
  if (!LoadFinished()) return kWaiting;
  const Local<WorkArea> work;
  SendMenuImageToGsFlush(SharedScreenRecordPointer.Load()->row_images, work, 0);
  const i32 row_class = ComputeRecordClass(CurrentClassFileRow);
  PlayerData[0]->row_class = static_cast<u8>(row_class);
  const Ptr<SharedScreenRecord> area = SharedScreenRecordPointer;
  SendMenuImageToGs(area->row_images[area->class_file_row]);
  // The first pass left the index at 14; without this reset step 26 would end at once.
  MenuTextClassIndex = 0;
  MenuLoadStep = 26;
  return 26;
}

i32 BuildSecondAreaRecords() {
  if (BuildsSecondArea(MenuMode)) {
    BuildNextMenuTextRecord();
  } else {
    // The index is still 0 here, so the return below leaves the step at 28 and step 27 is skipped.
    MenuLoadStep = kLoaded;
  }
  if (MenuTextClassIndex < kMenuDataClasses) return 1;
  MenuLoadStep = 27;
  return 27;
}

i32 SecondAreaRowClass() {
  if (!LoadFinished()) return kWaiting;
  const i32 row = PlayerData[1]->class_file_row;
  const i32 row_class = ComputeRecordClass(PlayerData[1]->class_file_rows[row]);
  PlayerData[1]->row_class = static_cast<u8>(row_class);
  MenuLoadStep = kLoaded;
  return row_class;
}

}  // namespace

// One step a call. The steps of the game's table are known, so the switch is on the step.
i32 LoadMenuData::Body() {
  const i32 step = MenuLoadStep;
  // The unsigned cast also turns away a negative step.
  if (static_cast<u32>(step) >= kSteps) return 0;
  // Up to step 21 an even step starts a load and the odd one after it waits for it and uses the
  // file. The return values mix loader results, addresses and steps, so progress shows only in
  // MenuLoadStep.
  switch (step) {
    case 0: return StartLoad(step, 3201, To::kFileBuffer);
    case 1: return Parse(step, LoadMenuTable3201);
    case 2: return StartLoad(step, 3300, To::kFileBuffer);
    case 3: return Parse(step, LoadMenuTable3300);
    case 4: return StartLoad(step, 3303, To::kFileBuffer);
    case 5: return Parse(step, LoadMenuTable3303);
    case 6: return StartLoad(step, 3302, To::kFileBuffer);
    case 7: return Parse(step, LoadMenuTable3302);
    case 8: return StartLoad(step, 3301, To::kFileBuffer);
    case 9: return Parse(step, LoadMenuTable3301);
    case 10: return StartLoad(step, 3200, To::kFileBuffer);
    case 11: return Parse(step, LoadMenuTable3200);
    case 12: return StartLoad(step, 2000, To::kFileBuffer);
    case 13: return Parse(step, LoadMenuTable2000.As<void(i32)>());
    case 14: return StartLoad(step, 3100, To::kHeap);
    case 15: return Reserve(step, kImagePackBytes, MenuDataPack);
    case 16: return StartLoad(step, 3105, To::kHeap);
    case 17: return Reserve(step, kData3105Bytes, MenuHeapData3105);
    case 18: return StartLoad(step, 3106, To::kHeap);
    case 19: return SendImagesOfFile3106();
    case 20: return StartLoad(step, 3000, To::kHeap);
    case 21: return Parse(step, PrepareMenuPlayerRecords);
    case 22: return StartLoad(step, 3202, To::kFileBuffer);
    case 23:
      if (!LoadFinished()) return kWaiting;
      LoadMenuTable3202(1);
      MenuTextClassIndex = 0;
      MenuLoadStep = 24;
      // CopyBlocks advances both counters through the class pass: classes 0-3 take block rows 7-10
      // and classes 9-13 rows 0-5, class 9 using two.
      LateBlockRow = 0;
      EarlyBlockRow = 0;
      return 24;
    case 24:
      // With a wait of 0 a class may take several calls, the index moving only once its file is
      // in.
      LoadMenuTextRecords(0);
      if (MenuTextClassIndex < kMenuDataClasses) return 1;
      MenuLoadStep = 25;
      return 25;
    case 25: return SendRowImages();
    case 26: return BuildSecondAreaRecords();
    case 27: return SecondAreaRowClass();
    default: return 0;  // 28: all is loaded
  }
}

}  // namespace lifted
