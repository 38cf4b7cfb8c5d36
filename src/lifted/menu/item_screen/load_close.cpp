// The item screen's load step, which brings in the selected item's list file with its image and
// texts, and its close step, which keeps the slot's cost total and ends the screen.
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/item_screen/records.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/pads/routines.h"

namespace lifted {

namespace {

constexpr i32 kItemGroup = 14;
constexpr u8 kImageEntry = 1;
constexpr u8 kTextEntry = 3;
constexpr i32 kNoImage = 119;  // An image record that starts so is not uploaded.
constexpr i32 kListStaged = 30;
constexpr i32 kItemBlocks = kItemGroup + 7;  // The item list's place in the block tables.

// The entry of that type, or null when the file's list of types has none.
Ptr<u8> EntryOfType(Ptr<DialogBufferEntry> file, u8 type) {
  const i32 i = FindByteInList(file.As<u8>(), 0, type);
  if (i < 0) return nullptr;
  return file.As<u8>(file->offsets[i]);
}

// Cuts a text field at its first blank. The field's text may run on to the record's end; with no
// blank before it the field stays as it is, where the game's search went on past the record.
void CutAtBlank(u32 field) {
  const Ptr<char> record = StagedTextRecord().As<char>();
  for (u32 i = field; i < CaptionTextBlock::kSize; ++i) {
    if (record[i] == ' ') {
      TruncateAtFirstSpace(record + field);
      return;
    }
  }
}

}  // namespace

i32 ScreenNLoadStep::Body() {
  if (ListFileLoadIssued == 0) {
    ListFileLoadIssued = 1;
    LoadDiscFile(SelectedItemIndex + FileNumberBases[kItemGroup], DialogBufferEntryA.Load(), 0, 0);
  }
  if (DiscLoader->finished_entry == 0) return -1;
  MenuScreenStep = kListStaged;
  const Ptr<DialogBufferEntry> file = DialogBufferEntryA;
  // A file without an image or a text record keeps what the screen last showed in their place.
  const Ptr<u8> image = EntryOfType(file, kImageEntry);
  if (image && (*image.As<i32>()).Load() != kNoImage) {
    UploadMenuTextureB(image, 0, 1, MenuTextureBankTable->bank0_textures[kItemBlocks],
                       MenuTextureBankTable->bank0_palettes[kItemBlocks]);
  }
  // The item group has no kind record to copy over, so nothing is copied before the texts.
  const Ptr<u8> texts = EntryOfType(file, kTextEntry);
  if (texts) {
    MoveBlock(StagedTextRecord().As<u8>(), texts, CaptionTextBlock::kSize);
    CutAtBlank(0);
    CutAtBlank(CaptionTextBlock::kSecondText);
  }
  return 1;
}

void ScreenNCloseStep::Body(i32) {
  if (ScreenNWorkRecordPtr.Load()->close_requested == 0) return;
  const Ptr<SharedScreenRecord> record = SharedScreenRecordPointer;
  const i32 slot = record->class_file_row;
  *(record->halfwords + slot) = static_cast<u16>(ItemCostTotal.Load());
  PadClearRepeat(0, 0, kMenuUp);
  PadClearRepeat(0, 0, kMenuDown);
  PadClearRepeat(1, 0, kMenuUp);
  PadClearRepeat(1, 0, kMenuDown);
  const i32 task = ScreenNWorkRecordPtr.Load()->task_index;
  ScreenNWorkRecordPtr = nullptr;
  RemoveScreenTasks(task);
  BeginScreenTask(1);
}

}  // namespace lifted
