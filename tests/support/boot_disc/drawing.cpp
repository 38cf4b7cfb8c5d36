// The mission's drawing on the made-up disc: the HUD's font, the players' camera modes with the
// chase view's tuning, and the text of the AP's figure.
#include "support/boot_disc/drawing.h"

#include <algorithm>
#include <numbers>

namespace test::boot_disc {
namespace {

// ---- The HUD's font

// An image of a texture archive: its length, where its palette lies behind its pixels, its TEX0
// (which says where it goes in the GS's memory) and a word whose top bits count its palettes less
// one, then its pixels and its palette.
constexpr u32 kImageHeader = 0x20, kImageTex0 = 0x10;
// The HUD's sheets, where the HUD's texture words have them: four atlases of 256 x 256 texels of
// 4 bits, in bits 24 to 27 and 28 to 31 of the words from blocks 0x1180 and 0x1580, behind one
// palette; then two images of 8 bits, each behind its own.
constexpr u64 kFontAtlas = 0x8007EC0622411180;
constexpr u64 kPlainSheets[] = {0x8007EC0622C11180, 0x8007EC0622411580, 0x8007EC0622C11580,
                                0x8007E085E13139C0, 0x8007ED05DD30B980};
// The palette: colour 0 clear, colour 1 the HUD's colour at half strength (64, of 128 for the
// full) and colour 2 at full strength, since the HUD's colour modulates them.
constexpr u32 kClear = 0, kHalf = 0x80404040, kFull = 0x80808080;
constexpr u8 kPieceColour = 1, kGlyphColour = 2;

struct GlyphCells {
  u32 width, height;
  // The cell of digit d.
  u32 (*u)(u32 d);
  u32 (*v)(u32 d);
};
// The digits of the three large styles, where their drawers take them from the first atlas.
constexpr GlyphCells kDigitCells[] = {
    {36, 28, [](u32 d) { return 36 * (d < 4 ? d : d - 4); },
     [](u32 d) { return d < 4 ? 168u : 196u; }},
    {26, 20, [](u32 d) { return 26 * (d % 5); }, [](u32 d) { return 128 + 20 * (d / 5); }},
    {12, 14, [](u32 d) { return 12 * d; }, [](u32) { return 224u; }},
};

// An image of the sheet that `tex0` names, every texel of colour `fill`.
std::vector<u8> SheetImage(u64 tex0, u8 fill) {
  const bool four_bits = (tex0 >> 20 & 0x3F) != 0x13;
  const u32 width = 1u << (tex0 >> 26 & 0xF), height = 1u << (tex0 >> 30 & 0xF);
  const u32 pixel_bytes = four_bits ? width * height / 2 : width * height;
  const u32 colours = four_bits ? 16 : 256;
  std::vector<u8> image(kImageHeader + pixel_bytes + 4 * colours);
  PutWord(image, 0, static_cast<u32>(image.size()));
  PutWord(image, 4, pixel_bytes);
  PutWord(image, kImageTex0, static_cast<u32>(tex0));
  PutWord(image, kImageTex0 + 4, static_cast<u32>(tex0 >> 32));
  std::fill_n(image.begin() + kImageHeader, pixel_bytes,
              static_cast<u8>(four_bits ? fill * 0x11 : fill));
  const u32 palette = kImageHeader + pixel_bytes;
  PutWord(image, palette + 4 * kPieceColour, kHalf);
  PutWord(image, palette + 4 * kGlyphColour, kFull);
  PutWord(image, palette, kClear);
  return image;
}

// The radar's blips take their icon from the first atlas's first texel (their icon's texture
// coordinates are left 0): a block of the pieces' colour there.
constexpr u32 kBlipIconSide = 8;

// The first atlas holds the font and the blips' icon and nothing else; the other sheets are whole
// blocks of the pieces' colour, so that every plate, gauge and frame of the HUD is drawn as its
// block.
std::vector<u8> FontImage() {
  std::vector<u8> image = SheetImage(kFontAtlas, 0);
  // Two texels to a byte, the left one in the low nibble.
  const auto put = [&](u32 u, u32 v, u8 colour) {
    image[kImageHeader + (v * 256 + u) / 2] |= u % 2 == 0 ? colour : colour << 4;
  };
  for (u32 v = 0; v < kBlipIconSide; ++v) {
    for (u32 u = 0; u < kBlipIconSide; ++u) put(u, v, kPieceColour);
  }
  const auto set = [&](u32 u, u32 v) { put(u, v, kGlyphColour); };
  for (const GlyphCells& cells : kDigitCells) {
    for (u32 d = 0; d < 10; ++d) {
      for (u32 y = kGlyphInset; y < cells.height - kGlyphInset; ++y) {
        for (u32 x = kGlyphInset; x < cells.width - kGlyphInset; ++x)
          set(cells.u(d) + x, cells.v(d) + y);
      }
    }
  }
  return image;
}

// ---- The players' cameras

// The camera routine of each mode: the chase view behind the machine (mode 0, which every camera
// starts in), the view fixed to the machine's model, the chase of a mission entity, the blend
// between two poses that the script sets, and the free-flying camera. No mode beyond them has a
// routine; the table's sixth word is left out, and the hold counters follow it.
constexpr u32 kCameraModeTable = 0x449120;
constexpr u32 kCameraModes[] = {0x15E828, 0x15EF80, 0x15F600, 0x15F890, 0x15FA10};

// The chase view's tuning, from the first easing step on: the view looks along the machine's
// heading (a half turn added to the heading's angle, which faces the other way, and a whole turn
// taken off past it), its offsets turn within a half turn either way, and the eye and the point
// looked at are placed where the view puts them, without smoothing. The follow values that no
// routine reads are 0. The other views' tuning is left out: the mission shows the chase view.
constexpr u32 kCameraTuning = 0x4D73A0;
constexpr float kPi = std::numbers::pi_v<float>, kTurn = 2 * kPi;
constexpr float kCameraTuningWords[] = {
    0.05f,                   // the first easing step of the offsets
    0,     0,     0,     0,  // the follow values
    kPi,   kTurn,            // the heading's addition and its wrap
    kTurn, kPi,   -kPi,      // the pitch offset's turn
    kTurn, kPi,   -kPi,      // and the yaw offset's
    kPi,                     // the offsets' limit
    kTurn, kTurn,            // and their steps back
    kTurn, -kPi,  kTurn,     // the yaw total's steps down and up, and its lower bound
    1,     1,                // the eye's and the target's smoothing: none
};

// ---- The HUD's texts

// The AP's figure: the quarter of the machine's AP as a plain decimal number.
constexpr u32 kApFormat = 0x4D9428;

}  // namespace

std::vector<u8> HudTextureArchive() {
  std::vector<std::vector<u8>> images = {FontImage()};
  for (const u64 tex0 : kPlainSheets) images.push_back(SheetImage(tex0, kPieceColour));
  // Its count of images, then the offset of each in a directory entry of 16 bytes.
  std::vector<u8> archive(0x10 + 16 * images.size());
  PutWord(archive, 4, static_cast<u32>(images.size()));
  for (u32 i = 0; i < images.size(); ++i) {
    PutWord(archive, 0x10 + 16 * i, static_cast<u32>(archive.size()));
    archive.insert(archive.end(), images[i].begin(), images[i].end());
  }
  return archive;
}

void AddDrawing(Contents& disc) {
  DataImage& data = disc.data;
  data.PutWords(kCameraModeTable, kCameraModes);
  data.PutFloats(kCameraTuning, kCameraTuningWords);
  data.PutText(kApFormat, "%d");
}

}  // namespace test::boot_disc
