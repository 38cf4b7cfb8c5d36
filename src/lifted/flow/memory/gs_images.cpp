// Saves of rectangles of the GS's memory into main memory, and their restores. Every transfer
// waits for the GIF to be idle after it; the restores use the load routines with the same
// rectangles.
#include "lifted/flow/memory/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/records/work_buffers.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {
namespace {

struct Rectangle {
  i32 block;
  i32 buffer_width;  // In units of 64 pixels.
  gs::Psm format;
  i32 width;
  i32 height;
};

constexpr Rectangle kFixedRegions[] = {{0x2640, 4, gs::Psm::kCt32, 256, 128},
                                       {0x3C40, 4, gs::Psm::kCt32, 256, 64}};
constexpr Rectangle kImage256 = {0x3740, 4, gs::Psm::kCt32, 256, 256};
constexpr Rectangle kHighByteImage = {0x1580, 4, gs::Psm::kT8H, 128, 128};
constexpr Rectangle kTextureMemory[] = {{0x1A40, 8, gs::Psm::kCt32, 512, 128},
                                        {0x1E40, 8, gs::Psm::kCt32, 512, 128},
                                        {0x1180, 10, gs::Psm::kT8H, 640, 224}};
constexpr u32 kTextureMemoryOffsets[] = {0, 0x40000, 0x80000};

GLOBAL(0x1BFA500, HighByteImageSlots, u8[2][0x4000]);

constexpr u32 kGifPathActive = 0xC00;

// Until neither the GIF's channel nor any of its paths is busy. There is no limit.
void WaitForGif(u32 block) {
  for (;;) {
    while (hw::GifChannel->Busy()) LoopHead(block);
    if (!(hw::GifStatus & kGifPathActive)) return;
    LoopHead(block);
  }
}

// The guest PCs of one transfer's waits, and whether it waits first and syncs after.
struct Steps {
  u32 wait_before = 0;
  u32 wait_after = 0;
  bool sync = false;
};

void Save(const Rectangle& area, Ptr<void> buffer, const Steps& steps) {
  if (steps.wait_before) WaitForGif(steps.wait_before);
  Local<ImageReadbackPacket> packet;
  BuildImageReadbackPacket(packet, area.block, area.buffer_width, area.format, 0, 0, area.width,
                           area.height);
  FlushCache(0);
  RunImageReadback(packet, buffer);
  WaitForGif(steps.wait_after);
  if (steps.sync) sceGsSyncPath(0, 0);
}

void Restore(const Rectangle& area, Ptr<void> buffer, const Steps& steps) {
  if (steps.wait_before) WaitForGif(steps.wait_before);
  Local<ImageUploadPacket> packet;
  BuildImageUploadPacket(packet, area.block, area.buffer_width, area.format, 0, 0, area.width,
                         area.height);
  FlushCache(0);
  SendImageUpload(packet, buffer);
  WaitForGif(steps.wait_after);
  if (steps.sync) sceGsSyncPath(0, 0);
}

// The slot is shifted in 32 bits, as the game does.
Ptr<void> HighByteSlot(i32 slot) {
  const Ptr<u8> slots = HighByteImageSlots[0];
  return slots + static_cast<i32>(static_cast<u32>(slot) << 14);
}

}  // namespace

void SaveGsFixedRegions::Body() {
  Save(kFixedRegions[0], ScreenVertexBuffer, {.wait_after = 0x1046D0});
  Save(kFixedRegions[1], LitColourBuffer, {.wait_after = 0x104748});
}

void RestoreGsFixedRegions::Body() {
  Restore(kFixedRegions[0], ScreenVertexBuffer, {.wait_after = 0x1047D8});
  Restore(kFixedRegions[1], LitColourBuffer, {.wait_after = 0x104850});
}

void SaveGsImage256::Body(Ptr<void> buffer) { Save(kImage256, buffer, {0x1048A8, 0x104918, true}); }

void RestoreGsImage256::Body(Ptr<void> buffer) {
  Restore(kImage256, buffer, {0x104980, 0x1049F0, true});
}

void SaveGsHighByteImage::Body(i32 slot) {
  Save(kHighByteImage, HighByteSlot(slot), {0x104A58, 0x104AD8, true});
}

void RestoreGsHighByteImage::Body(i32 slot) {
  Restore(kHighByteImage, HighByteSlot(slot), {0x104B40, 0x104BC0, true});
}

void SaveGsTextureMemory::Body(Ptr<void> buffer) {
  const u32 waits[][2] = {{0x104C28, 0x104C98}, {0x104CE0, 0x104D58}, {0x104DA0, 0x104E18}};
  for (i32 i = 0; i < 3; ++i) {
    Save(kTextureMemory[i], buffer.As<u8>() + kTextureMemoryOffsets[i],
         {waits[i][0], waits[i][1], true});
  }
}

void RestoreGsTextureMemory::Body(Ptr<void> buffer) {
  const u32 waits[][2] = {{0x104E80, 0x104EF0}, {0x104F38, 0x104FB0}, {0x104FF8, 0x105070}};
  for (i32 i = 0; i < 3; ++i) {
    Restore(kTextureMemory[i], buffer.As<u8>() + kTextureMemoryOffsets[i],
            {waits[i][0], waits[i][1], true});
  }
}

}  // namespace lifted
