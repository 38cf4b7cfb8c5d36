/*
 * Checks the versus weapon list: the selected item drawn large at the top and the other items in
 * rows below, starting from the next slot and wrapping round. The fixture fills player 1's items
 * and puts two made-up text drawers in the table, one for the selected item and one for the rows.
 * Plates and texts are recorded in one list, so the tests compare position, colour and order
 * together.
 */
#include "lifted/hud/markers/records.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/versus/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/machine.h"
#include "lifted/render/registers/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// A plate or a text as drawn: the colour's red word, where, and the band or the text.
struct Drawn {
  i32 red, x, y;
  std::string what;
  friend bool operator==(const Drawn&, const Drawn&) = default;
};

class VersusWeaponTest : public GameTest {
 protected:
  VersusWeaponTest() {
    PlantString(WeaponAmmoFormat, "%d/%d");
    HudTextDrawerTable[3] = current_drawer;
    HudTextDrawerTable[4] = list_drawer;
    // Only the red words are set, because red alone is recorded: 99 marks an empty item, 11 the
    // selected one and 22 a listed one.
    HudAlertColour->r = 99;
    HudPrimaryColour->r = 11;
    HudSecondaryColour->r = 22;
    CurrentPlayer = 1;
    machine->spec->weapon_slot_count = 4;
    machine->selected_weapon_slot = 2;
    // Seven items are filled, more than the slot count of 4, because one test selects slot 6.
    // Ammunition of 10 + i makes each text name its slot.
    for (i32 i = 0; i < 7; ++i) {
      const Ptr<WeaponItem> item = machine->spec->weapon_items + i;
      item->ammunition = static_cast<u16>(10 + i);
      item->full_load = 40;
    }
    element->enabled = 1;
  }

  Ptr<WeaponItem> Item(i32 i) const { return machine->spec->weapon_items + i; }
  // The band is written in decimal, so 0x10007 appears as "65543" in a failure message.
  static Drawn Plate(i32 red, i32 x, i32 y, u32 band) { return {red, x, y, std::to_string(band)}; }

  const Ptr<MachineRecord> machine = PlayerRecords[1];
  const Ptr<HudElementRecord> element = HudElementTable[4];
  const HudTextDrawer current_drawer{0xF3000}, list_drawer{0xF3100};
  std::vector<Drawn> drawn;
  const Calls<gs::BlendColour, gs::BlendColour, gs::BlendFactor, gs::BlendColour, u32, i32>&
      blends = Stub(SetAlphaBlend);
  const Calls<Ptr<FlatColourWords>, Ptr<HudOrigin>, u32>& plates =
      Stub(HudDrawStrip, [this](Ptr<FlatColourWords> c, Ptr<HudOrigin> at, u32 band) {
        drawn.push_back(Plate(c->r, at->x, at->y, band));
      });
  // Declared before the two text stubs that take it, since members are initialised in order.
  std::function<void(Ptr<FlatColourWords>, Ptr<HudTextPosition>, Ptr<char>)> record_text =
      [this](Ptr<FlatColourWords> c, Ptr<HudTextPosition> at, Ptr<char> text) {
        drawn.push_back({c->r, at->x, at->y, HostString(text)});
      };
  const Calls<Ptr<FlatColourWords>, Ptr<HudTextPosition>, Ptr<char>>& current_texts =
      Stub(current_drawer, record_text);
  const Calls<Ptr<FlatColourWords>, Ptr<HudTextPosition>, Ptr<char>>& list_texts =
      Stub(list_drawer, record_text);
};

TEST_F(VersusWeaponTest, ADisabledRowOrAMachineWithoutItemsDrawsNothing) {
  element->enabled = 0;
  HudVsWeapon(element);
  // The row is enabled again so that the second call can stop only because of the slot count.
  element->enabled = 1;
  machine->spec->weapon_slot_count = 0;
  HudVsWeapon(element);
  EXPECT_TRUE(stub_calls().empty());
}

TEST_F(VersusWeaponTest, TheCurrentItemComesFirstAndTheOthersFollowInSlotOrder) {
  // Slot 0 is emptied to show that the alert colour replaces the usual one for that row alone.
  Item(0)->ammunition = 0;
  element->x = 0, element->y = 0;
  HudVsWeapon(element);
  using enum gs::BlendColour;
  // One ordinary alpha blend serves the whole list; plates and texts do not set their own.
  EXPECT_THAT(blends, ElementsAre(FieldsAre(kSource, kDestination, gs::BlendFactor::kSourceAlpha,
                                            kDestination, 0, 1)));
  // The band is the slot plus 4, with 0x10000 added for a listed row, so slot 2 gives 6 and slot 3
  // gives 0x10007. From slot 2 of 4 the rows are 3, 0 and 1. They lie 192 units apart for plates
  // and 24 for texts.
  EXPECT_THAT(drawn, ElementsAre(Plate(11, 0x6200, 0x76C0, 6), Drawn{11, 356, 76, "12/40"},
                                 Plate(22, 0x65C0, 0x77A0, 0x10007), Drawn{22, 392, 102, "13/40"},
                                 Plate(99, 0x65C0, 0x7860, 0x10004), Drawn{99, 392, 126, "0/40"},
                                 Plate(22, 0x65C0, 0x7920, 0x10005), Drawn{22, 392, 150, "11/40"}));
  EXPECT_EQ(current_texts.size(), 1u);
  EXPECT_EQ(list_texts.size(), 3u);
}

TEST_F(VersusWeaponTest, UnlistedKindsCloseUpTheListAndTheCurrentSlotIsNotHeldToTheCount) {
  // The offset moves the plates by 32 units each way, but the texts keep their fixed places.
  element->x = 2, element->y = 4;
  const i32 x0 = 0x6200 + 32, y0 = 0x76C0 + 32, x1 = 0x65C0 + 32, y1 = 0x77A0 + 32;

  // The current item is drawn whatever its kind; a listed one of kind 5 leaves no gap.
  Item(2)->kind = 5;
  Item(3)->kind = 5;
  Item(2)->ammunition = 0;
  HudVsWeapon(element);
  // Slot 3 is skipped without using up a row, so slot 0 takes the first place. The selected item
  // is empty, and the alert colour wins over the primary one.
  EXPECT_THAT(drawn, ElementsAre(Plate(99, x0, y0, 6), Drawn{99, 356, 76, "0/40"},
                                 Plate(22, x1, y1, 0x10004), Drawn{22, 392, 102, "10/40"},
                                 Plate(22, x1, y1 + 192, 0x10005), Drawn{22, 392, 126, "11/40"}));

  // A single item has no list.
  drawn.clear();
  machine->spec->weapon_slot_count = 1;
  machine->selected_weapon_slot = 0;
  HudVsWeapon(element);
  EXPECT_THAT(drawn, ElementsAre(Plate(11, x0, y0, 4), Drawn{11, 356, 76, "10/40"}));

  // A slot past the count is read where it lies and the list wraps from it.
  drawn.clear();
  // Slot 3 gets a listed kind back so that the wrapped list has three rows.
  Item(3)->kind = 0;
  machine->spec->weapon_slot_count = 4;
  machine->selected_weapon_slot = 6;
  HudVsWeapon(element);
  // Slot 6 gives band 10 and its own 16 rounds, unwrapped. The rows after it do wrap: 7, 8 and 9
  // modulo 4 are 3, 0 and 1.
  EXPECT_THAT(drawn, ElementsAre(Plate(11, x0, y0, 10), Drawn{11, 356, 76, "16/40"},
                                 Plate(22, x1, y1, 0x10007), Drawn{22, 392, 102, "13/40"},
                                 Plate(22, x1, y1 + 192, 0x10004), Drawn{22, 392, 126, "10/40"},
                                 Plate(22, x1, y1 + 384, 0x10005), Drawn{22, 392, 150, "11/40"}));
}

}  // namespace
}  // namespace lifted
