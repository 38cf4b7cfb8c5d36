// "WEAPON": the selected weapon item's label, picture, kind tag and ammunition, then the other
// items listed below it, each in the alert colour once its ammunition is spent.
#include "lifted/hud/markers/records.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/render/registers/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

using enum gs::BlendColour;

constexpr u8 kUnlistedKind = 5, kShortTagKind = 4, kNarrowTagKind = 6;
constexpr u32 kSmallStrip = 0x10000;
constexpr i32 kSelectedDrawer = 3, kListDrawer = 4;
constexpr i32 kSelectedTextX = 516, kSelectedTextY = 196;
constexpr i32 kListTextX = 552, kListTextY = 222, kListStep = 24, kListLine = 76;

// The label strip of an item: in a link or network battle the local player's items take strips
// 0 to 3 and the other's 4 to 7; otherwise each player has four of its own.
u32 LabelStrip(u32 item) {
  const GameMode mode = GameModeFlags->mode;
  if (mode == GameMode::kLinkVersus || mode == GameMode::kNetworkVersus) {
    return GameModeFlags->local_player == CurrentPlayer ? item : item + 4;
  }
  return item + static_cast<u32>(4 * CurrentPlayer);
}

void PlaceOrigin(Ptr<HudOrigin> origin, Ptr<HudElementRecord> element, i32 dx, i32 dy) {
  const i32 x = element->x;
  const i32 y = element->y;
  origin->x = 16 * x + dx;
  origin->y = 8 * y + dy;
}

void DrawFigures(Ptr<WeaponItem> item, Ptr<char> text, Ptr<FlatColourWords> colour,
                 Ptr<HudOrigin> origin, i32 drawer, i32 x, i32 y) {
  FormatString(text, WeaponAmmoFormat,
               {static_cast<i32>(item->ammunition), static_cast<i32>(item->full_load)});
  // The text's position takes the place of the origin.
  const Ptr<HudTextPosition> position = Ptr<void>(origin).As<HudTextPosition>();
  position->x = x;
  position->y = y;
  HudTextDrawerTable[drawer].Load()(colour, position, text);
}

}  // namespace

void HudWeapon::Body(Ptr<HudElementRecord> element) {
  Local<char[32]> text;
  Local<FlatColourWords> colour;
  Local<HudOrigin> origin;
  const Ptr<MachineRecord> machine = PlayerRecords[CurrentPlayer];
  const u32 count = machine->spec->weapon_slot_count;
  const u32 selected = machine->selected_weapon_slot;
  if (element->enabled == 0 || count == 0) return;
  SetAlphaBlend(kSource, kDestination, gs::BlendFactor::kSourceAlpha, kDestination, 0, 1);

  // The selection is not held to the count: the game reads whatever record it names.
  const Ptr<WeaponItem> item =
      PlayerRecords[CurrentPlayer]->spec->weapon_items + static_cast<i32>(selected);
  SecondVectorCopy(colour, item->ammunition == 0 ? Ptr<FlatColourWords>(&HudAlertColour)
                                                 : Ptr<FlatColourWords>(&HudPrimaryColour));
  const u8 kind = item->kind;
  PlaceOrigin(origin, element, 0x6C00, 0x7900);
  HudDrawStrip(colour, origin, LabelStrip(selected));
  PlaceOrigin(origin, element, 0x7100, 0x7960);
  HudDrawPlate(colour, origin, selected);
  PlaceOrigin(origin, element, 0x7100, 0x7A60);
  if (kind == kShortTagKind || kind == kUnlistedKind) {
    HudDrawSplitLabel(colour, origin, 1);
  } else if (kind == kNarrowTagKind) {
    HudDrawSplitLabel(colour, origin, 0);
  } else {
    HudDrawTwoPieceLabel(colour, origin, kind);
  }
  DrawFigures(item, text, colour, origin, kSelectedDrawer, kSelectedTextX, kSelectedTextY);

  if (count < 2) return;
  i32 line = 0;
  for (u32 k = 0; k < count - 1; ++k) {
    LoopHead();
    const u32 index = (selected + 1 + k) % count;  // from the next one round to the first
    const Ptr<WeaponItem> listed = machine->spec->weapon_items + static_cast<i32>(index);
    if (listed->kind == kUnlistedKind) continue;  // no gap is left for it
    SecondVectorCopy(colour, listed->ammunition != 0 ? Ptr<FlatColourWords>(&HudSecondaryColour)
                                                     : Ptr<FlatColourWords>(&HudAlertColour));
    PlaceOrigin(origin, element, 0x6FC0, 8 * (line + kListLine) + 0x7900);
    HudDrawStrip(colour, origin, LabelStrip(index) + kSmallStrip);
    DrawFigures(listed, text, colour, origin, kListDrawer, kListTextX, kListTextY + line);
    line += kListStep;
  }
}

}  // namespace lifted
