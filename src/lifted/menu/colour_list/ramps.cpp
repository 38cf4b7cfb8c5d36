// The colour ramp palettes: each colour of a set becomes a ramp of 64 palette entries, and the
// twenty ramps of a set go to eight fixed areas of GS memory, two for each group. They go at once
// through the GS library's image transfer, or, while one colour is edited, with the frame's menu
// DMA chain.
#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/menu/colour_list/records.h"
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {
namespace {

constexpr i32 kBankOffset = 64;  // of the second bank of palette blocks
constexpr i32 kRampStepsUp = 38;
constexpr u32 kTexFlush = 0x3F;
constexpr u32 kCntTag = 1;
constexpr u32 kActivePath = 0xC00;  // GIF_STAT APATH
constexpr i32 kFifthRamp = 4;
constexpr i32 kBlockSide = 16;  // of a palette block: 16 x 16 entries
constexpr i32 kRampRows = 4;    // of a block that one ramp fills

// Where a group's two blocks lie in the table: A holds its first four ramps, B its fifth.
i32 BlockA(i32 group) { return 2 * group; }
i32 BlockB(i32 group) { return 2 * group + 1; }

i32 BankOffset() { return MenuTextureBankSelect != 0 ? kBankOffset : 0; }

// A table entry plus an offset as the transfers take it: their 16-bit sum, sign-extended.
i32 BlockPointer(i32 entry, i32 offset) {
  return static_cast<i16>(static_cast<u16>(offset + MenuPaletteSlots[entry]));
}

// The same as the queued transfers take it: the entry read as signed, plus the offset.
i32 SignedBlockPointer(i32 entry, i32 offset) {
  return static_cast<i16>(MenuPaletteSlots[entry].Load()) + offset;
}

// Logical entry k lies at the position with bits 3 and 4 of k exchanged.
i32 StoragePosition(i32 k) { return (k & ~0x18) | (k & 0x08) << 1 | (k & 0x10) >> 1; }

// The colour from which a set's entry is ramped: each component plus 30.
void RampColourOf(Ptr<Vec4> colour, Ptr<ColourValues> set, i32 group, i32 slot) {
  colour->x = ToFloat(*set->At(group, slot, 0)) + 30.0f;
  colour->y = ToFloat(*set->At(group, slot, 1)) + 30.0f;
  colour->z = ToFloat(*set->At(group, slot, 2)) + 30.0f;
}

// The five ramps of one group of a set into a group of ramps: the first step of every set routine.
void BuildGroupRamps(Ptr<ColourValues> set, i32 group, Ptr<ColourRampGroup> ramps) {
  const Local<Vec4> colour;
  for (i32 k = 0; k < kColourSlots; ++k) {
    LoopHead();
    RampColourOf(colour, set, group, k);
    BuildColourRamp(colour, ramps->ramps + k);
  }
}

// One direct transfer to a palette block: the set-up, the cache written back, then the pixels.
void SendToBlock(Ptr<ImageUploadPacket> packet, i32 block, i32 rows, Ptr<void> pixels) {
  BuildImageUploadPacket(packet, block, 1, gs::Psm::kCt32, 0, 0, kBlockSide, rows);
  FlushCache(0);
  SendImageUpload(packet, pixels);
}

// Until GIF channel 2 is idle and no GIF path is active. The game sets no limit on this wait.
void WaitForGif() {
  for (;;) {
    LoopHead();
    if (hw::GifChannel->Busy()) continue;
    if ((hw::GifStatus & kActivePath) != 0) continue;
    return;
  }
}

// A palette entry of black, opaque as the ramps are.
void PutBlack(Ptr<RampEntry> entry) {
  entry->red = 0;
  entry->green = 0;
  entry->blue = 0;
  entry->alpha = kRampAlpha;
}

// Queues ramp k of a group to its rows of block A, or the fifth ramp to block B.
void QueueRampTransfer(i32 group, i32 k, i32 bank) {
  const Ptr<ColourRampGroup> ramps = ColourRampBuffer + group;
  if (k < kFifthRamp) {
    QueueImageTransfer(ramps->ramps + k, SignedBlockPointer(BlockA(group), bank), 1, 0, 0,
                       kRampRows * k, kBlockSide, kRampRows);
  } else {
    QueueImageTransfer(ramps->ramps + kFifthRamp, SignedBlockPointer(BlockB(group), bank), 1, 0, 0,
                       0, kBlockSide, kRampRows);
  }
}

}  // namespace

// The value climbs from 3 toward the colour in 38 steps and then toward its top in 25, by repeated
// addition; each entry takes the low eight bits of each channel's whole part.
void BuildColourRamp::Body(Ptr<Vec4> colour, Ptr<ColourRamp> ramp) {
  const F32 xr = colour->x, xg = colour->y, xb = colour->z;
  const F32 up_r = (xr - 3.0f) / 38.0f, up_g = (xg - 3.0f) / 38.0f, up_b = (xb - 3.0f) / 38.0f;
  F32 top_r = xr + 100.0f, top_g = xg + 100.0f, top_b = xb + 100.0f;
  if (!(top_r < 255.0f)) top_r = 255.0f;
  if (!(top_g < 255.0f)) top_g = 255.0f;
  if (!(top_b < 255.0f)) top_b = 255.0f;
  const F32 on_r = (top_r - xr) / 25.0f, on_g = (top_g - xg) / 25.0f, on_b = (top_b - xb) / 25.0f;
  F32 r = 3.0f, g = 3.0f, b = 3.0f;
  F32 step_r = up_r, step_g = up_g, step_b = up_b;
  for (i32 k = 0; k < kRampEntries; ++k) {
    LoopHead();
    if (k == kRampStepsUp) step_r = on_r, step_g = on_g, step_b = on_b;
    const Ptr<RampEntry> entry = ramp->entries + StoragePosition(k);
    entry->red = static_cast<u8>(Trunc(r));
    entry->green = static_cast<u8>(Trunc(g));
    entry->blue = static_cast<u8>(Trunc(b));
    entry->alpha = kRampAlpha;
    r = r + step_r;
    g = g + step_g;
    b = b + step_b;
  }
}

i32 BuildColourRamps::Body(Ptr<void> colours, Ptr<void> palettes) {
  for (i32 g = 0; g < kColourGroups; ++g) {
    LoopHead();
    BuildGroupRamps(colours.As<ColourValues>(), g, palettes.As<ColourRampGroup>() + g);
  }
  return 0;
}

// The bank is read once. The set is kept as the one last sent, each word through a float and back.
i32 SendMenuImageToGs::Body(Ptr<void> block) {
  const Ptr<ColourValues> set = block.As<ColourValues>();
  const i32 bank = BankOffset();
  const Local<ImageUploadPacket> packet;
  for (i32 g = 0; g < kColourGroups; ++g) {
    LoopHead();
    const Ptr<ColourRampGroup> ramps = ColourRampBuffer + g;
    BuildGroupRamps(set, g, ramps);
    SendToBlock(packet, BlockPointer(BlockA(g), bank), kBlockSide, ramps->ramps);
    SendToBlock(packet, BlockPointer(BlockB(g), bank), kRampRows, ramps->ramps + kFifthRamp);
  }
  for (i32 g = 0; g < kColourGroups; ++g) {
    for (i32 k = 0; k < kColourSlots; ++k) {
      for (i32 c = 0; c < kColourComponents; ++c) {
        LoopHead();
        *ColourSettings->values->At(g, k, c) = Trunc(ToFloat(*set->At(g, k, c)));
      }
    }
  }
  return 0;
}

// Each fifth ramp goes as a whole block padded with black; after every transfer the GIF is waited
// for, and each group queues a flush of the GS's texture cache.
i32 SendMenuImageToGsFlush::Body(Ptr<void> block, Ptr<void> work, u32 block_offset) {
  const Ptr<ColourValues> set = block.As<ColourValues>();
  const i32 offset = static_cast<i32>(block_offset);
  for (i32 i = 0; i < kStagingPadEntries; ++i) {
    LoopHead();
    PutBlack(RampStagingBlock[1]->entries + i);
  }
  const Local<ImageUploadPacket> packet;
  for (i32 g = 0; g < kColourGroups; ++g) {
    LoopHead();
    const Ptr<ColourRampGroup> ramps = work.As<ColourRampGroup>() + g;
    BuildGroupRamps(set, g, ramps);
    SendToBlock(packet, BlockPointer(BlockA(g), offset), kBlockSide, ramps->ramps);
    WaitForGif();
    BuildImageUploadPacket(packet, BlockPointer(BlockB(g), offset), 1, gs::Psm::kCt32, 0, 0,
                           kBlockSide, kBlockSide);
    MoveRecord<ColourRamp>(RampStagingBlock, ramps->ramps + kFifthRamp);
    FlushCache(0);
    SendImageUpload(packet, RampStagingBlock);
    WaitForGif();
    EmitGsRegisterPacket(kTexFlush, 0, kCntTag, 0);
  }
  return 0;
}

// The edited colour of the edited group, rebuilt and queued with the frame's chain.
void QueueColourRampUpload::Body() {
  const i32 bank = BankOffset();
  const i32 k = ColourSettings->colour_slot;
  const i32 group = ColourSettings->part_cursor - 1;
  const Ptr<ColourRamp> ramp =
      (ColourRampBuffer + group)->ramps + (k < kFifthRamp ? k : kFifthRamp);
  const Local<Vec4> colour;
  RampColourOf(colour, ColourSettings->values, group, k);
  BuildColourRamp(colour, ramp);
  const i32 slot = ColourSettings->colour_slot;
  QueueRampTransfer(ColourSettings->part_cursor - 1, slot > 3 ? kFifthRamp : slot, bank);
}

// The edited colour of group 0, built once and put into the same ramp of every group; the set's
// other groups keep their colours.
i32 QueueColourRampUploadAll::Body() {
  const Local<Vec4> colour;
  RampColourOf(colour, ColourSettings->values, 0, ColourSettings->colour_slot);
  const i32 bank = BankOffset();
  const Local<ColourRamp> built;
  BuildColourRamp(colour, built);
  for (i32 g = 0; g < kColourGroups; ++g) {
    LoopHead();
    const i32 k = ColourSettings->colour_slot;
    const Ptr<ColourRamp> to = (ColourRampBuffer + g)->ramps + (k < kFifthRamp ? k : kFifthRamp);
    for (i32 i = 0; i < kRampEntries; ++i) {
      LoopHead();
      const Ptr<RampEntry> from = built->entries + i;
      const Ptr<RampEntry> entry = to->entries + i;
      entry->red = from->red;
      entry->green = from->green;
      entry->blue = from->blue;
      entry->alpha = kRampAlpha;
    }
    const i32 now = ColourSettings->colour_slot;
    QueueRampTransfer(g, now < kFifthRamp ? now : kFifthRamp, bank);
  }
  return 0;
}

}  // namespace lifted
