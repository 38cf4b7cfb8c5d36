// The build menu's post task and the rebuild of the shown build.
#include <tuple>

#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/loading/class_text.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/two_player_builds/records.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/pads/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Leaves only the post task and the rebuild running for real, so each test plants the state they
// read and judges them by the words they write and the calls their stubs record.
class BuildMenu : public GameTest {
 public:
  BuildMenu() {
    ScreenIWorkPointer = work;
    StubAllBut(F_0023A720, F_0023A7B0);
  }
  // Member initialisers run before the constructor's body, so this record already exists when the
  // body points ScreenIWorkPointer at it.
  const Ptr<ScreenIWork> work = New<ScreenIWork>();
};

TEST_F(BuildMenu, ThePostTaskEndsTheScreenOnlyOnceItHasHandedOver) {
  const auto& cleared = Stub(PadClearRepeat);
  work->task_index = 6;
  MenuSlotTables->screen_tasks[6] = MenuSlotRoutine(0x100000);
  MenuSlotTables->screen_post_tasks[6] = MenuSlotRoutine(0x100008);
  // The argument matches the record's index here, so only the unset handed_over can hold the post
  // task back.
  F_0023A720(6);
  EXPECT_THAT(cleared, IsEmpty());
  EXPECT_TRUE(MenuSlotTables->screen_tasks[6].Load());

  work->handed_over = 1;
  F_0023A720(2);  // The index kept in the work record counts, not the argument.
  // Up (0x10) and Down (0x40) are each cleared for both 0 and 1 as first argument.
  EXPECT_THAT(cleared, ElementsAre(FieldsAre(0, 0, 0x10u), FieldsAre(0, 0, 0x40u),
                                   FieldsAre(1, 0, 0x10u), FieldsAre(1, 0, 0x40u)));
  EXPECT_FALSE(MenuSlotTables->screen_tasks[6].Load());
  EXPECT_FALSE(MenuSlotTables->screen_post_tasks[6].Load());
}

// The game would have emptied the words in front of both tables.
TEST_F(BuildMenu, ThePostTaskLeavesTheTablesAloneForAnIndexOutsideThem) {
  work->handed_over = 1;
  work->task_index = -1;
  // Index -1 would land on the word just before each table, so both words get distinct marks that
  // must survive.
  const Ptr<u32> before_tasks = Ptr<u32>((&MenuSlotTables->screen_tasks).address) - 1;
  const Ptr<u32> before_posts = Ptr<u32>((&MenuSlotTables->screen_post_tasks).address) - 1;
  *before_tasks = 0x1234;
  *before_posts = 0x5678;
  F_0023A720(0);
  EXPECT_EQ(*before_tasks, 0x1234u);
  EXPECT_EQ(*before_posts, 0x5678u);
}

TEST_F(BuildMenu, TheRebuildTakesEachClassTextsWithThePlayersTexturePlaces) {
  Class4TextureBlock = 0x2000, Class4PaletteBlock = 0x3000;
  Class4TextureBlockB = 0x2100, Class4PaletteBlockB = 0x3100;
  const Ptr<u8> file = NewBytes(16).As<u8>();
  ScreenILoadBuffer = file;
  // The rebuilt record does not follow ScreenIPreviewPlayer: the first pass runs with player 0,
  // yet images[0] points into PlayerData[1].
  SharedScreenRecordPointer = PlayerData[1];
  PlayerData[1]->class_file_row = 2;
  CurrentClassFileRow = PlayerData[1]->class_file_rows[2];
  MenuPack3000 = NewBytes(16).As<DataPack>();
  const auto& builds = Stub(BuildMenuTextRecordsB);
  const auto& builds_c = Stub(BuildMenuTextRecordsC);
  const auto& classes = Stub(ComputeRecordClass, [](Ptr<i32>) { return 0x107; });
  const auto& entries =
      Stub(PackEntryAddress, [](Ptr<DataPack>, i32) { return Ptr<void>(0x9000); });
  const auto& images = Stub(SendMenuImageToGs);
  using Build = std::tuple<i32, Ptr<u8>, u32, u32, i32, i32>;
  // The 5 shows that a player other than 0 and 1 gets the same places as 1.
  for (const i32 player : {0, 1, 5}) {
    SCOPED_TRACE(player);
    // The recorded calls pile up over the passes, so each pass reads from its own start: 0, 10,
    // then 20.
    const size_t before = builds.size();
    ScreenIPreviewPlayer = player;
    // Starts non-zero so that the reset to 0 shows.
    NextBlockRow = 4;
    F_0023A7B0();
    EXPECT_EQ(NextBlockRow, 0);
    const u32 texture = player == 0 ? 0 : 0x600, palette = player == 0 ? 0 : 0x40;
    ASSERT_EQ(builds.size(), before + 10);
    EXPECT_EQ(builds[before], (Build{0, file, texture, palette, 1, 0}));
    // The fifth call alone among those checked takes the Class4 blocks, with 1 as its last
    // argument.
    EXPECT_EQ(builds[before + 4], (Build{4, file, player == 0 ? 0x2000u : 0x2100u,
                                         player == 0 ? 0x3000u : 0x3100u, 1, 1}));
    // The first argument jumps from 4 to 9; the other builder takes over at 5, with four calls a
    // pass, 12 over three.
    EXPECT_EQ(builds[before + 5], (Build{9, file, texture, palette, 1, 0}));
  }
  EXPECT_EQ(builds_c.size(), 12u);
  EXPECT_THAT(builds_c[0], FieldsAre(5, file));
  EXPECT_THAT(classes[0], FieldsAre(Ptr<i32>(PlayerData[1]->class_file_rows[2])));
  // 0x107 & 0xFF is 7, which is also the row_class stored below.
  EXPECT_THAT(entries[0], FieldsAre(MenuPack3000.Load(), 7));  // The class's low byte.
  EXPECT_EQ(PlayerData[1]->row_class, 7);
  EXPECT_EQ(PlayerData[1]->unkA378, 0x9000u);
  // Row 2 gives 0x8DF0 + 0x600, so the image sent starts 0x93F0 into the record.
  EXPECT_THAT(images[0], FieldsAre(Ptr<void>((&PlayerData[1]).address + 0x8DF0 + 2 * 0x300)));
}

}  // namespace
}  // namespace lifted
