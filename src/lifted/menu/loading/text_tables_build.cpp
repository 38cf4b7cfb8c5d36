// Every class's data in one call, with the class files read as they are needed: the first
// player's, then, in the modes of two players, the second's text records.
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/loading/class_text.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/work_buffers.h"

namespace lifted {
namespace {

struct BuildFrame : Record {
  SIZE(0x1410);
  FIELD(0x0000, work, u8[0x1400]);  // for the row images' upload
  FIELD(0x1400, late_row, i32);
  FIELD(0x1404, early_row, i32);
};

i32 FileOf(i32 item, i32 c) { return item == -1 ? kNoItemFile : item + FileNumberBases[c]; }

bool HasSecondPlayer(i32 mode) { return static_cast<u32>(mode - 5) < 2 || mode == 11; }

}  // namespace

// The same steps as the one-class build, but each file is read before its class is built, the
// block rows are counted from 0 here, and class 4's images are moved to its blocks in place and
// then sent as any other.
i32 BuildMenuTextTables::Body() {
  const Local<BuildFrame> frame;
  for (i32 c = 0; c < kMenuDataClasses; ++c) {
    LoopHead();
    const Ptr<SharedScreenRecord> area = SharedScreenRecordPointer;
    LoadMenuFile(FileOf(ClassItem(area, c), c), LoadBuffer);
    const Ptr<u8> file = LoadBuffer.Load().As<u8>();
    CopyDataChunks(file, area, c);
    SendImages(file, area, c, ClassFourImages::kRebasedThere);
    CopyBlocks(file, area, c, &frame->early_row, &frame->late_row);
    if (ClassItem(area, c) != -1) PlaceClassText(file, c);
  }

  SendMenuImageToGsFlush(SharedScreenRecordPointer.Load()->row_images, frame->work, 0);
  PlayerData[0]->row_class = static_cast<u8>(ComputeRecordClass(CurrentClassFileRow));
  const Ptr<SharedScreenRecord> area = SharedScreenRecordPointer;
  SendMenuImageToGs(area->row_images[area->class_file_row]);

  if (HasSecondPlayer(MenuMode)) {
    for (i32 c = 0; c < kMenuDataClasses; ++c) {
      LoopHead();
      LoadMenuFile(FileOf(ClassItem(PlayerData[1], c), c), LoadBuffer);
      const Ptr<u8> file = LoadBuffer.Load().As<u8>();
      if (ClassItem(PlayerData[1], c) == -1) continue;
      PlaceSecondAreaText(file, c);  // the pairs, cut already, are cut once more
    }
  }
  const i32 row = PlayerData[1]->class_file_row;
  const i32 row_class = ComputeRecordClass(PlayerData[1]->class_file_rows[row]);
  PlayerData[1]->row_class = static_cast<u8>(row_class);
  return row_class;
}

}  // namespace lifted
