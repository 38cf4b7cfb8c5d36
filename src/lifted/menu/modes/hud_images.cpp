// The HUD's images when the game leaves the menus for play: the HUD packs sent to GS memory, then
// each player's lines and tiles copied into the HUD texture pages inside the GS.
#include "lifted/flow/boot/main_data.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/modes/records.h"
#include "lifted/menu/modes/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/work_buffers.h"
#include "lifted/render/textures/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {
namespace {

constexpr i32 kHudBasePack = 3001;
constexpr i32 kPacksByMode[] = {3002, 3003, 3004, 3004};
constexpr i32 kPackImages = 4;

constexpr u64 kLocalToLocal = 2;  // TRXDIR
constexpr u32 kCopyQuadwords = 5;
// The game's start word: from memory, started, with the mode bits of a chain, so the five
// quadwords go first and the tag at address 0 follows them.
constexpr u32 kStartCopy = 0x105;
constexpr u32 kPhysical = 0x7FFFFFFF;

struct PackReturns {
  u32 load, flush, entry, upload;
};

// Sends the first four images of the pack in the load buffer; each image knows its place.
void UploadPackImages(u32 entry_return, u32 upload_return) {
  for (i32 i = 0; i < kPackImages; ++i) {
    LoopHead();
    const Ptr<void> image =
        PackEntryAddress.From(entry_return, LoadBuffer.Load().As<DataPack>(), i);
    UploadMenuTexture.From(upload_return, image, 0, 1, 0, 0);
  }
}

void LoadAndUploadPack(i32 file, const PackReturns& returns) {
  LoadMenuFile.From(returns.load, file, LoadBuffer);
  FlushCache.From(returns.flush, 0);
  UploadPackImages(returns.entry, returns.upload);
}

struct LineReturns {
  u32 strips, narrow_strips, tiles;
};

void ComposeLines(i32 player, const LineReturns& returns) {
  ComposeStripLines.From(returns.strips, player);
  ComposeNarrowStripLines.From(returns.narrow_strips, player);
  ComposeLineTiles.From(returns.tiles, player);
}

}  // namespace

// A mode outside 0 to 3 loads no pack of its own, sends the first images of whatever the buffer
// held, and builds no lines. Mode 1 keeps each player's tile page in that player's buffer.
void PrepareHudImages::Body(i64 mode) {
  if (mode == 0) {
    LoadMenuFile.From(0x202FD8, kPacksByMode[0], LoadBuffer);
    FlushCache.From(0x202FE0, 0);
  } else if (mode >= 1 && mode <= 3) {
    LoadMenuFile.From(0x202FFC, kPacksByMode[mode], LoadBuffer);
    FlushCache.From(0x203004, 0);
  }
  UploadPackImages(0x203018, 0x203030);
  LoadAndUploadPack(kHudBasePack, {0x203050, 0x20305C, 0x20306C, 0x203084});

  switch (mode) {
    case 0: ComposeLines(0, {0x2030EC, 0x2030F4, 0x2030FC}); return;
    case 1:
      LoadHudTextures.From(0x203110, 0, HudTexturesB);
      ComposeLines(0, {0x203118, 0x203120, 0x203128});
      SaveGsHighByteImage.From(0x203130, 0);
      ComposeLines(1, {0x203138, 0x203140, 0x203148});
      SaveGsHighByteImage.From(0x203150, 1);
      return;
    case 2:
    case 3:
      ComposeStripLines.From(0x2030C4, 0);
      ComposeNarrowStripLines.From(0x2030CC, 0);
      ComposeStripLines.From(0x2030D4, 1);
      ComposeNarrowStripLines.From(0x2030DC, 1);
      return;
    default: return;
  }
}

// A player's HUD for a link match; the page goes to buffer 0 for the local player, else buffer 1.
void PrepareCommHudImages::Body(i32 player, i32 local_player) {
  LoadAndUploadPack(kHudBasePack, {0x20319C, 0x2031A4, 0x2031B4, 0x2031CC});
  sceGsSyncPath.From(0x2031E4, 0, 0);
  ComposeStripLines.From(0x2031EC, player);
  sceGsSyncPath.From(0x2031F8, 0, 0);
  ComposeNarrowStripLines.From(0x203200, player);
  sceGsSyncPath.From(0x20320C, 0, 0);
  ComposeLineTiles.From(0x203214, player);
  sceGsSyncPath.From(0x203220, 0, 0);
  SaveGsHighByteImage.From(0x20322C, player != local_player ? 1 : 0);
  sceGsSyncPath.From(0x203238, 0, 0);
}

// The fields go in as they come, unmasked: a value too large or negative spills into the next.
i32 MenuGsLocalCopy::Body(Ptr<LocalCopyRequest> request) {
  const auto wide = [](i32 value) { return static_cast<u64>(static_cast<i64>(value)); };
  PacketWriter packet(MenuLocalCopyPacket);
  packet.Gif(PackedTag(4, {gs::GifReg::kAddressData}, gs::Prim{}));
  const u64 bitbltbuf = u64{request->source_base} | wide(request->source_width) << 16 |
                        wide(request->source_format) << 24 | u64{request->destination_base} << 32 |
                        wide(request->destination_width) << 48 |
                        u64{request->destination_format} << 56;
  packet.Register(gs::Reg::kBitBltBuf, bitbltbuf);
  const u64 trxpos = wide(request->source_x) | wide(request->source_y) << 16 |
                     u64{request->destination_x} << 32 | u64{request->destination_y} << 48;
  packet.Register(gs::Reg::kTrxPos, trxpos);
  packet.Register(gs::Reg::kTrxReg, wide(request->width) | u64{request->height} << 32);
  packet.Register(gs::Reg::kTrxDir, kLocalToLocal);
  FlushCache.From(0x2047DC, 0);
  hw::GifChannel->WaitUntilIdle();
  hw::GifChannel->qwc = kCopyQuadwords;
  hw::GifChannel->madr = (&MenuLocalCopyPacket).address & kPhysical;
  hw::GifChannel->tadr = 0;
  hw::GifChannel->chcr = kStartCopy;
  return sceGsSyncPath(0, 0);
}

}  // namespace lifted
