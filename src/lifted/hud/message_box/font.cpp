// The font's data, and the glyph and palette slots in the GS's memory. There is one of each: a
// glyph is uploaded, drawn, and only then replaced by the next.
#include "lifted/flow/boot/main_data.h"
#include "lifted/hud/message_box/drawing.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/files/routines.h"

namespace lifted {
namespace {

using message_box::UploadPicture;
using message_box::WaitForGif;

constexpr i32 kFontFile = 6;
constexpr i32 kFontWord = 9999;

constexpr i32 kGlyphSlot = 0x3B20;
constexpr i32 kPaletteSlot = 0x3FFC;
constexpr i32 kPaletteSide = 16;  // 256 colours as a 16x16 image
constexpr i32 kGlyphHeight = 24;
constexpr i32 kNarrowGlyph = 16;
constexpr i32 kSmallGlyphSide = 16;

enum GlyphFlags : u32 { kWithPalette = 0x01, kWide = 0x10 };

void UploadPalette(Ptr<ImageUploadPacket> transfer, Ptr<void> palette) {
  UploadPicture(transfer, kPaletteSlot, 1, gs::Psm::kCt32, kPaletteSide, kPaletteSide, palette);
}

}  // namespace

i32 ResetFontGlobals::Body() {
  FontState4 = 0;
  FontWord9999 = kFontWord;
  FontState8 = 0;
  return kFontWord;
}

i32 InitFontData::Body(Ptr<FontDataBlock> font_data) {
  LoadTextureArchive(kFontFile, LoadBuffer, 1);
  WaitDiscLoad();
  FontData = font_data;
  FontState8 = 0;
  FontCodes = font_data->codes;
  return kFontCodeTableAt;
}

// Only with its palette does the glyph wait for its transfer.
void UploadGlyphImage::Body(Ptr<u8> image, Ptr<u8> palette, u32 flags) {
  Local<ImageUploadPacket> transfer;
  const i32 width = kNarrowGlyph + static_cast<i32>(flags & kWide) / 2;
  UploadPicture(transfer, kGlyphSlot, 0, gs::Psm::kT8, width, kGlyphHeight, image);
  if ((flags & kWithPalette) == 0) return;
  WaitForGif();
  UploadPalette(transfer, palette);
  WaitForGif();
}

void UploadSmallGlyph::Body(i32 glyph, i32 palette_request) {
  Local<ImageUploadPacket> transfer;
  const Ptr<void> image = FontData->small_glyphs + glyph;
  UploadPicture(transfer, kGlyphSlot, 0, gs::Psm::kT8, kSmallGlyphSide, kSmallGlyphSide, image);
  WaitForGif();
  if (palette_request == 0) return;
  UploadPalette(transfer, FontData->palette_a);
  WaitForGif();
}

}  // namespace lifted
