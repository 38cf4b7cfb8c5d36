// The versus screen's weapon list: the current weapon item's large name plate with its
// ammunition, then the other items' small plates under it in slot order after the current one.
#include "lifted/hud/markers/records.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/versus/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/machine.h"
#include "lifted/render/registers/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

using enum gs::BlendColour;

constexpr u8 kUnlistedKind = 5;
constexpr u32 kSmallPlate = 0x10000;
// The current plate at column x - 160, line y - 72; its figures at a fixed place.
constexpr i32 kCurrentX = 0x6200, kCurrentY = 0x76C0;
constexpr i32 kCurrentTextX = 356, kCurrentTextY = 76;
// The listed plates at column x - 100 from line y - 44 down, 24 lines apart.
constexpr i32 kListX = 0x65C0, kListY = 0x77A0;
constexpr i32 kListTextX = 392, kListTextY = 102;
constexpr i32 kListStep = 24;
constexpr i32 kCurrentDrawer = 3, kListDrawer = 4;

// The item's plate at the origin, then its figures at the text's place in the same record.
void DrawItem(Ptr<WeaponItem> item, Ptr<FlatColourWords> base_colour, Ptr<FlatColourWords> colour,
              Ptr<HudOrigin> origin, u32 band, Ptr<char> text, i32 text_x, i32 text_y, i32 drawer) {
  SecondVectorCopy(colour,
                   item->ammunition == 0 ? Ptr<FlatColourWords>(&HudAlertColour) : base_colour);
  HudDrawStrip(colour, origin, band);
  FormatString(text, WeaponAmmoFormat,
               {static_cast<i32>(item->ammunition), static_cast<i32>(item->full_load)});
  const Ptr<HudTextPosition> position = Ptr<void>(origin).As<HudTextPosition>();
  position->x = text_x;
  position->y = text_y;
  HudTextDrawerTable[drawer].Load()(colour, position, text);
}

}  // namespace

void HudVsWeapon::Body(Ptr<HudElementRecord> element) {
  Local<char[16]> text;
  Local<FlatColourWords> colour;
  Local<HudOrigin> origin;

  const i32 player = CurrentPlayer;
  const Ptr<MachineRecord> machine = PlayerRecords[player];
  const u32 count = machine->spec->weapon_slot_count;
  const u32 current = machine->selected_weapon_slot;
  if (element->enabled == 0 || count == 0) return;
  SetAlphaBlend(kSource, kDestination, gs::BlendFactor::kSourceAlpha, kDestination, 0, 1);

  // The current slot is not held to the count: the game reads whatever record it names.
  const Ptr<WeaponItem> items = machine->spec->weapon_items + 0;
  origin->x = 16 * element->x + kCurrentX;
  origin->y = 8 * element->y + kCurrentY;
  DrawItem(items + static_cast<i32>(current), &HudPrimaryColour, colour, origin,
           static_cast<u32>(4 * player) + current, text, kCurrentTextX, kCurrentTextY,
           kCurrentDrawer);

  i32 offset = 0;
  for (u32 k = 1; k < count; ++k) {
    LoopHead();
    const u32 slot = (current + k) % count;
    const Ptr<WeaponItem> item = items + static_cast<i32>(slot);
    if (item->kind == kUnlistedKind) continue;
    origin->x = 16 * element->x + kListX;
    origin->y = 8 * (element->y + offset) + kListY;
    DrawItem(item, &HudSecondaryColour, colour, origin,
             (static_cast<u32>(4 * player) + slot) | kSmallPlate, text, kListTextX,
             kListTextY + offset, kListDrawer);
    offset += kListStep;
  }
}

}  // namespace lifted
