#include "lifted/library/format/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class SubmenuTextBoxTest : public GameTest {};

TEST_F(SubmenuTextBoxTest, InitStoresTheTargetColoursAndCaptionAndLeavesTheBoxNew) {
  PlantString(TextBoxCaptionFormat, "%s");
  const Ptr<SubmenuTextBox> box = New<SubmenuTextBox>();
  box->state = 5, box->settled = 9, box->translucent = 1, box->mark_bottom_left = 1;
  box->width = 3.0f, box->height = 4.0f, box->x = 11.0f;

  SubmenuInitTextBox(box, NewString("ITEMS"), 0x114, 36.0f, 308.0f, 568.0f, 124.0f, 16.0f);

  EXPECT_EQ(box->state.Load(), kSubmenuNew);
  EXPECT_EQ(box->delay.Load(), 0x14);
  EXPECT_EQ(HostFloats(box, 4), std::vector<float>({11, 0, 0, 0}));
  EXPECT_EQ(HostFloats(box.As<void>(0x10), 4), std::vector<float>({36, 308, 568, 124}));
  EXPECT_EQ(HostFloat(box->header_height), 16.0f);
  EXPECT_EQ(box->translucent.Load(), 0);
  EXPECT_EQ(box->settled.Load(), 9);  // the count and the marks stay as they were
  EXPECT_EQ(box->mark_bottom_left.Load(), 1);
  EXPECT_EQ(HostString(box->caption), "ITEMS");
  const Ptr<i32> words = box.As<i32>(0x50);
  EXPECT_EQ((std::vector<i32>{words[0], words[1], words[2], words[3], words[4], words[5], words[6],
                              words[7]}),
            (std::vector<i32>{5, 125, 150, 128, 2, 99, 119, 128}));
}

}  // namespace
}  // namespace lifted
