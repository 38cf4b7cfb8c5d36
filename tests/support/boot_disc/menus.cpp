// The menus' part of the made-up disc: the tables that the menu mode loop and screen I's loading
// jump through, and the files of the menus' fourteen classes of data.
#include <algorithm>
#include <iterator>
#include <vector>

#include "support/boot_disc/contents.h"
#include "support/boot_disc/mission.h"

namespace test::boot_disc {
namespace {

// The menu mode loop's screen block for each mode from 4 to 12, in the order of their code, but
// for mode 5: the mode of two players on one console, which starts with the split match's result,
// opens the two-player battle screen (H) as mode 7 does, and the versus link's screen (K) is left
// to no mode.
constexpr u32 kMenuModeTable = 0x4CE470;
constexpr u32 kMenuModeCases[] = {0x1FFE5C, 0x1FFF2C, 0x1FFED4, 0x1FFF2C, 0x1FFFB4,
                                  0x20003C, 0x2000F0, 0x200168, 0x2001D0};
// The text-record builders' case tables, by menu data class, which screen I's loading reaches.
constexpr u32 kTextRecordTable = 0x4CE8C0;
constexpr u32 kTextRecordCases[] = {0x211FC4, 0x2120E0, 0x212218, 0x212334, 0x21246C,
                                    0x2125A4, 0x2126C0, 0x2127DC, 0x2128F8, 0x212A30,
                                    0x212B4C, 0x212C68, 0x212D84, 0x212EBC};
constexpr u32 kTextRecordTableC = 0x4CE900;
constexpr u32 kTextRecordCasesC[] = {0x2130C8, 0x2131E4, 0x213300, 0x21341C, 0x213538,
                                     0x213654, 0x21378C, 0x2138A8, 0x2139C4, 0x213AFC,
                                     0x213C18, 0x213D34, 0x213E50, 0x213F88};

// The build menu's five items: the check that each makes when confirmed, and the screen that it
// then hands over to, row by row from the top: the garage, screen N, screen D, screen O and the
// submenu, which runs in place and then opens the build menu again on that row.
constexpr u32 kBuildMenuItemTable = 0x4CEE10;
constexpr u32 kBuildMenuItemCases[] = {0x239C04, 0x239C40, 0x239DF0, 0x239E58, 0x239F0C};
constexpr u32 kBuildMenuExitTable = 0x4CEE30;
constexpr u32 kBuildMenuExitCases[] = {0x23A2DC, 0x23A32C, 0x23A37C, 0x23A3DC, 0x23A44C};

// The bodies that serve each kind of record, kind 0 first, in the order of their code: staging a
// text record and committing it (fifteen kinds), copying a kind's record from one set to another,
// and the garage's loading step of each kind.
constexpr u32 kStagingTable = 0x4CE840;
constexpr u32 kStagingCases[] = {0x20DE08, 0x20DEE0, 0x20DFD8, 0x20E0B0, 0x20E1A8,
                                 0x20E2A0, 0x20E398, 0x20E490, 0x20E588, 0x20E680,
                                 0x20E758, 0x20E8F0, 0x20EA88, 0x20EB80, 0x20EC78};
constexpr u32 kCommitTable = 0x4CE880;
constexpr u32 kCommitCases[] = {0x20EDB8, 0x20F004, 0x20F288, 0x20F4D4, 0x20F758,
                                0x20F9DC, 0x20FC60, 0x20FEE4, 0x210168, 0x2103EC,
                                0x210638, 0x210AD8, 0x210F78, 0x211218, 0x2114A8};
constexpr u32 kKindCopyTable = 0x4CEFD0;
constexpr u32 kKindCopyCases[] = {0x248A1C, 0x248AD4, 0x248BA8, 0x248C60, 0x248D18,
                                  0x248DEC, 0x248EC0, 0x248F78, 0x249030, 0x2490E8,
                                  0x2491A0, 0x249328, 0x2494A8, 0x249560};
constexpr u32 kGarageStepTable = 0x4CE980;
constexpr u32 kGarageStepCases[] = {0x215C9C, 0x215DB8, 0x215ED4, 0x215FF0, 0x21610C,
                                    0x216228, 0x216344, 0x216460, 0x21657C, 0x2166B4,
                                    0x2167D0, 0x2168EC, 0x216A08, 0x216B40};

// The first file of each of the menus' fourteen classes of data, which are the garage's part
// slots: a class's item n, the slot's part n, is that file plus n. The menus' records start with
// item 0 of every class, and a new player's row, which the profiles' reset leaves, names item 29
// of class 11.
constexpr u32 kClassFileBases = 0x45EDA0;
constexpr i32 kFirstClassFile = 3400;
constexpr u32 kDefaultClass = 11, kDefaultItem = 29;
// The file of a class, or slot, that holds nothing.
constexpr i32 kEmptyClassFile = 3790;

// The two-player battle screen's widget groups: the code that adds each group's further widgets,
// by the group's index. The made-up game brings the picture with the first row's group and its
// name with the second's; the groups of the third and fourth rows and of the sixth (group 7) add
// nothing, for which they name the screen's own first word, which begins no group's code.
constexpr u32 kBattleGroupTable = 0x4CECA0;
constexpr u32 kNoFurtherWidgets = 0x22E1D0;
constexpr u32 kBattleGroups[] = {
    0x22E2C8,           // 0: the title
    0x22E2F8,           // 1: the picture
    0x22E318,           // 2: the picture's name
    kNoFurtherWidgets,  // 3
    kNoFurtherWidgets,  // 4
    0x22E32C,           // 5: the options of how the stage is chosen
    0x22E3EC,           // 6: the time limit's options
    kNoFurtherWidgets,  // 7
    0x22E43C,           // 8: the panels' titles
    0x22E468,           // 9: the panels' texts
    0x22E494,           // 10: the panels' feet
};

// The standard menu window's layout for each of its five styles, in the order of their code.
constexpr u32 kWindowStyleTable = 0x4CDF20;
constexpr u32 kWindowStyleCases[] = {0x1C8998, 0x1C89E4, 0x1C8A34, 0x1C8ACC, 0x1C8B40};

// How the menu text takes each byte from '!' to '}': the punctuation from '!' to '/' and the colon
// and semicolon by their own cases, 8 bytes apart, and every other byte as itself.
constexpr u32 kGlyphRemapTable = 0x4CDF40;
constexpr u32 kFirstPunctuationCase = 0x1CEF88, kColonCase = 0x1CF030, kSemicolonCase = 0x1CF038;
constexpr u32 kSameCase = 0x1CF040;
constexpr u32 kCaseSpacing = 8;

std::vector<u32> GlyphRemapCases() {
  std::vector<u32> cases;
  for (u32 byte = '!'; byte <= '}'; ++byte) {
    if (byte <= '/') {
      cases.push_back(kFirstPunctuationCase + kCaseSpacing * (byte - '!'));
    } else if (byte == ':') {
      cases.push_back(kColonCase);
    } else if (byte == ';') {
      cases.push_back(kSemicolonCase);
    } else {
      cases.push_back(kSameCase);
    }
  }
  return cases;
}

// The menus' widgets' tuning, one float a word from 0x4D8860 on, in the order of the game's data:
// how the three kinds of window close (spread, collapse, fade), the lists' fades and pulses, the
// gradient bars' closing, and the fades of the selectors, labels, sprites, text boxes, numbers
// and value texts, with the clipped labels' lowest line among them. Each fade is a whole part of
// 128, so that an alpha lands on 0 and on 128.
constexpr u32 kWidgetTuning = 0x4D8860;
constexpr float kFade = 8.0f, kQuickFade = 16.0f, kSpread = 0.1f, kCollapse = 1.0f;
constexpr float kWidgetTuningValues[] = {
    kSpread, kCollapse, kQuickFade, kSpread, kCollapse, kQuickFade, kSpread, kCollapse, kQuickFade,
    kFade, 4.0f, kFade, 4.0f, kSpread, kCollapse, kQuickFade,
    // Selector, label, the clipped labels' lowest line, sprite close, hide and show.
    kQuickFade, kQuickFade, 448.0f, kQuickFade, kQuickFade, kQuickFade,
    // The text boxes of three kinds, numbers, and value texts' close, out and in.
    kQuickFade, kQuickFade, kQuickFade, kQuickFade, kQuickFade, kFade, kFade};
static_assert(kWidgetTuning + 4 * std::size(kWidgetTuningValues) == 0x4D88D4);

// The choice dialogs' cursor: its pulse, the fade of the first button alone, and its fade out.
constexpr u32 kChoiceCursorTuning = 0x4D8BB4;
constexpr float kChoiceCursorTuningValues[] = {4.0f, kFade, kQuickFade};

// Where the menus' commit goes on for each mode from 0 to 10: all at its common tail, which loads
// no data set of the mode's own.
constexpr u32 kMenuFinishTable = 0x4CE4A0;
constexpr u32 kMenuFinishCommonTail = 0x202F28;
constexpr i32 kMenuFinishModes = 11;

// A class's file: a 0x60-byte header whose kind list (bytes 6 to 15, ended by 0xFF) names each
// section, with each section's length (from 0x14) and offset (from 0x34). It holds the two 32 KB
// model blocks that a class may take, both one model of a single node without a pose of its own,
// which stands where it is hung; the classes of one block take the first. A class's item has its
// part's record behind them, which the menus' start and the garage read.
std::vector<u8> ClassFile(const std::vector<u8>& record = {}) {
  constexpr u32 kHeaderBytes = 0x60, kBlockBytes = 0x8000, kBlocks = 2;
  constexpr u8 kBlockSection = 2, kRecordSection = 3, kEndOfKinds = 0xFF;
  constexpr u32 kFirstNode = 0x10, kNodePose = 0x04;
  std::vector<u8> file(kHeaderBytes + kBlocks * kBlockBytes);
  std::fill(file.begin() + 6, file.begin() + 16, kEndOfKinds);
  for (u32 b = 0; b < kBlocks; ++b) {
    const u32 block = kHeaderBytes + b * kBlockBytes;
    file[6 + b] = kBlockSection;
    PutWord(file, 0x14 + 4 * b, kBlockBytes);
    PutWord(file, 0x34 + 4 * b, block);
    // The node's first child and next sibling (+0x38, +0x3C) are 0: none.
    file[block + kFirstNode + kNodePose] = 0xFF;
    file[block + kFirstNode + kNodePose + 1] = 0xFF;
  }
  if (!record.empty()) {
    file[6 + kBlocks] = kRecordSection;
    PutWord(file, 0x14 + 4 * kBlocks, static_cast<u32>(record.size()));
    PutWord(file, 0x34 + 4 * kBlocks, static_cast<u32>(file.size()));
    file.insert(file.end(), record.begin(), record.end());
  }
  return file;
}

// A data pack: a 16-byte header whose word +12 is the entry count, then 16-byte entries whose
// word +4 is the offset of the entry's data, each entry 16-byte aligned.
std::vector<u8> DataPackOf(const std::vector<std::vector<u8>>& entries) {
  constexpr u32 kHeaderBytes = 16, kEntryBytes = 16;
  std::vector<u8> pack(kHeaderBytes + kEntryBytes * entries.size());
  PutWord(pack, 12, static_cast<u32>(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    PutWord(pack, kHeaderBytes + kEntryBytes * i + 4, static_cast<u32>(pack.size()));
    pack.insert(pack.end(), entries[i].begin(), entries[i].end());
    pack.resize((pack.size() + 15) & ~size_t{15});
  }
  return pack;
}

// The menus' images, which file 3106 brings and every menu mode uploads and lists in order: the
// menus' first three textures, the font's cells and the windows among them. Each is 256 x 64
// texels of 32-bit colour at its own place in GS memory, above the display buffers, of one plain
// colour that the GS takes at full strength (0x80), so that a window or a letter shows in its own
// colour. The image record: +0 the pixels' size, +4 the palette's offset from the pixels (none),
// +0x10 TEX0 and +0x18 TEX1, +0x20 the pixels.
constexpr i32 kMenuImagesFile = 3106;
constexpr u32 kMenuImageRegisterFlags = 0x4966C0;
constexpr u32 kMenuImageBases[] = {0x2000, 0x2200, 0x2400};
constexpr u32 kMenuImageWidth = 256, kMenuImageHeight = 64;

std::vector<u8> MenuImage(u32 base) {
  constexpr u32 kRecordBytes = 0x20, kPixelBytes = kMenuImageWidth * kMenuImageHeight * 4;
  constexpr u64 kLogWidth = 8, kLogHeight = 6, kWithAlpha = 1;
  const u64 tex0 = base | u64{kMenuImageWidth / 64} << 14 | kLogWidth << 26 | kLogHeight << 30 |
                   kWithAlpha << 34;
  std::vector<u8> image(kRecordBytes + kPixelBytes, 0x80);
  PutWord(image, 0, kPixelBytes);
  PutWord(image, 4, kPixelBytes);
  PutWord(image, 8, 0);
  PutWord(image, 12, 0);
  PutWord(image, 0x10, static_cast<u32>(tex0));
  PutWord(image, 0x14, static_cast<u32>(tex0 >> 32));
  PutWord(image, 0x18, 0);
  PutWord(image, 0x1C, 0);
  return image;
}

// The models pack of the menu modes 4 and 8, file 3104: those modes load it where the menus keep
// the pack of machine models, which they then read as that pack, and both pass its entries to the
// image uploads. So each entry is a model of one node without a pose of its own, which stands
// where it is hung, and to the uploads an image whose palette format they refuse: the node's
// byte +6, which no model reader takes, is the image's byte +0x16. One entry for each class.
constexpr i32 kModelsPackFile = 3104;
std::vector<u8> ModelsPack() {
  constexpr u32 kModelBytes = 0x8000, kFirstNode = 0x10, kNodePose = 0x04, kRefusedPalette = 6;
  std::vector<u8> model(kModelBytes);
  model[kFirstNode + kNodePose] = 0xFF;
  model[kFirstNode + kNodePose + 1] = 0xFF;
  model[kFirstNode + kRefusedPalette] = 0xF8;
  return DataPackOf(std::vector<std::vector<u8>>(kPartSlots, model));
}

// The menus' resident pack, file 3100. Its entries 4 to 7 are the sheets of the two-byte glyphs
// and entry 8 that of the single-byte ones, from which the submenus' text drawer copies each
// character's cell; the first sheet's colours go to GS memory as the palette of that drawer and
// of the text boxes. Each sheet is 256 x 256 4-bit texels, rows of 12 x 24 cells, with its sixteen
// colours behind the texels: every glyph is a block of colour 1, a plain grey at full strength,
// over the first 10 columns and 20 lines of its cell, and colour 0 is clear. The other entries are
// empty records of zeros.
constexpr i32 kResidentPackFile = 3100;
constexpr u32 kPackEntries = 10, kFirstSheet = 4, kLastSheet = 8;
constexpr u32 kSheetSide = 256, kSheetTexelBytes = kSheetSide * kSheetSide / 2;
constexpr u32 kRecordHeader = 0x20, kSheetColours = 16, kEmptyRecordBytes = 0x400;
constexpr u32 kCellWidth = 12, kCellHeight = 24, kBlockWidth = 10, kBlockHeight = 20;
constexpr u32 kClear = 0, kPlainGrey = 0x80808080;

std::vector<u8> GlyphSheet() {
  std::vector<u8> sheet(kRecordHeader + kSheetTexelBytes + 4 * kSheetColours);
  PutWord(sheet, 0, kSheetTexelBytes + 4 * kSheetColours);
  PutWord(sheet, 4, kSheetTexelBytes);  // where the colours lie, from the texels
  for (u32 y = 0; y < kSheetSide; ++y) {
    for (u32 x = 0; x < kSheetSide; ++x) {
      if (x % kCellWidth >= kBlockWidth || y % kCellHeight >= kBlockHeight) continue;
      sheet[kRecordHeader + (y * kSheetSide + x) / 2] |= static_cast<u8>(x % 2 == 0 ? 0x01 : 0x10);
    }
  }
  for (u32 c = 0; c < kSheetColours; ++c) {
    PutWord(sheet, kRecordHeader + kSheetTexelBytes + 4 * c, c == 1 ? kPlainGrey : kClear);
  }
  return sheet;
}

std::vector<u8> ResidentPack() {
  std::vector<std::vector<u8>> entries(kPackEntries, std::vector<u8>(kEmptyRecordBytes));
  const std::vector<u8> sheet = GlyphSheet();
  for (u32 k = kFirstSheet; k <= kLastSheet; ++k) entries[k] = sheet;
  return DataPackOf(entries);
}

}  // namespace

void AddMenus(Contents& disc) {
  DataImage& data = disc.data;
  data.PutWords(kMenuModeTable, kMenuModeCases);
  data.PutWords(kTextRecordTable, kTextRecordCases);
  data.PutWords(kTextRecordTableC, kTextRecordCasesC);
  data.PutWords(kWindowStyleTable, kWindowStyleCases);
  data.PutWords(kGlyphRemapTable, GlyphRemapCases());
  data.PutWords(kStagingTable, kStagingCases);
  data.PutWords(kCommitTable, kCommitCases);
  data.PutWords(kKindCopyTable, kKindCopyCases);
  data.PutWords(kGarageStepTable, kGarageStepCases);
  data.PutFloats(kWidgetTuning, kWidgetTuningValues);
  data.PutFloats(kChoiceCursorTuning, kChoiceCursorTuningValues);
  data.PutWords(kBuildMenuItemTable, kBuildMenuItemCases);
  data.PutWords(kBuildMenuExitTable, kBuildMenuExitCases);
  data.PutWords(kBattleGroupTable, kBattleGroups);
  const std::vector<u32> finish(kMenuFinishModes, kMenuFinishCommonTail);
  data.PutWords(kMenuFinishTable, finish);
  u32 bases[kPartSlots];
  for (u32 c = 0; c < kPartSlots; ++c) bases[c] = kFirstClassFile + kPartsPerSlot * c;
  data.PutWords(kClassFileBases, bases);
  for (u32 c = 0; c < kPartSlots; ++c) {
    for (u32 n = 0; n < kPartsPerSlot; ++n) {
      disc.files.Put(static_cast<i32>(bases[c] + n), ClassFile(PartRecord(c)));
    }
  }
  disc.files.Put(static_cast<i32>(bases[kDefaultClass] + kDefaultItem),
                 ClassFile(PartRecord(kDefaultClass)));
  disc.files.Put(kEmptyClassFile, ClassFile());
  std::vector<std::vector<u8>> images;
  for (const u32 base : kMenuImageBases) images.push_back(MenuImage(base));
  disc.files.Put(kMenuImagesFile, DataPackOf(images));
  const std::vector<u8> listed(std::size(kMenuImageBases), 1);
  data.Put(kMenuImageRegisterFlags, listed);
  disc.files.Put(kModelsPackFile, ModelsPack());
  disc.files.Put(kResidentPackFile, ResidentPack());
  AddGarage(disc);
}

}  // namespace test::boot_disc
