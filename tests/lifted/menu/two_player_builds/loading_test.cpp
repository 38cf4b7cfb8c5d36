// Screen I's load step and the side tallies.
#include "lifted/menu/two_player_builds/records.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/files/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Covers the counting of side results and the step that loads one catalogue category for the
// two-player screen. TallySideResult picks one of four counters by side and result.
// LoadCatalogueStep starts a read, answers -1 until the file is in, then installs the category and
// moves on to the next. Its progress lives in PreviewLoadState and the step byte, so the calls of
// one load depend on what the calls before them left there.
TEST_F(GameTest, TheSideTalliesCountOnlyPlusAndMinusOne) {
  struct Case {
    i32 side, result, answer, tally;  // the tally that counts, or -1
  };
  // The tally is the side, plus 2 for a result of -1, and the answer is the new count, 7 + 1 = 8.
  // Another result answers -1 and a side other than 0 or 1 answers 1, both without counting.
  for (const Case c :
       {Case{0, 1, 8, 0}, Case{1, 1, 8, 1}, Case{0, -1, 8, 2}, Case{1, -1, 8, 3},
        Case{0, 0, -1, -1}, Case{1, 2, -1, -1}, Case{2, 1, 1, -1}, Case{-1, -1, 1, -1}}) {
    SCOPED_TRACE(testing::Message() << c.side << " " << c.result);
    for (i32 t = 0; t < 4; ++t) SideResultTallies[t] = 7;
    EXPECT_EQ(TallySideResult(c.side, c.result), c.answer);
    for (i32 t = 0; t < 4; ++t) EXPECT_EQ(SideResultTallies[t], t == c.tally ? 8 : 7) << t;
  }
}

TEST_F(GameTest, ATallyOf65535WrapsToZeroAndAnswers65536) {
  SideResultTallies[3] = 65535;
  // The answer is the sum before it is cut to the 16 bits that are stored.
  EXPECT_EQ(TallySideResult(1, -1), 65536);
  EXPECT_EQ(SideResultTallies[3], 0);
}

class TwoPlayerBuildsLoadStep : public GameTest {
 public:
  TwoPlayerBuildsLoadStep() {
    ScreenILoadBuffer = buffer;
    // Slot 1 asks for 1300 + 17 = 1317 in category 3, and slot 0 for 1300 + 5 = 1305.
    for (i32 k = 0; k < 14; ++k) FileNumberBases[k] = 1000 + 100 * k;
    PlayerData[1]->class_file_row = 2;
    PlayerData[1]->class_file_rows[2][3] = 17;
    PlayerData[1]->class_file_rows[2][4] = -1;
    PlayerData[0]->class_file_row = 0;
    PlayerData[0]->class_file_rows[0][3] = 5;
    PreviewLoadState->category = 3;
    MenuScreenStep = 3;
    StubPending();
  }
  const Ptr<u8> buffer = NewBytes(64).As<u8>();
  const Calls<i32, Ptr<void>, u32, i32>& loads = Stub(LoadDiscFile);
  const Calls<i32>& installs = Stub(SetUpPreviewCategory);
};

TEST_F(TwoPlayerBuildsLoadStep, WithoutTheWaitTheStepAnswersMinusOneUntilTheFileIsIn) {
  EXPECT_EQ(LoadCatalogueStep(1, 0x100), -1);  // Only the low byte asks for the wait.
  EXPECT_THAT(loads, ElementsAre(FieldsAre(1317, buffer, 0u, 0)));
  EXPECT_EQ(PreviewLoadState->load_started, 1);
  // The read is already marked as started, so the slot given here does not lead to another file.
  EXPECT_EQ(LoadCatalogueStep(2, 0), -1);  // No second read.
  EXPECT_EQ(loads.size(), 1u);
  EXPECT_THAT(installs, IsEmpty());

  // The last test gets by with 1 here, so the value need not belong to the file asked for.
  DiscLoader->finished_entry = 1318;
  EXPECT_EQ(LoadCatalogueStep(1, 0), 4);
  EXPECT_EQ(loads.size(), 1u);
  EXPECT_THAT(installs, ElementsAre(FieldsAre(3)));
  EXPECT_EQ(PreviewLoadState->load_started, 0);
  EXPECT_EQ(PreviewLoadState->category, 4);
  EXPECT_EQ(MenuScreenStep, 4);

  // The next step's row word is -1: the file of no item.
  DiscLoader->finished_entry = 0;
  EXPECT_EQ(LoadCatalogueStep(1, 0), -1);
  EXPECT_THAT(loads[1], FieldsAre(3790, buffer, 0u, 0));
}

TEST_F(TwoPlayerBuildsLoadStep, TheWaitEndsTheStepInOneCallFromTheFirstSlot) {
  EXPECT_EQ(LoadCatalogueStep(0, 0x80), 4);
  // The wait is passed on as a signed byte, so 0x80 arrives as -128. No finished entry is planted:
  // with the wait the step does not look for one.
  EXPECT_THAT(loads, ElementsAre(FieldsAre(1305, buffer, 0u, -128)));
  EXPECT_THAT(installs, ElementsAre(FieldsAre(3)));
  EXPECT_EQ(MenuScreenStep, 4);
}

TEST_F(TwoPlayerBuildsLoadStep, TheStepByteWrapsPast255) {
  DiscLoader->finished_entry = 1;
  PreviewLoadState->load_started = 1;
  // As a byte, -1 is 255 and goes to 0. The answer stays 4 because it follows the category in
  // PreviewLoadState, not the step byte.
  MenuScreenStep = -1;
  EXPECT_EQ(LoadCatalogueStep(1, 0), 4);
  EXPECT_EQ(MenuScreenStep, 0);
  EXPECT_THAT(loads, IsEmpty());
}

}  // namespace
}  // namespace lifted
