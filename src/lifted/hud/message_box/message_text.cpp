// The message box's text in its small font. Each glyph's picture is uploaded into the one glyph
// area, drawn, and waited for before the next replaces it.
#include "lifted/hud/message_box/drawing.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/profile.h"
#include "lifted/records/screen.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/files/routines.h"

namespace lifted {
namespace {

using message_box::GlyphQuad;
using message_box::UploadPicture;
using message_box::WaitForGif;

constexpr i32 kPictureArea = 0x3A60;
constexpr i32 kWidePictureArea = 0x3C40;
constexpr i32 kPaletteArea = 0x3FFC;

constexpr i32 kSideFile = 2700;
constexpr i32 kGlyphFile = 2701;

constexpr u8 kEnd = 0x00;
constexpr u8 kNewLine = 0x0A;
constexpr u8 kSpace = 0x20;
constexpr u8 kColourEscape = 0x5F;  // '_' and three digits
constexpr u8 kFirstGlyph = 33;
constexpr u8 kDoubleByteLead = 0x80;

constexpr i32 kAdvance = 10;   // pixels
constexpr i32 kLineStep = 10;  // field lines
constexpr i32 kDepthWord = 19200000;

constexpr F32 kLeftHalf = 0.0f;
constexpr F32 kMiddle = 0.3125f;  // 10 of 32 texels
constexpr F32 kRightEdge = 0.625f;
constexpr F32 kGlyphTop = 0.0f;
constexpr F32 kGlyphBottom = 0.625f;  // 20 of 32 rows

// A glyph fades in over eight frames, from four frames after the one before it.
constexpr i32 kFramesPerGlyph = 4;
constexpr i32 kFadeSteps = 16;
constexpr i32 kFadeStepAlpha = 8;

// The picture (32 x 32, of which 20 rows are drawn) in 4 bits, tinted by the colour, with its
// palette loaded for each sprite.
constexpr u64 kGlyphTexture = gs::Tex0{.tbp0 = kPictureArea,
                                       .tbw = 1,
                                       .psm = gs::Psm::kT4,
                                       .tw = 5,
                                       .th = 5,
                                       .tcc = true,
                                       .cbp = kPaletteArea,
                                       .cld = gs::ClutLoad::kAlwaysSetCbp0}
                                  .Encode();
static_assert(kGlyphTexture == 0x4007FF8555407A60);

i32 EscapedLevel(u8 digit) { return digit * 16 - 0x300; }

// How far the glyph has faded in, 0 to 128.
i32 RevealAlpha(i32 reveal_counter, i32 drawn) {
  const i32 shown = 2 * reveal_counter - 2 * kFramesPerGlyph * drawn;
  if (shown < 0) return 0;
  return (shown < kFadeSteps ? shown : kFadeSteps) * kFadeStepAlpha;
}

void UploadWithPalette(Ptr<void> picture, i32 area, i32 buffer_width, i32 width, i32 height,
                       Ptr<u8> palette) {
  Local<ImageUploadPacket> transfer;
  UploadPicture(transfer, area, buffer_width, gs::Psm::kT4, width, height, picture);
  WaitForGif();
  UploadPicture(transfer, kPaletteArea, 1, gs::Psm::kCt32, 8, 2, palette);
  WaitForGif();
}

}  // namespace

// Reading 24 rows of a 20-row picture takes four rows of the next into rows the sprite never
// reaches.
void UploadMessageGlyphImage::Body(Ptr<u8> image, Ptr<u8> palette) {
  UploadWithPalette(image, kPictureArea, 0, 32, 24, palette);
}

void UploadWideImage::Body(Ptr<u8> image, Ptr<u8> palette) {
  UploadWithPalette(image, kWidePictureArea, 2, 512, 64, palette);
}

// The flag is set even when the loader was busy and loaded nothing.
void LoadMessageGlyphFiles::Body() {
  if (GlyphFileLoaded != 0) return;
  LoadDiscFile(kSideFile, MessageSideFile, 0, 1);
  LoadDiscFile(kGlyphFile, &MessageGlyphFile, 0, 1);
  GlyphFileLoaded = 1;
}

// `x` in pixels and `y` in field lines; `reveal_counter` counts the frames since the text began
// to show. Every glyph is drawn each frame, those not yet revealed with alpha 0.
void MessageBoxText::Body(i32 x, i32 y, Ptr<char> text, i32 reveal_counter) {
  Local<GlyphQuad> quad;
  const Ptr<FlatVertexPair> vertices = quad->vertices;
  const Ptr<TexCoordPair> st = quad->coordinates;
  const i32 line_start = x;
  message_box::SetTranslucentBlend();
  const i32 profile = GameModeFlags->local_player;
  st->s0 = kLeftHalf;
  const i8 colour = PlayerProfiles[profile]->hud_colour;
  st->t1 = kGlyphBottom;
  st->t0 = kGlyphTop;
  st->s1 = kMiddle;
  const Ptr<HudColourEntry> hud = HudColourTable[colour];
  const i32 r = hud->r, b = hud->b, g = hud->g;
  MessageColour->r = r, MessageColour->g = g, MessageColour->b = b;
  vertices->first->w = 0;
  vertices->second->w = 0;

  i32 gs_y = ScreenY(y);
  i32 drawn = 0;
  Ptr<u8> p = text.As<u8>();
  for (u8 c = *p; c != kEnd; c = *p) {
    LoopHead();
    if (c >= kDoubleByteLead) {
      p += 2;  // The font has no two-byte characters: skipped, and no room made.
    } else if (c == kNewLine) {
      ++p;
      x = line_start;
      gs_y += kLineStep * 16;
      // Whichever box is drawn, it is the message box whose sound falls due, once the reveal
      // has reached the line's end.
      if (2 * reveal_counter >= 2 * kFramesPerGlyph * drawn && MessageBox->from_message_set != 1 &&
          MessageBox->sound_state == MessageBoxState::kNoSoundDue) {
        MessageBox->sound_state = MessageBoxState::kSoundDue;
      }
    } else if (c == kSpace) {
      ++p;
      x += kAdvance;
    } else if (c == kColourEscape) {
      MessageColour->r = EscapedLevel(p[1]);
      MessageColour->g = EscapedLevel(p[2]);
      MessageColour->b = EscapedLevel(p[3]);
      p += 4;
    } else {
      // Control bytes other than the new line are drawn too, from before the first picture.
      if ((c & 1) != 0) {
        st->s0 = kLeftHalf;
        st->s1 = kMiddle;
      } else {
        st->s0 = kMiddle;
        st->s1 = kRightEdge;
      }
      const i32 picture = (c - kFirstGlyph) / 2;
      UploadMessageGlyphImage(
          MessageGlyphFile->pictures[0] + picture * MessageGlyphFileRecord::kPictureBytes,
          MessageGlyphFile->palette.As<u8>());
      GsTexFlushSync();
      MessageColour->a = RevealAlpha(reveal_counter, drawn);
      vertices->first->x = ScreenX(x);
      vertices->second->y = gs_y + kLineStep * 16;
      vertices->second->x = ScreenX(x + kAdvance);
      vertices->first->y = gs_y;
      vertices->first->z = kDepthWord;
      vertices->second->z = kDepthWord;
      DrawTexturedSpriteClut(&MessageColour, vertices, kGlyphTexture, st, kBlendedSprite, 1);
      WaitForGif();
      ++p;
      x += kAdvance;
      ++drawn;
    }
  }
}

}  // namespace lifted
