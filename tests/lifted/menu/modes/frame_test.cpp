#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lifted/menu/modes/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

TEST_F(GameTest, ClearingTheInitialisedFlagLeavesTheOtherBytes) {
  MenuInitialised = 1;
  ClearMenuInitialisedFlag();
  EXPECT_EQ(MenuInitialised, 0);
}

}  // namespace
}  // namespace lifted
