// The menus' text records of one kind taken from a loaded text file, and the garage's loading by
// steps: a step's file is loaded, then its sections go where the data area names, its images to
// GS memory, and its text record into the kind's pair and the data area.
#include "lifted/library/support/routines.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/class_text.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/files/routines.h"

namespace lifted {
namespace {

GLOBAL(0x4DA0F5, TextRecordBuildBusy, u8);
GLOBAL(0x4DA0F6, GarageStepLoadRequested, u8);

// Where each kind's case body begins; the case tables name them.
constexpr u32 kBuildCBodies[kMenuDataClasses] = {0x2130C8, 0x2131E4, 0x213300, 0x21341C, 0x213538,
                                                 0x213654, 0x21378C, 0x2138A8, 0x2139C4, 0x213AFC,
                                                 0x213C18, 0x213D34, 0x213E50, 0x213F88};
constexpr u32 kGarageBodies[kMenuDataClasses] = {0x215C9C, 0x215DB8, 0x215ED4, 0x215FF0, 0x21610C,
                                                 0x216228, 0x216344, 0x216460, 0x21657C, 0x2166B4,
                                                 0x2167D0, 0x2168EC, 0x216A08, 0x216B40};
constexpr u32 kNamedFileReturn = 0x215684;  // the only one of its targets that has code here

enum SectionKind : u8 {
  kTextSection = 0,
  kImageSection = 1,
  kBlockSection = 2,
  kRecordSection = 3
};

constexpr i32 kMostImages = 4;
constexpr i32 kEarlyRows = 7;  // the block rows of kinds 0 to 3 follow the first seven
constexpr u32 kBlockBytes = 0x8000;
constexpr u32 kKind11ImageBytes = 0x18000;
constexpr u32 kNamedFileBytes = 0x48000;
constexpr i32 kOffsetTexture = 0x600, kOffsetPalette = 0x40;  // the second machine's blocks
constexpr i32 kAreaImageKind = 2, kRebasedImageKind = 4, kCopiedImageKind = 11, kTwoBlockKind = 9;
constexpr i32 kAbsentKindA = 10, kAbsentKindB = 11;
constexpr i32 kPartnerMark = 128;  // the byte of kinds 10 and 11 that an absent kind clears

Ptr<SharedScreenRecord> Area() { return SharedScreenRecordPointer; }

struct Section {
  Ptr<u8> data;
  u32 bytes;
};
Section SectionAt(Ptr<u8> file, i32 index) {
  const Ptr<MenuChunkFile> sections = file.As<MenuChunkFile>();
  return {file + sections->offsets[index], sections->lengths[index]};
}

// A text block into its destination. A block that the file lacks is not copied (the words in
// front of the tables are no section), and no more than the kind's buffer holds is copied.
void CopyTextBlock(Ptr<u8> file, i32 index, Ptr<u8> to, i32 kind) {
  if (index < 0) return;
  const Section section = SectionAt(file, index);
  const u32 room = static_cast<u32>(ClassBufferBytes[kind]);
  MemoryCopy(to, section.data, section.bytes < room ? section.bytes : room);
}

// A 32 KB block into the buffer that a block row names; a block that the file lacks is not copied.
void CopyBlockSection(Ptr<u8> file, i32 index, i32 row) {
  if (index < 0) return;
  MoveBlock(Area()->block_rows[row]->buffer, SectionAt(file, index).data, kBlockBytes);
}

// What a step file gives besides its record, for kind `kind`; the images are chosen by
// `image_kind`. The garage passes the step it was given for the images and the step it reads for
// the rest, which its caller makes the same; the named loader passes its kind for both.
void InstallSections(Ptr<u8> file, i32 image_kind, i32 kind, bool flag) {
  const i32 first = FindByteInList(file, 0, kTextSection);
  CopyTextBlock(file, first, Area()->class_buffers[kind][0], kind);
  if (static_cast<u32>(kind - 5) < 5) {
    // Without a first block there is no second to look for after it.
    const i32 second = first < 0 ? first : FindByteInList(file, first + 1, kTextSection);
    CopyTextBlock(file, second, Area()->class_buffers[kind][1], kind);
  } else {
    Area()->class_buffers[kind][1] = nullptr;
  }
  if (static_cast<u32>(image_kind - 5) >= 4) {
    i32 start = 0;
    for (i32 n = 0; n < kMostImages; ++n) {
      LoopHead();
      const i32 index = FindByteInList(file, start, kImageSection);
      if (index < 0 || file.As<MenuChunkFile>()->offsets[index] == -1) break;
      const Ptr<u8> image = SectionAt(file, index).data;
      if (static_cast<u32>(image_kind) < 4) {
        UploadMenuTexture(image, 0, 1, flag ? kOffsetTexture : 0, flag ? kOffsetPalette : 0);
      } else if (image_kind == kRebasedImageKind) {
        if (!flag) {
          UploadMenuTextureB(image, 0, 1, Class4TextureBlock, Class4PaletteBlock);
        } else {
          UploadMenuTextureB(image, 0, 1, Class4TextureBlockB, Class4PaletteBlockB);
        }
      }
      if (kind == kCopiedImageKind) {
        const Ptr<u8> copy = Area()->class11_image_buffer;
        Area()->class11_image_copy = copy;
        MoveBlock(copy, image, kKind11ImageBytes);
      }
      start = index + 1;
    }
  }
  if (kind == kAreaImageKind) UploadMenuTexture(Area(), 0, 1, 0, 0);
  if (static_cast<u32>(kind) < 4) {
    CopyBlockSection(file, FindByteInList(file, 0, kBlockSection), kEarlyRows + kind);
  }
  if (static_cast<u32>(kind - 9) < 5) {
    const i32 index = FindByteInList(file, 0, kBlockSection);
    CopyBlockSection(file, index, kind - 9);
    if (kind == kTwoBlockKind && index >= 0) {
      // The second block goes to the same row and replaces the first.
      CopyBlockSection(file, FindByteInList(file, index + 1, kBlockSection), kind - 9);
    }
  }
}

// The kind whose body a case-table word names, or -1 for a word that names none.
i32 BodyKind(const u32 (&bodies)[kMenuDataClasses], u32 word) {
  for (i32 k = 0; k < kMenuDataClasses; ++k) {
    if (bodies[k] == word) return k;
  }
  return -1;
}

}  // namespace

// Every body copies the record section into both records of the kind's pair, cuts both texts of
// both at their first space, and copies the first into the data area: PlaceClassTextEntry, which
// reads the section's words once where a body reads them for each copy (the file does not change
// in between).
void BuildMenuTextRecordsC::Body(i64 kind, Ptr<u8> file) {
  if (TextRecordBuildBusy == 0) TextRecordBuildBusy = 1;
  const Ptr<SharedScreenRecord> area = Area();
  const i32 k = static_cast<i32>(kind);
  const i32 row = area->class_file_row;
  if (area->class_file_rows[row][k] == -1) {
    // The kind is absent from the row: only the partner marks of kinds 10 and 11 are cleared.
    if (k == kAbsentKindA || k == kAbsentKindB) {
      const ClassTextPlace& place = kClassTextPlaces[k];
      Ptr<u8>(place.pair + static_cast<u32>(place.bytes + kPartnerMark))[0] = 0;
      Ptr<u8>(place.pair + static_cast<u32>(kPartnerMark))[0] = 0;
      area.As<u8>(place.area_offset + kPartnerMark)[0] = 0;
    }
  } else {
    const i32 section = FindByteInList(file, 0, kRecordSection);
    if (static_cast<u64>(kind) < kMenuDataClasses) {
      const u32 word = TextRecordBodiesC[k];
      const i32 body = BodyKind(kBuildCBodies, word);
      if (body < 0) return Self.JumpTo(word, kind, file);
      PlaceClassTextEntry(file, section, body);
    }
  }
  TextRecordBuildBusy = 0;
}

// The file of the kind's chosen item, by name, installed as a garage step installs its own; its
// record goes through the named case table, whose bodies have no code here.
void LoadMenuTextRecordsByName::Body(i32 kind, i32, Ptr<i32> choices, u32 flag) {
  const i32 item = SizedListIndexOrNone(choices, kind, choices[kind]);
  LoadNamedFile(MenuNames3202[item]->text, LoadBuffer, kNamedFileBytes, 0, 0);
  const Ptr<u8> file = LoadBuffer.Load().As<u8>();
  // A kind beyond the fourteen would index the data area's tables past their ends.
  if (static_cast<u32>(kind) >= kMenuDataClasses) return;
  InstallSections(file, kind, kind, static_cast<i8>(flag) != 0);
  FindByteInList(file, 0, kRecordSection);  // the section that the case bodies take
  const u32 word = NamedFileBodies[kind];
  if (word == kNamedFileReturn) return;
  return Self.JumpTo(word, kind, 0, choices, flag);
}

// -1 while the step's file is on its way; 1 once the step is done and the next one is due. The
// step is read once it is loaded; the caller passes the same step in `step_given`.
i32 LoadMenuTextRecordsGarage::Body(i32 step_given, i32 file_offset, Ptr<u8> file, u32 flag) {
  const bool garage_flag = static_cast<i8>(flag) != 0;
  if (GarageStepLoadRequested == 0) {
    GarageStepLoadRequested = 1;
    LoadDiscFile(file_offset + FileNumberBases[MenuScreenStep], file, 0, 0);
  }
  if (DiscLoader->finished_entry == 0) return -1;
  const i32 step = MenuScreenStep;
  const i32 kind = static_cast<u8>(step) < kMenuDataClasses ? step : -1;
  if (kind >= 0) {
    InstallSections(file, step_given, kind, garage_flag);
    const i32 section = FindByteInList(file, 0, kRecordSection);
    const u32 word = GarageStepBodies[kind];
    const i32 body = BodyKind(kGarageBodies, word);
    if (body < 0) return Self.JumpTo(word, step_given, file_offset, file, flag);
    PlaceClassTextEntry(file, section, body);
  }
  const u8 done = static_cast<u8>(MenuScreenStep);
  GarageStepLoadRequested = 0;
  MenuScreenStep = static_cast<i8>(done + 1);
  return 1;
}

}  // namespace lifted
