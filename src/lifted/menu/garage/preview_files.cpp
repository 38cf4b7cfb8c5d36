// The preview files of the parts panel: each part's pack of a model, its images and the models of
// the categories, loaded by turns into two buffers and taken apart into the panel's work record.
#include "lifted/library/support/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/system/files/routines.h"

namespace lifted {
namespace {

constexpr i32 kNoPartFile = 3790;
constexpr i32 kLoaderBusy = 2, kLoadStarted = 3;
constexpr u8 kModelEntry = 0, kImageEntry = 1, kCategoryEntry = 2;
constexpr u32 kImageNotCopied = 119;

// The pack's entries: a kind byte each from +6, their sizes from +0x14 and offsets from +0x34
// (the last two sizes are the first two offsets).
struct GaragePreviewPack : Record {
  FIELD(0x14, sizes, u32[10]);
  FIELD(0x34, offsets, u32[10]);
};

Ptr<u8> EntryAddress(Ptr<u8> pack, i32 entry) {
  return pack + static_cast<i32>(pack.As<GaragePreviewPack>()->offsets[entry].Load());
}

}  // namespace

i32 LoadGaragePreviewFile::Body() {
  if (DiscLoader->finished_entry == 0) {
    GaragePreviewLoadStatus = kLoaderBusy;
    return kLoaderBusy;
  }
  if (GaragePreviewFiles->next_buffer != 0) {
    GaragePreviewFiles->last_load = GaragePreviewFiles->buffer_b;
    GaragePreviewFiles->next_buffer = 0;
  } else {
    GaragePreviewFiles->last_load = GaragePreviewFiles->buffer_a;
    GaragePreviewFiles->next_buffer = 1;
  }
  const i32 category = GarageCursorSlot;
  GaragePreviewLoadStatus = kLoadStarted;
  const i32 part = PartSlotTables[0][category];
  const i32 file = part == kEmptySlot ? kNoPartFile : part + FileNumberBases[category];
  return LoadDiscFile(file, GaragePreviewFiles->last_load, 0, 0);
}

void UnpackGaragePreviewFile::Body() {
  const Ptr<u8> pack = GaragePreviewFiles->pack;
  i32 start = 0;
  i32 image = 0;
  for (; image < GaragePartsPanelWork::kImages; ++image) {
    LoopHead();
    const i32 entry = FindByteInList(pack, start, kImageEntry);
    if (entry < 0) break;
    start = entry + 1;
    const Ptr<u8> from = EntryAddress(pack, entry);
    if (from.As<u32>()[0] == kImageNotCopied) continue;
    // The file gives the size; the game copies it whole. An image larger than its buffer would
    // run into the next one and past the record, so the copy stops at the buffer's end.
    u32 bytes = pack.As<GaragePreviewPack>()->sizes[entry];
    if (bytes > GaragePartsPanelWork::kImageBytes) bytes = GaragePartsPanelWork::kImageBytes;
    const Ptr<u8> buffer = GaragePartsPanelWorkPointer.Load()->image_buffers[image];
    MemoryCopy(buffer, from, bytes);
    GaragePartsPanelWorkPointer.Load()->images[image] = buffer;
  }
  const u32 category = static_cast<u32>(GarageCursorSlot.Load());
  const bool with_model = category <= 4 || (category >= 9 && category <= 13);
  if (with_model && PartSlotTables[1][static_cast<i32>(category)] != kEmptySlot) {
    i32 model = FindByteInList(pack, 0, kCategoryEntry);
    const i32 again = GarageCursorSlot;
    // A search that finds nothing answers -1 or -2: the game would go on from there, and take an
    // earlier entry or read an offset from before the table. A pack without the entry the
    // category asks for gives no model here.
    if (again == 9 && model >= 0) {
      const i32 second = FindByteInList(pack, model + 1, kCategoryEntry);
      model = second < 0 ? second : FindByteInList(pack, second + 1, kCategoryEntry);
    } else if (again >= 10 && again <= 13 && model >= 0) {
      model = FindByteInList(pack, model + 1, kCategoryEntry);
    }
    if (model >= 0) {
      GaragePartsPanelWorkPointer.Load()->category_model = EntryAddress(pack, model);
      GaragePartsPanelWorkPointer.Load()->unkA4C = 0;
    }
  }
  for (i32 j = image; j < GaragePartsPanelWork::kImages; ++j) {
    GaragePartsPanelWorkPointer.Load()->images[j] = Ptr<u8>();
  }
  GaragePartsPanelWorkPointer.Load()->unkA64 = 0;
  GaragePartsPanelWorkPointer.Load()->unkA60 = 0;
  const i32 model = FindByteInList(pack, 0, kModelEntry);
  if (model >= 0) GaragePartsPanelWorkPointer.Load()->model = EntryAddress(pack, model);
}

}  // namespace lifted
