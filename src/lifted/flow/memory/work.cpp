// The game's work memory: one area of 21 MB, laid out in regions once at start-up, and the
// systems that load into it.
#include "lifted/effects/tasks/routines.h"
#include "lifted/flow/boot/main_data.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/flow/memory/work_areas.h"
#include "lifted/hud/loading_screens/routines.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/saves/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

GLOBAL(0x4DA500, GameWorkArea, u8[0x1500000]);
// In words: four times this is 0x1500000, the size of the area in bytes.
constexpr u32 kGameWorkWords = 0x540000;

GLOBAL(0x4D923C, TaskDataEnd, Ptr<u8>);
GLOBAL(0x4D9240, TaskDataStart, Ptr<u8>);
GLOBAL(0x4D9260, Unk4D9260, Ptr<u8>);
GLOBAL(0x4D9264, Unk4D9264, Ptr<u8>);

constexpr u32 kWorkBufferAt = 0x5DA500;
constexpr u32 kWorkAreaEnd = 0x19DA500;
// The first byte after GameWorkArea: 0x4DA500 + 0x1500000. The two addresses below lie beyond it,
// so clearing the area does not reach them.
constexpr u32 kUnk4D9264At = 0x1A3A500;
constexpr u32 kCommonDataPackAt = 0x1ADA500;
constexpr u32 kTaskPoolAt = 0x342900;
constexpr u32 kTaskPoolWords = 0xC000;

// A rectangle of GS memory that the start-up clears.
constexpr i32 kClearedBlock = 0x3AC0;
constexpr i32 kClearedWidth = 128;
constexpr i32 kClearedHeight = 64;
constexpr u32 kGifPathActive = 0xC00;

// Waits for the channel first and then for the paths, with no limit on either wait.
void WaitForGif(u32 block) {
  while (hw::GifChannel->Busy()) LoopHead(block);
  while (hw::GifStatus & kGifPathActive) LoopHead(block);
}

}  // namespace

void InitWorkMemory::Body() {
  // The clear must come before the upload below, which uses the start of this area as its picture:
  // 128 by 64 pixels of 4 bytes, or 32768 zero bytes.
  ClearWords.From(0x102090, GameWorkArea, kGameWorkWords);
  WaitForGif(0x1020A0);
  Local<ImageUploadPacket> upload;
  BuildImageUploadPacket.From(0x1020EC, upload, kClearedBlock, 2, gs::Psm::kCt32, 0, 0,
                              kClearedWidth, kClearedHeight);
  // Pushes the packet and the zeros out of the data cache, since the DMA reads main memory.
  FlushCache.From(0x1020F4, 0);
  SendImageUpload.From(0x102100, upload, GameWorkArea);
  WaitForGif(0x102110);
  // LayoutWorkAreas reads these sizes, so they are set before it is called. The five regions, all
  // but HalfBufferBytes, add up to 0x1500000 and fill the work area exactly.
  HalfBufferBytes = 0x200000;
  FirstRegionBytes = 0x500000;
  SecondRegionBytes = 0xD00000;
  GsImageRegionBytes = 0x80000;
  WorkPoolRegionBytes = 0x180000;
  ClearedRegionBytes = 0x100000;
  LayoutWorkAreas.From(0x10216C);
  const Ptr<u8> base = GameWorkArea;
  // The same address as the start of the second region, so what is loaded here shares that
  // region's memory.
  LargeLoadBuffer = base + FirstRegionBytes;
  WorkBuffer = Ptr<u8>(kWorkBufferAt);
  Unk4D9260 = Ptr<u8>(kWorkAreaEnd);
  Unk4D9264 = Ptr<u8>(kUnk4D9264At);
  LoadBuffer = Ptr<void>(kWorkAreaEnd);
  // The task pool lies outside GameWorkArea, so the first clear did not cover it.
  ClearWords.From(0x1021B4, Ptr<void>(kTaskPoolAt), kTaskPoolWords);
}

void LayoutWorkAreas::Body() {
  const Ptr<u8> base = GameWorkArea;
  const u32 first = FirstRegionBytes;
  const u32 second = SecondRegionBytes;
  const u32 image = GsImageRegionBytes;
  const u32 pool = WorkPoolRegionBytes;
  const u32 half = HalfBufferBytes;
  const u32 cleared = ClearedRegionBytes;
  // Each region starts where the one before it ends, so a changed size moves all the later
  // regions.
  const Ptr<u8> second_start = base + first;
  const Ptr<u8> image_start = second_start + second;
  const Ptr<u8> pool_start = image_start + image;
  const Ptr<u8> cleared_start = pool_start + pool;
  WorkPoolStorage->region_start = second_start;
  WorkPoolStorage->unk0C = second_start;
  WorkPoolStorage->gs_image = image_start;
  WorkPoolStorage->cursor = pool_start;
  WorkPoolStorage->pool_start = pool_start;
  PlayerAreas[0] = base;
  PlayerAreas[1] = base + half;
  // Only a first value: InitGameSystems replaces it with the end that LoadTaskModels returns.
  TaskDataEnd = base + 2 * half;
  ClearedRegion = cleared_start;
  WorkPool = WorkPoolStorage;
  TaskDataStart = base;
  ClearWords.From(0x102420, cleared_start, cleared >> 2);
}

void InitGameSystems::Body() {
  // Must come first: it clears the work area, which would wipe anything loaded there earlier, and
  // it sets TaskDataStart, which the model load below needs.
  InitWorkMemory.From(0x102E40);
  ResetFontGlobals.From(0x102E48);
  CommonDataPackAt = Ptr<u8>(kCommonDataPackAt);
  LoadCommonDataPack.From(0x102E5C, Ptr<void>(kCommonDataPackAt));
  const Ptr<void> end = LoadTaskModels.From(0x102E64, TaskDataStart);
  TaskDataEnd = end.As<u8>();
  StartSoundSystem.From(0x102E6C);
  LoadLoadingScreenData.From(0x102E74);
  LoadMessageGlyphFiles.From(0x102E7C);
  FindStreamFiles.From(0x102E84);
  SaveSystemInit.From(0x102E8C);
  GameModeFlags->unk40B = 2;
  GameModeFlags->unk408 = 0;
  GameModeFlags->unk409 = 0;
  GameModeFlags->unk40A = 0;
}

// A mission's layout: an area of 2 MB for each player machine, then region 2 cut to what is left
// of it. The computer duel also keeps 1 MB after region 2 for its input log.
void LayoutMissionWorkAreas::Body(i32 mode) {
  constexpr u32 kPlayerAreaBytes = 0x200000;
  constexpr u32 kSecondRegionMax = 0xF00000;
  constexpr u32 kInputLogBytes = 0x100000;
  constexpr i32 kComputerDuel = 2;
  const i32 machines = MachineCount;
  // The areas begin 1 MB into GameWorkArea, so this layout leaves the first megabyte alone.
  const Ptr<u8> first_area = Ptr<u8>(kWorkBufferAt);
  PlayerAreas[0] = first_area;
  SecondRegionBytes = kSecondRegionMax;
  WorkPool = WorkPoolStorage;
  GsImageRegionBytes = 0x80000;
  WorkPoolRegionBytes = 0x180000;
  ClearedRegionBytes = 0x100000;
  HalfBufferBytes = kPlayerAreaBytes;
  Ptr<u8> base = first_area + static_cast<i32>(kPlayerAreaBytes);
  if (machines >= 2) {
    for (i32 i = 1; i < machines; ++i) {
      LoopHead(0x1024C0);
      // PlayerAreas has four entries, so MachineCount must not exceed 4.
      PlayerAreas[i] = first_area + static_cast<i32>(static_cast<u32>(i) * kPlayerAreaBytes);
    }
    base = first_area + static_cast<i32>(static_cast<u32>(machines) * kPlayerAreaBytes);
    // Region 2 gives up 2 MB for each machine after the first, so its end stays put: with one
    // machine 0x7DA500 + 0xF00000, with two 0x9DA500 + 0xD00000, both 0x16DA500.
    SecondRegionBytes = kSecondRegionMax - static_cast<u32>(machines - 1) * kPlayerAreaBytes;
  }
  // The megabyte taken here is added back after the log's start, so the saved GS image and what
  // follows it keep their addresses in this mode too.
  if (mode == kComputerDuel) SecondRegionBytes = SecondRegionBytes - kInputLogBytes;
  const u32 second = SecondRegionBytes;
  WorkPool->unk0C = base;
  WorkPool->region_start = base;
  // Clears region 2 alone; the player areas, the input log and the GS image region keep their old
  // contents.
  ClearWords(base, second >> 2);
  Ptr<u8> image = base + static_cast<i32>(SecondRegionBytes.Load());
  if (mode == kComputerDuel) {
    WorkPool->input_log = image.As<u16>();
    image = image + static_cast<i32>(kInputLogBytes);
  }
  WorkPool->gs_image = image;
  const Ptr<u8> pool = image + static_cast<i32>(GsImageRegionBytes.Load());
  WorkPool->pool_start = pool;
  WorkPool->cursor = pool;
  ClearWords(pool, WorkPoolRegionBytes >> 2);
  // With the sizes above this is 0x18DA500, where the start-up layout put ClearedRegion, and the
  // region ends at kWorkAreaEnd.
  const Ptr<u8> cleared = pool + static_cast<i32>(WorkPoolRegionBytes.Load());
  WorkPool->sound_archive = cleared;
  ClearWords(cleared, ClearedRegionBytes >> 2);
}

}  // namespace lifted
