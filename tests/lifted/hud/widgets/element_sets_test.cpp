// Which HUD elements each set turns on, and from whose profile the options come.
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ::testing::ElementsAreArray;

// Checks which elements each setup routine turns on, in what order, and whose profile supplies the
// options. HudSetElementEnable is stubbed, so the tests read the recorded calls and not the
// element table. The fixture fills three per-player work arrays with 5, and each test ends by
// checking that setup has zeroed them for both players.
class HudElementSets : public GameTest {
 protected:
  HudElementSets() {
    for (i32 i = 0; i < 2; ++i) {
      AreaWarnBeepFrames[i] = 5, EnergyAlarmLevels[i] = 5, AlertCounters[i] = 5;
    }
  }
  const Calls<i32, i32>& enables = Stub(HudSetElementEnable);

  // Also checks that every recorded call passes 1, so a setup routine that turned an element off
  // would fail here.
  std::vector<i32> Enabled() const {
    std::vector<i32> elements;
    for (const auto& [element, value] : enables) {
      EXPECT_EQ(value, 1);
      elements.push_back(element);
    }
    return elements;
  }
  void ExpectWorkWordsCleared() {
    for (i32 i = 0; i < 2; ++i) {
      EXPECT_EQ(AreaWarnBeepFrames[i], 0);
      EXPECT_EQ(EnergyAlarmLevels[i], 0);
      EXPECT_EQ(AlertCounters[i], 0);
    }
  }
};

TEST_F(HudElementSets, TheDefaultSetAddsPlayerZerosOptions) {
  PlayerProfiles[0]->unlocked_flags = 0x7FF;
  PlayerProfiles[1]->unlocked_flags = 0;
  // Player 1 is current but has no flags set, so a setup that read the current player's profile
  // would lose the options.
  CurrentPlayer = 1;
  HudSetupElementsDefault();
  EXPECT_THAT(Enabled(),
              ElementsAreArray({0, 1, 3, 4, 5, 6, 21, 22, 20, 8, 14, 15, 16, 18, 19, 33}));
  ExpectWorkWordsCleared();
}

TEST_F(HudElementSets, TheFixedSetHasNoOptions) {
  // All eleven low bits are set, to show that they add nothing to the fixed list.
  PlayerProfiles[0]->unlocked_flags = 0x7FF;
  HudSetupElementsFixed();
  EXPECT_THAT(Enabled(), ElementsAreArray({0, 1, 3, 4, 11, 10, 5, 6, 21, 22, 20, 19, 7, 8}));
  ExpectWorkWordsCleared();
}

TEST_F(HudElementSets, ThePlayersSetTakesTheShownPlayerOrInLinkedGamesTheLocalOne) {
  PlayerProfiles[0]->unlocked_flags = 0;
  PlayerProfiles[1]->unlocked_flags = 0x7FF & ~0x10u;  // the heat number is not one of these
  PlayerProfiles[2]->unlocked_flags = 0x008;           // the arena bar's second bit
  struct Case {
    GameMode mode;
    i32 current, local;
    std::vector<i32> options;
  };
  // The three profiles differ, so the options reveal which was read. Link play with current 1 and
  // local 2 gives only element 10, from profile 2. Network play reads local 0 and gets none. Split
  // play has current 2 and local 1, and again gives 10, so there the current player counts.
  for (const Case& c :
       {Case{GameMode::kComputerDuel, 1, 0, {10, 11, 9, 15, 16, 18, 19, 33, 17, 13, 12}},
        Case{GameMode::kLinkVersus, 1, 2, {10}}, Case{GameMode::kNetworkVersus, 1, 0, {}},
        Case{GameMode::kSplitVersus, 2, 1, {10}}}) {
    ForgetStubCalls();
    // Marks where this case's calls begin, so that only they are compared with the expected list.
    const size_t before = enables.size();
    GameModeFlags->mode = c.mode;
    CurrentPlayer = c.current;
    GameModeFlags->local_player = c.local;
    HudSetupElementsByPlayer();
    std::vector<i32> expected = {0, 1, 2, 3, 4, 5, 6, 21, 22, 20, 8};
    expected.insert(expected.end(), c.options.begin(), c.options.end());
    const std::vector<i32> all = Enabled();
    EXPECT_THAT(std::vector<i32>(all.begin() + static_cast<i64>(before), all.end()),
                ElementsAreArray(expected))
        << static_cast<i32>(c.mode);
  }
  ExpectWorkWordsCleared();
}

}  // namespace
}  // namespace lifted
