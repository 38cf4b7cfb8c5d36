// The archive of pictures that the boot sequence shows, loaded without sending it to the GS.
#include "lifted/flow/boot/main_data.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/render/textures/routines.h"

namespace lifted {
namespace {

GLOBAL(0x4D9250, BootImagesEnd, Ptr<void>);

constexpr u32 kBootImagesOffset = 0x100000;
constexpr i32 kBootImagesFile = 0;
constexpr i32 kLoadOnly = 0;

}  // namespace

Ptr<void> LoadBootImageArchive::Body() {
  const Ptr<u8> region = LargeLoadBuffer;
  BootImagesEnd = region;
  BootImages = region;
  const Ptr<void> end =
      LoadTextureArchive.From(0x1050E4, kBootImagesFile, region + kBootImagesOffset, kLoadOnly);
  BootImagesEnd = end;
  BootImages = LargeLoadBuffer.Load() + kBootImagesOffset;
  return end;
}

}  // namespace lifted
