// The second player's text records, one class a call while the loading screen runs: each class's
// file is read without waiting, and a later call copies its text chunk into place.
#include "lifted/library/support/routines.h"
#include "lifted/menu/loading/class_text.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/files/routines.h"

namespace lifted {
namespace {

// Keeps one disc read in flight across repeated calls: this flag is 1 from a read's start until
// its result is taken, so calls in between only poll the loader. The cutting helpers work on text
// records already in memory, bounded by each record's end.
GLOBAL(0x4D992C, TextRecordLoadPending, i32);

i32 FileOf(i32 k) {
  const Ptr<PlayerDataRecord> area = PlayerData[1];
  const i32 row = area->class_file_row;
  const i32 item = area->class_file_rows[row][k];
  // An item of 5 gives file 5 + FileNumberBases[k].
  return item == -1 ? kNoItemFile : item + FileNumberBases[k];
}

}  // namespace

void CutClassText(Ptr<char> field, Ptr<char> record_end) {
  if (field[0] != '\0') {
    Ptr<char> c = field;
    while (c.address < record_end.address && *c != ' ') ++c;
    // No space before the record's end: the field stays whole, and the cut can't land in the next
    // record.
    if (c.address == record_end.address) return;
  }
  TruncateAtFirstSpace(field);
}

void CutClassPair(const ClassTextPlace& place) {
  const Ptr<char> pair(place.pair);
  const Ptr<char> second = pair + place.bytes;
  CutClassText(pair, second);
  CutClassText(second, second + place.bytes);
  CutClassText(pair + kClassTextSecondField, second);
  CutClassText(second + kClassTextSecondField, second + place.bytes);
}

void BuildNextMenuTextRecord::Body() {
  if (TextRecordLoadPending == 0) {
    const i32 file = FileOf(MenuTextClassIndex);
    TextRecordLoadPending = 1;
    LoadDiscFile(file, LoadBuffer, 0, 0);
  }
  if (DiscLoader->finished_entry == 0) return;

  TextRecordLoadPending = 0;
  const i32 k = MenuTextClassIndex;
  // As unsigned, a negative index fails this test too, before it reaches the row.
  const bool has_file = static_cast<u32>(k) < kMenuDataClasses &&
                        PlayerData[1]->class_file_rows[PlayerData[1]->class_file_row][k] != -1;
  if (has_file) PlaceSecondAreaText(LoadBuffer.Load().As<u8>(), k);
  // Moves on even for a class without a file, or the next call would load for the same class
  // again.
  MenuTextClassIndex = MenuTextClassIndex + 1;
}

}  // namespace lifted
