// A player's HUD lines, copied inside the GS from the line images into the HUD texture pages. The
// lines of a player stand one under another in the player's band of 32 rows; a line that is not
// shown takes no room.
#include <optional>

#include "lifted/library/support/routines.h"
#include "lifted/menu/modes/records.h"
#include "lifted/menu/modes/routines.h"
#include "lifted/records/profile.h"

namespace lifted {
namespace {

constexpr u32 kLineImage1 = 0x3040, kLineImage2 = 0x30C0, kLineImage3 = 0x31C0;
constexpr u32 kStripPlane = 0x1180;
constexpr i32 kPsmt4 = 20;
constexpr u32 kPsmt4hh = 44;
constexpr i32 kStripWidth = 188;
constexpr u32 kLineRows = 8;
constexpr i8 kImageWidth = 4;  // 256 pixels
constexpr i32 kBandRows = 32;

// The classes whose items in the row in use choose the lines.
constexpr i32 kTableNumberClass = 2, kLine4Class = 8, kLine3Class = 10, kLine2Class = 11;
constexpr i32 kLine1Class = 12;
constexpr i32 kNoItem = -1;
constexpr i32 kFirstTableNumber = 15;

constexpr u16 kLine1FromThirdImage = 61;
constexpr u16 kLine4FirstOfThirdImage = 54, kLine4LastOfThirdImage = 55;

struct LineSource {
  u32 base;
  i32 row;
};

bool Shows(u8 gate) { return gate == 0 || gate == 2; }

bool FromThirdImage(u16 id) { return id >= 58 && id <= 60; }

// Lines 2 and 3 by id; line 3 has none of the ids 50 to 53.
std::optional<LineSource> MiddleLineSource(u16 id, bool third_line) {
  if (id >= 1 && id <= 34) return LineSource{kLineImage1, (id - 3) * 8};
  if (id == 36 || id == 37) return LineSource{kLineImage2, (id - 36) * 8};
  if (id == 38) return LineSource{kLineImage2, 64};
  if (!third_line) {
    if (id == 50) return LineSource{kLineImage1, 136};
    if (id == 51) return LineSource{kLineImage1, 128};
    if (id == 52) return LineSource{kLineImage1, 192};
    if (id == 53) return LineSource{kLineImage1, 216};
  }
  if (FromThirdImage(id)) return LineSource{kLineImage3, 304 + (id - 58) * 8};
  return std::nullopt;
}

void SetStripCopy(Ptr<LocalCopyRequest> copy) {
  copy->source_base = kLineImage1;
  copy->destination_base = kStripPlane;
  copy->source_format = kPsmt4;
  copy->destination_format = kPsmt4hh;
  copy->source_x = 0;
  copy->destination_x = 0;
  copy->width = kStripWidth;
  copy->height = kLineRows;
  copy->source_width = kImageWidth;
  copy->destination_width = kImageWidth;
}

// The row below the lines before `line` that are shown.
u32 SlotRow(Ptr<u8> present, i32 line, i32 band) {
  i32 row = band;
  for (i32 i = 0; i < line; ++i) {
    if (present[i] != 0) row += static_cast<i32>(kLineRows);
  }
  return static_cast<u32>(row);
}

}  // namespace

// The game read the first line's row from its copy of the row table at any table number, past
// the table's eight entries for the numbers above 22: those numbers show no first line.
void ComposeStripLines::Body(i32 player) {
  const i32 band = player != 0 ? kBandRows : 0;
  const Local<u8[4]> present;
  MemoryFill.From(0x203294, present, 0, 3);
  const Ptr<PlayerDataRecord> record = &PlayerData[player];
  const i8 row_in_use = record->class_file_row;
  const Ptr<i32> items = record->class_file_rows[row_in_use];

  // The first line: by a table number, or by an id.
  const bool by_table = items[kLine1Class] == kNoItem;
  std::optional<i32> table_entry;
  u16 id1 = 0;
  if (by_table) {
    const i32 number = items[kTableNumberClass];
    if (number >= kFirstTableNumber && number - kFirstTableNumber < kStripRowEntries) {
      table_entry = number - kFirstTableNumber;
    }
  } else {
    id1 = record->hud_line1_id;
  }
  const u16 id3 = items[kLine3Class] == kNoItem ? u16{0} : record->hud_line3_id.Load();
  const u16 id2 = items[kLine2Class] == kNoItem ? u16{0} : record->hud_line2_id.Load();
  const u16 id4 = items[kLine4Class] == kNoItem ? u16{0} : record->hud_line4_id.Load();

  const Local<LocalCopyRequest> copy;
  if (by_table) {
    if (table_entry) {
      SetStripCopy(copy);
      copy->source_y = StripRowTable[*table_entry]->row;
      copy->destination_y = static_cast<u32>(band);
      present[0] = 1;
      MenuGsLocalCopy.From(0x2034FC, copy);
    }
  } else {
    SetStripCopy(copy);
    copy->source_y = (id1 - 1) * 8;
    copy->destination_y = static_cast<u32>(band);
    if (id1 == kLine1FromThirdImage) {
      copy->source_base = kLineImage3;
      copy->source_y = 328;
      present[0] = 1;
      MenuGsLocalCopy.From(0x203460, copy);
    } else if (id1 != 0) {
      present[0] = 1;
      MenuGsLocalCopy.From(0x203488, copy);
    }
  }
  SetStripCopy(copy);

  if (id2 != 0 && Shows(record->hud_line2_gate)) {
    if (const std::optional<LineSource> source = MiddleLineSource(id2, false)) {
      copy->source_base = source->base;
      copy->source_y = source->row;
      copy->destination_y = SlotRow(present, 1, band);
      present[1] = 1;
      MenuGsLocalCopy.From(FromThirdImage(id2) ? 0x203690 : 0x20362C, copy);
    }
  }

  if (id3 != 0) {
    if (record->hud_line3_reserved != 0) {
      // Not copied here, but its place is kept when it would show.
      if (Shows(record->hud_line3_gate)) present[2] = 1;
    } else if (Shows(record->hud_line3_gate)) {
      if (const std::optional<LineSource> source = MiddleLineSource(id3, true)) {
        copy->source_base = source->base;
        copy->source_y = source->row;
        copy->destination_y = SlotRow(present, 2, band);
        present[2] = 1;
        MenuGsLocalCopy.From(FromThirdImage(id3) ? 0x20381C : 0x203794, copy);
      }
    }
  }

  if (id4 != 0) {
    const bool third = id4 >= kLine4FirstOfThirdImage && id4 <= kLine4LastOfThirdImage;
    if (third) {
      copy->source_base = kLineImage3;
      copy->source_y = 288 + (id4 - kLine4FirstOfThirdImage) * 8;
    } else {
      copy->source_base = kLineImage2;
      copy->source_y = id4 * 8 - 336;
    }
    copy->destination_y = SlotRow(present, 3, band);
    MenuGsLocalCopy.From(third ? 0x2038B4 : 0x203914, copy);
  }
}

}  // namespace lifted
