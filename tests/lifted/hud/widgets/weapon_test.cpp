// "WEAPON": the selected item's pieces, the list's order and colours, and the label strips.
#include "lifted/hud/markers/records.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/render/registers/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Turns the drawing calls into readable strings, so that one list checks the pieces, their order,
// colours and positions together.
class WeaponWidget : public GameTest {
 protected:
  WeaponWidget() {
    Stub(SetAlphaBlend);
    PlantString(WeaponAmmoFormat, "%d/%d");
    // Distinct red values mark which colour was used: r1 for alert, r2 for primary and r3 for
    // secondary.
    HudAlertColour->r = 1;
    HudPrimaryColour->r = 2;
    HudSecondaryColour->r = 3;
    // Builds a stub that undoes the drawing offset and scale, 16 units to a pixel across and 8
    // down. The name is captured by value because the parameter is gone when the stub runs.
    const auto record = [this](std::string what) {
      return [this, what](Ptr<FlatColourWords> c, Ptr<HudOrigin> at, u32 arg) {
        drawn.push_back(what + std::to_string(arg) + " r" + std::to_string(c->r) + " " +
                        std::to_string((at->x - 0x6C00) / 16) + "," +
                        std::to_string((at->y - 0x7900) / 8));
      };
    };
    Stub(HudDrawStrip, record("strip"));
    Stub(HudDrawPlate, record("plate"));
    Stub(HudDrawTwoPieceLabel, record("tag"));
    Stub(HudDrawSplitLabel, record("short"));
    for (const i32 d : {3, 4}) {
      // Drawers 3 and 4 get separate addresses, 0xF3300 and 0xF3400, so that calls made through
      // the table reach their stubs.
      HudTextDrawerTable[d] = HudTextDrawer(0xF3000 + 0x100 * d);
      Stub(HudTextDrawer(0xF3000 + 0x100 * d),
           [this](Ptr<FlatColourWords>, Ptr<HudTextPosition> at, Ptr<char> text) {
             drawn.push_back(HostString(text) + "@" + std::to_string(at->x) + "," +
                             std::to_string(at->y));
           });
    }
    element->enabled = 1;
    element->x = 10;
    element->y = 20;
  }
  void Item(i32 i, u8 kind, u16 left, u16 full) {
    const Ptr<WeaponItem> item = machine->spec->weapon_items[i];
    item->kind = kind;
    item->ammunition = left;
    item->full_load = full;
  }
  const Ptr<HudElementRecord> element = HudElementTable[4];
  const Ptr<MachineRecord> machine = PlayerRecords[1];
  std::vector<std::string> drawn;
};

TEST_F(WeaponWidget, TheSelectedItemThenTheOthersFromTheNextOneRound) {
  CurrentPlayer = 1;
  GameModeFlags->mode = GameMode::kMission;
  machine->spec->weapon_slot_count = 3;
  machine->selected_weapon_slot = 2;
  Item(0, 7, 0, 9);
  Item(1, 1, 5, 6);
  Item(2, 4, 3, 4);
  HudWeapon(element);
  // Slot 2 is selected, so the list wraps to slots 0 and 1, 24 apart. Strips here are 4 plus the
  // slot, with 0x10000 added in the list: 65540 is 0x10004, slot 0. That item has no ammunition
  // left and takes the alert colour.
  EXPECT_THAT(drawn, ElementsAre("strip6 r2 10,20", "plate2 r2 90,32", "short1 r2 90,64",
                                 "3/4@516,196", "strip65540 r1 70,96", "0/9@552,222",
                                 "strip65541 r3 70,120", "5/6@552,246"));

  // An unlisted item leaves no gap; a link battle's local player takes the first strips.
  drawn.clear();
  // Kind 5 is not listed, so slot 1 moves up to the first row at 96.
  Item(0, 5, 1, 1);
  Item(2, 6, 0, 4);
  GameModeFlags->mode = GameMode::kLinkVersus;
  GameModeFlags->local_player = 1;
  HudWeapon(element);
  EXPECT_THAT(drawn, ElementsAre("strip2 r1 10,20", "plate2 r1 90,32", "short0 r1 90,64",
                                 "0/4@516,196", "strip65537 r3 70,96", "5/6@552,222"));

  drawn.clear();
  machine->selected_weapon_slot = 1;
  // The machine belongs to player 1, who is no longer the local player, so its strips start at 4
  // again: slot 1 gives 5.
  GameModeFlags->local_player = 0;
  HudWeapon(element);
  EXPECT_EQ(drawn[2], "tag1 r2 90,64");
  EXPECT_EQ(drawn[0], "strip5 r2 10,20");
}

TEST_F(WeaponWidget, NothingWithoutItemsOrWhenDisabledAndNoListForOne) {
  machine->spec->weapon_slot_count = 0;
  CurrentPlayer = 1;
  HudWeapon(element);
  EXPECT_TRUE(stub_calls().empty());
  machine->spec->weapon_slot_count = 1;
  element->enabled = 0;
  HudWeapon(element);
  EXPECT_TRUE(stub_calls().empty());
  element->enabled = 1;
  Item(0, 2, 1, 2);
  HudWeapon(element);
  // Strip, plate, label and ammunition text of the selected item, with no list entries after them.
  EXPECT_EQ(drawn.size(), 4u);
}

}  // namespace
}  // namespace lifted
