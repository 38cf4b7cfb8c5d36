#include "support/menu_data/menu_data.h"

#include "lifted/kit/packet.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/submenus/records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/render/textures/records.h"
#include "support/menu_data/triangle_program.h"
#include "support/vu/vu_fixture.h"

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

// The image pack: its entries, the sheet's record, then the picture slot's.
constexpr u32 kSheetRecord = 0x200;
constexpr u32 kPictureSlotRecord = kSheetRecord + kRecordHeader + 4 * kSheetSize * kSheetSize;
constexpr u32 kSheetTexel = 0x80808080;
constexpr gs::Tex0 kSheetTex0{.tbp0 = kSheetBlock,
                              .tbw = kSheetSize / 64,
                              .psm = gs::Psm::kCt32,
                              .tw = 8,
                              .th = 8,
                              .tcc = true,
                              .tfx = gs::TextureFunction::kModulate};

void WritePalette(Ptr<u32> at) {
  for (u32 k = 0; k < kPaletteWords; ++k) at[k] = k == 1 ? kGlyphColour : 0;
}

// Every texel 0, and the whole palette in `colour`.
void WritePicture(Ptr<MenuImageRecord> image, const gs::Tex0& tex0, u32 colour) {
  image->clut_offset = static_cast<i32>(kPictureTexels);
  image->tex0 = tex0.Encode();
  image->tex1 = 0;
  const Ptr<u32> texels = image->pixels.As<u32>();
  for (u32 i = 0; i < kPictureTexels / 4; ++i) texels[i] = 0;
  const Ptr<u32> palette = (image->pixels.As<u8>() + kPictureTexels).As<u32>();
  for (u32 i = 0; i < kPictureColours; ++i) palette[i] = colour;
}

// The submenus' page: the texture word of their text drawing, and the cases of the list windows'
// colours and opening sound.
constexpr u64 kSubmenuPageTex0 = 0x8007908621412A40;
constexpr u32 kSubmenuPageSize = 256;
constexpr u32 kSubmenuTexelBytes = kSubmenuPageSize * kSubmenuPageSize / 2;
constexpr u32 kSubmenuPaletteBytes = 16 * 4;
constexpr u32 kSubmenuImageBytes = kRecordHeader + kSubmenuTexelBytes + kSubmenuPaletteBytes;
constexpr u32 kListWindowTealOnBlue = 0x28FCA4, kListWindowSilent = 0x28FD7C;
constexpr u8 kGlyphTableEnd = 0x20;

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
  // Every image of file 3106 goes into the texture list.
  for (i32 k = 0; k < kTextureSlots; ++k) MenuPackRegisterFlags[k] = 1;
  // The numbers' format, the value text's fade-in and the clipped labels' band.
  for (u32 i = 0; i < sizeof kNumberFormat; ++i) MenuNumberFormat[i] = kNumberFormat[i];
  ValueTextFadeInStep = 16.0f;
  ClippedLabelLowestLine = 392.0f;
  // The windows' and gradient bars' closing: each spreads by half, collapses 2 a frame and fades
  // 64 a frame; labels fade out 48 a frame, the lists' bars fade and pulse 16 a frame.
  for (const Ptr<WindowClosing> closing :
       {&StandardWindowClosing, &BorderedWindowClosing, &AltWindowClosing}) {
    closing->spread_factor = 0.5f;
    closing->collapse_step = 2.0f;
    closing->fade_step = 64.0f;
  }
  GradientBarSpreadFactor = 0.5f;
  GradientBarCollapseStep = 2.0f;
  GradientBarFadeStep = 64.0f;
  MenuLabelFadeOutStep = 48.0f;
  MenuListFadeStep = 16.0f;
  MenuListPulseStep = 16.0f;
  LargeListFadeStep = 16.0f;
  LargeListPulseStep = 16.0f;
}

u32 ImagePackBytes() { return kSheetRecord + kRecordHeader + 4 * kSheetSize * kSheetSize; }

void WriteImagePack(Ptr<u8> to, bool picture_slot) {
  const Ptr<DataPack> pack = to.As<DataPack>();
  pack->count = kTextureSlots;
  for (i32 k = 0; k < kTextureSlots; ++k) {
    const bool picture = picture_slot && k == kPictureSlot;
    pack->entries[k]->offset = static_cast<i32>(picture ? kPictureSlotRecord : kSheetRecord);
  }
  const Ptr<MenuImageRecord> sheet = (to + kSheetRecord).As<MenuImageRecord>();
  sheet->clut_offset = 0;
  sheet->tex0 = kSheetTex0.Encode();
  sheet->tex1 = 0;
  const Ptr<u32> texels = sheet->pixels.As<u32>();
  for (u32 i = 0; i < kSheetSize * kSheetSize; ++i) texels[i] = kSheetTexel;
  if (!picture_slot) return;
  // The picture's place, blank until a screen uploads its own picture there.
  gs::Tex0 tex0 = kPictureTex0;
  tex0.tbp0 = kPictureBlock;
  tex0.cbp = kPicturePalette;
  // As the glyphs' own: loaded when CBP0 differs, which then holds it, so the font's palette is
  // loaded again after the picture's.
  tex0.cld = gs::ClutLoad::kIfNotCbp0;
  WritePicture((to + kPictureSlotRecord).As<MenuImageRecord>(), tex0, 0);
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

u32 SubmenuImagesBytes() { return kSubmenuImageBytes + kRecordHeader; }

void WriteSubmenuImages(Ptr<u8> to) {
  const Ptr<TextureImage> image = to.As<TextureImage>();
  image->size = kSubmenuImageBytes;
  image->clut_offset = kSubmenuTexelBytes;
  image->tex0 = kSubmenuPageTex0;
  image->clut_word = 0;  // one palette
  const Ptr<u32> texels = image->pixels.As<u32>();
  for (u32 i = 0; i < kSubmenuTexelBytes / 4; ++i) texels[i] = 0;
  const Ptr<u32> palette = (image->pixels.As<u8>() + kSubmenuTexelBytes).As<u32>();
  for (u32 i = 0; i < kSubmenuPaletteBytes / 4; ++i) palette[i] = kSheetTexel;
  (to + kSubmenuImageBytes).As<TextureImage>()->size = 0;
}

void PlantSubmenuTables() {
  const Ptr<SubmenuGlyph> glyphs = SubmenuGlyphsAlt;
  glyphs[0]->code = ' ';
  glyphs[0]->width = 6;
  for (u8 k = 0; k < 26; ++k) {
    glyphs[1 + k]->code = static_cast<u8>('A' + k);
    glyphs[1 + k]->u = 0;
    glyphs[1 + k]->v = 0;
    glyphs[1 + k]->width = kSubmenuGlyphWidth;
    glyphs[1 + k]->height = kSubmenuGlyphHeight;
  }
  glyphs[27]->code = kGlyphTableEnd;
  SubmenuGlyphShrinkAlt = 0.0f;
  // A closing window falls 1 more a frame, its left edge moves out by a tenth of n squared, and
  // it and its glow fade 16 a frame.
  WindowClosingWidening = 0.1f;
  WindowClosingFall = 1.0f;
  WindowClosingFade = 16.0f;
  WindowClosingGlowFade = 16.0f;
  for (i32 k = 0; k < 3; ++k) TextBoxCaptionColour[k] = kSubmenuCaptionGrey;
  for (i32 k = 0; k < kListWindowKinds; ++k) {
    ListWindowColourCases[k] = kListWindowTealOnBlue;
    ListWindowSoundCases[k] = kListWindowSilent;
  }
}

void WriteTriangleStartupChain(Ptr<u8> to) {
  PacketWriter chain = StartTriangleChain(to, 0);
  chain.Dma({.id = DmaTagId::kEnd, .quadwords = 0});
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
    WritePicture((to + at).As<MenuImageRecord>(), kPictureTex0, colour(k));
  }
}

}  // namespace lifted::menu_data
