#include "support/menu_data/menu_data.h"

#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"
#include "support/runtime/gs_path3.h"

namespace lifted::menu_data {
namespace {

// The pack: its header and entries, the palette record, then the font record with its palette
// after its pixels.
constexpr u32 kPaletteRecord = 0x100;
constexpr u32 kPaletteWords = 16;
constexpr u32 kFontRecord = 0x200;
constexpr u32 kFontBytes = kFontSize * kFontSize / 2;  // two 4-bit texels a byte, the left low
constexpr u32 kRecordHeader = 0x20;
constexpr i32 kCellWidth = 12, kCellHeight = 24;
constexpr char kNumberFormat[] = "%d";
constexpr u32 kPictureTexels = kPictureWidth * kPictureHeight;
constexpr u32 kPictureColours = 256;
constexpr u32 kPictureRecordBytes = kRecordHeader + kPictureTexels + 4 * kPictureColours;
constexpr gs::Tex0 kPictureTex0{
    .tbw = kPictureWidth / 64, .psm = gs::Psm::kT8, .tw = 8, .th = 7, .tcc = true};

u32 PictureHeaderBytes(i32 count) { return (0x10 + 16 * static_cast<u32>(count) + 15) & ~15u; }

std::vector<u32> SheetWords() { return std::vector<u32>(kSheetSize * kSheetSize, 0x80808080); }

void WritePalette(Ptr<u32> at) {
  for (u32 k = 0; k < kPaletteWords; ++k) at[k] = k == 1 ? kGlyphColour : 0;
}

bool InGlyph(u32 x, u32 y) {
  return static_cast<i32>(x % kCellWidth) < kGlyphWidth &&
         static_cast<i32>(y % kCellHeight) < kGlyphHeight;
}

}  // namespace

u32 RemapPlace(u8 byte) {
  if (byte >= '!' && byte <= '/') return kPunctuationCases + 8 * (byte - '!');
  if (byte == ':') return kColonCase;
  if (byte == ';') return kSemicolonCase;
  return kSameCase;
}

void PlantTables() {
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
  // The numbers' format, the value text's fade-in and the clipped labels' band.
  for (u32 i = 0; i < sizeof kNumberFormat; ++i) MenuNumberFormat[i] = kNumberFormat[i];
  ValueTextFadeInStep = 16.0f;
  ClippedLabelLowestLine = 392.0f;
}

u32 SheetRoom() { return path3::UploadRoom(SheetWords()); }

void UploadSheet(Ptr<void> room) {
  path3::Upload(room, kSheetBlock, kSheetSize / 64, gs::Psm::kCt32, kSheetSize, kSheetSize,
                SheetWords());
}

u32 PackBytes() { return kFontRecord + kRecordHeader + kFontBytes + 4 * kPaletteWords; }

void WritePack(Ptr<u8> to) {
  const Ptr<DataPack> pack = to.As<DataPack>();
  pack->count = kPackEntries;
  for (i32 k = 0; k < kPackEntries; ++k) {
    pack->entries[k]->offset = static_cast<i32>(k == kFontEntry ? kFontRecord : kPaletteRecord);
  }
  const Ptr<MenuImageRecord> palette = (to + kPaletteRecord).As<MenuImageRecord>();
  palette->clut_offset = 0;
  WritePalette(palette->pixels.As<u32>());

  const Ptr<MenuImageRecord> font = (to + kFontRecord).As<MenuImageRecord>();
  font->clut_offset = static_cast<i32>(kFontBytes);
  const Ptr<u8> texels = font->pixels.As<u8>();
  for (u32 y = 0; y < kFontSize; ++y) {
    for (u32 x = 0; x < kFontSize; x += 2) {
      const u8 left = InGlyph(x, y) ? 1 : 0, right = InGlyph(x + 1, y) ? 1 : 0;
      texels[(y * kFontSize + x) / 2] = static_cast<u8>(left | right << 4);
    }
  }
  WritePalette((texels + kFontBytes).As<u32>());
}

void PlantPictureSlot(i32 slot, u32 block, u32 palette) {
  gs::Tex0 tex0 = kPictureTex0;
  tex0.tbp0 = block;
  tex0.tfx = gs::TextureFunction::kModulate;
  tex0.cbp = palette;
  // As the glyphs' own: loaded when CBP0 differs, which then holds it, so the font's palette
  // is loaded again after the picture's.
  tex0.cld = gs::ClutLoad::kIfNotCbp0;
  MenuTextureList[slot]->tex0 = tex0.Encode();
}

u32 PicturePackBytes(i32 count) {
  return PictureHeaderBytes(count) + static_cast<u32>(count) * kPictureRecordBytes;
}

void WritePicturePack(Ptr<u8> to, i32 count, u32 (*colour)(i32 picture)) {
  const Ptr<DataPack> pack = to.As<DataPack>();
  pack->count = count;
  for (i32 k = 0; k < count; ++k) {
    const u32 at = PictureHeaderBytes(count) + static_cast<u32>(k) * kPictureRecordBytes;
    pack->entries[k]->offset = static_cast<i32>(at);
    const Ptr<MenuImageRecord> image = (to + at).As<MenuImageRecord>();
    image->clut_offset = static_cast<i32>(kPictureTexels);
    image->tex0 = kPictureTex0.Encode();
    image->tex1 = 0;
    const Ptr<u32> texels = image->pixels.As<u32>();
    for (u32 i = 0; i < kPictureTexels / 4; ++i) texels[i] = 0;
    const Ptr<u32> palette = (image->pixels.As<u8>() + kPictureTexels).As<u32>();
    const u32 word = colour(k);
    for (u32 i = 0; i < kPictureColours; ++i) palette[i] = word;
  }
}

}  // namespace lifted::menu_data
