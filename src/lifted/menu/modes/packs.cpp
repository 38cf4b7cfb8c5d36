// The menu's resident packs, carved from the heap when a mode begins, and its images sent to the
// GS.
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/modes/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/render/textures/records.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/files/routines.h"

namespace lifted {
namespace {

constexpr i32 kMenuPackFile = 3100, kImages3104 = 3104, kData3105 = 3105, kImages3106 = 3106;
constexpr i32 kPack3100Bytes = 0x177000, kData3105Bytes = 0x32000;

constexpr i32 kTextPaletteEntry = 4;
constexpr u32 kTextPaletteBlock = 0x3C85;
constexpr i32 kPaletteWidth = 8, kPaletteHeight = 2;

constexpr i32 kModelPackFile = 3000;
constexpr i32 kModelPackBytes = 0xE1000;
constexpr i32 kClass11ImageBytes = 0x18000, kBlockBytes = 0x8000;
// Of the block rows, the first six and the last four take a buffer each.
constexpr i32 kFirstBlockRows = 6, kLastBlockRows = 4, kFirstOfLastBlockRows = 7;
constexpr i32 kFirstPairedClass = 5, kLastPairedClass = 9;
// Each row's stat slots: the row images from the eighth on, five triples in each.
constexpr i32 kFirstStatImage = 8, kStatSlots = 4, kStatTriples = 5;
constexpr i32 kDefaultStatsKey = 0;

bool LoadsBehindScreen(i32 mode) { return mode == 5 || mode == 6 || mode == 10 || mode == 11; }

Ptr<u8> Carve(i32 bytes) {
  const Ptr<u8> at = MenuHeapPointer;
  MenuHeapPointer = at + bytes;
  return at;
}

// The modes that have no menu pack, the one without file 3105, and those with the images of 3104.
bool WithoutMenuPack(i32 mode) { return mode == 0 || mode == 2; }
constexpr i32 kModeNoRecords = 7;
bool WithImages3104(i32 mode) { return mode == 4 || mode == 8; }

}  // namespace

// Both regions are kept for the whole mode; the images above them only pass through.
void LoadMenuPacks::Body() {
  if (!WithoutMenuPack(MenuMode)) LoadMenuFile.From(0x2050A0, kMenuPackFile, MenuHeapPointer);
  const Ptr<u8> heap = MenuHeapPointer;
  const i32 mode = MenuMode;
  MenuDataPack = heap.As<DataPack>();
  MenuHeapPointer = heap + kPack3100Bytes;
  if (mode == kModeNoRecords) {
    MenuHeapPointer = heap + kPack3100Bytes + kData3105Bytes;
    LoadMenuImages.From(0x205110, kImages3106, heap + kPack3100Bytes + kData3105Bytes, 0);
  } else {
    LoopHead();
    LoadMenuFile.From(0x205130, kData3105, MenuHeapPointer);
    const Ptr<u8> data = MenuHeapPointer;
    MenuHeapData3105 = data;
    MenuHeapPointer = data + kData3105Bytes;
    LoadMenuImages.From(0x205160, kImages3106, data + kData3105Bytes, 0);
  }

  if (WithImages3104(MenuMode)) {
    LoopHead();
    LoadDiscFile.From(0x205190, kImages3104, MenuHeapPointer, 0, 1);
    FlushCache.From(0x20519C, 0);
    const i32 count = PackEntryCount.From(0x2051A4, MenuHeapPointer.Load().As<DataPack>());
    for (i32 i = 0; i < count; ++i) {
      LoopHead();
      const Ptr<void> image =
          PackEntryAddress.From(0x2051C4, MenuHeapPointer.Load().As<DataPack>(), i);
      UploadMenuTexture.From(0x2051DC, image, 0, 1, 0, 0);
    }
  }

  if (WithoutMenuPack(MenuMode)) return;
  // The text boxes' sixteen colours, which stay in the resident pack while the chain is sent.
  const Ptr<TextureImage> palette =
      PackEntryAddress.From(0x20521C, MenuDataPack, kTextPaletteEntry).As<TextureImage>();
  QueueImageTransfer(palette->pixels.As<u8>(static_cast<i32>(palette->clut_offset.Load())),
                     kTextPaletteBlock, 1, 0, 0, 0, kPaletteWidth, kPaletteHeight);
}

// Both players' records get the same default stats and share every buffer. With `loaded` set the
// staged loader has read files 3000 and 3202 itself.
void PrepareMenuPlayerRecords::Body(i32 loaded) {
  if (LoadsBehindScreen(MenuMode) && loaded == 0) {
    LoopHead();
    LoadMenuFile.From(0x2052F4, kModelPackFile, MenuHeapPointer);
  }
  MenuPack3000 = Carve(kModelPackBytes).As<DataPack>();
  if (loaded == 0) LoadMenuTable3202.From(0x20531C, 0);
  // Without a record of the key, the table's first records serve.
  const i32 first = FindTable3301Record.From(0x205324, kDefaultStatsKey);

  const Ptr<PlayerDataRecord> records[] = {PlayerData[0], PlayerData[1]};
  for (i32 row = 0; row < PlayerDataRecord::kEntries; ++row) {
    for (i32 slot = 0; slot < kStatSlots; ++slot) {
      for (i32 triple = 0; triple < kStatTriples; ++triple) {
        LoopHead();
        const i32 record = first + 3 * triple;
        const i32 a = MenuNumbers3301[record]->value;
        const i32 b = MenuNumbers3301[record + 1]->value;
        const i32 c = MenuNumbers3301[record + 2]->value;
        for (const Ptr<PlayerDataRecord> player : records) {
          const Ptr<u32> words = player->row_images[row][kFirstStatImage + slot];
          words[3 * triple] = static_cast<u32>(a);
          words[3 * triple + 1] = static_cast<u32>(b);
          words[3 * triple + 2] = static_cast<u32>(c);
        }
      }
    }
  }

  for (i32 c = 0; c < kMenuDataClasses; ++c) {
    LoopHead();
    const i32 bytes = ClassBufferBytes[c];
    const i32 copies = c >= kFirstPairedClass && c <= kLastPairedClass ? 2 : 1;
    for (i32 copy = 0; copy < copies; ++copy) {
      const Ptr<u8> buffer = MenuHeapPointer;
      records[1]->class_buffers[c][copy] = buffer;
      records[0]->class_buffers[c][copy] = buffer;
      records[1]->class_buffers_filled[c][copy] = 0;
      MenuHeapPointer = buffer + bytes;
      records[0]->class_buffers_filled[c][copy] = 0;
    }
  }

  const Ptr<u8> image = Carve(kClass11ImageBytes);
  records[1]->class11_image_buffer = image;
  records[0]->class11_image_buffer = image;
  records[1]->class11_image_copy = nullptr;
  records[0]->class11_image_copy = nullptr;

  for (i32 n = 0; n < kLastBlockRows; ++n) {
    LoopHead();
    const Ptr<u8> block = Carve(kBlockBytes);
    records[1]->block_rows[kFirstOfLastBlockRows + n]->buffer = block;
    records[0]->block_rows[kFirstOfLastBlockRows + n]->buffer = block;
  }
  for (i32 n = 0; n < kFirstBlockRows; ++n) {
    LoopHead();
    const Ptr<u8> block = Carve(kBlockBytes);
    records[1]->block_rows[n]->buffer = block;
    records[0]->block_rows[n]->buffer = block;
  }
  ResetSharedScreenLoad();  // The game jumps there, and it returns to our caller.
}

}  // namespace lifted
