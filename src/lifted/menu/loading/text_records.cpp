// The second player's text records, one class a call while the loading screen runs: each class's
// file is read without waiting, and a later call copies its text chunk into place.
#include "lifted/library/support/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/files/routines.h"

namespace lifted {
namespace {

GLOBAL(0x4D992C, TextRecordLoadPending, i32);

constexpr u8 kTextChunk = 3;
constexpr i32 kFirstField = 41;  // A record's first text; its second runs to the record's end.

// Where a class's record goes, its size, and the pair of records whose texts are cut.
struct TextRecordPlace {
  u32 record;
  i32 bytes;
  u32 pair;
};

// The game's case table holds one case for each class, in this order.
constexpr TextRecordPlace kPlaces[kMenuDataClasses] = {
    {0x48CE80, 160, 0x48F168}, {0x48CF20, 176, 0x48F2A8}, {0x48CFD0, 192, 0x48F408},
    {0x48D090, 208, 0x48F588}, {0x48D160, 144, 0x48F728}, {0x48D1F0, 208, 0x48F848},
    {0x48D2C0, 144, 0x48F9E8}, {0x48D350, 144, 0x48FB08}, {0x48D3E0, 144, 0x48FC28},
    {0x48D470, 160, 0x48FD48}, {0x48D510, 160, 0x48FE88}, {0x48D5B0, 160, 0x48FFC8},
    {0x48D650, 144, 0x490108}, {0x48D6E0, 176, 0x490228}};

// A chunked file: its chunks' kinds at +6, their lengths at +0x14 and offsets at +0x34.
struct MenuChunkFile : Record {
  FIELD(0x14, lengths, u32[10]);
  FIELD(0x34, offsets, u32[10]);
};

i32 FileOf(i32 k) {
  const Ptr<PlayerDataRecord> area = PlayerData[1];
  const i32 row = area->class_file_row;
  const i32 item = area->class_file_rows[row][k];
  return item == -1 ? kNoItemFile : item + FileNumberBases[k];
}

// The text is cut at its first space, which must lie inside the record that holds it: one that
// has none is left as it is rather than cut beyond the record.
void CutAtFirstSpace(Ptr<char> field, Ptr<char> record_end) {
  if (field[0] != '\0') {
    Ptr<char> c = field;
    while (c.address < record_end.address && *c != ' ') ++c;
    if (c.address == record_end.address) return;
  }
  TruncateAtFirstSpace(field);
}

}  // namespace

void BuildNextMenuTextRecord::Body() {
  if (TextRecordLoadPending == 0) {
    const i32 file = FileOf(MenuTextClassIndex);
    TextRecordLoadPending = 1;
    LoadDiscFile(file, LoadBuffer, 0, 0);
  }
  if (DiscLoader->finished_entry == 0) return;

  TextRecordLoadPending = 0;
  const i32 k = MenuTextClassIndex;
  const bool has_file = static_cast<u32>(k) < kMenuDataClasses &&
                        PlayerData[1]->class_file_rows[PlayerData[1]->class_file_row][k] != -1;
  if (has_file) {
    const Ptr<u8> file = LoadBuffer.Load().As<u8>();
    const i32 chunk = FindByteInList(file, 0, kTextChunk);
    // A file without a text chunk gives nothing to copy.
    if (chunk >= 0) {
      const TextRecordPlace& place = kPlaces[k];
      const Ptr<MenuChunkFile> chunks = file.As<MenuChunkFile>();
      const u32 length = chunks->lengths[chunk];
      const u32 offset = chunks->offsets[chunk];
      // No more than the record holds.
      const u32 bytes = length < static_cast<u32>(place.bytes) ? length : place.bytes;
      MemoryCopy(Ptr<void>(place.record), file + static_cast<i32>(offset), bytes);
      const Ptr<char> pair(place.pair);
      const Ptr<char> second = pair + place.bytes;
      CutAtFirstSpace(pair, second);
      CutAtFirstSpace(second, second + place.bytes);
      CutAtFirstSpace(pair + kFirstField, second);
      CutAtFirstSpace(second + kFirstField, second + place.bytes);
    }
  }
  MenuTextClassIndex = MenuTextClassIndex + 1;
}

}  // namespace lifted
