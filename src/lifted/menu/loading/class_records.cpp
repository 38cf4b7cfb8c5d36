// The first player's data of one class a call: the class's file is read, and its blocks, images,
// block rows and text record are put where the player's data area says.
#include "lifted/library/support/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/class_text.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/files/routines.h"

namespace lifted {
namespace {

GLOBAL(0x4D9928, MenuTextLoadPending, i32);

}  // namespace

i32 LoadMenuTextRecords::Body(i32 wait) {
  // A class beyond the fourteen has no file, no places and no case: it is only counted.
  if (static_cast<u32>(MenuTextClassIndex.Load()) >= kMenuDataClasses) {
    return MenuTextClassIndex += 1;
  }
  if (MenuTextLoadPending == 0) {
    MenuTextLoadPending = 1;
    const i32 c = MenuTextClassIndex;
    const i32 item = ClassItem(SharedScreenRecordPointer, c);
    const i32 file = item == -1 ? kNoItemFile : FileNumberBases[c] + item;
    LoadDiscFile(file, LoadBuffer, 0, wait);
  }
  const Ptr<u8> file = LoadBuffer.Load().As<u8>();
  if (wait == 0 && DiscLoader->finished_entry == 0) return MenuTextClassIndex;
  MenuTextLoadPending = 0;

  const i32 c = MenuTextClassIndex;
  const Ptr<SharedScreenRecord> area = SharedScreenRecordPointer;
  CopyDataChunks(file, area, c);  // also from the file of a class without an item
  SendImages(file, area, c, ClassFourImages::kUploadedThere);
  CopyBlocks(file, area, c, &EarlyBlockRow, &LateBlockRow);
  if (ClassItem(area, c) != -1) PlaceClassText(file, c);
  return MenuTextClassIndex += 1;
}

}  // namespace lifted
