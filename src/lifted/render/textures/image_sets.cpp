// Two areas of the GS's memory kept in main memory: saved after the textures are loaded, and
// loaded back half by half.
#include "lifted/records/mission.h"
#include "lifted/render/textures/gif_wait.h"
#include "lifted/render/textures/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {

namespace {

using textures::WaitForGif;

GLOBAL(0x1C1B160, ImageSetReadback, ImageReadbackPacket);
GLOBAL(0x1C1B1D0, ImageSetUpload, ImageUploadPacket);

// Each half is a 64 x 1024 image of 32-bit pixels.
constexpr i32 kFirstHalf = 0x2640, kSecondHalf = 0x2A40;  // blocks
constexpr i32 kHalfBytes = 0x40000;
constexpr i32 kHalfWidth = 64, kHalfHeight = 1024;

constexpr u32 kIntermittentPath3 = 0x4;  // IMT of GIF_MODE

void SaveHalf(i32 block, Ptr<void> to) {
  BuildImageReadbackPacket(ImageSetReadback, block, 1, gs::Psm::kCt32, 0, 0, kHalfWidth,
                           kHalfHeight);
  FlushCache(0);
  RunImageReadback(ImageSetReadback, to);
}

}  // namespace

i32 SaveGsImageSet::Body(i32 set_b) {
  const Ptr<void> buffer =
      set_b != 0 ? WorkPool->mission_gs_image.Load() : WorkPool->gs_image.Load();
  WaitForGif();
  SaveHalf(kFirstHalf, buffer);
  WaitForGif();
  SaveHalf(kSecondHalf, buffer.As<void>(kHalfBytes));
  WaitForGif();
  return 0;
}

// The upload is still running when this returns; the next sender on the channel waits for it.
i32 LoadGsImageSetHalf::Body(i32 half) {
  hw::GifMode = hw::GifMode | kIntermittentPath3;
  i32 block = kFirstHalf;
  Ptr<void> from = nullptr;
  switch (half) {
    case 0: from = WorkPool->gs_image; break;
    case 1: block = kSecondHalf, from = WorkPool->gs_image.Load().As<void>(kHalfBytes); break;
    case 2: from = WorkPool->mission_gs_image; break;
    case 3:
      block = kSecondHalf, from = WorkPool->mission_gs_image.Load().As<void>(kHalfBytes);
      break;
    default: return 3;
  }
  BuildImageUploadPacket(ImageSetUpload, block, 1, gs::Psm::kCt32, 0, 0, kHalfWidth, kHalfHeight);
  FlushCache(0);
  return SendImageUpload(ImageSetUpload, from);
}

}  // namespace lifted
