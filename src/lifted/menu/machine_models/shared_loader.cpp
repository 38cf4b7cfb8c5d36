// The loader that several screens share: each call serves one load step, the part slot of that
// number in a machine's fourteen. It starts the disc load of the slot's item's file, or waits for
// it, and once the file is in hands its sections out: data to the shared record's buffers, images
// to GS memory, blocks to the block rows and the text to the step's text record.
#include "lifted/library/support/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/class_text.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/files/routines.h"

namespace lifted {
namespace {

enum SectionKind : u8 { kData = 0, kImage = 1, kBlock = 2, kText = 3 };

constexpr i32 kSteps = 14;
constexpr i32 kMostImages = 4;
constexpr i32 kEarlyRows = 7;  // Steps 0-3 fill the rows after the first seven.
constexpr i32 kBlockRows = 11;
constexpr u32 kBlockBytes = 0x8000;
constexpr u32 kStepElevenImageBytes = 0x18000;
constexpr u32 kNoSection = 0xFFFFFFFF;
constexpr u32 kTextRecordBytes = 0xA0;  // Of text records 10 and 11, which an empty slot clears.

// What the callers choose for the file's images.
struct ImageUpload {
  i32 pixel_block;
  i32 palette_block;
  u32 mode;
  i32 second_routine;
  i32 policy;
};

// The text record case that each entry of the step table names.
constexpr u32 kTextCases[kSteps] = {0x1F6DF0, 0x1F6F0C, 0x1F7028, 0x1F7144, 0x1F7260,
                                    0x1F737C, 0x1F7498, 0x1F75B4, 0x1F76D0, 0x1F7808,
                                    0x1F7924, 0x1F7A40, 0x1F7B5C, 0x1F7C94};

bool HasSecondData(i32 step) { return step >= 5 && step <= 9; }

// A section found by kind, when the file lists one with a place of its own. The file's own
// tables say where it lies and how long it is, and the list may end before a kind is found.
struct Section {
  Ptr<u8> data;
  u32 bytes;
};

bool FindSection(Ptr<u8> file, i32 index, Section& section) {
  if (index < 0) return false;
  const Ptr<MenuChunkFile> tables = file.As<MenuChunkFile>();
  const u32 offset = static_cast<u32>(tables->offsets[index].Load());
  if (offset == kNoSection) return false;
  section = {file + offset, tables->lengths[index]};
  return true;
}

// Data whose length the file gives goes in only when its destination holds it all.
bool CopyData(Ptr<u8> to, u32 room, Ptr<u8> file, i32 index) {
  Section section;
  if (!FindSection(file, index, section) || section.bytes > room) return false;
  MemoryCopy(to, section.data, section.bytes);
  return true;
}

// The copies of a fixed length take no more than the section holds.
void CopyFixed(Ptr<u8> to, const Section& section, u32 bytes) {
  MoveBlock(to, section.data, section.bytes < bytes ? section.bytes : bytes);
}

void CopyDataSections(Ptr<u8> file, Ptr<SharedScreenRecord> area, i32 step) {
  const u32 room = static_cast<u32>(ClassBufferBytes[step].Load());
  const i32 first = FindByteInList(file, 0, kData);
  area->class_buffers_filled[step][0] = CopyData(area->class_buffers[step][0], room, file, first);
  if (HasSecondData(step)) {
    const i32 second = first < 0 ? first : FindByteInList(file, first + 1, kData);
    area->class_buffers_filled[step][1] =
        CopyData(area->class_buffers[step][1], room, file, second);
  } else {
    area->class_buffers_filled[step][1] = 0;
  }
}

void SetDataFlags(Ptr<SharedScreenRecord> area, i32 step) {
  area->class_buffers_filled[step][0] = 1;
  area->class_buffers_filled[step][1] = HasSecondData(step) ? 1 : 0;
}

void Upload(Ptr<u8> image, i32 step, const ImageUpload& upload) {
  switch (upload.policy) {
    case 0:
    case 2:
      if (step <= 3) {
        UploadMenuTexture(image, 0, upload.policy == 2 ? 1 : 0, 0, 0);
      } else if (step == 4) {
        UploadMenuTextureB(image, 0, 1, static_cast<i32>(Class4TextureBlock.Load()),
                           static_cast<i32>(Class4PaletteBlock.Load()));
      } else if (step >= 9) {
        UploadMenuTexture(image, 0, 1, 0, 0);
      }
      break;
    case 1:
      if (upload.second_routine == 0) {
        UploadMenuTexture(image, 0, upload.mode & 0xFF, upload.pixel_block, upload.palette_block);
      } else {
        UploadMenuTextureB(image, 0, upload.mode, upload.pixel_block, upload.palette_block);
      }
      break;
    default: break;
  }
}

// Up to four images; each of step 11's is also kept whole in the one buffer for it.
void SendImages(Ptr<u8> file, Ptr<i32> machine, Ptr<SharedScreenRecord> area, i32 step,
                const ImageUpload& upload) {
  i32 start = 0;
  for (i32 count = 0; count < kMostImages; ++count) {
    if (machine[step] == -1) return;
    const i32 index = FindByteInList(file, start, kImage);
    Section image;
    if (!FindSection(file, index, image)) return;
    Upload(image.data, step, upload);
    if (step == 11) {
      area->class11_image_copy = area->class11_image_buffer;
      CopyFixed(area->class11_image_buffer, image, kStepElevenImageBytes);
    }
    start = index + 1;
  }
}

// A block goes to its row only when the file has one, and only into the rows that there are; the
// row moves on either way.
void CopyBlock(Ptr<u8> file, Ptr<SharedScreenRecord> area, i32& index, i32 row) {
  index = index < 0 ? index : FindByteInList(file, index, kBlock);
  Section block;
  if (row < 0 || row >= kBlockRows || !FindSection(file, index, block)) return;
  CopyFixed(area->block_rows[row]->buffer, block, kBlockBytes);
}

void CopyBlocks(Ptr<u8> file, Ptr<i32> machine, Ptr<SharedScreenRecord> area, i32 step) {
  const bool empty = machine[step] == -1;
  i32 index = 0;
  if (step <= 3) {
    if (!empty) CopyBlock(file, area, index, kEarlyRows + EarlyBlockIndex);
    EarlyBlockIndex += 1;
  } else if (step >= 9 && step <= 13) {
    if (empty) {
      LateBlockIndex += step == 9 ? 2 : 1;
      return;
    }
    CopyBlock(file, area, index, LateBlockIndex);
    LateBlockIndex += 1;
    if (step == 9) {
      index = index < 0 ? index : index + 1;
      CopyBlock(file, area, index, LateBlockIndex);
      LateBlockIndex += 1;
    }
  }
}

void ClearTextRecord(i32 record) {
  const ClassTextPlace& place = kClassTextPlaces[record];
  MemoryFill(Ptr<void>(place.pair), 0, kTextRecordBytes);
  MemoryFill(Ptr<void>(place.pair + kTextRecordBytes), 0, kTextRecordBytes);
  MemoryFill(SharedScreenRecordPointer.Load().As<void>(place.area_offset), 0, kTextRecordBytes);
}

}  // namespace

// A step outside the fourteen loads nothing and only moves on. A file that lacks a kind, or whose
// section is longer than where it goes, leaves that destination as it was.
i32 LoadSharedScreenTables::Body(Ptr<i32> machine, Ptr<u8> file, i32 process, i32 pixel_block,
                                 i32 palette_block, u32 mode, i32 second_routine, i32 policy) {
  const i32 step = MenuLoadProgress;
  if (step < 0 || step >= kSteps) {
    MenuLoadProgress = step + 1;
    return 1;
  }
  if (SharedLoadBusy == 0) {
    SharedLoadBusy = 1;
    const i32 item = machine[step];
    const i32 entry = item != -1 ? item + FileNumberBases[step] : kNoItemFile;
    LoadDiscFile(entry, file, 0, 0);
  }
  if (DiscLoader->finished_entry == 0) return -1;
  SharedLoadBusy = 0;

  const Ptr<SharedScreenRecord> area = SharedScreenRecordPointer;
  if (process == 0) {
    SetDataFlags(area, step);
  } else {
    CopyDataSections(file, area, step);
    SendImages(file, machine, area, step,
               {pixel_block, palette_block, mode, second_routine, policy});
    if (step == 2) UploadMenuTexture(area, 0, 1, 0, 0);
    CopyBlocks(file, machine, area, step);
  }

  if (machine[step] == -1) {
    if (step == 10 || step == 11) ClearTextRecord(step);
  } else {
    const i32 text = FindByteInList(file, 0, kText);
    const u32 word = SharedLoadCaseTable[step];
    i32 record = -1;
    for (i32 j = 0; j < kSteps; ++j) {
      if (kTextCases[j] == word) record = j;
    }
    if (record < 0) {
      return Self.JumpTo(word, machine, file, process, pixel_block, palette_block, mode,
                         second_routine, policy);
    }
    PlaceClassTextEntry(file, text, record);
  }
  MenuLoadProgress = MenuLoadProgress + 1;
  return 1;
}

}  // namespace lifted
