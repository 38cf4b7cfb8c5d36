// Screen H2's table loader: one step a call, one file a step, for each of the fourteen classes of
// the shown entry. A step's file goes where the player's data area names: its data, its images,
// its blocks and its text record; a class without an item reads the file of no item and takes its
// data alone.
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/link_settings/records.h"
#include "lifted/menu/loading/class_text.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/two_player_battle/records.h"
#include "lifted/menu/two_player_battle/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/files/routines.h"

namespace lifted {

namespace {

constexpr u8 kTextChunk = 3;
constexpr i32 kNoItem = -1;
constexpr i32 kPartnerMark =
    128;  // The byte of classes 10 and 11 that a class without an item clears.
constexpr i32 kImageRecordClass = 2;  // Its step also sends the image at the data area's start.

// Where each class's case begins, as ScreenHCaseTable names them.
constexpr u32 kCaseEntries[kMenuDataClasses] = {0x2312B8, 0x2313DC, 0x23151C, 0x231640, 0x231764,
                                                0x231888, 0x2319AC, 0x231AD0, 0x231BF4, 0x231D34,
                                                0x231E58, 0x231F7C, 0x2320A0, 0x2321E0};

// Where each class's case of the second player's builder begins, as TextRecordsDCaseTable names
// them.
constexpr u32 kBuilderCaseEntries[kMenuDataClasses] = {
    0x22F3FC, 0x22F51C, 0x22F644, 0x22F764, 0x22F88C, 0x22F9B4, 0x22FAF8,
    0x22FC20, 0x22FD48, 0x22FE8C, 0x22FFAC, 0x2300CC, 0x2301EC, 0x230330};

Ptr<SharedScreenRecord> Area() { return SharedScreenRecordPointer; }

i32 CaseOf(const u32 (&entries)[kMenuDataClasses], u32 word) {
  for (i32 k = 0; k < kMenuDataClasses; ++k) {
    if (entries[k] == word) return k;
  }
  return -1;
}

// Classes 10 and 11 without an item: both records of the pair and the area's record lose their
// partner mark.
void ClearPartnerMarks(i32 c) {
  if (c != 10 && c != 11) return;
  const ClassTextPlace& place = kClassTextPlaces[c];
  Ptr<u8>(place.pair + static_cast<u32>(kPartnerMark))[0] = 0;
  Ptr<u8>(place.pair + static_cast<u32>(place.bytes + kPartnerMark))[0] = 0;
  Area().As<u8>(place.area_offset + kPartnerMark)[0] = 0;
}

}  // namespace

// -1 until the step's file is in; then the step after it. A step beyond the fourteen, which the
// screen's task never asks for, reads the file of no item and only moves the step on, where the
// game read its file number and data places from beyond the tables. Sections that a file lacks
// are not copied, and no copy goes beyond its destination (the shared class steps see to both).
i32 LoadMenuScreenHTables::Body() {
  const i32 step = static_cast<u8>(MenuScreenStep.Load());
  const bool known = step < kMenuDataClasses;
  if (ScreenHLoadStarted == 0) {
    ScreenHLoadStarted = 1;
    const i32 item = known ? ClassItem(Area(), step) : kNoItem;
    const i32 file = item == kNoItem ? kNoItemFile : item + FileNumberBases[step];
    LoadDiscFile(file, ScreenHLoadBuffer.Load().As<void>(), 0, 0);
  }
  if (DiscLoader->finished_entry == 0) return -1;
  const Ptr<u8> file = ScreenHLoadBuffer;
  if (known) {
    CopyDataChunks(file, Area(), step);
    if (step < 5 || step > 9) Area()->class_buffers_filled[step][1] = 0;
    SendImages(file, Area(), step, ClassFourImages::kUploadedThere);  // none for a class without
    if (step == kImageRecordClass) UploadMenuTexture(Area(), 0, 1, 0, 0);
    CopyBlocks(file, Area(), step, &ScreenG2BlockCountA, &ScreenG2BlockCountB);
    if (ClassItem(Area(), step) == kNoItem) {
      ClearPartnerMarks(step);
    } else {
      const i32 entry = FindByteInList(file, 0, kTextChunk);
      const u32 word = ScreenHCaseTable[step];
      const i32 c = CaseOf(kCaseEntries, word);
      if (c < 0) return Self.JumpTo(word);
      PlaceClassTextEntry(file, entry, c);
    }
  }
  const u8 next = static_cast<u8>(static_cast<u8>(MenuScreenStep) + 1);
  ScreenHLoadStarted = 0;
  MenuScreenStep = static_cast<i8>(next);
  return next;
}

// The second player's fourteen text records, each class's file read and waited for in turn. A
// file without a text section, or with one longer than the class's record, changes no more than
// the record holds.
i32 BuildMenuTextRecordsD::Body() {
  for (i32 s = 0; s < kMenuDataClasses; ++s) {
    LoopHead();
    const i32 item = ClassItem(PlayerData[1], s);
    LoadDiscFile(item == kNoItem ? kNoItemFile : item + FileNumberBases[s], LoadBuffer, 0, 1);
    if (ClassItem(PlayerData[1], s) == kNoItem) continue;
    const Ptr<u8> file = LoadBuffer.Load().As<u8>();
    const i32 entry = FindByteInList(file, 0, kTextChunk);
    const u32 word = TextRecordsDCaseTable[s];
    const i32 c = CaseOf(kBuilderCaseEntries, word);
    if (c < 0) return Self.JumpTo(word);
    PlaceClassTextEntryIn(file, entry, c, PlayerData[1]);
  }
  return 0;
}

}  // namespace lifted
