// The script's text window: its panel, its text of element words revealed one by one, and the
// frame-by-frame play of both.
#include "lifted/hud/message_box/drawing.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/pad.h"
#include "lifted/records/screen.h"
#include "lifted/render/textures/routines.h"

namespace lifted {
namespace {

using message_box::GlyphQuad;
using message_box::WaitForGif;

// ---- The panel

constexpr u32 kHidePanel = 0x100;
// The depths rise from 0x124F7F0 for the panel to 0x124F800 for the glyphs and 0x124F830 for the
// continue mark, which orders the layers from back to front, as a larger GS depth is nearer.
constexpr i32 kPanelDepth = 0x124F7F0;
constexpr i32 kPanelShade = 0x70;
// At the open height of 64 this factor cancels the height, so the panel's lower texture coordinate
// is then PanelTPerHeight itself.
constexpr F32 kPerLine = 0.015625f;  // 1/64
constexpr F32 kMiddleS0 = 0.5f;
constexpr F32 kRightS0 = 0.75f;

constexpr u64 kPanelTexture = gs::Tex0{.tbp0 = 0x3940,
                                       .tbw = 2,
                                       .psm = gs::Psm::kT8,
                                       .tw = 7,
                                       .th = 7,
                                       .tcc = true,
                                       .cbp = 0x3FC0,
                                       .cld = gs::ClutLoad::kAlwaysSetCbp0}
                                  .Encode();
static_assert(kPanelTexture == 0x4007F805DD30B940);

// ---- The text

constexpr i32 kTextLeft = 124, kTextTop = 159;
constexpr i32 kTextWidth = 384;
constexpr i32 kCell = 12;
constexpr i32 kLargeAdvance = 24;
constexpr i32 kGlyphDepth = 0x0124F800;
constexpr i32 kGlyphsPerRow = 42;
constexpr F32 kGlyphExtent = 0.75f;

// The same bit as kHidePanel. PanelArgument hands the high byte of the window's mode to the panel,
// so a mode with 0x100 set both hides the panel and draws the text whole.
constexpr u32 kWholeText = 0x100;  // drawn at once, faded and shadowed
// kCloseAtEnd tests the same bit of the mode, so a window without the continue mark is also one
// that closes when its text ends.
constexpr u32 kNoMarker = 0x10;

// The class of the last glyph, which also gives the flags of the next upload.
constexpr u32 kNoClass = 0xFF, kLargeClass = 0x10, kSmallClass = 0x20;
constexpr u32 kWithPalette = 0x01;

// Both glyph sizes read the same texture and palette addresses and differ in width: 32 or 16
// texels, each 32 high. The 0.75 of kGlyphExtent thus covers 24 or 12 texels across and 24 down.
constexpr gs::Tex0 GlyphTexture(u32 log_width) {
  return {.tbp0 = 0x3B20,
          .tbw = 1,
          .psm = gs::Psm::kT8,
          .tw = log_width,
          .th = 5,
          .tcc = true,
          .cbp = 0x3FFC,
          .cld = gs::ClutLoad::kAlwaysSetCbp0};
}
constexpr u64 kLargeTexture = GlyphTexture(5).Encode();
constexpr u64 kSmallTexture = GlyphTexture(4).Encode();

constexpr u64 kMarkerTexture = gs::Tex0{.tbp0 = 0x3A00,
                                        .tbw = 2,
                                        .psm = gs::Psm::kT8,
                                        .tw = 7,
                                        .th = 6,
                                        .tcc = true,
                                        .cbp = 0x3FC8,
                                        .cld = gs::ClutLoad::kAlwaysSetCbp0}
                                   .Encode();
static_assert(kMarkerTexture == 0x4007F9059D30BA00);

constexpr u32 kGlyphSprite =
    TagWord(3, {.type = gs::PrimType::kSprite, .tme = true, .abe = true, .aa1 = true});

// Where the drawing of each kind of element word begins in the game's code.
enum TextWordDrawing : u32 {
  // These must equal the entries of TextWordDrawTable, since the drawing switch compares the two;
  // an address not listed here goes to JumpTo.
  kDrawGlyph = 0x1B0C00,
  kDrawColour = 0x1B0EF4,
  kDrawGrey = 0x1B0F24,
  kDrawNewLine = 0x1B0F40,
  kDrawCentred = 0x1B0F50,
  kDrawNothing = 0x1B0F6C,
};

// And where its reveal step begins.
enum TextWordStep : u32 {
  kStepReveal = 0x1B170C,  // held while the world stands still
  kStepDelay = 0x1B1724,
  kStepNext = 0x1B1734,
  kStepWait = 0x1B1740,
  kStepSetDelay = 0x1B174C,
  kStepClamp = 0x1B1760,
};

// last_class starts as kNoClass, so the first glyph uploads its palette whichever its size.
struct Pen {
  Ptr<GlyphQuad> quad;
  i32 x, y;
  u32 last_class;
};

// Leaves w alone; DrawTextWindowText sets it to 0 for both corners before the first glyph.
void Place(Ptr<GlyphQuad> quad, i32 x0, i32 y0, i32 x1, i32 y1) {
  quad->vertices->first->x = ScreenX(x0);
  quad->vertices->first->y = ScreenY(y0);
  quad->vertices->first->z = kGlyphDepth;
  quad->vertices->second->x = ScreenX(x1);
  quad->vertices->second->y = ScreenY(y1);
  quad->vertices->second->z = kGlyphDepth;
}

// A two-byte glyph, 24 x 12, by its row and column from 1; shadowed when the text is whole.
void DrawLargeGlyph(Pen& pen, u32 operand, bool shadowed, Ptr<FlatColourWords> shadow) {
  // Operand 0x0203 is row 2, column 3, and gives glyph 1 * 42 + 2 = 44.
  const i32 row = static_cast<i32>(operand >> 8), column = static_cast<i32>(operand & 0xFF);
  const i32 glyph = (row - 1) * kGlyphsPerRow + (column - 1);
  const Ptr<FontDataBlock> font = FontData;
  // The flags are 0x11 for the first large glyph or one after a small glyph, and 0x10 for one
  // after another large glyph. The classes have different palettes but read them from one address,
  // so a change of class needs a new upload.
  UploadGlyphImage(font->glyphs[glyph], font->palette_a,
                   pen.last_class == kLargeClass ? kLargeClass : kLargeClass | kWithPalette);
  // The new image is sampled at the address the last glyph used, so without the flush the GS could
  // still draw old texels from its texture cache.
  GsTexFlushSync();
  if (shadowed) {
    using enum gs::BlendColour;
    // This blend is (0 - source) * alpha + destination: the shadow's colour is subtracted from the
    // picture and darkens it. The shadow keeps the glyph's 24 x 12 and lies 2 to the right and 1
    // down.
    SetAlphaBlend(kZero, kSource, gs::BlendFactor::kSourceAlpha, kDestination, 0, 1);
    Place(pen.quad, pen.x + 2, pen.y + 1, pen.x + 26, pen.y + 13);
    DrawTexturedSpriteClut(shadow, pen.quad->vertices, kLargeTexture, pen.quad->coordinates,
                           kGlyphSprite, 1);
    // The glyph over its shadow is added, and so is every small glyph after it.
    SetAlphaBlend(kSource, kZero, gs::BlendFactor::kSourceAlpha, kDestination, 0, 1);
  }
  Place(pen.quad, pen.x, pen.y, pen.x + kLargeAdvance, pen.y + kCell);
  DrawTexturedSpriteClut(&TextColourBlock, pen.quad->vertices, kLargeTexture, pen.quad->coordinates,
                         kGlyphSprite, 1);
  WaitForGif();
  pen.x += kLargeAdvance;
  pen.last_class = kLargeClass;
}

// A digit or letter, 12 x 12; a space only moves the pen, and anything else is passed over.
void DrawSmallGlyph(Pen& pen, u8 c) {
  // last_class stays as it was, so a small glyph on each side of a space shares one palette
  // upload.
  if (c == ' ') {
    pen.x += kCell;
    return;
  }
  // The indices run through digits, capitals and small letters: '0' gives 0, 'A' gives 0x41 - 0x37
  // = 10, 'a' gives 0x61 - 0x3D = 36 and 'z' gives 61.
  i32 glyph;
  if (c >= '0' && c <= '9') {
    glyph = c - 0x30;
  } else if (c >= 'A' && c <= 'Z') {
    glyph = c - 0x37;
  } else if (c >= 'a' && c <= 'z') {
    glyph = c - 0x3D;
  } else {
    return;
  }
  const Ptr<FontDataBlock> font = FontData;
  UploadGlyphImage(font->alphanumerics[glyph], font->palette_b,
                   pen.last_class == kSmallClass ? kSmallClass : kSmallClass | kWithPalette);
  GsTexFlushSync();
  Place(pen.quad, pen.x, pen.y, pen.x + kCell, pen.y + kCell);
  DrawTexturedSpriteClut(&TextColourBlock, pen.quad->vertices, kSmallTexture, pen.quad->coordinates,
                         kGlyphSprite, 1);
  pen.x += kCell;
  pen.last_class = kSmallClass;
}

// The pulsing mark that asks for the button, once the whole text is shown.
void DrawContinueMarker() {
  // A shadowed glyph leaves additive blending behind, so the blend is set again here.
  message_box::SetTranslucentBlend();
  // A triangle wave over 64 frames: phase 16 gives 16, phase 32 the peak of 32, and phase 48 gives
  // 16 again. Red thus moves between 48 and 80.
  const u32 phase = BattleFrameCounter & 63;
  const i32 pulse = static_cast<i32>(phase < 32 ? phase : 64 - phase);
  Local<FlatColourWords> colour;
  colour->Set({48 + pulse, 80 + pulse, 96 + pulse});
  Local<FlatVertexPair> corners;
  corners->first->Set(ScreenX(512), ScreenY(192), 0x0124F830, 0);
  corners->second->Set(ScreenX(544), ScreenY(208), 0x0124F830, 0);
  Local<TexCoordPair> coordinates;
  const F32 extent = ContinueMarkerExtent;
  coordinates->s0 = 0.75f;
  coordinates->t0 = 0.5f;
  coordinates->s1 = extent;
  coordinates->t1 = extent;
  DrawTexturedSpriteClut(colour, corners, kMarkerTexture, coordinates, kBlendedSprite, 1);
}

// ---- The play

constexpr i32 kPanelX = 72, kPanelY = 152;
constexpr i16 kOpenHeight = 64;
constexpr i16 kHeightStep = 8;
constexpr u32 kContinueButton = 0x2000;
constexpr u32 kCloseAtEnd = 0x10;
constexpr i16 kFadeStep = 8;
constexpr i16 kFadeHoldsBefore = 16;

i32 PanelArgument(i16 height) { return height | (TextWindow->mode & 0xFF00); }

// Clearing both counts lets an open window wait: TextWindowUpdate starts the next text once
// element_count is nonzero while shown_index is still 0.
void EndText() {
  TextWindow->element_count = 0;
  TextWindow->shown_index = 0;
  TextWindow->state = (TextWindow->mode & kCloseAtEnd) != 0 ? TextWindowState::kClosing
                                                            : TextWindowState::kOpenAndEmpty;
}

// By a new press of the button, or once the text has been held whole for its time.
void Advance() {
  // Bit 0x01 chooses the timer instead of the button. With a low byte not listed here, neither of
  // them moves the text on.
  switch (TextWindow->mode & 0xFF) {
    case 0x00:
    case 0x10: {
      const u32 held = PadEdgeWords[0]->held;
      const u32 up_before = PadEdgeWords[0]->up_before;
      // The button must be down now and up before, so holding it cannot complete the text and then
      // end it as well.
      if ((held & kContinueButton) == 0 || (up_before & kContinueButton) == 0) return;
      if (TextWindow->shown_index == TextWindow->element_count) return EndText();
      // The colour and line words jumped over still take effect, because the text is drawn from
      // its first word each time.
      TextWindow->shown_index = static_cast<i16>(TextWindow->element_count);
      return;
    }
    case 0x01:
    case 0x11: {
      // The timer is held at 0 until the last word is shown, so the hold time does not include the
      // reveal.
      if (TextWindow->shown_index != TextWindow->element_count) {
        TextWindow->hold_timer = 0;
        return;
      }
      // With hold_frames at 60, the fade-out begins when the timer reads 45, since 60 < 45 + 16,
      // and the text ends when it reads 61. The 16 steps before that take off up to 128.
      if (TextWindow->hold_frames < TextWindow->hold_timer + kFadeHoldsBefore &&
          TextWindow->text_fade_state == 1) {
        TextWindow->text_fade_state = 2;
      }
      const i16 held = TextWindow->hold_timer;
      TextWindow->hold_timer = static_cast<i16>(held + 1);
      if (TextWindow->hold_frames < held) {
        TextWindow->hold_timer = 0;
        EndText();
      }
      return;
    }
    default: return;
  }
}

// Each direction stops at its limit and stays there. The level matters just for whole text;
// DrawTextWindowText uses full strength otherwise.
void Fade() {
  if (TextWindow->text_fade_state == 1) {
    TextWindow->text_fade_level = static_cast<i16>(TextWindow->text_fade_level + kFadeStep);
    if (TextWindow->text_fade_level >= kFullStrength) TextWindow->text_fade_level = kFullStrength;
  }
  if (TextWindow->text_fade_state == 2) {
    TextWindow->text_fade_level = static_cast<i16>(TextWindow->text_fade_level - kFadeStep);
    if (TextWindow->text_fade_level <= 0) TextWindow->text_fade_level = 0;
  }
}

void StepShownIndex() { TextWindow->shown_index = static_cast<i16>(TextWindow->shown_index + 1); }

}  // namespace

// Bit 0x100 of the height hides the panel; every other bit counts in the height.
i32 DrawTextWindowPanel::Body(i32 x, i32 y, i32 height) {
  if ((height & kHidePanel) != 0) return kHidePanel;
  // The lower coordinate follows the height, so at 32 it is half its value at 64, and the opening
  // panel uncovers its texture instead of squeezing it.
  const F32 t1 = ToFloat(height) * PanelTPerHeight * kPerLine;
  const F32 t0 = PanelTTop;
  message_box::SetTranslucentBlend();
  Local<FlatColourWords> colour;
  colour->Set({kPanelShade, kPanelShade, kPanelShade}, kPanelShade);
  Local<FlatVertexPair> corners;
  Local<TexCoordPair> coordinates;
  struct Piece {
    i32 left, right;  // from x, in the GS's sixteenths
    F32 s0, s1;
  };
  // In pixels the pieces span 0 to 64, 64 to 464 and 464 to 496. Neighbours share an edge, so
  // moving one bound means moving the next piece's too.
  const Piece pieces[] = {{0x0000, 0x0400, PanelLeftS0, PanelLeftS1},
                          {0x0400, 0x1D00, kMiddleS0, PanelMiddleS1},
                          {0x1D00, 0x1F00, kRightS0, PanelRightS1}};
  for (const Piece& piece : pieces) {
    corners->first->Set(ScreenX(x) + piece.left, ScreenY(y), kPanelDepth, 0);
    corners->second->Set(ScreenX(x) + piece.right, ScreenY(y + height), kPanelDepth, 0);
    coordinates->s0 = piece.s0;
    coordinates->s1 = piece.s1;
    coordinates->t0 = t0;
    coordinates->t1 = t1;
    DrawTexturedSpriteClut(colour, corners, kPanelTexture, coordinates, kBlendedSprite, 1);
  }
  WaitForGif();
  return 0;
}

// The revealed element words, or all of them at once under bit 0x100 of `mode`.
void DrawTextWindowText::Body(i32 mode) {
  Local<GlyphQuad> quad;
  Local<FlatColourWords> shadow;
  // A local copy, so that the alpha set below does not change the shared shadow colour.
  MoveRecord<FlatColourWords>(shadow, &TextShadowColour);
  message_box::SetTranslucentBlend();
  // Colour words overwrite this shared block as they are met, so each drawing has to start from
  // full strength again.
  TextColourBlock->r = kFullStrength;
  TextColourBlock->g = kFullStrength;
  TextColourBlock->b = kFullStrength;
  quad->coordinates->s0 = 0.0f;
  quad->coordinates->t0 = 0.0f;
  quad->coordinates->s1 = kGlyphExtent;
  quad->coordinates->t1 = kGlyphExtent;
  quad->vertices->first->w = 0;
  quad->vertices->second->w = 0;
  const bool whole = (mode & kWholeText) != 0;
  const i32 alpha = whole ? i32{TextWindow->text_fade_level} : kFullStrength;
  TextColourBlock->a = alpha;
  shadow->a = alpha;
  const i32 total = whole ? TextWindow->element_count : i32{TextWindow->shown_index};

  Pen pen{quad, kTextLeft, kTextTop, kNoClass};
  for (i32 i = 0; i < total; ++i) {
    LoopHead();
    const u32 word = TextWindow->elements[i];
    // The high half is the opcode and the low half its operand. The tables are read for opcodes 0
    // to 6; a larger one draws nothing.
    const u32 opcode = word >> 16, operand = word & 0xFFFF;
    if (opcode >= 7) continue;
    const u32 drawing = TextWordDrawTable[static_cast<i32>(opcode)];
    switch (drawing) {
      case kDrawGlyph:
        // Rows count from 1, so a zero high byte marks a single-byte character.
        if ((operand & 0xFF00) != 0) {
          DrawLargeGlyph(pen, operand, whole, shadow);
        } else {
          DrawSmallGlyph(pen, static_cast<u8>(operand));
        }
        break;
      case kDrawColour:
        // Four bits for each channel: 0x0F84 gives red 120, green 64 and blue 32.
        TextColourBlock->r = static_cast<i32>((operand >> 8 & 0xF) * 8);
        TextColourBlock->g = static_cast<i32>((operand >> 4 & 0xF) * 8);
        TextColourBlock->b = static_cast<i32>((operand & 0xF) * 8);
        break;
      case kDrawGrey:
        TextColourBlock->r = 0x60;
        TextColourBlock->g = 0x60;
        TextColourBlock->b = 0x60;
        break;
      case kDrawNewLine:
        pen.x = kTextLeft;
        pen.y += kCell;
        break;
      case kDrawCentred:
        // The operand counts 12-pixel cells, of which a large glyph fills two: 10 cells start at
        // 124 + (384 - 120) / 2 = 256.
        pen.x = kTextLeft + ((kTextWidth - kCell * static_cast<i32>(operand)) >> 1);
        break;
      case kDrawNothing: break;
      default: return Self.JumpTo(drawing, mode);
    }
  }
  if (TextWindow->element_count == TextWindow->shown_index &&
      TextWindow->state == TextWindowState::kShowing && (mode & kNoMarker) == 0) {
    DrawContinueMarker();
  }
  WaitForGif();
}

// The game has this routine twice, one after the other.
void ResetTextWindow::Body() {
  TextWindow->state = 0;
  TextWindow->text_fade_state = 0;
  TextWindow->element_count = 0;
  TextWindow->hold_timer = 0;
  TextWindow->wait_frames = 0;
  // A height of 0 also makes the next opening restart the fade-in.
  TextWindow->panel_height = 0;
  TextWindow->text_fade_level = 0;
}

// 0 while idle or once closed, 1 while the panel moves, else the state at the frame's end.
i32 TextWindowUpdate::Body() {
  const i32 state = TextWindow->state;
  if (state == TextWindowState::kIdle) return 0;
  bool drawn = false;
  if (state == TextWindowState::kShowing && TextWindow->shown_index == 0) {
    // Until the first element word moves the index on, the panel goes on growing.
    if (TextWindow->panel_height == 0) {
      TextWindow->text_fade_state = 1;
      TextWindow->text_fade_level = 0;
    }
    // From 0, seven calls return 1 at heights 8 to 56; the eighth reaches 64 and goes on to the
    // text in the same frame.
    TextWindow->panel_height = static_cast<i16>(TextWindow->panel_height + kHeightStep);
    DrawTextWindowPanel(kPanelX, kPanelY, PanelArgument(TextWindow->panel_height));
    if (TextWindow->panel_height < kOpenHeight) return 1;
    // The panel is translucent, so drawing it again below would blend it twice.
    drawn = true;
  } else if (state == TextWindowState::kOpenAndEmpty) {
    if (TextWindow->shown_index != 0 || TextWindow->element_count == 0) {
      DrawTextWindowPanel(kPanelX, kPanelY, PanelArgument(kOpenHeight));
      return TextWindowState::kOpenAndEmpty;
    }
    // A new text in an open window starts without opening or fading in again.
    TextWindow->panel_height = kOpenHeight;
    TextWindow->state = TextWindowState::kShowing;
  } else if (state == TextWindowState::kClosing) {
    TextWindow->panel_height = static_cast<i16>(TextWindow->panel_height - kHeightStep);
    DrawTextWindowPanel(kPanelX, kPanelY, PanelArgument(TextWindow->panel_height));
    // From 64, seven calls shrink the panel to 8, and the eighth reaches 0 and makes the window
    // idle.
    if (TextWindow->panel_height >= kHeightStep) return 1;
    TextWindow->state = TextWindowState::kIdle;
    return 0;
  }

  // This comes before the index is read, so a skip or an ending counts in this frame.
  Advance();
  Fade();
  const i32 index = TextWindow->shown_index;
  const u16 index_bits = static_cast<u16>(TextWindow->shown_index);
  const u32 word = TextWindow->elements[index];  // read even past the list's end
  const u32 opcode = word >> 16, operand = word & 0xFFFF;
  bool clamp = true;
  // A frame counts down the delay, counts down a wait, or handles one word. A reload of 3
  // therefore reveals a word every 4 frames.
  if (TextWindow->reveal_delay > 0) {
    TextWindow->reveal_delay = static_cast<i16>(TextWindow->reveal_delay - 1);
    clamp = false;
  } else if (TextWindow->wait_frames != 0) {
    const u16 left = static_cast<u16>(TextWindow->wait_frames - 1);
    TextWindow->wait_frames = left;
    // The count is tested as signed, so a wait above 0x8000 ends on its first countdown.
    if (static_cast<i16>(left) <= 0) {
      TextWindow->wait_frames = 0;
      TextWindow->shown_index = static_cast<i16>(index_bits + 1);
    }
    clamp = false;
  } else if (opcode < 7) {
    const u32 step = TextWordDispatchTable[static_cast<i32>(opcode)];
    switch (step) {
      case kStepReveal:
        // While the world is held the index stays but the delay still reloads, so the same word is
        // tried again later.
        if (WorldHoldCount == 0) StepShownIndex();
        TextWindow->reveal_delay = static_cast<i16>(TextWindow->reveal_reload);
        break;
      case kStepDelay:
        TextWindow->reveal_delay = static_cast<i16>(TextWindow->reveal_reload);
        break;
      case kStepNext: StepShownIndex(); break;
      // The index stays on this word during the wait: an operand of 30 is passed 30 countdown
      // frames later.
      case kStepWait: TextWindow->wait_frames = static_cast<u16>(operand); break;
      case kStepSetDelay:
        TextWindow->reveal_reload = static_cast<u16>(operand);
        StepShownIndex();
        break;
      case kStepClamp: break;
      default: return Self.JumpTo(step);
    }
  }
  // With the index at the count, the word read lies past the list and may have stepped it; this
  // brings it back.
  if (clamp && TextWindow->shown_index >= TextWindow->element_count) {
    TextWindow->shown_index = static_cast<i16>(TextWindow->element_count);
  }

  if (!drawn) DrawTextWindowPanel(kPanelX, kPanelY, PanelArgument(kOpenHeight));
  DrawTextWindowText(static_cast<i16>(TextWindow->mode));
  // Read afresh, since Advance may have ended the text in this call.
  return TextWindow->state;
}

}  // namespace lifted
