// One kind's share of a text pack: its data records into the buffers that the menu's data area
// names, its images to GS memory, its blocks into the block rows, and its text record into the
// kind's pair and the data area.
#include "lifted/library/support/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/class_text.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/text/record_copy.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"

namespace lifted {
namespace {

// Where each kind's text record is placed, by the word that the kind's entry holds.

constexpr u32 kTextRecordBodies[kMenuDataClasses] = {
    0x211FC4, 0x2120E0, 0x212218, 0x212334, 0x21246C, 0x2125A4, 0x2126C0,
    0x2127DC, 0x2128F8, 0x212A30, 0x212B4C, 0x212C68, 0x212D84, 0x212EBC};

enum EntryType : u8 { kDataEntry = 0, kImageEntry = 1, kBlockEntry = 2, kTextEntry = 3 };

constexpr i32 kImageKind = 2;         // also uploads the data area's own image
constexpr i32 kCopiedImageKind = 11;  // keeps a copy of each image
constexpr i32 kTwoBlockKind = 9;
constexpr i32 kMostImages = 4;
constexpr i32 kEarlyRows = 7;  // kinds 0-3 fill the rows from the eighth on
constexpr u32 kBlockBytes = 0x8000;
constexpr u32 kCopiedImageBytes = 0x18000;
constexpr u32 kNoData = 0xFFFFFFFF;

Ptr<SharedScreenRecord> Area() { return SharedScreenRecordPointer; }
bool Selected(i32 kind) { return ClassItem(Area(), kind) != -1; }

// A pack's entry: its data and its length.
Ptr<u8> EntryData(Ptr<u8> pack, i32 index) {
  return pack + pack.As<MenuChunkFile>()->offsets[index];
}
u32 EntryBytes(Ptr<u8> pack, i32 index) { return pack.As<MenuChunkFile>()->lengths[index]; }

// The first data record, and the second of kinds 5 to 9. An entry the pack lacks is not copied.
void CopyDataRecords(Ptr<u8> pack, i32 kind) {
  const i32 first = FindByteInList(pack, 0, kDataEntry);
  if (first >= 0) {
    MemoryCopy(Area()->class_buffers[kind][0], EntryData(pack, first), EntryBytes(pack, first));
    Area()->class_buffers_filled[kind][0] = 1;
  }
  if (static_cast<u32>(kind - 5) >= 5) {
    Area()->class_buffers_filled[kind][1] = 0;
    return;
  }
  const i32 second = first < 0 ? first : FindByteInList(pack, first + 1, kDataEntry);
  if (second < 0) return;
  MemoryCopy(Area()->class_buffers[kind][1], EntryData(pack, second), EntryBytes(pack, second));
  Area()->class_buffers_filled[kind][1] = 1;
}

struct Uploads {
  u32 texture_base;
  u32 palette_base;
  u8 route;
  i32 placement;
};

// Up to four images, while the kind stays selected.
void UploadImages(Ptr<u8> pack, i32 kind, const Uploads& uploads) {
  i32 start = 0;
  for (i32 count = 0; count < kMostImages;) {
    LoopHead();
    const i32 index = FindByteInList(pack, start, kImageEntry);
    if (index < 0 || static_cast<u32>(pack.As<MenuChunkFile>()->offsets[index]) == kNoData) return;
    const Ptr<u8> image = EntryData(pack, index);
    if (uploads.placement == 0) {
      UploadMenuTexture(image, 0, uploads.route, uploads.texture_base, uploads.palette_base);
    } else {
      UploadMenuTextureB(image, 0, static_cast<u32>(static_cast<i8>(uploads.route)),
                         uploads.texture_base, uploads.palette_base);
    }
    if (kind == kCopiedImageKind) {
      const Ptr<u8> copy = Area()->class11_image_buffer;
      Area()->class11_image_copy = copy;
      CopyInSteps(copy, image, kCopiedImageBytes);
    }
    ++count;
    start = index + 1;
    if (!Selected(kind)) return;
  }
}

// Kinds 0 to 3 have a row of their own; kinds 9 to 13 take the next rows, selected or not.
void CopyBlocks(Ptr<u8> pack, i32 kind) {
  if (static_cast<u32>(kind) < 4 && Selected(kind)) {
    const i32 index = FindByteInList(pack, 0, kBlockEntry);
    if (index >= 0) {
      CopyInSteps(Area()->block_rows[kEarlyRows + kind]->buffer, EntryData(pack, index),
                  kBlockBytes);
    }
  }
  if (static_cast<u32>(kind - 9) >= 5) return;
  const i32 blocks = kind == kTwoBlockKind ? 2 : 1;
  if (!Selected(kind)) {
    NextBlockRow = NextBlockRow + blocks;
    return;
  }
  i32 start = 0;  // below 0 once the pack has run out of blocks
  for (i32 b = 0; b < blocks; ++b) {
    const i32 index = start < 0 ? start : FindByteInList(pack, start, kBlockEntry);
    const i32 row = NextBlockRow;
    if (index >= 0) {
      CopyInSteps(Area()->block_rows[row]->buffer, EntryData(pack, index), kBlockBytes);
    }
    NextBlockRow = NextBlockRow + 1;
    start = index < 0 ? index : index + 1;
  }
}

}  // namespace

void BuildMenuTextRecordsB::Body(i32 kind, Ptr<u8> pack, u32 texture_base, u32 palette_base,
                                 i32 route, i32 placement) {
  if (MenuTextBuildBusy == 0) MenuTextBuildBusy = 1;
  // A kind beyond the fourteen would index the data area's tables past their ends.
  if (static_cast<u32>(kind) < kMenuDataClasses) {
    CopyDataRecords(pack, kind);
    const Uploads uploads{texture_base, palette_base, static_cast<u8>(route), placement};
    if (Selected(kind)) UploadImages(pack, kind, uploads);
    if (kind == kImageKind) {
      UploadMenuTexture(Area(), 0, 1, uploads.texture_base, uploads.palette_base);
    }
    CopyBlocks(pack, kind);
    if (Selected(kind)) {
      const i32 text = FindByteInList(pack, 0, kTextEntry);
      const u32 body = TextRecordBodies[kind];
      i32 place = 0;
      while (place < kMenuDataClasses && kTextRecordBodies[place] != body) ++place;
      if (place == kMenuDataClasses) {
        return Self.JumpTo(body, kind, pack, texture_base, palette_base, route, placement);
      }
      PlaceClassTextEntry(pack, text, place);
    }
  }
  MenuTextBuildBusy = 0;
}

}  // namespace lifted
