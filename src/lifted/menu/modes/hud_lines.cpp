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

// What a player's record asks of the four lines, read in the game's order. The first line comes
// by a table number from 15 on or by an id; an id of 0 is no line.
struct LineChoice {
  bool by_table = false;
  std::optional<i32> table_number;
  u16 id1 = 0, id2 = 0, id3 = 0, id4 = 0;
};

LineChoice ReadLineChoice(Ptr<PlayerDataRecord> record) {
  const i8 row_in_use = record->class_file_row;
  const Ptr<i32> items = record->class_file_rows[row_in_use];
  LineChoice choice;
  choice.by_table = items[kLine1Class] == kNoItem;
  if (choice.by_table) {
    const i32 number = items[kTableNumberClass];
    if (number >= kFirstTableNumber) choice.table_number = number;
  } else {
    choice.id1 = record->hud_line1_id;
  }
  choice.id3 = items[kLine3Class] == kNoItem ? u16{0} : record->hud_line3_id.Load();
  choice.id2 = items[kLine2Class] == kNoItem ? u16{0} : record->hud_line2_id.Load();
  choice.id4 = items[kLine4Class] == kNoItem ? u16{0} : record->hud_line4_id.Load();
  return choice;
}

// The strip lines read the first line's place from their copy of a table of eight entries at any
// table number, past its end for the numbers above 22: those numbers show no first line.
std::optional<i32> StripTableEntry(const LineChoice& choice) {
  if (!choice.table_number) return std::nullopt;
  const i32 entry = *choice.table_number - kFirstTableNumber;
  if (entry >= kStripRowEntries) return std::nullopt;
  return entry;
}

}  // namespace

// 188-pixel lines in rows 0 to 63 of the strip plane.
void ComposeStripLines::Body(i32 player) {
  const i32 band = player != 0 ? kBandRows : 0;
  const Local<u8[4]> present;
  MemoryFill.From(0x203294, present, 0, 3);
  const Ptr<PlayerDataRecord> record = &PlayerData[player];
  const LineChoice choice = ReadLineChoice(record);
  const bool by_table = choice.by_table;
  const std::optional<i32> table_entry = StripTableEntry(choice);
  const u16 id1 = choice.id1, id2 = choice.id2, id3 = choice.id3, id4 = choice.id4;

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
    if (record->unk8B60 != 0) {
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

namespace lifted {
namespace {

constexpr u32 kNarrowWidth = 128;
constexpr i32 kNarrowBand = 64;
constexpr i32 kRightColumn = 128;

// Where a line comes from: an image, a column and a row.
struct SourceRect {
  u32 base;
  i32 x, row;
};

// Lines 2 and 3 by id; the two tables differ from 36 on and line 3 has none of 50 to 53.
std::optional<SourceRect> NarrowMiddleSource(u16 id, bool third_line) {
  if (id >= 1 && id <= 23) return SourceRect{kLineImage2, 0, id * 8 + 64};
  const u16 last_right = third_line ? 37 : 35;
  if (id >= 24 && id <= last_right) return SourceRect{kLineImage2, kRightColumn, id * 8 - 104};
  if (!third_line) {
    if (id == 36 || id == 37) return SourceRect{kLineImage2, kRightColumn, 176 + (id - 36) * 8};
  }
  if (id == 38) return SourceRect{kLineImage2, kRightColumn, 240};
  if (!third_line) {
    if (id == 50) return SourceRect{kLineImage2, 0, 224};
    if (id == 51) return SourceRect{kLineImage2, 0, 216};
    if (id == 52) return SourceRect{kLineImage2, kRightColumn, 112};
    if (id == 53) return SourceRect{kLineImage2, kRightColumn, 136};
  }
  if (FromThirdImage(id)) return SourceRect{kLineImage3, 0, 352 + (id - 58) * 8};
  return std::nullopt;
}

void SetNarrowCopy(Ptr<LocalCopyRequest> copy) {
  copy->source_format = kPsmt4;
  copy->source_width = kImageWidth;
  copy->destination_base = kStripPlane;
  copy->destination_format = kPsmt4hh;
  copy->destination_width = kImageWidth;
  copy->destination_x = 0;
  copy->width = kNarrowWidth;
  copy->height = kLineRows;
}

void SetSource(Ptr<LocalCopyRequest> copy, const SourceRect& source) {
  copy->source_base = source.base;
  copy->source_x = source.x;
  copy->source_y = source.row;
}

}  // namespace

// 128-pixel lines in rows 64 to 127 of the strip plane, from the second and third line images.
void ComposeNarrowStripLines::Body(i32 player) {
  const i32 band = kNarrowBand + (player != 0 ? kBandRows : 0);
  const Local<u8[4]> present;
  MemoryFill.From(0x203984, present, 0, 3);
  const Ptr<PlayerDataRecord> record = &PlayerData[player];
  const LineChoice choice = ReadLineChoice(record);

  const Local<LocalCopyRequest> copy;
  SetNarrowCopy(copy);
  std::optional<SourceRect> first;
  u32 first_return = 0x203B68;
  if (choice.by_table) {
    if (const std::optional<i32> entry = StripTableEntry(choice)) {
      const Ptr<StripOrigin> origin = &StripOriginTable[*entry];
      first = SourceRect{kLineImage2, static_cast<i32>(origin->x.Load()),
                         static_cast<i32>(origin->y.Load())};
      first_return = 0x203BE8;
    }
  } else if (choice.id1 == kLine1FromThirdImage) {
    first = SourceRect{kLineImage3, 0, 376};
  } else if (choice.id1 != 0) {
    first = SourceRect{kLineImage2, 0, choice.id1 * 8 + 80};
  }
  if (first) {
    SetSource(copy, *first);
    copy->destination_y = static_cast<u32>(band);
    present[0] = 1;
    MenuGsLocalCopy.From(first_return, copy);
  }

  SetNarrowCopy(copy);
  copy->source_base = kLineImage2;
  if (choice.id2 != 0 && Shows(record->hud_line2_gate)) {
    if (const std::optional<SourceRect> source = NarrowMiddleSource(choice.id2, false)) {
      SetSource(copy, *source);
      copy->destination_y = SlotRow(present, 1, band);
      present[1] = 1;
      MenuGsLocalCopy.From(0x203D68, copy);
    }
  }

  copy->source_base = kLineImage2;
  if (choice.id3 != 0) {
    if (record->unk8B60 != 0) {
      // Not copied here, but its place is kept when it would show.
      if (Shows(record->hud_line3_gate)) present[2] = 1;
    } else if (Shows(record->hud_line3_gate)) {
      if (const std::optional<SourceRect> source = NarrowMiddleSource(choice.id3, true)) {
        SetSource(copy, *source);
        copy->destination_y = SlotRow(present, 2, band);
        present[2] = 1;
        MenuGsLocalCopy.From(0x203E64, copy);
      }
    }
  }

  if (choice.id4 != 0) {
    const bool third =
        choice.id4 >= kLine4FirstOfThirdImage && choice.id4 <= kLine4LastOfThirdImage;
    if (third) {
      SetSource(copy, {kLineImage3, 0, 336 + (choice.id4 - kLine4FirstOfThirdImage) * 8});
    } else {
      SetSource(copy, {kLineImage2, kRightColumn, choice.id4 * 8 - 160});
    }
    copy->destination_y = SlotRow(present, 3, band);
    MenuGsLocalCopy.From(third ? 0x203F04 : 0x203F6C, copy);
  }
}

}  // namespace lifted

namespace lifted {
namespace {

constexpr u32 kTileImageA = 0x3140;
constexpr u32 kTilePlane = 0x1580;
constexpr u32 kPsmt4hl = 36;
constexpr i32 kTileWidth = 108;
constexpr u32 kTileRows = 32;

// A tile by the table of sources; the game read past the table and past the pair of image bases
// for what they do not hold, so those ids have no tile.
std::optional<SourceRect> TableTile(u16 id) {
  if (id < 1 || id > kTileSources) return std::nullopt;
  const Ptr<TileSource> source = &TileSourceTable[id - 1];
  const u8 image = source->image;
  if (image >= kTileImages) return std::nullopt;
  return SourceRect{TileImageBases[image], source->x, 32 * source->tile_row};
}

std::optional<SourceRect> FirstTile(u16 id) {
  if (id == kLine1FromThirdImage) return SourceRect{kTileImageA, 100, 128};
  return TableTile(id);
}

std::optional<SourceRect> MiddleTile(u16 id, bool third_line) {
  if (!third_line && id >= 50 && id <= 53) {
    return SourceRect{kLineImage3, 0, id <= 51 ? 96 : 128};
  }
  if (id == 58) return SourceRect{kTileImageA, 100, 128};
  if (id == 59) return SourceRect{kLineImage3, 0, 256};
  if (id == 60) return SourceRect{kTileImageA, 108, 192};
  return TableTile(id);
}

std::optional<SourceRect> LastTile(u16 id) {
  if (id == 54) return SourceRect{kLineImage3, 0, 224};
  if (id == 55) return SourceRect{kLineImage3, 108, 224};
  return TableTile(id);
}

void SetTileCopy(Ptr<LocalCopyRequest> copy) {
  copy->source_format = kPsmt4;
  copy->destination_base = kTilePlane;
  copy->destination_format = kPsmt4hl;
  copy->destination_width = kImageWidth;
  copy->height = kTileRows;
  copy->source_width = kImageWidth;
  copy->destination_x = 0;
  copy->width = kTileWidth;
}

// The row below the tiles before `line` that are shown.
u32 TileSlotRow(Ptr<u8> present, i32 line) {
  u32 row = 0;
  for (i32 i = 0; i < line; ++i) {
    if (present[i] != 0) row += kTileRows;
  }
  return row;
}

}  // namespace

// A tile of 108 x 32 for each line, stacked in one column at the same place for either player. In
// table mode the first line's tile is fixed, whatever the number.
void ComposeLineTiles::Body(i32 player) {
  const Local<u8[4]> present;
  MemoryFill.From(0x2040E4, present, 0, 3);
  const Ptr<PlayerDataRecord> record = &PlayerData[player];
  const LineChoice choice = ReadLineChoice(record);

  const Local<LocalCopyRequest> copy;
  if (choice.by_table) {
    if (choice.table_number) {
      SetTileCopy(copy);
      SetSource(copy, {kLineImage3, 108, 192});
      copy->destination_y = 0;
      present[0] = 1;
      MenuGsLocalCopy.From(0x2042E8, copy);
    }
  } else {
    SetTileCopy(copy);
    if (choice.id1 != 0) {
      if (const std::optional<SourceRect> tile = FirstTile(choice.id1)) {
        SetSource(copy, *tile);
        copy->destination_y = 0;
        present[0] = 1;
        MenuGsLocalCopy.From(choice.id1 == kLine1FromThirdImage ? 0x20421C : 0x20427C, copy);
      }
    }
  }
  SetTileCopy(copy);

  if (choice.id2 != 0 && Shows(record->hud_line2_gate)) {
    if (const std::optional<SourceRect> tile = MiddleTile(choice.id2, false)) {
      SetSource(copy, *tile);
      copy->destination_y = TileSlotRow(present, 1);
      present[1] = 1;
      MenuGsLocalCopy.From(0x204458, copy);
    }
  }

  if (choice.id3 != 0) {
    if (record->unk8B60 == 0 && Shows(record->hud_line3_gate)) {
      if (const std::optional<SourceRect> tile = MiddleTile(choice.id3, true)) {
        SetSource(copy, *tile);
        copy->destination_y = TileSlotRow(present, 2);
        present[2] = 1;
        MenuGsLocalCopy.From(0x20457C, copy);
      }
    }
    // Not copied here, but its place is kept when it would show.
    if (record->unk8B60 != 0 && Shows(record->hud_line3_gate)) present[2] = 1;
  }

  if (choice.id4 != 0) {
    if (const std::optional<SourceRect> tile = LastTile(choice.id4)) {
      SetSource(copy, *tile);
      copy->destination_y = TileSlotRow(present, 3);
      MenuGsLocalCopy.From(0x204674, copy);
    }
  }
}

}  // namespace lifted
