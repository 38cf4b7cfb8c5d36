// Screen F's image pack step, which holds every frame back until a disc load has finished and the
// pack's images are in the GS, and its loading step: file 3100, the shared screen tables, file
// 3000 and the chosen image, in the background of the opening.
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/map_screen/update_steps.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/files/routines.h"

namespace lifted::screen_f {

namespace {

constexpr i32 kDataPackFile = 3100;
constexpr i32 kModelsFile = 3000;
constexpr i32 kPackEntrySentAtOnce = 4;
constexpr i32 kFirstSetUp = 1;

// The shared load step word: -1 while file 3100 loads, 0 to 13 the steps of the shared tables,
// then file 3000 is started, awaited, and the chosen image sent.
constexpr i32 kWaitingForDataPack = -1;
constexpr u32 kLastTableStep = 13;
constexpr i32 kStartModels = 14;
constexpr i32 kWaitingForModels = 15;
constexpr i32 kSendChosenImage = 16;

// The lowest bytes of the update's frame, where the image upload does its work.
struct ImageUploadWork : Record {
  SIZE(0x1400);
};

bool LoadFinished() { return DiscLoader->finished_entry != 0; }

void StartDataPack() {
  LoadDiscFile(kDataPackFile, MenuDataPack.Load(), 0, 0);
  CurrentScreenF()->load_step += 1;
  MenuLoadProgress = kWaitingForDataPack;
}

// Entry 4 of file 3100 goes to the GS at once: an 8 x 2 image of 32-bit pixels at block 0x3C85.
void SendDataPackImage() {
  CurrentScreenF()->load_step += 1;
  MenuLoadProgress = 0;
  const Ptr<u8> entry = PackEntryAddress(MenuDataPack, kPackEntrySentAtOnce).As<u8>();
  QueueImageTransfer(entry + entry.As<i32>(4)[0] + 32, 0x3C85, 1, 0, 0, 0, 8, 2);
}

void SendChosenImage() {
  const Local<ImageUploadWork> work;
  {
    const Ptr<SharedScreenRecord> p = SharedScreenRecordPointer;
    SendMenuImageToGsFlush(p->entries[p->class_file_row], work, 0);
  }
  const i32 row_class = ComputeRecordClass(CurrentClassFileRow);
  SharedScreenRecordPointer.Load()->row_class = static_cast<u8>(row_class);
  {
    const Ptr<SharedScreenRecord> p = SharedScreenRecordPointer;
    SendMenuImageToGs(p->entries[p->class_file_row]);
  }
  MenuLoadProgress += 1;
  CurrentScreenF()->load_phase = 2;
}

}  // namespace

bool ImagePackStep() {
  if (MenuScreenStates->unk00 == kFirstSetUp) return false;
  if (CurrentScreenF()->unk1404 != 0) return false;
  const i32 sent =
      UploadMenuImagesWhenLoaded(CurrentScreenF()->file3106_buffer.Load().As<DataPack>());
  if (sent < 0) return true;
  CurrentScreenF()->unk1404 = 1;
  return false;
}

void LoadingStep() {
  if (CurrentScreenF()->load_step == 0) StartDataPack();
  if (static_cast<i8>(CurrentScreenF()->load_step.Load()) == 1 && LoadFinished()) {
    SendDataPackImage();
  }
  {
    const Ptr<SharedScreenRecord> p = SharedScreenRecordPointer;
    if (static_cast<u32>(MenuLoadProgress.Load()) <= kLastTableStep) {
      LoadSharedScreenTables(p->parts[p->class_file_row].As<i32>(), LoadBuffer.Load().As<u8>(), 1,
                             0, 0, 0, 0, 2);
    }
  }
  if (MenuLoadProgress == kStartModels) {
    LoadDiscFile(kModelsFile, MenuPack3000.Load(), 0, 0);
    MenuLoadProgress += 1;
  }
  if (MenuLoadProgress == kWaitingForModels && LoadFinished()) MenuLoadProgress = kSendChosenImage;
  if (MenuLoadProgress == kSendChosenImage) SendChosenImage();
}

}  // namespace lifted::screen_f
