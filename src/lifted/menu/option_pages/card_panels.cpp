// What the memory-card screens draw inside their panels and windows: the profile's figures in
// rows, the number panel, a save's picture or its placeholder, the tinted figure and the card
// icons with their strips.
#include "lifted/library/format/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/submenus/sprite_packet.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/render/primitives/records.h"

namespace lifted {

using namespace submenus;

namespace {

inline constexpr i32 kLimit = 255;
inline constexpr i32 kShadowPass = 1, kTextPass = 0;
inline constexpr u64 kSubtractive = 0x42;  // (0 - Cs) x As + Cd: the shadow pass.
inline constexpr u64 kIconPage = 0x8007910621313040;
inline constexpr u64 kPicturePage = 0x4007A405DD30AF84;
inline constexpr u64 kBilinear = 0x60;
inline constexpr u64 kFlushTextures = 0xFFFFFFFF;
inline constexpr i32 kPictureBlock = 0x2F84, kPicturePalette = 0x3D20;
inline constexpr F32 kPictureSize = 96.0f;

inline constexpr i32 kProfileRowsDepths = 0, kEmptyRowsDepths = 1, kFlagCountDepths = 2;
inline constexpr i32 kLabelShadowDepth = 0, kLabelDepth = 1, kValueDepth = 2;

void SetColour(Ptr<FlatColourWords> colour, i32 red, i32 green, i32 blue, i32 alpha) {
  colour->r = red;
  colour->g = green;
  colour->b = blue;
  colour->a = alpha;
}

// ---- Panel rows.

// A label at the left, its value right-aligned 8 inside the right edge, 16 rows apart.
F32 RowY(Ptr<RuledPanel> panel, i32 row) { return (panel->target_y + 4.0f) + 16.0f * ToFloat(row); }

void DrawRowLabel(Ptr<RuledPanel> panel, i32 row, Ptr<char> label, Ptr<FlatColourWords> colour,
                  i32 depths) {
  const F32 x = panel->target_x + (row == 0 ? F32(8.0f) : F32(24.0f));
  const F32 y = RowY(panel, row);
  SubmenuDrawString(label, kLimit, kShadowPass, colour, x + 1.0f, y + 1.0f,
                    PanelRowDepths[depths][kLabelShadowDepth]);
  SubmenuDrawString(label, kLimit, kTextPass, colour, x, y, PanelRowDepths[depths][kLabelDepth]);
}

void DrawRowValue(Ptr<RuledPanel> panel, i32 row, Ptr<char> value, Ptr<FlatColourWords> colour,
                  i32 depths) {
  SubmenuDrawStringRight(value, kLimit, colour, (panel->target_x + panel->target_width) - 8.0f,
                         RowY(panel, row), PanelRowDepths[depths][kValueDepth]);
}

void SetPanelColour(Ptr<FlatColourWords> colour, Ptr<RuledPanel> panel) {
  colour->r = TextBoxCaptionColour[0];
  colour->g = TextBoxCaptionColour[1];
  colour->b = TextBoxCaptionColour[2];
  colour->a = panel->colour->a;
}

// The part's share of the total in whole percents, at least 1 once there is a part.
i32 ShareOf(i32 total, i32 part) {
  if (total < 1 || part < 1) return 0;
  const i32 share = Div(part * 100, total);
  return share == 0 ? 1 : share;
}

void FormatProfileRow(Ptr<char> value, i32 row) {
  const Ptr<PlayerProfileRecord> profile = SubmenuProfile;
  const i32 total = static_cast<i16>(profile->missions_started.Load());
  const i32 part = static_cast<i16>(profile->missions_accomplished.Load());
  switch (row) {
    case 0: FormatString(value, MainMenuDialogFormat, {Ptr<char>(ProfileRowText)}); return;
    case 1: FormatString(value, OneNumberFormat, {total}); return;
    case 2: FormatString(value, TwoNumbersFormat, {part, ShareOf(total, part)}); return;
    default:
      FormatString(value, TwoNumbersFormat,
                   {total - part, total != 0 ? 100 - ShareOf(total, part) : 0});
      return;
  }
}

// ---- Sprites.

// One pass of `sprites` sprites at `at`: the page's state, then their tag; the vertices follow.
Ptr<void> WritePass(Ptr<void> at, u64 blend, u64 page, u32 sprites, bool end) {
  PacketWriter packet(at);
  packet.Gif({.nloop = 4, .eop = end, .nreg = 1, .regs = gs::GifRegs({gs::GifReg::kAddressData})});
  packet.Register(gs::Reg::kTest_1, kEveryPixelPasses);
  packet.Register(gs::Reg::kAlpha_1, blend);
  packet.Register(gs::Reg::kTex1_1, 0);
  packet.Register(gs::Reg::kTex0_1, page);
  WriteSpriteTag(packet, true, sprites);
  return packet.cursor();
}

Ptr<void> PacketStart() { return Packet2dBuffers[Packet2dBufferIndex]; }

F32 WidthOf(Ptr<SubmenuSpriteDef> sprite) { return ToFloat(sprite->width); }
F32 HeightOf(Ptr<SubmenuSpriteDef> sprite) { return ToFloat(sprite->height); }

// The tints of the tinted style, and white at half the alpha for the shadow.
struct TintColours {
  Local<FlatColourWords[3]> records;
  TintColours(i32 alpha) {
    SetColour(records + 0, 62, 102, 114, alpha);
    SetColour(records + 1, 185, 117, 65, alpha);
    SetColour(records + 2, 255, 255, 255, Div(alpha, 2));
  }
  Ptr<FlatColourWords> operator[](i32 i) const { return records + i; }
};
inline constexpr i32 kNormalTint = 0, kHighlightTint = 1, kShadowColour = 2;

// A sprite drawn twice in one pass each: darkening, then adding in its tint.
Ptr<void> DrawTinted(Ptr<void> at, u64 page, Ptr<SubmenuSpriteDef> sprite, Ptr<void> shadow,
                     Ptr<void> tint, F32 x, F32 y, F32 depth, bool end_first) {
  Ptr<void> cursor = WritePass(at, kSubtractive, page, 1, end_first);
  cursor =
      SubmenuEmitPrimitive(cursor, sprite, shadow, x, y, WidthOf(sprite), HeightOf(sprite), depth);
  cursor = WritePass(cursor, kAdditive, page, 1, end_first);
  return SubmenuEmitPrimitive(cursor, sprite, tint, x, y, WidthOf(sprite), HeightOf(sprite), depth);
}

}  // namespace

// The profile is the one shown at the time of each row.
void SubmenuDrawProfileRows::Body(Ptr<RuledPanel> panel) {
  if (panel->state == 0) return;
  const Local<FlatColourWords> colour;
  SetPanelColour(colour, panel);
  const Local<char[288]> value;
  for (i32 row = 0; row < 4; ++row) {
    DrawRowLabel(panel, row, ProfileRowLabels[row], colour, kProfileRowsDepths);
    FormatProfileRow(value, row);
    DrawRowValue(panel, row, value, colour, kProfileRowsDepths);
  }
}

void SubmenuDrawEmptyProfileRows::Body(Ptr<RuledPanel> panel) {
  if (panel->state == 0) return;
  const Local<FlatColourWords> colour;
  SetPanelColour(colour, panel);
  const Local<char[288]> value;
  for (i32 row = 0; row < 4; ++row) {
    DrawRowLabel(panel, row, EmptyProfileRowLabels[row], colour, kEmptyRowsDepths);
    if (row == 0) {
      FormatString(value, MainMenuDialogFormat, {Ptr<char>(ProfileRowText)});
    } else if (row == 1) {
      FormatString(value, OneNumberFormat, {0});
    } else {
      FormatString(value, TwoNumbersFormat, {0, 0});
    }
    DrawRowValue(panel, row, value, colour, kEmptyRowsDepths);
  }
}

// The profile's base word and one for each of the hundred flags with bit 1 set, at most 100.
void SubmenuDrawFlagCountRow::Body(Ptr<RuledPanel> panel) {
  if (panel->state == 0) return;
  const Local<FlatColourWords> colour;
  SetPanelColour(colour, panel);
  DrawRowLabel(panel, 0, FlagCountLabel[0], colour, kFlagCountDepths);
  i32 count = static_cast<i32>(SubmenuProfile.Load()->unk40.Load());
  const i32 record = SubmenuUnk4D9BA8 == 3 ? 2 : 0;
  const Ptr<u8> flags = PlayerProfiles[record]->mission_marks.As<u8>();
  for (i32 i = 0; i < 100; ++i) {
    if (flags[i] & 0x02) ++count;
  }
  const Local<char[240]> value;
  FormatString(value, FlagCountFormat, {count < 101 ? count : 100, -1});
  DrawRowValue(panel, 0, value, colour, kFlagCountDepths);
}

// The panel sprite follows the window's current place; the number, right-aligned 300 right of
// the window's set-up place, and the text behind it do not move.
void SubmenuDrawNumberPanel::Body(Ptr<SubmenuWindow> window) {
  if (window->state == 0) return;
  const Local<FlatColourWords> colour;
  const F32 depth = NumberPanelDepth;
  const Ptr<SubmenuSpriteDef> sprite = NumberPanelSprite;
  for (const bool shadow : {true, false}) {
    const Ptr<void> start = PacketStart();
    const Ptr<void> cursor =
        WritePass(start, shadow ? kSubtractive : kAdditive, kSubmenuPage, 1, false);
    SetColour(colour, TextBoxCaptionColour[0], TextBoxCaptionColour[1], TextBoxCaptionColour[2],
              window->alpha);
    const F32 x = shadow ? (window->x + 8.0f) + 1.0f : window->x + 8.0f;
    const F32 y = shadow ? (window->y + 5.0f) + 1.0f : window->y + 5.0f;
    // No return address is given for these sends: the entry + 4 stands.
    Submenu2DGifPath3(SubmenuEmitPrimitive(cursor, sprite, colour, x, y, WidthOf(sprite),
                                           HeightOf(sprite), depth));
  }
  const Local<char[192]> number;
  FormatString(number, NumberPanelFormat, {SubmenuProfile.Load()->credits.Load()});
  const F32 right = (window->target_x + 216.0f) + 84.0f;
  SubmenuDrawStringAltRight(number, kLimit, colour, right, window->target_y + 5.0f, depth);
  SubmenuDrawString(NumberPanelText, kLimit, kShadowPass, colour, right + 1.0f,
                    ((window->target_y + 5.0f) + 5.0f) + 1.0f, depth);
  SubmenuDrawString(NumberPanelText, kLimit, kTextPass, colour, right,
                    (window->target_y + 5.0f) + 5.0f, depth);
}

// A save's picture, uploaded and drawn 96 by 96; without one, the placeholder in the tinted
// style, its tint chosen by `tint`.
void SubmenuDrawPicture::Body(Ptr<TextureImage> image, i32 alpha, i32 tint, F32 x, F32 y) {
  const Local<FlatColourWords[4]> colours;
  SetColour(colours + 0, 100, 160, 190, alpha);
  SetColour(colours + 1, 255, 200, 120, alpha);
  SetColour(colours + 2, 255, 255, 255, Div(alpha, 2));
  SetColour(colours + 3, 128, 128, 128, alpha);
  if (image) {
    UploadSubmenuImagesAt(image, kPictureBlock, kPicturePalette);
    PacketWriter packet(PacketStart());
    packet.Gif({.nloop = 5, .nreg = 1, .regs = gs::GifRegs({gs::GifReg::kAddressData})});
    packet.Register(gs::Reg::kTexFlush, kFlushTextures);
    packet.Register(gs::Reg::kTest_1, kEveryPixelPasses);
    packet.Register(gs::Reg::kAlpha_1, kNormalBlend);
    packet.Register(gs::Reg::kTex1_1, kBilinear);
    packet.Register(gs::Reg::kTex0_1, kPicturePage);
    WriteSpriteTag(packet, true, 1);
    return Submenu2DGifPath3(SubmenuEmitPrimitive(packet.cursor(), PictureSprite, colours + 3, x, y,
                                                  kPictureSize, kPictureSize, PictureDepth));
  }
  const Ptr<void> end = DrawTinted(PacketStart(), kIconPage, PlaceholderSprite, colours + 2,
                                   colours + tint, x + 16.0f, y + 38.0f, PlaceholderDepth, false);
  Submenu2DGifPath3(end);
}

// Eighteen sprites, one packet each; sprite `highlighted` + 4 takes the highlight tint.
i32 SubmenuDrawTintedFigure::Body(i32 highlighted, i32 alpha) {
  const TintColours colours(alpha);
  const i32 k = highlighted == -1 ? 255 : highlighted;
  const F32 depth = FigureDepth;
  for (i32 i = 0; i < 18; ++i) {
    const Ptr<SubmenuSpriteDef> sprite = FigureSprites + i;
    const Ptr<void> tint = colours[i - 4 == k ? kHighlightTint : kNormalTint];
    Submenu2DGifPath3(DrawTinted(PacketStart(), FigureTextures[i], sprite, colours[kShadowColour],
                                 tint, FigureXs[i], FigureYs[i], depth, true));
  }
  return 0;
}

// The card's icon, then the strip of two or three pieces side by side.
void SubmenuDrawTintedIconStrip::Body(i32 long_strip, i32 icon, i32 tint, i32 alpha, F32 icon_x,
                                      F32 icon_y, F32 strip_x, F32 strip_y) {
  const TintColours colours(alpha);
  Submenu2DGifPath3(DrawTinted(PacketStart(), kIconPage, CardIconSprites + icon,
                               colours[kShadowColour], colours[tint], icon_x, icon_y, CardIconDepth,
                               false));
  const u32 pieces = long_strip != 0 ? 3 : 2;
  const Ptr<SubmenuSpriteDef> strip =
      long_strip != 0 ? Ptr<SubmenuSpriteDef>(LongStripSprites) : ShortStripSprites;
  Ptr<void> cursor = PacketStart();
  for (const bool shadow : {true, false}) {
    cursor = WritePass(cursor, shadow ? kSubtractive : kAdditive, kIconPage, pieces, false);
    F32 x = strip_x;
    for (u32 j = 0; j < pieces; ++j) {
      const Ptr<SubmenuSpriteDef> piece = strip + static_cast<i32>(j);
      cursor = SubmenuEmitPrimitive(cursor, piece, shadow ? colours[kShadowColour] : colours[tint],
                                    x, strip_y, WidthOf(piece), HeightOf(piece), StripDepth);
      x = x + WidthOf(piece);
    }
  }
  Submenu2DGifPath3(cursor);
}

}  // namespace lifted
