// The garage widgets' work registration: each stores the address as given and answers its size.
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/text_widgets.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

TEST_F(GameTest, GarageWidgetWorkTakesTheAddressUnalignedAndAnswersItsSize) {
  EXPECT_EQ(InitGarageTextWork(Ptr<void>(0x1000008)), 736);
  EXPECT_EQ(InitGarageTextBoxWork(Ptr<void>(0x1000404)), 112);
  EXPECT_EQ(InitGaragePartsPanelWork(Ptr<void>(0x1000802)), 112);
  EXPECT_EQ(GarageTextWorkPointer.Load().address, 0x1000008u);
  EXPECT_EQ(GaragePanel1Record.Load().address, 0x1000404u);
  EXPECT_EQ(GaragePanel3Record.Load().address, 0x1000802u);
  // A second call leaves the second address.
  EXPECT_EQ(InitGarageTextBoxWork(Ptr<void>(0x1000900)), 112);
  EXPECT_EQ(GaragePanel1Record.Load().address, 0x1000900u);
}

}  // namespace
}  // namespace lifted
