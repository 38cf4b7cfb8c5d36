// The answer of screen I's leave question.
#include <string>
#include <vector>

#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// The answer 0 ends the menus with result 3; the input and the countdown stop before the windows
// close, the result and the lock come after.
TEST_F(GameTest, ScreenIsLeaveQuestionEndsTheMenusOnlyOnTheAnswerZero) {
  std::vector<std::string> events;
  Stub(CloseScreenModel, [&] { events.push_back("model"); });
  Stub(CloseScreenModelB, [&] { events.push_back("model B"); });
  Stub(RequestWindowsClose, [&](i32 first, i32 last, i32 mode) {
    EXPECT_EQ(MenuInputPhase, 0);
    EXPECT_EQ(MenuLeaveRequest, 5);
    EXPECT_EQ(MenuInputLock, 0);
    events.push_back(std::to_string(first) + "-" + std::to_string(last) + ":" +
                     std::to_string(mode));
  });
  MenuInputPhase = 2;
  MenuUnk4685C4 = 7;
  for (const u8 answer : {1, 0xFF}) {
    DialogChoiceResult = answer;
    MenuScreenIDialogCallback();
  }
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(MenuInputPhase, 2);

  DialogChoiceResult = 0;
  MenuScreenIDialogCallback();
  EXPECT_THAT(events, ElementsAre("model", "model B", "15-24:1", "4-5:1"));
  EXPECT_EQ(MenuResult, 3);
  EXPECT_EQ(MenuFrameReport, 1);
  EXPECT_EQ(MenuUnk4685C4, 0);
  EXPECT_EQ(MenuInputLock, 1);
}

}  // namespace
}  // namespace lifted
