// Screen P's loads, one phase a frame: the package of the entry under the cursor into the dialog
// buffer, its text record trimmed and its images sent to the GS, then the package of the list's
// current entry (and of list 11's beside list 10) kept in the screen's record. No phase waits: a
// load is issued, and a later frame sees the loader's finished word.
#include "lifted/library/support/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/item_details/records.h"
#include "lifted/menu/item_details/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/stat_sheet/records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/files/routines.h"

namespace lifted {
namespace {

constexpr i8 kImageRecord = 1, kTextRecord = 3;
constexpr i32 kImagesPerPackage = 4;
constexpr i8 kLoadingCurrent = 2, kLoaded = 30;
constexpr i8 kSecondPad = 2, kSharedLink = 3;
constexpr u32 kFirstPlacedArgument = 4, kPlacedArguments = 5;
constexpr i32 kTextureSlotBase = 7;
constexpr i32 kNoCurrentEntry = -1;
constexpr i32 kNoEntryFile = 3790;
constexpr i32 kTwinList = 10;

Ptr<ScreenPWork> Work() { return ScreenPWorkPointer; }
Ptr<MenuItemPackage> EntryPackage() { return DialogBufferEntryA.Load().As<MenuItemPackage>(); }
bool LoaderDone() { return DiscLoader->finished_entry != 0; }

void UploadEntryImage(Ptr<void> image, i32 texture_offset, i32 clut_offset) {
  const u32 argument = static_cast<u32>(Work()->entry_argument.Load());
  if (argument < kFirstPlacedArgument) {
    UploadMenuTexture(image, 0, 0, texture_offset, clut_offset);
  } else if (argument - kFirstPlacedArgument < kPlacedArguments) {
    // The placed arguments take their blocks from the placement tables, the second bank's when a
    // second pad plays over the link.
    const i32 entry = static_cast<i32>(argument) + kTextureSlotBase;
    const bool second_bank = MenuSecondPadMode != 0 && ExitSelector == kSharedLink;
    const Ptr<MenuTextureBanks> banks = MenuTextureBankTable;
    const u32 texture = second_bank ? banks->bank1_textures[entry] : banks->bank0_textures[entry];
    const u32 clut = second_bank ? banks->bank1_palettes[entry] : banks->bank0_palettes[entry];
    UploadMenuTextureB(image, 0, 1, static_cast<i32>(texture), static_cast<i32>(clut));
  } else {
    UploadMenuTexture(image, 0, 1, texture_offset, clut_offset);
  }
}

}  // namespace

i32 ScreenPLoadEntryPackage::Body() {
  if (!LoaderDone()) {
    MenuScreenStep = 0;
    return -1;
  }
  MenuScreenStep = 1;
  LoadDiscFile(FileNumberBases[Work()->list_index] + SelectedItemIndex,
               DialogBufferEntryA.Load().As<void>(), 0, 0);
  return 1;
}

// The text record is trimmed first, then the first four images go to the GS in element order.
i32 ScreenPPrepareEntryPackage::Body() {
  const bool linked = MenuSecondPadMode == kSecondPad && ExitSelector == kSharedLink;
  const i32 texture_offset = linked ? 0x600 : 0;
  const i32 clut_offset = linked ? 0x40 : 0;
  const i32 j = FindByteInList(EntryPackage().As<u8>(), 0, kTextRecord);
  Work()->text_slot_ptrs[1] = nullptr;
  Work()->text_slot_ptrs[0] = nullptr;
  if (j >= 0) {
    const i32 offset = EntryPackage()->offsets[j];
    StageTextRecord(static_cast<i8>(Work()->list_index.Load()), EntryPackage().As<u8>() + offset);
  }
  i32 start = 0;
  for (i32 n = 0; n < kImagesPerPackage; ++n) {
    LoopHead();
    const i32 i = FindByteInList(EntryPackage().As<u8>(), start, kImageRecord);
    if (i < 0) return i;
    UploadEntryImage(EntryPackage().As<void>(EntryPackage()->offsets[i]), texture_offset,
                     clut_offset);
    start = i + 1;
  }
  return 0;
}

// The game copied each element by the size that the package gives, into slots of 0x18000 and
// 0x8000 bytes: an image that does not fit its slot is not kept, and a text record that does not
// fit is taken as missing.
i32 ScreenPLoadCurrentPackages::Body() {
  if (LoadIssued == 0) {
    if (!LoaderDone()) {
      MenuScreenStep = kLoadingCurrent;
      return -1;
    }
    LoadIssued = 1;
    const i32 l = LoadListIndex;
    const i32 c = CurrentClassFileRow.Load()[l];
    const i32 entry = c == kNoCurrentEntry ? kNoEntryFile : FileNumberBases[l] + c;
    LoadDiscFile(entry, LoadBuffer.Load(), 0, 0);
  }
  if (!LoaderDone()) return -1;

  const Ptr<MenuItemPackage> q = LoadBuffer.Load().As<MenuItemPackage>();
  LoadedPackageAddr = q.As<u8>();
  const i32 s = LoadSlot;
  i32 k = kImagesPerPackage * s;
  i32 start = 0;
  while (k < kImagesPerPackage * LoadSlot + kImagesPerPackage) {
    LoopHead();
    const i32 i = FindByteInList(q.As<u8>(), start, kImageRecord);
    if (i < 0) break;
    const Ptr<ScreenPImageSlot> slot = Work()->image_slots + k;
    const u32 bytes = q->sizes[i];
    if (bytes <= ScreenPImageSlot::kSize) {
      MemoryCopy(slot.As<void>(), LoadedPackageAddr.Load() + q->offsets[i], bytes);
      Work()->image_slot_ptrs[k] = slot.As<void>();
    } else {
      Work()->image_slot_ptrs[k] = nullptr;
    }
    ++k;
    start = i + 1;
  }
  for (; k < kScreenPImageSlots; ++k) Work()->image_slot_ptrs[k] = nullptr;

  const Ptr<ScreenPTextSlot> text = Work()->text_slots + LoadSlot;
  const i32 j = FindByteInList(q.As<u8>(), 0, kTextRecord);
  if (j >= 0 && q->sizes[j] <= ScreenPTextSlot::kSize) {
    MemoryCopy(text.As<void>(), LoadedPackageAddr.Load() + q->offsets[j], q->sizes[j]);
  } else {
    MemoryFill(text.As<void>(), 0, ScreenPTextSlot::kSize);
  }
  Work()->text_slot_ptrs[LoadSlot] = text.As<u8>();
  LoadSlot = LoadSlot + 1;
  LoadListIndex = LoadListIndex + 1;
  if (LoadSlot == 1 && LoadListIndex == kTwinList + 1) {
    LoadIssued = 0;  // List 11's package comes next, as the second.
  } else {
    MenuScreenStep = kLoaded;
  }
  return 1;
}

}  // namespace lifted
