// Screen I's catalogue loader: one category a call, its file read into the buffer and, once it is
// in, its data chunks copied into a slot, its images sent to the GS, its 32 KB blocks copied into
// the slot's block rows and its record installed through the category's case.
#include "lifted/library/support/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/class_text.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/two_player_builds/players.h"
#include "lifted/menu/two_player_builds/records.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/files/routines.h"

namespace lifted {

namespace {

enum ChunkKind : u8 { kDataChunk = 0, kImageChunk = 1, kBlockChunk = 2, kRecordChunk = 3 };

constexpr i32 kNoItem = -1;
constexpr i32 kSlotImageCategory = 2;  // Also sends the slot's own image.
constexpr i32 kTextureCategory = 4;    // Its images go to the cursor words' blocks.
constexpr i32 kNoImagesFirst = 5, kNoImagesLast = 8;
constexpr i32 kCopiedImageCategory = 11;
constexpr i32 kTwoBlockCategory = 9;
constexpr i32 kMostImages = 4;
constexpr i32 kEarlyBlocks = 4, kFirstEarlyBlock = 7;  // Categories 0 to 3: block rows 7 to 10.
constexpr i32 kLateBlocks = 6;                         // Categories 9 to 13: block rows 0 to 5.
constexpr u32 kBlockBytes = 0x8000;
constexpr u32 kImageBytes = 0x18000;
constexpr i32 kSecondSlotTexture = 0x600, kSecondSlotPalette = 0x40;
constexpr i32 kMarkedRecordA = 10, kMarkedRecordB = 11;  // Their byte 128 is cleared when empty.
constexpr i32 kMarkOffset = 128;

// Where each loader's case table sends a category: the body that installs record k.
using RecordBodies = u32[kMenuDataClasses];
constexpr RecordBodies kRecordBodies = {0x236DE0, 0x236EF8, 0x237010, 0x237128, 0x237240,
                                        0x237358, 0x237470, 0x237588, 0x2376A0, 0x2377D4,
                                        0x2378EC, 0x237A04, 0x237B1C, 0x237C50};
constexpr RecordBodies kAllRecordBodies = {0x23803C, 0x23815C, 0x238284, 0x2383A4, 0x2384CC,
                                           0x2385F4, 0x238738, 0x238860, 0x238988, 0x238ACC,
                                           0x238BEC, 0x238D0C, 0x238E2C, 0x238F70};

struct Chunk {
  Ptr<u8> data;
  i32 offset;
};

Chunk ChunkAt(Ptr<u8> file, i32 index) {
  const i32 offset = file.As<MenuChunkFile>()->offsets[index];
  return {file + offset, offset};
}

i32 EntryWord(Ptr<PlayerDataRecord> slot, i32 c) { return ClassItem(slot, c); }

void StartLoad(Ptr<PlayerDataRecord> slot, Ptr<u8> file, i32 c) {
  CatalogueLoadPending = 1;
  const i32 item = EntryWord(slot, c);
  if (item == kNoItem) {
    LoadDiscFile(kNoItemFile, file, 0, 0);
  } else {
    LoadDiscFile(item + FileNumberBases[c], file, 0, 0);
  }
}

// The data chunks as the other class builds copy them; the second buffer's mark is cleared for
// the categories that have none.
void CopyDataChunksOf(Ptr<PlayerDataRecord> slot, Ptr<u8> file, i32 c) {
  CopyDataChunks(file, slot, c);
  if (ClassBuffersOf(c) == 1) slot->class_buffers_filled[c][1] = 0;
}

void UploadImage(i32 slot_index, Ptr<u8> image, i32 c) {
  const bool first_slot = slot_index == 0;
  if (c == kTextureCategory) {
    UploadMenuTextureB(image, 0, 1, first_slot ? Class4TextureBlock : Class4TextureBlockB,
                       first_slot ? Class4PaletteBlock : Class4PaletteBlockB);
  } else if (c < kNoImagesFirst || c > kNoImagesLast) {
    UploadMenuTexture(image, 0, 1, first_slot ? 0 : kSecondSlotTexture,
                      first_slot ? 0 : kSecondSlotPalette);
  }
}

// Up to four images, each sent (categories 5 to 8 only count theirs); category 11 keeps a copy
// of each in its buffer, the last one staying. A search that finds no more images, -1 or -2, ends
// the pass: the game went on with -2 and took a size word for the image's offset.
void SendImagesOf(i32 slot_index, Ptr<PlayerDataRecord> slot, Ptr<u8> file, i32 c) {
  if (EntryWord(slot, c) == kNoItem) return;
  i32 start = 0;
  for (i32 count = 0; count < kMostImages; ++count) {
    LoopHead();
    const i32 k = FindByteInList(file, start, kImageChunk);
    if (k < 0) return;
    const Chunk image = ChunkAt(file, k);
    if (image.offset == -1) return;
    UploadImage(slot_index, image.data, c);
    if (c == kCopiedImageCategory) {
      const Ptr<u8> copy = slot->class11_image_buffer;
      slot->class11_image_copy = copy;
      CopyInPasses(copy, image.data, kImageBytes);
    }
    start = k + 1;
    if (EntryWord(slot, c) == kNoItem) return;
  }
}

void SendSlotImage(i32 slot_index, Ptr<PlayerDataRecord> slot) {
  const bool first_slot = slot_index == 0;
  UploadMenuTexture(slot.As<void>(), 0, 1, first_slot ? 0 : kSecondSlotTexture,
                    first_slot ? 0 : kSecondSlotPalette);
}

// A 32 KB block into the block row that the running index names. An index past the rows that the
// menu's set-up fills (a pass that began with another index) or a file without the block copies
// nothing, where the game would have written to an address read from beyond the rows.
i32 CopyBlockInto(Ptr<PlayerDataRecord> slot, Ptr<u8> file, i32 start, Ptr<i32> index,
                  i32 first_row, i32 rows) {
  const i32 found = FindByteInList(file, start, kBlockChunk);
  const i32 n = *index;
  if (found >= 0 && n >= 0 && n < rows) {
    CopyInPasses(slot->block_rows[first_row + n]->buffer, ChunkAt(file, found).data, kBlockBytes);
  }
  *index = *index + 1;
  return found;
}

// A category without an item still claims its rows.
void CopyBlocksOf(Ptr<PlayerDataRecord> slot, Ptr<u8> file, u8 c) {
  if (c < kEarlyBlocks) {
    if (EntryWord(slot, c) == kNoItem) {
      LowCategoryBlockIndex = LowCategoryBlockIndex + 1;
      return;
    }
    CopyBlockInto(slot, file, 0, &LowCategoryBlockIndex, kFirstEarlyBlock, kEarlyBlocks);
    return;
  }
  if (u8(c - kTwoBlockCategory) >= 5) return;
  const i32 blocks = c == kTwoBlockCategory ? 2 : 1;
  if (EntryWord(slot, c) == kNoItem) {
    const i32 m = HighCategoryBlockIndex;
    HighCategoryBlockIndex = m + 1;
    if (c == kTwoBlockCategory) HighCategoryBlockIndex = m + 2;
    return;
  }
  i32 start = 0;
  for (i32 b = 0; b < blocks; ++b) {
    LoopHead();
    start = CopyBlockInto(slot, file, start, &HighCategoryBlockIndex, 0, kLateBlocks) + 1;
  }
}

// Without an item, the records 10 and 11 lose their mark in both staged copies and in the
// current slot.
void ClearMark(i32 c) {
  if (c != kMarkedRecordA && c != kMarkedRecordB) return;
  const ClassTextPlace& place = kClassTextPlaces[c];
  const Ptr<PlayerDataRecord> current = SharedScreenRecordPointer;
  Ptr<u8>(place.pair + u32(place.bytes + kMarkOffset))[0] = 0;
  Ptr<u8>(place.pair + u32(kMarkOffset))[0] = 0;
  current.As<u8>(place.area_offset + kMarkOffset)[0] = 0;
}

// The record that the case body at `word` installs, or -1 for a word that is no body of ours.
i32 RecordOfBody(const RecordBodies& bodies, u32 word) {
  for (i32 k = 0; k < kMenuDataClasses; ++k) {
    if (bodies[k] == word) return k;
  }
  return -1;
}

}  // namespace

// The slot is 0 or 1, unchecked as in the game; the category byte is the loader's. Answers -1
// while the file is not in, else the next category.
i32 LoadCatalogueCategory::Body(i32 slot_index, Ptr<u8> file) {
  const Ptr<PlayerDataRecord> slot = PlayerData[slot_index];
  const i32 c = MenuScreenStep;
  if (CatalogueLoadPending == 0) StartLoad(slot, file, c);
  if (DiscLoader->finished_entry == 0) return -1;
  CopyDataChunksOf(slot, file, c);
  SendImagesOf(slot_index, slot, file, c);
  if (MenuScreenStep == kSlotImageCategory) SendSlotImage(slot_index, slot);
  CopyBlocksOf(slot, file, u8(MenuScreenStep.Load()));
  const i32 category = MenuScreenStep;
  if (EntryWord(slot, category) == kNoItem) {
    ClearMark(category);
  } else {
    // A file without a record, or with one longer than its place, is handled as the other
    // class builds handle it.
    const i32 record = FindByteInList(file, 0, kRecordChunk);
    const i32 case_category = MenuScreenStep;
    if (u32(case_category) < u32(kMenuDataClasses)) {
      const u32 word = CatalogueCaseTable[case_category];
      const i32 k = RecordOfBody(kRecordBodies, word);
      if (k < 0) return Self.JumpTo(word, static_cast<i32>(word), file);
      PlaceClassTextEntryIn(file, record, k, slot);
    }
  }
  const u8 loaded = u8(MenuScreenStep.Load());
  CatalogueLoadPending = 0;
  MenuScreenStep = i8(loaded + 1);
  return loaded + 1;
}

// Every category's file read, waiting, and its record installed in the second slot; a category
// without an item costs the read of the file of none and installs nothing. The disc loader is
// expected idle: a refused read leaves the buffer as it was, as in the game.
void LoadCatalogueAllCategories::Body() {
  const Ptr<PlayerDataRecord> slot = PlayerData[1];
  for (i32 c = 0; c < kMenuDataClasses; ++c) {
    LoopHead();
    const i32 item = EntryWord(slot, c);
    if (item == kNoItem) {
      LoadDiscFile(kNoItemFile, LoadBuffer, 0, 1);
    } else {
      LoadDiscFile(item + FileNumberBases[c], LoadBuffer, 0, 1);
    }
    if (EntryWord(slot, c) == kNoItem) continue;
    const Ptr<u8> file = LoadBuffer.Load().As<u8>();
    const i32 record = FindByteInList(file, 0, kRecordChunk);
    const u32 word = AllCategoriesCaseTable[c];
    const i32 k = RecordOfBody(kAllRecordBodies, word);
    if (k < 0) return Self.JumpTo(word);
    PlaceClassTextEntryIn(file, record, k, slot);
  }
}

}  // namespace lifted
