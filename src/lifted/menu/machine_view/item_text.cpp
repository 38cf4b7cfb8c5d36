// The numbers that the item texts show, written as decimal text.

#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

// Items from this code on have no clip on their first page, and share the clips of 20 codes back.
constexpr i8 kLateItems = 120;
constexpr i32 kLateItemShift = 20;
constexpr i32 kSecondHalfShift = 39;  // 2 (c - 20) + 1: the second half of row c - 20

constexpr i32 kItemRowsFile = 2000;
constexpr i32 kSelectedRows = 0x3200;  // row 100 on
constexpr i32 kRowBytes = 128, kHalfWords = 16;

}  // namespace

i32 ItemTextPageClip::Body(i32 clip, u32) {
  i32 result = 0;
  if (MachineViewWorkPointer->clip_playing != 0) result = CloseStreamClip();
  if (clip == 0) return result;
  const i8 item = MachineViewWorkPointer->item_index;
  const Ptr<SubmenuPageBase> header = SubmenuPageBasePointer;
  if (item >= kLateItems && clip == header->first_page) return result;
  if (SubmenuMessageHasPageBreak(&MachineViewWorkPointer->item_text) == 0) return 0;
  const i8 code = MachineViewWorkPointer->item_index;
  StartStreamClip(code < kLateItems ? code : code - kLateItemShift, clip - 1);
  MachineViewWorkPointer->clip_playing = 1;
  return 1;
}

i32 ItemTextInsertNumber::Body(i32 code, Ptr<char> text) {
  const i8 busy = static_cast<i8>(MenuMachineViewState);
  const i8 item = MachineViewWorkPointer->item_index;
  const i32 entry = busy != 0 && MenuUnk4685CC == 2 ? 2 * item - kSecondHalfShift : 2 * item;
  const Ptr<ItemEntry> entries = ItemEntryTablePointer.Load().As<ItemEntry>();
  if (code != 0 && code != 1) return 1;
  WriteDecimalDigits(entries[entry]->numbers[code], text);
  return 0;
}

void LoadSelectedItemRecord::Body() {
  LoadDiscFile(kItemRowsFile, LoadBuffer, 0, 1);
  const i32 item = MenuScreenStates->unk18[0];  // the item the menus chose
  const Ptr<u32> row = (LoadBuffer.Load().As<u8>() + (kSelectedRows + kRowBytes * item)).As<u32>();
  MenuCopyWords(MachineViewSelectedBlock, row, kHalfWords);
  MenuCopyWords(MachineViewSelectedBlock + kHalfWords, row + kHalfWords, kHalfWords);
}

void WriteDecimalDigits::Body(i32 number, Ptr<char> text) {
  i32 v = number;
  // The highest power of ten not above v. The game's word overflowed from a billion on; a wider
  // one gives such numbers their ten digits.
  i32 n = 0;
  i64 p = 1;
  if (v == 0) {
    n = 1;
  } else if (v > 0) {
    while (v >= p) {
      p *= 10;
      ++n;
    }
    p /= 10;
  }
  text[n] = 0;
  for (i32 i = 0; i < n; ++i) {
    const i32 q = static_cast<i32>(v / p);
    v = static_cast<i32>(v - q * p);
    MenuCopyBytes(text + i, DigitStrings[q], 1);
    p /= 10;
  }
}

}  // namespace lifted
