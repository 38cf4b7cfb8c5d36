// The loaders that put whole image packs, and the images of a machine's parts with its palettes,
// into GS memory through the menu texture uploads.
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/profile.h"
#include "lifted/records/work_buffers.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/files/routines.h"

namespace lifted {
namespace {

constexpr i32 kSlots = 14;
constexpr u8 kPartImage = 1;
constexpr i32 kMostImages = 4;
constexpr i32 kColourGroups = 4;

// Every entry of the pack, with its flag byte, on the path with the palette and no offsets. The
// entry count it read is its answer.
i32 UploadPack(Ptr<DataPack> pack, Ptr<u8> flags) {
  FlushCache(0);
  const i32 count = PackEntryCount(pack);
  for (i32 i = 0; i < count; ++i) {
    LoopHead();
    const Ptr<void> entry = PackEntryAddress(pack, i);
    UploadMenuTexture(entry, flags[i], 1, 0, 0);
  }
  return count;
}

// How the images of each slot go: slots 5 to 8 have none uploaded; slot 4 and 9 on take the
// palette and its offset.
void UploadPartImage(i32 slot, Ptr<MenuImageRecord> image, i32 texture_offset, i32 clut_offset) {
  if (slot <= 3) {
    UploadMenuTexture(image, 0, 0, texture_offset, 0);
  } else if (slot == 4 || slot >= 9) {
    UploadMenuTexture(image, 0, 1, texture_offset, clut_offset);
  }
}

// Up to four images of kind 1 of the part file in the buffer, while the slot holds a part. The
// game also reads an offset for the answer -2 of the search, past the list; that ends it here.
template <class Occupied>
void UploadPartImages(i32 slot, i32 texture_offset, i32 clut_offset, Occupied occupied) {
  i32 start = 0;
  for (i32 passes = 0;;) {
    LoopHead();
    const Ptr<u8> file = LoadBuffer.Load().As<u8>();
    const i32 index = FindByteInList(file, start, kPartImage);
    if (index < 0) return;
    const i32 offset = file.As<i32>(52)[index];
    if (offset == -1) return;
    UploadPartImage(slot, (file + offset).As<MenuImageRecord>(), texture_offset, clut_offset);
    start = index + 1;
    if (++passes == kMostImages) return;
    if (!occupied()) return;
  }
}

}  // namespace

// Only once a background load has finished, whichever it was.
i32 UploadMenuImagesWhenLoaded::Body(Ptr<DataPack> pack) {
  if (DiscLoader->finished_entry == 0) return -1;
  const i32 count = UploadPack(pack, ScreenPackRegisterFlags);
  return count < 0 ? count : 0;
}

void LoadMenuImages::Body(i32 file, Ptr<void> pack, u64 loaded) {
  if (loaded == 0) LoadMenuFile(file, pack);
  UploadPack(pack.As<DataPack>(), MenuPackRegisterFlags);
}

i32 LoadAssemblyPartImages::Body(i32 player, i32 texture_offset, i32 clut_offset) {
  const Ptr<AssemblyRecord> assembly = &Assemblies[static_cast<i8>(player)];
  for (i32 g = 0; g < kColourGroups; ++g) {
    for (i32 c = 0; c < 15; ++c) {
      LoopHead();
      AssemblyColours->words[g][c] = assembly->colours[g][c];
    }
  }
  for (i32 slot = 0; slot < kSlots; ++slot) {
    LoopHead();
    const i32 part = assembly->part_ids[slot];
    const Ptr<void> buffer = LoadBuffer;
    LoadMenuFile(part != 0 ? FileNumberBases[slot] + part - 1 : kNoItemFile, buffer);
    const auto occupied = [&] { return assembly->part_ids[slot] != 0; };
    if (occupied()) UploadPartImages(slot, texture_offset, clut_offset, occupied);
  }
  return SendMenuImageToGsFlush(AssemblyColours, AssemblyPaletteWork,
                                static_cast<u32>(clut_offset));
}

i32 LoadPartSetImages::Body(i32 texture_offset, i32 clut_offset, i32 record) {
  const Ptr<PlayerDataRecord> work = &PlayerData[static_cast<i8>(record)];
  const i32 entry = static_cast<i8>(work->flag);
  MoveBlock(PartSetColours, work->entries[entry], SizeOf<MachineColours>());
  const Ptr<i32> parts = work->parts[entry].As<i32>();
  for (i32 slot = 0; slot < kSlots; ++slot) {
    LoopHead();
    const i32 part = parts[slot];
    const Ptr<void> buffer = LoadBuffer;
    LoadMenuFile(part != -1 ? FileNumberBases[slot] + part : kNoItemFile, buffer);
    const auto occupied = [&] { return parts[slot] != -1; };
    if (occupied()) UploadPartImages(slot, texture_offset, clut_offset, occupied);
  }
  return SendMenuImageToGsFlush(PartSetColours, PartSetPaletteWork, static_cast<u32>(clut_offset));
}

}  // namespace lifted
