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

GLOBAL(0x45EE58, ClassBufferBytes, i32[kMenuDataClasses]);  // Of each class's data buffers.
GLOBAL(0x4908EC, Class4TextureBlock, u32);
GLOBAL(0x49094C, Class4PaletteBlock, u32);
GLOBAL(0x4D9928, MenuTextLoadPending, i32);

enum ChunkKind : u8 { kDataChunk = 0, kImageChunk = 1, kBlockChunk = 2, kTextChunk = 3 };

constexpr u32 kBlockBytes = 0x8000;
constexpr u32 kClass11ImageBytes = 0x18000;
constexpr i32 kEarlyRows = 7;  // The block rows from +0x8330 follow the first seven.
constexpr i32 kMostImages = 4;

i32 ItemOf(Ptr<SharedScreenRecord> area, i32 c) {
  const i32 row = area->class_file_row;
  return area->class_file_rows[row][c];
}

// A file's chunk, or -1 where a file lacks the kind: its copy is then left out, rather than made
// from the words in front of the tables.
struct Chunk {
  Ptr<u8> data;
  u32 bytes;
};

Chunk ChunkAt(Ptr<u8> file, i32 index) {
  const Ptr<MenuChunkFile> chunks = file.As<MenuChunkFile>();
  return {file + chunks->offsets[index], chunks->lengths[index]};
}

void CopyDataChunks(Ptr<u8> file, Ptr<SharedScreenRecord> area, i32 c) {
  const i32 first = FindByteInList(file, 0, kDataChunk);
  if (first < 0) return;
  const Chunk chunk = ChunkAt(file, first);
  // No more than the class's buffer holds.
  const u32 room = static_cast<u32>(ClassBufferBytes[c]);
  MemoryCopy(area->class_buffers[c][0], chunk.data, chunk.bytes < room ? chunk.bytes : room);
  area->class_buffers_filled[c][0] = 1;
  if (c < 5 || c > 9) return;
  const i32 second = FindByteInList(file, first + 1, kDataChunk);
  if (second < 0) return;
  const Chunk next = ChunkAt(file, second);
  MemoryCopy(area->class_buffers[c][1], next.data, next.bytes < room ? next.bytes : room);
  area->class_buffers_filled[c][1] = 1;
}

void SendImages(Ptr<u8> file, Ptr<SharedScreenRecord> area, i32 c) {
  i32 start = 0;
  for (i32 count = 0; count < kMostImages; ++count) {
    if (ItemOf(area, c) == -1) return;
    const i32 k = FindByteInList(file, start, kImageChunk);
    if (k < 0) return;
    const i32 offset = file.As<MenuChunkFile>()->offsets[k];
    if (offset == -1) return;
    const Ptr<u8> image = file + offset;
    if (c == 4) {
      UploadMenuTextureB(image, 0, 1, Class4TextureBlock, Class4PaletteBlock);
    } else if (c < 5 || c > 8) {
      UploadMenuTexture(image, 0, 1, 0, 0);
    }
    if (c == 11) {
      const Ptr<u8> copy = area->class11_image_buffer;
      area->class11_image_copy = copy;
      MoveBlock(copy, image, kClass11ImageBytes);
    }
    start = k + 1;
  }
}

void CopyBlock(Ptr<u8> file, i32 start, i32& next, const auto& row_counter, i32 row_base,
               Ptr<SharedScreenRecord> area) {
  next = FindByteInList(file, start, kBlockChunk);
  if (next >= 0) {
    MoveBlock(area->block_rows[row_base + row_counter]->buffer, ChunkAt(file, next).data,
              kBlockBytes);
  }
  row_counter += 1;
}

void CopyBlocks(Ptr<u8> file, Ptr<SharedScreenRecord> area, i32 c) {
  const bool none = ItemOf(area, c) == -1;
  i32 found = 0;
  if (c <= 3) {
    if (none) {
      EarlyBlockRow += 1;
      return;
    }
    CopyBlock(file, 0, found, EarlyBlockRow, kEarlyRows, area);
  } else if (c >= 9) {
    if (none) {
      LateBlockRow += c == 9 ? 2 : 1;
      return;
    }
    CopyBlock(file, 0, found, LateBlockRow, 0, area);
    if (c == 9) CopyBlock(file, found + 1, found, LateBlockRow, 0, area);
  }
}

// The class's text entry in both records of its pair, both texts of each cut at their first space,
// and the first record as the class's record of the area.
void PlaceText(Ptr<u8> file, i32 c) {
  const i32 entry = FindByteInList(file, 0, kTextChunk);
  if (entry < 0) return;
  const ClassTextPlace& place = kClassTextPlaces[c];
  const Chunk text = ChunkAt(file, entry);
  const u32 bytes = text.bytes < static_cast<u32>(place.bytes) ? text.bytes : place.bytes;
  const Ptr<char> pair(place.pair);
  MemoryCopy(pair, text.data, bytes);
  MemoryCopy(pair + place.bytes, text.data, bytes);
  CutClassPair(place);
  MoveBlock(SharedScreenRecordPointer.Load().As<void>(place.area_offset), pair, place.bytes);
}

}  // namespace

i32 LoadMenuTextRecords::Body(i32 wait) {
  // A class beyond the fourteen has no file, no places and no case: it is only counted.
  if (static_cast<u32>(MenuTextClassIndex.Load()) >= kMenuDataClasses) {
    return MenuTextClassIndex += 1;
  }
  if (MenuTextLoadPending == 0) {
    MenuTextLoadPending = 1;
    const i32 c = MenuTextClassIndex;
    const i32 item = ItemOf(SharedScreenRecordPointer, c);
    const i32 file = item == -1 ? kNoItemFile : FileNumberBases[c] + item;
    LoadDiscFile(file, LoadBuffer, 0, wait);
  }
  const Ptr<u8> file = LoadBuffer.Load().As<u8>();
  if (wait == 0 && DiscLoader->finished_entry == 0) return MenuTextClassIndex;
  MenuTextLoadPending = 0;

  const i32 c = MenuTextClassIndex;
  const Ptr<SharedScreenRecord> area = SharedScreenRecordPointer;
  CopyDataChunks(file, area, c);  // also from the file of a class without an item
  SendImages(file, area, c);
  CopyBlocks(file, area, c);
  if (ItemOf(area, c) != -1) PlaceText(file, c);
  return MenuTextClassIndex += 1;
}

}  // namespace lifted
