// The garage's warning banners, its fitting rules and its notice dialog.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ::testing::IsEmpty;

// Plants ten numbered notices from entry 3 of the text table on, so a test can tell by its text
// which one was shown.
class GarageNoticeTest : public GameTest {
 protected:
  GarageNoticeTest() {
    GarageWorkPointer = New<GarageWork>();
    SharedScreenRecordPointer = &PlayerData[0];
    for (i32 k = 0; k < 10; ++k) {
      MenuTexts3302[3 + k]->record = 2;
      PlantString(MenuTexts3302[3 + k]->text, "notice " + std::to_string(k));
    }
    for (i32 i = 0; i < kPartSlots; ++i) {
      // The working table holds 1 and the committed one 2, so a slot counts as changed unless a
      // case gives it the committed value.
      PartSlotTables[0][i] = 1;
      PartSlotTables[3][i] = 2;
    }
  }
  static std::string Text(Ptr<char> text) { return HostString(text); }
};

// Calls the banner update with made-up sums and follows the sprites it makes and closes through
// the four shown flags.
TEST_F(GarageNoticeTest, EachWarningShowsItsPairWhenItsLoadPassesItsLimitAndClosesItAfter) {
  std::vector<i32> made;
  Stub(CreateMenuSprite, [&](Ptr<MenuSpriteParams> p) { made.push_back(p->slot_request); });
  const auto& closes = Stub(CloseMenuSpriteRange);
  i32 load = 300;
  // The stub reads load by reference, so lowering the variable later changes what the next update
  // sees.
  Stub(SumPartStat114B, [&](PartChoices, PartRecords, i32) { return load; });
  Stub(SumPartStat114, [&](PartChoices, PartRecords) { return 299; });
  Stub(SumPartStat116, [&](PartChoices, PartRecords) { return 1; });
  Stub(EmptySlotMask, [&](PartChoices, PartRecords) { return 0; });
  // The sprites ask for slots 19 to 26, two to a warning: 19 and 20 for the first, up to 25 and 26
  // for the fourth.
  for (i32 j = 4; j < 12; ++j) GarageWorkPointer.Load()->sprites[j]->slot_request = 15 + j;
  GaragePartRecords.As<u16>(0x29A)[0] = 299;  // slot 3's limit
  GaragePartRecords.As<u16>(0x128)[0] = 299;  // slot 1's: equal is no warning
  PartSlotTables[1][6] = -1;                  // no limit from slot 6: any load warns
  UpdateGarageWarningSprites();
  // The second update finds the same loads and must make nothing new, which is why the list below
  // has its four slots once.
  UpdateGarageWarningSprites();
  EXPECT_THAT(made, ElementsAre(19, 20, 23, 24));
  const Ptr<GarageWork> work = GarageWorkPointer;
  EXPECT_THAT(std::vector<u8>({work->warning_shown[0], work->warning_shown[1],
                               work->warning_shown[2], work->warning_shown[3]}),
              ElementsAre(1, 0, 1, 0));
  // 299 equals the limit, so the first warning has to close again: a load must be above the limit
  // to count.
  load = 299;
  // 0x80 is negative as a signed byte, and the flag must still be read as shown. With an empty
  // slot mask the fourth warning has no cause, so its pair is closed.
  work->warning_shown[3] = 0x80;  // set as a signed byte
  UpdateGarageWarningSprites();
  EXPECT_THAT(closes, ElementsAre(FieldsAre(19, 20), FieldsAre(25, 26)));
  EXPECT_EQ(work->warning_shown[0], 0);
}

// Each case sets the working table, the type in slot 3's upper record and the cursor, then checks
// the notice and the slots that the rule has emptied.
TEST_F(GarageNoticeTest, TheRulesPickTheirNoticeAndTakeOutTheConflictingParts) {
  const auto& dialogs = Stub(OpenChoiceDialog);
  const auto& long_dialogs = Stub(OpenLongChoiceDialog);
  struct Case {
    i32 slot;
    std::vector<std::pair<i32, i32>> parts;
    u8 type3;
    i32 notice;  // -1: none
  };
  // In the fourth case, slot 5 holds the 2 of the committed table, which brings up notice 8. An
  // empty slot 5 opens nothing.
  const Case cases[] = {
      {3, {{4, 5}}, 4, 1},                     // slot 4 emptied
      {3, {{4, 5}}, 5, -1},                    // no rule for type 5, and A differs from D
      {3, {{4, 5}, {3, 26}, {12, 16}}, 4, 4},  // the second group wins
      {5, {{5, 2}}, 0, 8},                     // as committed
      {5, {{5, -1}}, 0, -1},
  };
  for (const Case& c : cases) {
    for (i32 i = 0; i < kPartSlots; ++i) PartSlotTables[0][i] = 1;
    for (const auto& [slot, part] : c.parts) PartSlotTables[0][slot] = part;
    Ptr<u8>(UpperPartRecord(3) + kTypeByte)[0] = c.type3;
    GarageCursorSlot = c.slot;
    // This mark must be cleared when a notice opens and left in place when none does.
    MenuDialogRoutine = Fn<void()>(0x100000);
    // The log of dialogs grows over the cases, so a case is judged by what it adds to the count.
    const size_t before = dialogs.size();
    const i32 opened = CheckGarageCategoryRules();
    EXPECT_EQ(opened, c.notice >= 0 ? 1 : 0) << c.slot;
    if (c.notice < 0) {
      EXPECT_EQ(dialogs.size(), before);
      EXPECT_EQ(MenuDialogRoutine.Load().pc, 0x100000u);
      continue;
    }
    ASSERT_EQ(dialogs.size(), before + 1);
    const Ptr<MessageWindowParams> block = std::get<0>(dialogs.back()).As<MessageWindowParams>();
    EXPECT_EQ(Text(block->text), "notice " + std::to_string(c.notice)) << c.slot;
    EXPECT_FALSE(MenuDialogRoutine.Load());
    if (c.notice == 1) EXPECT_EQ(PartSlotTables[0][4], -1);
    if (c.notice == 4) EXPECT_EQ(PartSlotTables[0][12], -1);
  }
  EXPECT_THAT(long_dialogs, IsEmpty());
}

TEST_F(GarageNoticeTest, AnEmptySlotTwoWithBothDependentSlotsSetOpensTheTwoTextDialog) {
  const auto& long_dialogs = Stub(OpenLongChoiceDialog);
  // The slots that depend on slot 2 keep the 1 of the fixture, so emptying this one is enough to
  // break the rule.
  GarageCursorSlot = 2;
  PartSlotTables[0][2] = -1;
  EXPECT_EQ(CheckGarageCategoryRules(), 1);
  ASSERT_EQ(long_dialogs.size(), 1u);
  const Ptr<LongChoiceDialogArgs> args = std::get<0>(long_dialogs[0]);
  EXPECT_EQ(Text(args->texts[0]), "notice 2");
  EXPECT_EQ(Text(args->texts[1]), "notice 3");
  // A null entry ends the list of texts.
  EXPECT_EQ(args->texts[2].Load().address, 0u);
}

TEST_F(GarageNoticeTest, TheNoticeDialogListsTheMessagesOfItsSet) {
  const auto& dialogs = Stub(OpenChoiceDialog);
  const auto* none = &Stub(OpenLongChoiceDialog);
  // The lowest bit must be set for a dialog to open, so these even sets return 7 and show nothing,
  // the negative one included.
  for (const i64 set : {0, 2, 4, 6, 8, -128}) EXPECT_EQ(ShowGarageMessageDialog(set), 7) << set;
  EXPECT_THAT(dialogs, IsEmpty());
  EXPECT_THAT(*none, IsEmpty());

  ShowGarageMessageDialog(1);
  ASSERT_EQ(dialogs.size(), 1u);
  const Ptr<MessageWindowParams> block = std::get<0>(dialogs[0]).As<MessageWindowParams>();
  EXPECT_EQ(Text(block->text), "notice 0");
  // The eight characters measure 7 * 12 + 6 = 90, and half of that left of the centre at 320 puts
  // the text at 275.
  EXPECT_EQ(HostFloat(block->text_x), 320 - (7 * 12 + 6) / 2);  // the i counts 6
  // The routine is stored for later and then called here by hand, to show that it clears the
  // notice byte.
  EXPECT_EQ(MenuDialogRoutine.Load(), ClearGaragePreviewHold);
  GarageNoticeByte = 1;
  MenuDialogRoutine.Load()();
  EXPECT_EQ(GarageNoticeByte, 0);

  // The blocks lie in the routine's frame: each is looked at before the next call.
  std::vector<std::string> seen;
  Stub(OpenLongChoiceDialog, [&](Ptr<LongChoiceDialogArgs> args) {
    seen.push_back(Text(args->texts[1]) +
                   (args->texts[2].Load() ? "+" + Text(args->texts[2]) : ""));
  });
  ShowGarageMessageDialog(5);
  ShowGarageMessageDialog(3);
  // Bit 0x4 adds notice 3 and bit 0x2 adds notice 1, so set 5 gives the first, set 3 the second,
  // and set 7 below lists both, with notice 1 in front.
  EXPECT_THAT(seen, ElementsAre("notice 3", "notice 1"));
  const auto& long_dialogs = Stub(OpenLongChoiceDialog);
  ShowGarageMessageDialog(7);
  ASSERT_EQ(long_dialogs.size(), 1u);
  const Ptr<LongChoiceDialogArgs> seven = std::get<0>(long_dialogs[0]);
  EXPECT_EQ(Text(seven->texts[1]), "notice 1");
  EXPECT_EQ(Text(seven->texts[2]), "notice 3");
  EXPECT_EQ(HostFloat(seven.As<MessageWindowParams>()->outer[1]), 148);
  EXPECT_FALSE(MenuDialogRoutine.Load());
}

TEST_F(GarageNoticeTest, WithoutTheNoticesInTheTableNoDialogOpens) {
  const auto& dialogs = Stub(OpenChoiceDialog);
  // With no entry of record 2 left, the search for the notices fails. The routine still returns 7,
  // so that value does not tell whether a dialog was opened.
  for (i32 k = 0; k < 10; ++k) MenuTexts3302[3 + k]->record = 0;
  EXPECT_EQ(ShowGarageMessageDialog(1), 7);
  GarageCursorSlot = 3;
  PartSlotTables[0][4] = 5;
  Ptr<u8>(UpperPartRecord(3) + kTypeByte)[0] = 3;
  // Here 0 means that no dialog opened, not that nothing changed: the conflicting part has been
  // taken out of slot 4 all the same.
  EXPECT_EQ(CheckGarageCategoryRules(), 0);
  EXPECT_EQ(PartSlotTables[0][4], -1) << "the rule still applies";
  MenuTexts3302[158]->record = 2;  // the last notices would lie past the table
  EXPECT_EQ(ShowGarageMessageDialog(5), 7);
  EXPECT_TRUE(dialogs.empty());
}

}  // namespace
}  // namespace lifted
