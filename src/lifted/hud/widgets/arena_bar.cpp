// "ARENA BAR": the other player's weapon items in a panel at the foot of the screen, as a list of
// label strips with their ammunition and as a figure in which an icon lights for each item's
// kind. Two option bits of the profile switch the list and the figure on and off.
#include <span>

#include "lifted/hud/markers/records.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

GLOBAL(0x4D9448, ArenaAmmoFormat, char[]);

namespace {

constexpr u32 kListOption = 8, kFigureOption = 1;
constexpr u8 kHiddenKind = 5, kDoubleIconKind = 4, kFirstIconKind = 6;
constexpr i32 kFigureSheet = 0, kStyledSheet = 1, kPlainSheet = 3;
constexpr u32 kSmallStrip = 0x10000;
constexpr i32 kOtherStrips = 4;
constexpr i32 kRowTextDrawer = 4;
constexpr i32 kRowTextX = 408, kRowTextY = 384, kRowStep = 12;

struct Glyph {
  i32 x, y, w, h, u, v;
};

// The styled panel: the list's frame (its second piece stretched) and the figure's frame.
constexpr Glyph kStyledListFrame[] = {
    {272, 380, 24, 52, 228, 0},
    {296, 380, 120, 52, 232, 0},  // u 232 to 251, v 0 to 52
    {416, 380, 4, 52, 232, 0},
    {420, 380, 24, 52, 232, 0},
};
constexpr Glyph kStyledFigureFrame[] = {
    {200, 356, 28, 76, 176, 180},
    {228, 356, 16, 76, 188, 180},
    {244, 356, 8, 76, 188, 180},
    {252, 356, 24, 76, 188, 180},
};
constexpr Glyph kStyledFigureBack{216, 365, 50, 60, 206, 0};
constexpr Glyph kPlainListFrame[] = {
    {260, 380, 48, 52, 48, 104}, {308, 380, 32, 52, 64, 104}, {340, 380, 32, 52, 64, 104},
    {372, 380, 32, 52, 64, 104}, {404, 380, 40, 52, 64, 104},
};
constexpr Glyph kPlainFigureFrame[] = {
    {208, 354, 28, 28, 216, 196},
    {248, 354, 28, 28, 216, 196},
    {228, 376, 28, 28, 216, 196},
    {208, 398, 28, 28, 216, 196},
};
// The figure's icons by normalised kind: lower left, upper right, upper left, middle.
constexpr Glyph kStyledIcons[] = {
    {208, 388, 12, 40, 204, 64},
    {249, 363, 8, 6, 248, 196},
    {225, 363, 8, 6, 248, 196},
    {237, 376, 8, 6, 248, 196},
};
constexpr Glyph kPlainIcons[] = {
    {212, 402, 20, 20, 20, 148},
    {252, 358, 20, 20, 0, 128},
    {212, 358, 20, 20, 20, 128},
    {232, 380, 20, 20, 0, 148},
};

void DrawGlyph(const Glyph& glyph, u64 sheet, Ptr<FlatColourWords> colour) {
  HudDrawGlyph(glyph.x, glyph.y, glyph.w, glyph.h, sheet, colour, ToFloat(glyph.u),
               ToFloat(glyph.v));
}

void DrawGlyphs(std::span<const Glyph> glyphs, u64 sheet, Ptr<FlatColourWords> colour) {
  for (const Glyph& glyph : glyphs) {
    LoopHead();
    DrawGlyph(glyph, sheet, colour);
  }
}

Ptr<MachineRecord> OtherPlayer() { return PlayerRecords[CurrentPlayer == 0 ? 1 : 0]; }

// The options of the player whose profile applies, read afresh for each test.
bool OptionOn(u32 option) {
  return (PlayerProfiles[GameModeFlags->local_player]->unlocked_flags & option) != 0;
}

// A spent item in the alert colour, else the selected one in the primary colour.
Ptr<FlatColourWords> ItemColour(i32 k, Ptr<WeaponItem> item) {
  if (item->ammunition == 0) return &HudAlertColour;
  return k == 0 ? Ptr<FlatColourWords>(&HudPrimaryColour) : &HudSecondaryColour;
}

struct IconKind {
  u8 kind;
  bool second;  // an item of kind 4 lights icon 2 after icon 1
};

IconKind Normalise(u8 kind) {
  if (kind == kDoubleIconKind || kind == kHiddenKind) return {1, true};
  if (kind == kFirstIconKind) return {0, false};
  return {kind, false};
}

// The items from the selected one round to the first; items of kind 5 are left out without a
// gap. Every step takes the other player anew.
template <class Step>
void WalkItems(u8 selected, u8 count, Step step) {
  for (i32 k = 0; k < count; ++k) {
    LoopHead();
    const i32 j = Rem(selected + k, count);
    const Ptr<WeaponItem> item = OtherPlayer()->spec->weapon_items + j;
    if (item->kind == kHiddenKind) continue;
    step(k, j, item);
  }
}

// In a link or network battle the label strips follow whose console this is; otherwise they
// follow the other player's number.
u32 RowStrip(i32 j) {
  const GameMode mode = GameModeFlags->mode;
  if (mode == GameMode::kLinkVersus || mode == GameMode::kNetworkVersus) {
    return static_cast<u32>(GameModeFlags->local_player == CurrentPlayer ? j + kOtherStrips : j);
  }
  return static_cast<u32>(CurrentPlayer == 0 ? j + kOtherStrips : j);
}

struct RowPlaces {
  Ptr<char> text;
  Ptr<FlatColourWords> colour;
  Ptr<HudOrigin> origin;
};

// The strip follows the element; the number does not.
void DrawRow(Ptr<HudElementRecord> element, const RowPlaces& at, i32 j, Ptr<WeaponItem> item,
             i32 r) {
  const i32 x = element->x;
  const i32 y = element->y;
  at.origin->x = 16 * (x + 1800);
  at.origin->y = 8 * (y + 28 + kRowStep * r) + 0x7900;
  HudDrawStrip(at.colour, at.origin, kSmallStrip + RowStrip(j));
  FormatString(at.text, ArenaAmmoFormat, {static_cast<i32>(item->ammunition)});
  // The text's position takes the place of the strip's origin.
  const Ptr<HudTextPosition> position = Ptr<void>(at.origin).As<HudTextPosition>();
  position->x = kRowTextX;
  position->y = kRowTextY + kRowStep * r;
  HudTextDrawerTable[kRowTextDrawer].Load()(at.colour, position, at.text);
}

// Each icon a packet of its own, drawn with whatever texture and blend the GS holds.
void DrawStyledIcon(i32 icon, Ptr<FlatColourWords> colour) {
  HudPacketBegin();
  DrawGlyph(kStyledIcons[icon], HudTextureWords[kFigureSheet], colour);
  HudPacketFlush();
}

void DrawStyledIcons(IconKind kind, Ptr<FlatColourWords> colour) {
  if (kind.kind == 1) {
    DrawStyledIcon(1, colour);
    if (kind.second) DrawStyledIcon(2, colour);
  } else if (kind.kind < 2) {
    DrawStyledIcon(0, colour);
  } else if (kind.kind == 2) {
    DrawStyledIcon(2, colour);
  } else if (kind.kind == 3) {
    DrawStyledIcon(3, colour);
  }
}

// The icon's texels are taken away in grey, then added in the item's colour.
void DrawPlainIcon(i32 icon, Ptr<FlatColourWords> grey, Ptr<FlatColourWords> colour) {
  HudSetAlpha(2, 0, 0, 1, 0);
  DrawGlyph(kPlainIcons[icon], HudTextureWords[kFigureSheet], grey);
  HudSetAlpha(0, 2, 0, 1, 0);
  DrawGlyph(kPlainIcons[icon], HudTextureWords[kFigureSheet], colour);
}

void DrawPanel(Ptr<FlatColourWords> colour, u64 sheet) {
  if (HudSheetSelector != 0) {
    if (OptionOn(kListOption)) {
      DrawGlyph(kStyledListFrame[0], sheet, colour);
      const Glyph& stretched = kStyledListFrame[1];
      HudDrawScaledSprite(stretched.x, stretched.y, stretched.w, stretched.h, sheet, colour, 232.0f,
                          0.0f, 251.0f, 52.0f);
      DrawGlyph(kStyledListFrame[2], sheet, colour);
      DrawGlyph(kStyledListFrame[3], sheet, colour);
    }
    if (OptionOn(kFigureOption)) DrawGlyphs(kStyledFigureFrame, sheet, colour);
    return;
  }
  if (OptionOn(kListOption)) DrawGlyphs(kPlainListFrame, sheet, colour);
  if (OptionOn(kFigureOption)) {
    const u64 figure_sheet = HudTextureWords[kFigureSheet];
    HudSetTexture(figure_sheet);
    DrawGlyphs(kPlainFigureFrame, figure_sheet, colour);
  }
}

}  // namespace

void HudArenaBar::Body(Ptr<HudElementRecord> element) {
  Local<char[16]> text;
  Local<FlatColourWords> row_colour;
  Local<FlatColourWords> grey;
  Local<FlatColourWords> icon_colour;
  Local<HudOrigin> origin;
  if (element->enabled == 0) return;
  const Ptr<MachineRecord> other = OtherPlayer();
  const u8 selected = other->selected_weapon_slot;
  const u8 count = other->spec->weapon_slot_count;
  if (count == 0) return;
  const u64 sheet =
      HudSheetSelector != 0 ? HudTextureWords[kStyledSheet] : HudTextureWords[kPlainSheet];
  const Ptr<FlatColourWords> colour = Ptr<i32>(element->values).As<FlatColourWords>();
  HudPacketBegin();
  HudSetAlpha(0, 1, 0, 1, 0);
  HudSetTexture(sheet);
  SecondVectorCopy(colour, HudColourTable[PlayerProfiles[CurrentPlayer]->hud_colour]);
  DrawPanel(colour, sheet);
  HudPacketFlush();

  const RowPlaces row{text, row_colour, origin};
  if (HudSheetSelector != 0) {
    HudPacketBegin();
    const u64 figure_sheet = HudTextureWords[kFigureSheet];
    HudSetTexture(figure_sheet);
    if (OptionOn(kFigureOption)) DrawGlyph(kStyledFigureBack, figure_sheet, colour);
    HudPacketFlush();
    i32 r = 0;
    WalkItems(selected, count, [&](i32 k, i32 j, Ptr<WeaponItem> item) {
      const Ptr<FlatColourWords> chosen = ItemColour(k, item);
      SecondVectorCopy(row_colour, chosen);
      SecondVectorCopy(icon_colour, chosen);
      const IconKind kind = Normalise(item->kind);
      if (OptionOn(kListOption)) DrawRow(element, row, j, item, r);
      if (OptionOn(kFigureOption)) DrawStyledIcons(kind, icon_colour);
      ++r;
    });
    return;
  }

  grey->r = 128;
  grey->g = 128;
  grey->b = 128;
  grey->a = 128;
  if (OptionOn(kListOption)) {
    i32 offset = 0;  // 12 lines a row
    WalkItems(selected, count, [&](i32 k, i32 j, Ptr<WeaponItem> item) {
      SecondVectorCopy(row_colour, ItemColour(k, item));
      DrawRow(element, row, j, item, offset / kRowStep);
      offset += kRowStep;
    });
  }
  if (!OptionOn(kFigureOption)) return;
  HudPacketBegin();
  HudSetTexture(HudTextureWords[kStyledSheet]);
  // The game reaches the icons through a table of six on the disc; the kinds that come out of
  // normalising lead only to its first four.
  WalkItems(selected, count, [&](i32 k, i32, Ptr<WeaponItem> item) {
    SecondVectorCopy(icon_colour, ItemColour(k, item));
    const IconKind kind = Normalise(item->kind);
    switch (kind.kind) {
      case 0: DrawPlainIcon(0, grey, icon_colour); break;
      case 1:
        DrawPlainIcon(1, grey, icon_colour);
        if (kind.second) DrawPlainIcon(2, grey, icon_colour);
        break;
      case 2: DrawPlainIcon(2, grey, icon_colour); break;
      case 3: DrawPlainIcon(3, grey, icon_colour); break;
      default: break;  // kinds 7 and up light nothing
    }
  });
  HudPacketFlush();
}

}  // namespace lifted
