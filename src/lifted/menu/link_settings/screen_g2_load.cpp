// Screen G2's loader: one step a call, one file a step, for each of the fourteen classes of the row
// of machines in use. A step's file goes where the data area names: its data, its images, its
// blocks and its text record; an empty slot reads the file of no item and takes its data alone.
#include "lifted/library/support/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/link_settings/routines.h"
#include "lifted/menu/loading/class_text.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/files/routines.h"

namespace lifted {

namespace {

inline constexpr u8 kDataChunk = 0;
inline constexpr u8 kTextChunk = 3;
inline constexpr i32 kNoSlot = -1;
inline constexpr i32 kPartnerMark = 128;  // the byte of classes 10 and 11 that an empty slot clears

// Where each class's case begins, as G2CaseTable names them.
constexpr u32 kCaseEntries[kMenuDataClasses] = {0x22AAF0, 0x22AC14, 0x22AD54, 0x22AE78, 0x22AF9C,
                                                0x22B0C0, 0x22B1E4, 0x22B308, 0x22B42C, 0x22B56C,
                                                0x22B690, 0x22B7B4, 0x22B8D8, 0x22BA18};

Ptr<SharedScreenRecord> Area() { return SharedScreenRecordPointer; }

i32 CaseOf(u32 word) {
  for (i32 k = 0; k < kMenuDataClasses; ++k) {
    if (kCaseEntries[k] == word) return k;
  }
  return -1;
}

// The step's data: its first block, and for classes 5 to 9 its second, each copied no further
// than the class's buffer holds; a block that the file lacks is not copied (the game took the words
// in front of the tables for one). The mark says whether a second block came.
void CopyStepData(Ptr<u8> file, i32 c) {
  const Ptr<MenuChunkFile> chunks = file.As<MenuChunkFile>();
  const u32 room = static_cast<u32>(ClassBufferBytes[c]);
  const i32 first = FindByteInList(file, 0, kDataChunk);
  if (first >= 0) {
    const u32 bytes = chunks->lengths[first];
    MemoryCopy(Area()->class_buffers[c][0], file + chunks->offsets[first],
               bytes < room ? bytes : room);
  }
  u8 second_copied = 0;
  if (static_cast<u32>(c - 5) < 5 && first >= 0) {
    const i32 second = FindByteInList(file, first + 1, kDataChunk);
    if (second >= 0) {
      const u32 bytes = chunks->lengths[second];
      MemoryCopy(Area()->class_buffers[c][1], file + chunks->offsets[second],
                 bytes < room ? bytes : room);
      second_copied = 1;
    }
  }
  Area()->class_buffers_filled[c][1] = second_copied;
}

// Classes 10 and 11 without an item: both records of the pair and the area's record lose their
// partner mark.
void ClearPartnerMarks(i32 c) {
  if (c != 10 && c != 11) return;
  const ClassTextPlace& place = kClassTextPlaces[c];
  Ptr<u8>(place.pair + static_cast<u32>(kPartnerMark))[0] = 0;
  Ptr<u8>(place.pair + static_cast<u32>(place.bytes + kPartnerMark))[0] = 0;
  Area().As<u8>(place.area_offset + kPartnerMark)[0] = 0;
}

}  // namespace

// -1 until the step's file is in; then the step after it. A step beyond the fourteen, which the
// screen's task never asks for, only moves the step on.
i32 ScreenG2LoadStep::Body() {
  const i32 step = MenuScreenStep;
  const bool known = static_cast<u32>(step) < kMenuDataClasses;
  if (ScreenG2LoadIssued == 0) {
    ScreenG2LoadIssued = 1;
    const i32 item = known ? ClassItem(Area(), step) : kNoSlot;
    const i32 file = item == kNoSlot ? kNoItemFile : item + FileNumberBases[step];
    LoadDiscFile(file, ScreenG2FileBuffer.Load().As<void>(), 0, 0);
  }
  if (DiscLoader->finished_entry == 0) return -1;
  const Ptr<u8> file = ScreenG2FileBuffer;
  if (known) {
    CopyStepData(file, step);
    SendImages(file, Area(), step, ClassFourImages::kUploadedThere);  // none for an empty slot
    if (step == 2) UploadMenuTexture(Area(), 0, 1, 0, 0);
    CopyBlocks(file, Area(), step, &ScreenG2BlockCountA, &ScreenG2BlockCountB);
    if (ClassItem(Area(), step) == kNoSlot) {
      ClearPartnerMarks(step);
    } else {
      const i32 entry = FindByteInList(file, 0, kTextChunk);
      const u32 word = G2CaseTable[step];
      const i32 c = CaseOf(word);
      if (c < 0) return Self.JumpTo(word);
      PlaceClassTextEntry(file, entry, c);
    }
  }
  const u8 next = static_cast<u8>(static_cast<u8>(MenuScreenStep) + 1);
  ScreenG2LoadIssued = 0;
  MenuScreenStep = static_cast<i8>(next);
  return next;
}

}  // namespace lifted
