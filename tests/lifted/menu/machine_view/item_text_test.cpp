// Numbers written as decimal text through the game's digit strings.

#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class ItemTextTest : public GameTest {
 protected:
  Ptr<char> text = NewBytes(16).As<char>();
  ItemTextTest() {
    // Digits of another script, so that a copy shows where each came from.
    for (i32 d = 0; d < 10; ++d) DigitStrings[d] = NewString(std::string(1, char('a' + d)) + "x");
  }
  std::string Written(i32 number) {
    PlantString(text, "zzzzzzzzzzzzzzz");
    WriteDecimalDigits(number, text);
    return HostString(text);
  }
};

TEST_F(ItemTextTest, DigitsComeMostSignificantFirstFromTheDigitStrings) {
  EXPECT_EQ(Written(0), "a");
  EXPECT_EQ(Written(7), "h");
  EXPECT_EQ(Written(1234), "bcde");
  EXPECT_EQ(Written(100), "baa");
  EXPECT_EQ(Written(999999999), "jjjjjjjjj");
  EXPECT_EQ(Written(-5), "");
}

TEST_F(ItemTextTest, NumbersFromABillionOnGetAllTheirDigits) {
  EXPECT_EQ(Written(1000000000), "baaaaaaaaa");
  EXPECT_EQ(Written(2147483647), "cbeheidgeh");
}

class ItemHookTest : public ItemTextTest {
 protected:
  ItemHookTest() {
    MachineViewWorkPointer = work;
    SubmenuPageBasePointer = header;
    ItemEntryTablePointer = entries.As<u8>();
    Stub(CloseStreamClip, [] { return 7; });
    clips = &Stub(StartStreamClip);
    Stub(SubmenuMessageHasPageBreak, [this](Ptr<SubmenuMessageRecord> message) {
      EXPECT_EQ(message.address, work.address + 0x4E00);
      return page_break ? 1 : 0;
    });
  }
  const Ptr<MachineViewWork> work = New<MachineViewWork>();
  const Ptr<SubmenuPageBase> header = NewBytes(400).As<SubmenuPageBase>();
  const Ptr<ItemEntry> entries = New<ItemEntry>(280);
  const Calls<i32, i32>* clips = nullptr;
  bool page_break = true;
};

TEST_F(ItemHookTest, APageStartsItsClipWhenItHasAPageMark) {
  work->item_index = 5;
  header->first_page = 1;
  EXPECT_EQ(ItemTextPageClip(1, 0), 1);
  EXPECT_EQ(work->clip_playing, 1);
  page_break = false;
  EXPECT_EQ(ItemTextPageClip(2, 0), 0);  // the playing clip is stopped all the same
  EXPECT_EQ(StubCallNames(),
            (std::vector<std::string>{"SubmenuMessageHasPageBreak", "StartStreamClip",
                                      "CloseStreamClip", "SubmenuMessageHasPageBreak"}));
  // A late item has no clip on its first page and uses the clips of 20 codes back.
  page_break = true;
  work->item_index = 120;
  header->first_page = 3;
  EXPECT_EQ(ItemTextPageClip(3, 0), 7);
  EXPECT_EQ(ItemTextPageClip(4, 0), 1);
  // Clip 0: a playing clip is stopped and nothing is started.
  EXPECT_EQ(ItemTextPageClip(0, 0), 7);
  EXPECT_THAT(*clips, ElementsAre(FieldsAre(5, 0), FieldsAre(100, 3)));
}

TEST_F(ItemHookTest, TheNumberCodesShowTheEntrysNumbers) {
  work->item_index = 121;
  entries[242]->numbers[0] = 1234;
  entries[242]->numbers[1] = 56;
  entries[203]->numbers[1] = 9;
  ItemTextInsertNumber(0, text);
  EXPECT_EQ(HostString(text), "bcde");
  ItemTextInsertNumber(1, text);
  EXPECT_EQ(HostString(text), "fg");
  EXPECT_EQ(ItemTextInsertNumber(2, text), 1);
  EXPECT_EQ(HostString(text), "fg");
  MenuMachineViewState = 1;
  MenuUnk4685CC = 2;  // the second half of the row 20 codes back
  ItemTextInsertNumber(1, text);
  EXPECT_EQ(HostString(text), "j");
}

TEST_F(ItemHookTest, TheChosenItemsRowIsReadFromTheItemFile) {
  const auto& loads = Stub(LoadDiscFile);
  const Ptr<u8> buffer = NewBytes(0x4600).As<u8>();
  for (u32 i = 0; i < 0x4600; ++i) buffer[i] = static_cast<u8>(i / 64);
  LoadBuffer = buffer;
  MenuScreenStates->unk18[0] = 3;
  LoadSelectedItemRecord();
  EXPECT_THAT(loads, ElementsAre(FieldsAre(2000, buffer, 0u, 1)));
  EXPECT_EQ(MachineViewSelectedBlock[0] & 0xFF, 206u);  // offset 0x3380
  EXPECT_EQ(MachineViewSelectedBlock[31] & 0xFF, 207u);
}

}  // namespace
}  // namespace lifted
