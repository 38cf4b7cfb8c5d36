// The common data pack: one file of tables that many modules index, loaded once and kept.
#include "lifted/records/common_data.h"
#include "lifted/flow/boot/main_data.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/pilot/steps/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/files/routines.h"

namespace lifted {
namespace {

constexpr i32 kCommonDataFile = 10;
constexpr i32 kWaitForLoad = 1;
constexpr i32 kUpload = 1;
constexpr u32 kPathsActive = 0xC00;

// The light-flare picture, read back from GS memory over the archive that brought it.
constexpr i32 kFlareBlock = 0x3B40;
constexpr i32 kFlareBufferWidth = 3;
constexpr i32 kFlareWidth = 192;
constexpr i32 kFlareHeight = 64;

struct PackEntry : Record {
  SIZE(0x10);
  FIELD(0x04, offset, u32);  // from the start of the file
};

struct CommonDataPack : Record {
  FIELD(0x04, count, i32);
  FIELD(0x10, entries, PackEntry[]);
};

// The frame keeps the address of each entry, with room for 32.
constexpr i32 kTableRoom = 32;
struct PackFrame : Record {
  SIZE(0xF0);
  FIELD(0x00, entries, Ptr<PackEntry>[kTableRoom]);
  FIELD(0x80, readback, ImageReadbackPacket);
};

}  // namespace

void LoadCommonDataPack::Body(Ptr<void> destination) {
  Local<PackFrame> frame;
  const Ptr<CommonDataPack> pack = destination.As<CommonDataPack>();
  LoadDiscFile.From(0x102EE0, kCommonDataFile, destination, 0, kWaitForLoad);
  // The game's loop has no bound but the count; entries past the frame's room would overwrite
  // what lies above the table, and only the first 14 are read back, so the rest are left out.
  const i32 count = pack->count;
  for (i32 i = 0; i < count && i < kTableRoom; ++i) {
    LoopHead(0x102EF8);
    frame->entries[i] = pack->entries + i;
  }
  const auto data = [&](i32 entry) {
    return Ptr<void>(destination.address + frame->entries[entry].Load()->offset);
  };
  CommonMissionTable = data(0);
  DefinitionRecords = data(1);
  PartStatistics = data(2);
  TaskDescriptors = data(3);
  BindListTable.From(0x102F64, data(4));
  HudTexturesA = data(5);
  HudTexturesB = data(6);
  HudTexturesC = data(7);
  ClipOffsets = data(8).As<ClipOffsetRow>();
  SecondVariantClipOffsets = data(9).As<ClipOffsetRow>();
  EmitterDefinitions = data(10);
  LightFlareImage = data(11);
  UploadTextureArchive.From(0x102FE0, data(11), kUpload);
  // From now on the entry holds the raw picture, not the archive.
  BuildImageReadbackPacket.From(0x103004, frame->readback, kFlareBlock, kFlareBufferWidth,
                                gs::Psm::kCt32, 0, 0, kFlareWidth, kFlareHeight);
  FlushCache.From(0x10300C, 0);
  RunImageReadback.From(0x103018, frame->readback, LightFlareImage);
  do {
    LoopHead(0x103028);
  } while (hw::GifChannel->Busy() || (hw::GifStatus & kPathsActive) != 0);
  LoadingScreenTables = data(12);
  TexturePacketTable = data(13);
  FlushCache.From(0x103078, 0);
  sceGsSyncPath.From(0x103084, 0, 0);
}

}  // namespace lifted
