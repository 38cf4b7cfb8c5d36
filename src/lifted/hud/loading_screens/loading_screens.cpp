// The loading screens: the first design's band, strip and sliding caption, its menu twin, a
// pulsing picture, and the second design's mission card in a small font of its own.
#include "lifted/flow/results/routines.h"
#include "lifted/hud/loading_screens/routines.h"
#include "lifted/hud/message_box/drawing.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/records/mission.h"
#include "lifted/records/screen.h"
#include "lifted/render/fills/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/files/routines.h"

namespace lifted {
namespace {

using message_box::UploadPicture;
using message_box::WaitForGif;

// The band, strip and text pictures take turns in this one area of GS memory, with their palettes
// in the next. Each must be uploaded, drawn and finished with before another replaces it.
constexpr i32 kPictureArea = 0x3B40;
constexpr i32 kPaletteArea = 0x3FC0;
constexpr i32 kLoadingFile = 2800;

// The width is fixed at 256 texels (2 to the 8th, in a buffer of 4 x 64), and the height is given
// as a power of two: 7 means 128 lines. The palette is reloaded on every use because successive
// pictures put different palettes at the same address.
constexpr gs::Tex0 LoadingTexture(gs::Psm format, u32 log_height) {
  return {.tbp0 = kPictureArea,
          .tbw = 4,
          .psm = format,
          .tw = 8,
          .th = log_height,
          .tcc = true,
          .cbp = kPaletteArea,
          .cld = gs::ClutLoad::kAlways};
}
constexpr u64 kBandTexture = LoadingTexture(gs::Psm::kT8, 7).Encode();
constexpr u64 kStripTexture = LoadingTexture(gs::Psm::kT8, 6).Encode();
constexpr u64 kTextTexture = LoadingTexture(gs::Psm::kT4, 6).Encode();
static_assert(kBandTexture == 0x2007F805E1313B40);
static_assert(kStripTexture == 0x2007F805A1313B40);
static_assert(kTextTexture == 0x2007F805A1413B40);

// A 512 x 64 picture with a place of its own. A 256 x 128 picture of 8-bit texels fills 0x80
// blocks from 0x3B40, so it ends at 0x3BC0, short of this one.
constexpr u64 kWideTexture = gs::Tex0{.tbp0 = 0x3C40,
                                      .tbw = 8,
                                      .psm = gs::Psm::kT4,
                                      .tw = 9,
                                      .th = 6,
                                      .tcc = true,
                                      .cbp = 0x3FFC,
                                      .cld = gs::ClutLoad::kAlwaysSetCbp0}
                                 .Encode();
static_assert(kWideTexture == 0x4007FF85A5423C40);

constexpr u32 kAntialiasedSprite =
    TagWord(3, {.type = gs::PrimType::kSprite, .tme = true, .abe = true, .aa1 = true});

// Mode 0 blocks until the transfers and the drawing under way have finished.
void Sync() { sceGsSyncPath(0, 0); }

// One picture into the shared area, waited for to its end.
void Upload(Ptr<ImageUploadPacket> transfer, Ptr<void> pixels, i32 block, i32 buffer_width,
            gs::Psm format, i32 width, i32 height) {
  // Waiting to the end lets the caller use the same packet again at once, as UploadTexture does
  // for the palette.
  UploadPicture(transfer, block, buffer_width, format, width, height, pixels);
  WaitForGif();
  Sync();
}

// Buffer widths are in units of 64 texels, so 4 fits the 256-wide image. The texture cache is
// flushed after both uploads, since it could still hold texels of the previous picture from the
// same address.
void UploadTexture(Ptr<ImageUploadPacket> transfer, Ptr<void> image, gs::Psm format, i32 height,
                   Ptr<void> palette, i32 palette_width, i32 palette_height) {
  Upload(transfer, image, kPictureArea, 4, format, 256, height);
  Upload(transfer, palette, kPaletteArea, 1, gs::Psm::kCt32, palette_width, palette_height);
  GsTexFlushSync();
}

void SetAdditiveBlend() {
  using enum gs::BlendColour;
  // Source x alpha + destination, where an alpha of 128 counts as one.
  SetAlphaBlend(kSource, kZero, gs::BlendFactor::kSourceAlpha, kDestination, 0, 1);
}

void SetSubtractiveBlend() {
  using enum gs::BlendColour;
  // Destination - source x alpha: the zero stands first in the difference, which turns the source
  // negative.
  SetAlphaBlend(kZero, kSource, gs::BlendFactor::kSourceAlpha, kDestination, 0, 1);
}

// Every pixel goes to the frame and none to the depth buffer.
void SetFrameOnlyTest(gs::DepthTest depth) {
  // An alpha test that never passes sends each pixel down the failure path, which writes colour
  // but no depth. The depth test still applies, so `depth` decides which pixels are drawn at all.
  SetPixelTest(1, gs::AlphaTest::kNever, 0, gs::AlphaFail::kFrameOnly, 0, 0, 1, depth, 1);
}

// A sprite of the 640 x 448 frame and its texture rectangle in 1/255 of the texture's sides.
struct Splash {
  i32 x, y, width, height;
  i32 u0, v0, u1, v1;
};

void Draw(const Splash& s, u64 texture, Ptr<FlatColourWords> colour, i32 x_shift = 0) {
  DrawSplashSprite(s.x + x_shift, s.y, s.width, s.height, texture, colour, ToFloat(s.u0),
                   ToFloat(s.v0), ToFloat(s.u1), ToFloat(s.v1));
}

// Each half of the band is 320 wide but the picture only 256, so a half is drawn as a 256-wide
// piece and a 64-wide remainder taken from the picture's last quarter.
constexpr Splash kBandRight[] = {{320, 376, 256, 32, 0, 128, 256, 192},
                                 {576, 376, 64, 32, 128, 192, 192, 256}};
// Indexed by the variant, 0 or 1. Both fill the same place on the screen and differ only in where
// they read the picture.
constexpr Splash kBandLeft[2][2] = {
    {{0, 376, 256, 32, 0, 0, 256, 64}, {256, 376, 64, 32, 0, 192, 64, 256}},
    {{0, 376, 256, 32, 0, 64, 256, 128}, {256, 376, 64, 32, 64, 192, 128, 256}}};
// The strip is stored as stacked rows and laid end to end here: 4 x 120 + 32 = 512 across. A step
// of 48 in v is about 12 of the picture's 64 lines, the height drawn.
constexpr Splash kStrip[] = {{0, 364, 120, 12, 0, 0, 120, 48},
                             {120, 364, 120, 12, 0, 48, 120, 96},
                             {240, 364, 120, 12, 0, 96, 120, 144},
                             {360, 364, 120, 12, 0, 144, 120, 192},
                             {480, 364, 32, 12, 0, 192, 32, 240}};
// At x 0, moved by the caption's slide.
constexpr Splash kCaption = {0, 380, 256, 24, 0, 0, 256, 96};
// The text picture is shared out by v: the long caption has 0 to 96, this one 96 to 160, and the
// font's glyphs everything from 160 down.
constexpr Splash kShortCaption = {0, 388, 256, 16, 0, 96, 256, 160};

constexpr Rgb kMissionColours{179, 58, 42};
constexpr Rgb kUsualColours{62, 135, 155};

// The caption crosses the screen in 480 frames of 2.
constexpr i32 kCaptionCycle = 960;

// Stores a weight, then clamps what it reads back.
void StoreWeight(Ptr<FlatColourWords> colour, i32 weight, bool over) {
  colour->a = weight;
  // The caller decides `over` from the value before it is stored, so the cap doesn't depend on
  // what the field reads back.
  if (over) colour->a = kFullStrength;
  if (colour->a < 1) colour->a = 0;
}

// The caption is first taken away from what lies under it, then added, its weights swapping over
// as it slides.
void DrawCaption(Ptr<FlatColourWords> colour, const Splash& caption, bool syncs_between) {
  SetSubtractiveBlend();
  // The caption starts at the right edge and moves left as the counter grows. Halfway, at 480, the
  // first weight is 480 x 128 / 960 = 64; at 0 it is the full 128.
  const i32 slid = Rem(LoadingScreenCounter, kCaptionCycle);
  const i32 weighted = (kCaptionCycle - slid) * kFullStrength;
  StoreWeight(colour, weighted / kCaptionCycle, weighted >= kCaptionCycle * kFullStrength);
  const i32 shift = kScreenWidth - slid;
  Draw(caption, kTextTexture, colour, shift);
  if (syncs_between) Sync();
  SetAdditiveBlend();
  // This reads the weight left by the first pass, so it must come before the field is stored
  // again. A first weight of 96 gives 256 - 192 = 64; from 64 downwards the result is held at 128.
  const i32 second = 2 * kFullStrength - 2 * colour->a;
  StoreWeight(colour, second, second >= kFullStrength);
  Draw(caption, kTextTexture, colour, shift);
  if (syncs_between) Sync();
}

enum class Screen { kLoading, kMissionLoading, kMenu };

void DrawBandAndStrip(Screen screen) {
  Local<FlatColourWords> colour;
  Local<ImageUploadPacket> transfer;
  // Each call moves the counter on by 2, and the caption's place and weights follow from it, so
  // the slide goes at the rate of the calls.
  LoadingScreenCounter = LoadingScreenCounter + 2;
  SetAdditiveBlend();
  Sync();
  SetFrameOnlyTest(gs::DepthTest::kAlways);
  Sync();
  if (screen == Screen::kMenu) {
    ClearScreenContext1();  // black, as the others fill both contexts
  } else {
    FillScreen(0, 0, 0, kFullStrength);
  }
  Sync();
  // DrawCaption changes only the alpha, so the tint chosen here serves the band, the strip and the
  // caption alike.
  colour->Set(screen == Screen::kMissionLoading ? kMissionColours : kUsualColours);

  UploadTexture(transfer, LoadingScreenImages->band_image, gs::Psm::kT8, 128,
                LoadingScreenImages->band_palette, 16, 16);
  for (const Splash& s : kBandRight) Draw(s, kBandTexture, colour);
  // Any value other than 0 becomes 1, which keeps the index inside the two rows of kBandLeft.
  const i32 variant = LoadingScreenVariant != 0 ? 1 : 0;
  for (const Splash& s : kBandLeft[variant]) Draw(s, kBandTexture, colour);
  // The band must be fully drawn before the strip is uploaded over its texels; the sync after the
  // strip does the same for the text.
  Sync();

  UploadTexture(transfer, LoadingScreenImages->strip_image, gs::Psm::kT8, 64,
                LoadingScreenImages->strip_palette, 16, 16);
  for (const Splash& s : kStrip) Draw(s, kStripTexture, colour);
  Sync();

  // A 4-bit picture needs only 16 colours, hence a palette of 8 x 2 where the 8-bit ones have 16 x
  // 16.
  UploadTexture(transfer, LoadingScreenImages->text_image, gs::Psm::kT4, 64,
                LoadingScreenImages->text_palette, 8, 2);
  if (screen == Screen::kMissionLoading) {
    DrawCaption(colour, kShortCaption, false);
  } else {
    DrawCaption(colour, kCaption, true);
  }
  // The menu screen has already synced inside DrawCaption. The mission screen's caption is drawn
  // without any sync and relies on this one.
  if (screen != Screen::kMenu) Sync();
}

// ---- The second design's font: 12 x 8 cells of the text picture.

struct TextGlyph {
  F32 u0, v0, u1, v1;
  // `width` is the size drawn and `advance` the distance to the next glyph. They differ only for
  // the narrow glyphs.
  i32 width, advance;
};

constexpr i32 kSpaceAdvance = 4;
constexpr i32 kGlyphHeight = 8;
constexpr F32 kCell = 12.0f;
constexpr F32 kNarrowCell = 8.0f;
constexpr F32 kNarrowInset = 4.0f;
// Over a texture of 64 lines, 32 units of 1/255 come to about 8 lines, which matches kGlyphHeight.
constexpr F32 kRowHeight = 32.0f;

TextGlyph Cell(F32 u0, F32 v0) { return {u0, v0, u0 + kCell, v0 + kRowHeight, 12, 12}; }

// The font's narrow glyphs sit in the middle of their cells and overlap what follows.
TextGlyph Narrow(F32 cell_u0, F32 v0) {
  // For the digit 1 the cell starts at u 72, so the glyph reads 76 to 84, is drawn 8 wide and
  // moves the text on by 4.
  const F32 u0 = cell_u0 + kNarrowInset;
  return {u0, v0, u0 + kNarrowCell, v0 + kRowHeight, 8, 4};
}

// False for a byte that the font lacks, which draws nothing and takes no room.
bool GlyphOf(u8 c, TextGlyph& glyph) {
  // The font has A to U at v 160; V to Z, the ten digits and six signs at 192; and the asterisk at
  // 224. The only small letter is o.
  switch (c) {
    case 'o': glyph = Cell(180.0f, 192.0f); return true;
    case ':': glyph = Cell(192.0f, 192.0f); return true;
    case '-': glyph = Cell(204.0f, 192.0f); return true;
    case '%': glyph = Cell(216.0f, 192.0f); return true;
    case '\'': glyph = Cell(228.0f, 192.0f); return true;
    case '#': glyph = Cell(240.0f, 192.0f); return true;
    case '*': glyph = Cell(0.0f, 224.0f); return true;
    default: break;
  }
  // The unsigned cast makes bytes below '0' wrap to large values ('/' gives 255), so a single
  // comparison rejects both sides of the range.
  const u8 digit = static_cast<u8>(c - '0');
  if (digit < 10) {
    const F32 u0 = ToFloat(digit) * kCell + 60.0f;
    glyph = digit == 1 ? Narrow(u0, 192.0f) : Cell(u0, 192.0f);
    return true;
  }
  const i8 letter = static_cast<i8>(c - 'A');
  if (letter < 0 || letter > 25) return false;
  // Only 21 cells of 12 fit in a row, ending at 252, so V starts again at u 0 in the row below and
  // W follows at 12.
  if (letter < 21) {
    const F32 u0 = ToFloat(letter) * kCell + 0.0f;
    glyph = letter == 'I' - 'A' ? Narrow(u0, 160.0f) : Cell(u0, 160.0f);
  } else {
    glyph = Cell(ToFloat(letter - 21) * kCell + 0.0f, 192.0f);
  }
  return true;
}

// 4 x counter less the row's base, clamped as the game does it: first below 0, then from 128.
void SetRowAlpha(Ptr<FlatColourWords> colour, i32 alpha) {
  colour->a = alpha < 0 ? 0 : alpha;
  if (colour->a >= kFullStrength) colour->a = kFullStrength;
}

// The top edge is 256 + 256 + 128 = 640 wide. Along the bottom, the edge stops at 460 for a
// 136-wide piece that reaches up to y 340, and resumes at 596 for the last 44.
constexpr Splash kCardFrame[] = {
    {0, 76, 256, 4, 0, 240, 256, 256},    {256, 76, 256, 4, 0, 240, 256, 256},
    {512, 76, 128, 4, 0, 240, 256, 256},  {0, 384, 256, 4, 0, 240, 256, 256},
    {256, 384, 204, 4, 0, 240, 204, 256}, {460, 340, 136, 60, 120, 0, 256, 240},
    {596, 384, 44, 4, 0, 240, 44, 256}};

constexpr Rgb kCardColours{185, 95, 45};
// The last row's alpha is 4 x counter - 256 - 128 x 7, which reaches 128 at a counter of 320.
constexpr i32 kCardShownFrom = 320;  // the counter at which the last row is whole

}  // namespace

void LoadLoadingScreenData::Body() {
  const i32 index = Packet2dBufferIndex;
  const i32 loaded = LoadingScreenFileLoaded;
  // The variant and the counter are set on every call, even when the file is already in memory;
  // only the loading itself happens once.
  LoadingScreenVariant = index;
  LoadingScreenCounter = 0;
  if (loaded != 0) return;
  LoadDiscFile(kLoadingFile, &LoadingScreenImages, 0, 1);
  LoadingScreenFileLoaded = 1;
}

// Its alpha rises from 64 by 2 a frame to 128 and falls back, every 64 frames.
void DrawPulsingLoadingImage::Body(i32 picture) {
  const i32 frame = LoadingScreenCounter;
  LoadingScreenCounter = frame + 1;
  // Phases 32 to 63 are folded back: 31 gives an alpha of 126, 32 gives the peak of 128, and 63
  // becomes 1 and gives 66.
  i32 phase = Rem(frame, 64);
  if (phase > 31) phase = 64 - phase;
  const i32 alpha = 64 + 2 * phase;
  if (picture != 0) {
    UploadWideImage(LoadingScreenImages->second_wide_image,
                    LoadingScreenImages->second_wide_palette.As<u8>());
  } else {
    UploadWideImage(LoadingScreenImages->first_wide_image,
                    LoadingScreenImages->first_wide_palette.As<u8>());
  }
  message_box::SetTranslucentBlend();
  Local<FlatVertexPair> corners;
  corners->first->Set(ScreenX(64), ScreenY(96), 19200000, 0);
  corners->second->Set(ScreenX(576), ScreenY(128), 19200000, 0);
  Local<FlatColourWords> colour;
  colour->Set(kUntinted, alpha);
  Local<TexCoordPair> coordinates;
  const F32 extent = PulseTextureExtent;
  coordinates->s0 = 0.0f;
  coordinates->t0 = 0.0f;
  coordinates->s1 = extent;
  coordinates->t1 = extent;
  DrawTexturedSpriteClut(colour, corners, kWideTexture, coordinates, kAntialiasedSprite, 1);
  WaitForGif();
}

// `design` 0 draws the long caption and any other the short one, in the mission colours.
void DrawLoadingScreen::Body(i32 design) {
  DrawBandAndStrip(design != 0 ? Screen::kMissionLoading : Screen::kLoading);
}

// Keeps the usual colours and the long caption, but clears only context 1 and leaves out the
// closing sync.
void DrawMenuLoadingScreen::Body() { DrawBandAndStrip(Screen::kMenu); }

// `x` and `y` in the 640 x 448 frame; a byte that the font lacks is passed over.
void DrawLoadingText::Body(i32 x, i32 y, Ptr<FlatColourWords> colour, Ptr<char> text) {
  if (*text == 0) return;
  // Glyphs are read from the shared picture area, so the caller must have uploaded the text image
  // and its palette and set the blending beforehand.
  for (Ptr<u8> p = text.As<u8>(); *p != 0; ++p) {
    LoopHead();
    const u8 c = *p;
    if (c == ' ') {
      x += kSpaceAdvance;
      continue;
    }
    TextGlyph glyph;
    if (!GlyphOf(c, glyph)) continue;
    DrawSplashSprite(x, y, glyph.width, kGlyphHeight, kTextTexture, colour, glyph.u0, glyph.v0,
                     glyph.u1, glyph.v1);
    // For "A1B" from x 28, A is drawn at 28, 1 at 40 and B at 44, over the right half of the
    // 8-wide 1.
    x += glyph.advance;
  }
}

// 1 once the whole card has faded in.
i32 DrawMissionInfoLoadingScreen::Body(i32) {
  // The card fades in from the top, and its whole state is the shared counter: the frame first,
  // then the header, then the seven rows. No background is filled here; the card is added to what
  // the frame already holds.
  Local<FlatColourWords> colour;
  Local<ImageUploadPacket> transfer;
  LoadingScreenCounter = LoadingScreenCounter + 2;
  SetAdditiveBlend();
  Sync();
  SetFrameOnlyTest(gs::DepthTest::kGreaterEqual);
  Sync();
  // The frame reaches full strength at a counter of 32, the sixteenth call after a reset. The
  // clamps below hold it there while the counter runs on.
  colour->Set(kCardColours, 4 * LoadingScreenCounter);
  if (colour->a < 0) colour->a = 0;
  if (colour->a >= kFullStrength) colour->a = kFullStrength;

  Upload(transfer, LoadingScreenImages->strip_image, kPictureArea, 4, gs::Psm::kT8, 256, 64);
  Upload(transfer, LoadingScreenImages->strip_palette, kPaletteArea, 1, gs::Psm::kCt32, 16, 16);
  GsTexFlushSync();
  for (const Splash& s : kCardFrame) Draw(s, kStripTexture, colour);
  // The frame's pieces must be finished here, because the text picture is about to overwrite the
  // strip they are drawn from.
  Sync();
  Upload(transfer, LoadingScreenImages->text_image, kPictureArea, 4, gs::Psm::kT4, 256, 64);
  Upload(transfer, LoadingScreenImages->text_palette, kPaletteArea, 1, gs::Psm::kCt32, 8, 2);
  GsTexFlushSync();

  // The loading screens' tables are the missions' cards.
  const Ptr<MissionInfoRecord> card =
      LoadingScreenTables.Load().As<MissionInfoRecord>() + MissionNumber;
  // The header stays at 0 until the counter passes 64 and is whole at 96 (4 x 96 - 256 = 128).
  SetRowAlpha(colour, 4 * LoadingScreenCounter - 256);
  DrawLoadingText(28, 64, colour, MissionHeaderLabel);
  DrawLoadingText(122, 64, colour, card->header);
  // Labels and fields are paired by index, so the two arrays must keep the same order and length
  // as the loop's seven rows.
  const Ptr<char> labels[] = {MissionRowLabel1, MissionRowLabel2, MissionRowLabel3,
                              MissionRowLabel4, MissionRowLabel5, MissionRowLabel6,
                              MissionRowLabel7};
  const Ptr<char> fields[] = {card->row1, card->row2, card->row3, card->row4,
                              card->row5, card->row6, card->row7};
  for (i32 row = 0; row < 7; ++row) {
    const i32 y = 112 + 28 * row;
    // Each row starts to appear just as the one above becomes whole: row 0 rises from counter 96
    // to 128, row 1 from 128 to 160, and so on.
    SetRowAlpha(colour, 4 * LoadingScreenCounter - 256 - 128 * (row + 1));
    DrawLoadingText(32, y, colour, labels[row]);
    DrawLoadingText(280, y, colour, MissionRowSeparator);
    DrawLoadingText(300, y, colour, fields[row]);
  }
  Sync();
  // From a counter of 0, at 2 a call, the first 1 comes back from the 160th call.
  return LoadingScreenCounter >= kCardShownFrom ? 1 : 0;
}

}  // namespace lifted
