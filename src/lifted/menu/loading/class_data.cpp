// What the two builds of a class's data share: its data chunks, images, block rows and text.
#include "lifted/library/support/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/class_text.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/records/menu.h"

namespace lifted {
namespace {

enum ChunkKind : u8 { kDataChunk = 0, kImageChunk = 1, kBlockChunk = 2, kTextChunk = 3 };

constexpr u32 kBlockBytes = 0x8000;
constexpr u32 kClass11ImageBytes = 0x18000;
constexpr i32 kEarlyRows = 7;  // The block rows from +0x8330 follow the first seven.
constexpr i32 kMostImages = 4;

// An image record's texture and palette blocks moved to those that class 4's images take.
void RebaseOnClassFourBlocks(Ptr<u8> image) {
  const Ptr<u64> tex0 = image.As<u64>(16);
  *tex0 = (*tex0 & 0xFFFFFFFFFFFFC000) | (Class4TextureBlock & 0x3FFF);
  *tex0 = (*tex0 & 0xFFF8001FFFFFFFFF) | (u64{Class4PaletteBlock & 0x3FFF} << 37);
}

}  // namespace

i32 ClassItem(Ptr<SharedScreenRecord> area, i32 c) {
  const i32 row = area->class_file_row;
  return area->class_file_rows[row][c];
}

namespace {

// A file's chunk. Where a file lacks a kind, its copy is left out rather than made from the
// words in front of the tables.
struct Chunk {
  Ptr<u8> data;
  u32 bytes;
};

Chunk ChunkAt(Ptr<u8> file, i32 index) {
  const Ptr<MenuChunkFile> chunks = file.As<MenuChunkFile>();
  return {file + chunks->offsets[index], chunks->lengths[index]};
}

}  // namespace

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

void SendImages(Ptr<u8> file, Ptr<SharedScreenRecord> area, i32 c, ClassFourImages class_four) {
  i32 start = 0;
  for (i32 count = 0; count < kMostImages; ++count) {
    if (ClassItem(area, c) == -1) return;
    const i32 k = FindByteInList(file, start, kImageChunk);
    if (k < 0) return;
    const i32 offset = file.As<MenuChunkFile>()->offsets[k];
    if (offset == -1) return;
    const Ptr<u8> image = file + offset;
    if (c == 4 && class_four == ClassFourImages::kUploadedThere) {
      UploadMenuTextureB(image, 0, 1, Class4TextureBlock, Class4PaletteBlock);
    } else if (c < 5 || c > 8) {
      if (c == 4) RebaseOnClassFourBlocks(image);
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

namespace {

void CopyBlock(Ptr<u8> file, i32 start, i32& next, Ptr<i32> row_counter, i32 row_base,
               Ptr<SharedScreenRecord> area) {
  next = FindByteInList(file, start, kBlockChunk);
  if (next >= 0) {
    MoveBlock(area->block_rows[row_base + *row_counter]->buffer, ChunkAt(file, next).data,
              kBlockBytes);
  }
  *row_counter += 1;
}

}  // namespace

void CopyBlocks(Ptr<u8> file, Ptr<SharedScreenRecord> area, i32 c, Ptr<i32> early_row,
                Ptr<i32> late_row) {
  const bool none = ClassItem(area, c) == -1;
  i32 found = 0;
  if (c <= 3) {
    if (none) {
      *early_row += 1;
      return;
    }
    CopyBlock(file, 0, found, early_row, kEarlyRows, area);
  } else if (c >= 9) {
    if (none) {
      *late_row += c == 9 ? 2 : 1;
      return;
    }
    CopyBlock(file, 0, found, late_row, 0, area);
    if (c == 9) CopyBlock(file, found + 1, found, late_row, 0, area);
  }
}

// The class's text entry in both records of its pair, both texts of each cut at their first space,
// and the first record as the class's record of the area.
void PlaceClassText(Ptr<u8> file, i32 c) {
  PlaceClassTextEntry(file, FindByteInList(file, 0, kTextChunk), c);
}

void PlaceClassTextEntry(Ptr<u8> file, i32 entry, i32 c) {
  // The copies and cuts do not move the pointer, so it may be read before them.
  PlaceClassTextEntryIn(file, entry, c, SharedScreenRecordPointer);
}

void PlaceClassTextEntryIn(Ptr<u8> file, i32 entry, i32 c, Ptr<SharedScreenRecord> area) {
  if (entry < 0) return;
  const ClassTextPlace& place = kClassTextPlaces[c];
  const Chunk text = ChunkAt(file, entry);
  const u32 bytes = text.bytes < static_cast<u32>(place.bytes) ? text.bytes : place.bytes;
  const Ptr<char> pair(place.pair);
  MemoryCopy(pair, text.data, bytes);
  MemoryCopy(pair + place.bytes, text.data, bytes);
  CutClassPair(place);
  MoveBlock(area.As<void>(place.area_offset), pair, place.bytes);
}

// The class's text entry, uncut, as the second player's record; its pair is cut once more.
void PlaceSecondAreaText(Ptr<u8> file, i32 c) {
  const i32 entry = FindByteInList(file, 0, kTextChunk);
  if (entry < 0) return;
  const ClassTextPlace& place = kClassTextPlaces[c];
  const Chunk text = ChunkAt(file, entry);
  const u32 bytes = text.bytes < static_cast<u32>(place.bytes) ? text.bytes : place.bytes;
  MemoryCopy(PlayerData[1].As<void>(place.area_offset), text.data, bytes);
  CutClassPair(place);
}

}  // namespace lifted
