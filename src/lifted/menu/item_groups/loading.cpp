// The item page's loading before it shows anything: the container of the item under the cursor,
// whose images go to the GS and whose text to the text records, and the group containers, whose
// images and text are kept in the page's record for its close task.
#include "lifted/library/support/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/item_groups/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/files/routines.h"

namespace lifted {
namespace {

inline constexpr i8 kLoadingItem = 1, kMainPhase = 30;
inline constexpr i32 kImagesPerStep = 4;
inline constexpr u32 kImageBufferBytes = 0x18000, kTextBufferBytes = 0x8000;
inline constexpr i32 kDefaultGroupFile = 3790;  // For a group that names no item.
inline constexpr i32 kSplitGroup = 10;          // Its step is followed by one for group 11.
inline constexpr i32 kNoPresence = -1;
inline constexpr i32 kGroupsPerSlot = 15;
inline constexpr i32 kPresenceRows = 0x8000;  // In the shared screen record.
inline constexpr i32 kFirstUploadEntry = 7;   // Of the texture bank table, for group 0.

Ptr<ScreenQItemWork> Work() { return ScreenQItemWorkPtr; }
Ptr<ItemContainer> ItemFile() { return DialogBufferEntryA.Load().As<ItemContainer>(); }

// The entry of the given kind from `start` on, or -1. Only the first eight entries have a size
// and a place; the game read the header's words for a later one, or for none.
i32 FindEntry(Ptr<ItemContainer> file, i32 start, u8 kind) {
  const i32 k = FindByteInList(file.As<u8>(), start, kind);
  return k >= 0 && k < kContainerEntries ? k : -1;
}

// The groups 4 to 8 and 14 take their GS places from the texture bank table.
void UploadItemImage(Ptr<u8> image, i32 group) {
  if ((group >= 4 && group <= 8) || group == 14) {
    UploadMenuTextureB(image, 0, 1, MenuTextureBankTable->bank0_textures[kFirstUploadEntry + group],
                       MenuTextureBankTable->bank0_palettes[kFirstUploadEntry + group]);
  } else {
    UploadMenuTexture(image, 0, 1, 0, 0);
  }
}

// The copies are sized by the file; a size beyond the buffer, or below zero, is cut to it.
u32 CopyBytes(i32 size, u32 room) {
  return static_cast<u32>(size) > room ? room : static_cast<u32>(size);
}

bool NothingInGroup(i32 group) {
  const Ptr<PlayerDataRecord> shared = SharedScreenRecordPointer;
  const i32 slot = shared->class_file_row;
  const Ptr<i32> rows = shared.As<u8>().As<i32>(kPresenceRows);
  return rows[kGroupsPerSlot * slot + group] == kNoPresence;
}

void CopyGroupContainer(Ptr<ItemContainer> file, i32 step) {
  i32 slot = kImagesPerStep * step;
  i32 start = 0;
  for (i32 b = 0; slot < kImagesPerStep * step + kImagesPerStep; ++b) {
    LoopHead();
    const i32 k = FindEntry(file, start, kImageEntry);
    if (k < 0) break;
    const Ptr<u8> to = Work()->image_buffers[step][b];
    MemoryCopy(to, file.As<u8>() + file->offsets[k], CopyBytes(file->sizes[k], kImageBufferBytes));
    Work()->group_images[slot] = to;
    ++slot;
    start = k + 1;
  }
  for (; slot < 2 * kImagesPerStep; ++slot) Work()->group_images[slot] = Ptr<u8>();
  const i32 text = FindEntry(file, 0, kTextEntry);
  if (text >= 0) {
    const Ptr<u8> to = Work()->text_buffers[step];
    MemoryCopy(to, file.As<u8>() + file->offsets[text],
               CopyBytes(file->sizes[text], kTextBufferBytes));
    Work()->group_texts[step] = to;
  } else if (const Ptr<u8> kept = Work()->group_texts[step]; kept.address != 0) {
    MemoryFill(kept, 0, kTextBufferBytes);
  }
}

// Group 10's step is followed by one for group 11; every other group makes one step.
void TestCompletion() {
  const i8 step = static_cast<i8>(Work()->load_step.Load());
  const i8 group = static_cast<i8>(Work()->load_group.Load());
  if ((step == 1 && group != kSplitGroup + 1) || step == 2) MenuScreenStep = kMainPhase;
}

}  // namespace

i32 StartItemFileLoad::Body() {
  MenuScreenStep = kLoadingItem;
  LoadDiscFile(FileNumberBases[Work()->category] + SelectedItemIndex, DialogBufferEntryA.Load(), 0,
               0);
  return 1;
}

// The first four images in list order go to the GS; the text entry, when there is one, to the
// text records.
void ApplyItemFile::Body() {
  DialogBufferEntryB = DialogBufferEntryA.Load();
  i32 start = 0;
  for (i32 n = 0; n < kImagesPerStep; ++n) {
    LoopHead();
    const i32 k = FindEntry(ItemFile(), start, kImageEntry);
    if (k < 0) break;
    UploadItemImage(ItemFile().As<u8>() + ItemFile()->offsets[k], Work()->category);
    start = k + 1;
  }
  const i32 text = FindEntry(ItemFile(), 0, kTextEntry);
  if (text < 0) return;
  const Ptr<u8> record = DialogBufferEntryB.Load().As<u8>() + ItemFile()->offsets[text].Load();
  return StageTextRecord(static_cast<i8>(Work()->category.Load()), record);
}

void GroupDataLoadStep::Body(Ptr<u8> buffer) {
  const i32 group = static_cast<i8>(Work()->load_group.Load());
  const i32 step = static_cast<i8>(Work()->load_step.Load());
  if (NothingInGroup(group)) {
    Work()->load_step = static_cast<u8>(step + 1);
    Work()->load_group = static_cast<u8>(group + 1);
    return TestCompletion();
  }
  if (GroupLoadPending == 0) {
    GroupLoadPending = 1;
    const i32 item = CurrentClassFileRow.Load()[group];
    const i32 entry = item == -1 ? kDefaultGroupFile : FileNumberBases[group] + item;
    LoadDiscFile(entry, buffer, 0, 0);
  }
  if (DiscLoader->finished_entry == 0) return;
  const i32 copied = static_cast<i8>(Work()->load_step.Load());
  CopyGroupContainer(buffer.As<ItemContainer>(), copied);
  Work()->load_group = static_cast<u8>(group + 1);
  Work()->load_step = static_cast<u8>(copied + 1);
  TestCompletion();
  GroupLoadPending = 0;
}

}  // namespace lifted
