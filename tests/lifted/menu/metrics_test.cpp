// The menu's text metrics and item flag tables.
#include <string>
#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/loading/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using MenuMetrics = GameTest;

// The two routines disagree about narrow letters. "Hello" is 5 * 12 = 60 to TextWidth, yet it is
// centred 24 left of 320, as if it were 48 wide. For sixty 'w' they agree: 720 wide, so the start
// is 320 - 360 = -40, which is not held at the screen's edge.
TEST_F(MenuMetrics, StringsAreMeasuredWithEachRoutinesOwnAdvances) {
  struct Case {
    std::string text;
    float centred_x;
    i32 width;
  };
  const Ptr<F32> x = New<F32>();
  for (const Case& c : {Case{"", 320, 0}, Case{"Hello", 296, 60}, Case{"OPTIONS", 281, 76},
                        Case{"Total $ 5", 269, 84}, Case{std::string(60, 'w'), -40, 720},
                        Case{"lI1|", 302, 40}, Case{"\x01\xff", 308, 24}}) {
    const Ptr<char> text = NewString(c.text);
    EXPECT_EQ(CenteredTextX(text, x), 0);
    EXPECT_EQ(HostFloat(*x), c.centred_x) << c.text;
    EXPECT_EQ(TextWidth(text), c.width) << c.text;
  }
}

// One block holds three tables of 1024 bytes, 16 groups of 64 items, in the order 1, 2, 0.
class ItemFlags : public GameTest {
 protected:
  ItemFlags() {
    ItemFlagTable1 = tables_;
    ItemFlagTable2 = tables_ + 1024;
    ItemFlagTable0 = tables_ + 2048;
  }
  static u32 At(i32 table, i32 group, i32 item) {
    const Ptr<u8> base = table == 0   ? ItemFlagTable0.Load()
                         : table == 1 ? ItemFlagTable1.Load()
                                      : ItemFlagTable2.Load();
    return base[group * 64 + item];
  }
  // Gives offsets from the start of the block, so table 1's appear as group * 64 + item, table 2's
  // have 1024 added and table 0's 2048.
  std::vector<u32> Changed() const {
    std::vector<u32> changed;
    for (u32 i = 0; i < 3072; ++i) {
      if (tables_[i] != 0) changed.push_back(i);
    }
    return changed;
  }

  // Declared after the constructor but initialised before its body runs, which the three table
  // pointers rely on.
  const Ptr<u8> tables_ = New<u8>(3072);
};

TEST_F(ItemFlags, AnItemIsSetOnceInItsModesTableAndThePairedGroupsFollowEachOther) {
  UpdateItemFlags(1, 3, 5);
  EXPECT_EQ(At(1, 3, 5), 1u);
  EXPECT_EQ(Changed(), std::vector<u32>{3 * 64 + 5});
  UpdateItemFlags(0, 3, 5);  // already set in another table
  EXPECT_EQ(At(0, 3, 5), 0u);

  // The partner's value does not stop the update: group 10 gets 2 and group 11 goes from 7 to 7 +
  // 2 = 9.
  ItemFlagTable0.Load()[11 * 64 + 5] = 7;
  UpdateItemFlags(0, 10, 5);
  EXPECT_EQ(At(0, 10, 5), 2u);
  EXPECT_EQ(At(0, 11, 5), 9u);  // the partner gains whatever it held
  // Both groups now hold item 5 in table 0, so table 1 takes neither.
  UpdateItemFlags(1, 10, 5);
  UpdateItemFlags(1, 11, 5);
  EXPECT_EQ(At(1, 10, 5), 0u);
  EXPECT_EQ(At(1, 11, 5), 0u);

  UpdateItemFlags(2, 11, 40);  // past the doubled items
  EXPECT_EQ(At(2, 11, 40), 1u);
  EXPECT_EQ(At(2, 10, 40), 1u);
  UpdateItemFlags(2, 10, 33);
  EXPECT_EQ(At(2, 10, 33), 2u);
  UpdateItemFlags(2, 9, 33);
  EXPECT_EQ(At(2, 9, 33), 1u);
  EXPECT_EQ(At(2, 10, 33), 2u);

  // Adding 2 to 255 gives 257, of which the byte keeps 1.
  ItemFlagTable0.Load()[11 * 64 + 20] = 255;
  UpdateItemFlags(0, 10, 20);
  EXPECT_EQ(At(0, 11, 20), 1u);  // byte arithmetic

  const std::vector<u32> before = Changed();
  UpdateItemFlags(3, 4, 4);
  UpdateItemFlags(-1, 4, 4);
  EXPECT_EQ(Changed(), before);
  UpdateItemFlags(0x100 + 1, 0x200 + 4, 0x300 + 4);  // only the low bytes count
  EXPECT_EQ(At(1, 4, 4), 1u);
}

}  // namespace
}  // namespace lifted
