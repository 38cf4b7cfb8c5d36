// A menu frame for the software GS without the menus' packs: the windows' style table as the disc
// has it, and every texture slot of the menu on one flat mid-grey sheet, so that each window and
// sprite shows its own colour unchanged (a texel of 0x80 modulates by one).
#pragma once

#include <vector>

#include "lifted/menu/widgets/records.h"
#include "lifted/records/menu.h"
#include "support/runtime/gs_path3.h"

namespace lifted::menu_frame {

// Where each style's layout begins in CreateMenuWindow.
constexpr u32 kStyleLayouts[5] = {0x1C8998, 0x1C89E4, 0x1C8A34, 0x1C8ACC, 0x1C8B40};
constexpr i32 kTextureSlots = 24;
constexpr u32 kSheetBlock = 0x3000;
constexpr u32 kSheetSize = 256;

// The font's remap table, byte 0x21 on: the punctuation from '!' to '/' to its fifteen cases, ':'
// and ';' to theirs, and every other byte drawn as itself.
constexpr u32 kPunctuationCases = 0x1CEF88, kColonCase = 0x1CF030, kSemicolonCase = 0x1CF038;
constexpr u32 kSameCase = 0x1CF040;

inline u32 RemapPlace(u8 byte) {
  if (byte >= '!' && byte <= '/') return kPunctuationCases + 8 * (byte - '!');
  if (byte == ':') return kColonCase;
  if (byte == ';') return kSemicolonCase;
  return kSameCase;
}

// Before the run.
inline void PlantTables() {
  for (i32 k = 0; k < 5; ++k) WindowStyleLayouts[k] = kStyleLayouts[k];
  for (u8 byte = 0x21; byte <= 0x7D; ++byte) GlyphRemapTable[byte - 0x21] = RemapPlace(byte);
  const u64 sheet = gs::Tex0{.tbp0 = kSheetBlock,
                             .tbw = kSheetSize / 64,
                             .psm = gs::Psm::kCt32,
                             .tw = 8,
                             .th = 8,
                             .tcc = true,
                             .tfx = gs::TextureFunction::kModulate}
                        .Encode();
  for (i32 k = 0; k < kTextureSlots; ++k) MenuTextureList[k]->tex0 = sheet;
}

// In the run, once the GS is up: the sheet into the GS's memory, its packet built in `room` of
// SheetRoom() bytes.
inline std::vector<u32> Sheet() { return std::vector<u32>(kSheetSize * kSheetSize, 0x80808080); }
inline u32 SheetRoom() { return path3::UploadRoom(Sheet()); }
inline void UploadSheet(Ptr<void> room) {
  path3::Upload(room, kSheetBlock, kSheetSize / 64, gs::Psm::kCt32, kSheetSize, kSheetSize,
                Sheet());
}

}  // namespace lifted::menu_frame
