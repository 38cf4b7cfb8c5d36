// The stat ratios: which items count, the cap on the alert ratio, and a zero AP maximum.
#include <bit>

#include "lifted/hud/widgets/routines.h"
#include "lifted/records/machine.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class StatRatiosTest : public GameTest {
 protected:
  void Item(i32 player, i32 i, u8 kind, u16 loaded, u16 left) {
    const Ptr<WeaponItem> item = PlayerRecords[player]->spec->weapon_items[i];
    item->kind = kind;
    item->full_load = loaded;
    item->ammunition = left;
  }
  std::vector<float> Ratios() {
    std::vector<float> out;
    for (i32 i = 0; i < 6; ++i) out.push_back(std::bit_cast<float>(StatRatios[i].Load().bits));
    return out;
  }
};

TEST_F(StatRatiosTest, BothRoutinesCountTheItemsInUseButKind5AndCapTheAlertRatio) {
  const Ptr<MachineRecord> first = PlayerRecords[0], second = PlayerRecords[1];
  first->spec->weapon_slot_count = 3;
  Item(0, 0, 1, 100, 60);
  Item(0, 1, 2, 50, 30);
  Item(0, 2, 5, 999, 999);  // not counted
  Item(0, 3, 1, 500, 500);  // beyond the count
  first->ap = 3000;
  first->spec->max_ap = 8000;
  // The second player has nothing counted and no AP maximum.
  second->spec->weapon_slot_count = 1;
  Item(1, 0, 5, 10, 10);
  second->ap = 0;
  second->spec->max_ap = 0;

  struct Case {
    i32 alert_frames;
    float alert_ratio;
  };
  for (const Case c : {Case{30, 20.0f}, Case{400, 100.0f}, Case{150, 100.0f}}) {
    for (const bool versus : {false, true}) {
      for (i32 i = 0; i < 6; ++i) StatRatios[i] = F32::FromBits(0x12345678);
      AlertCounters[0] = c.alert_frames;
      AlertCounters[1] = 77;
      CurrentPlayer = 1;
      versus ? HudUpdateStatRatiosVs() : HudUpdateStatRatios();
      const std::vector<float> ratios = Ratios();
      EXPECT_EQ(ratios[0], c.alert_ratio) << c.alert_frames;
      EXPECT_EQ(ratios[1], 60.0f);
      EXPECT_EQ(ratios[2], 37.5f);
      EXPECT_EQ(ratios[3], 0.0f);
      EXPECT_EQ(ratios[4], 0.0f);
      EXPECT_EQ(std::bit_cast<u32>(ratios[5]), 0x7F7FFFFFu);  // 0 / 0 gives the largest float
    }
  }
}

}  // namespace
}  // namespace lifted
