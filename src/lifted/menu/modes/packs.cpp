// The menu's resident packs, carved from the heap when a mode begins, and its images sent to the
// GS.
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/routines.h"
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

}  // namespace lifted
