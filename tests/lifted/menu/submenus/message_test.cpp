#include <string>

#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class SubmenuMessageTest : public GameTest {
 protected:
  i32 HasPageBreak(const std::string& text) {
    const Ptr<char> bytes = NewBytes(static_cast<u32>(text.size()) + 8).As<char>();
    Plant(bytes, {reinterpret_cast<const u8*>(text.data()), text.size()});
    message_->page_start = bytes.As<u8>();
    return SubmenuMessageHasPageBreak(message_);
  }

  const Ptr<SubmenuMessageRecord> message_ = NewBytes(0x50).As<SubmenuMessageRecord>();
};

TEST_F(SubmenuMessageTest, APageBreakIsAStarThatNoCodeOrTwoByteCharacterTakesWithIt) {
  struct Case {
    std::string text;
    i32 result;
  };
  const Case cases[] = {
      {std::string("AB@*CD\0", 7), 1},  // '@' is one byte of its own
      {std::string("AB\0", 3), 0},
      {std::string("*\0", 2), 1},
      {std::string("@c*\0", 4), 0},            // the code letter takes the star
      {std::string("\x82*\0", 3), 0},          // so does a two-byte character
      {std::string("\xA0*\xA1*\0", 5), 1},     // 0xA1 to 0xDF are one byte
      {std::string("\xE0*g1w2x3*\0", 11), 1},  // every code letter takes its digit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HasPageBreak(c.text), c.result);
  }
}

TEST_F(SubmenuMessageTest, AFinishedMessageHasNoPageBreakWithoutReadingItsText) {
  message_->finished = 1;
  message_->page_start = Ptr<u8>(nullptr);
  EXPECT_EQ(SubmenuMessageHasPageBreak(message_), 0);
}

TEST_F(SubmenuMessageTest, TheTextsEndAfterACodeLetterOrALeadByteEndsTheScan) {
  // The page break behind the end belongs to nothing: the scan stops at the end.
  EXPECT_EQ(HasPageBreak(std::string("Ac\0*\0", 5)), 0);
  EXPECT_EQ(HasPageBreak(std::string("A\x90\0*\0", 5)), 0);
}

constexpr u64 kUp = 0x10, kDown = 0x40, kConfirm = u64{0x2000} << 16;

class MessageUpdateTest : public GameTest {
 protected:
  MessageUpdateTest() {
    Stub(MenuClearBytes, [](Ptr<void> to, u32 bytes) {
      for (u32 i = 0; i < bytes; ++i) to.As<u8>()[i] = 0;
    });
    sounds_ = &Stub(PlaySoundEffect);
    pages_ = &Stub(kPageStarted);
    SubmenuPageBasePointer = page_base_;
    page_base_->first_page = 10;
    MessagePulseRise = GuestFloat(20.0);
    MessagePulseFall = GuestFloat(30.0);
  }

  void Start(const std::string& text, u32 period, Fn<void(i32, Ptr<char>)> substitute = {}) {
    text_ = NewBytes(static_cast<u32>(text.size()) + 16).As<u8>();
    Plant(text_, {reinterpret_cast<const u8*>(text.data()), text.size()});
    message_->finished = 7;  // cleared with the rest
    SubmenuInitMessage(message_, text_, period, kPageStarted, substitute);
  }

  // One menu frame with these buttons; how far the reveal has come.
  u32 Update(u64 buttons = 0) {
    MenuInputBlock[0]->all = buttons;
    SubmenuUpdateMessage(message_, box_);
    return message_->reveal_end.Load().address - text_.address;
  }
  u32 PageStart() const { return message_->page_start.Load().address - text_.address; }

  static constexpr Fn<void(i32, u32)> kPageStarted{0x289128};

  const Ptr<SubmenuMessageRecord> message_ = New<SubmenuMessageRecord>();
  const Ptr<SubmenuTextBox> box_ = New<SubmenuTextBox>();
  const Ptr<SubmenuPageBase> page_base_ = NewBytes(16).As<SubmenuPageBase>();
  Ptr<u8> text_;
  const Calls<i32, i32>* sounds_ = nullptr;
  const Calls<i32, u32>* pages_ = nullptr;
};

TEST_F(MessageUpdateTest, AMessageRevealsByCharacterWaitsAtItsPageBreakAndPagesWhenFinished) {
  Start("AB@*C\x82\xA0\x01@g3D", 1);
  EXPECT_EQ(message_->reveal_period.Load(), 1);
  EXPECT_EQ(message_->finished.Load(), 0);
  EXPECT_EQ(Update(), 1u);
  EXPECT_EQ(Update(), 2u);
  EXPECT_THAT(*pages_, ElementsAre(FieldsAre(10, 0x289128u)));  // with the first character
  EXPECT_EQ(Update(), 4u);                                      // the page break ends the page
  EXPECT_EQ(message_->at_page_break.Load(), 1);
  EXPECT_EQ(box_->mark_bottom_right.Load(), 1);
  EXPECT_EQ(HostFloat(message_->pulse), 128.0f);
  EXPECT_EQ(Update(), 4u);  // waiting
  EXPECT_EQ(message_->revealed.Load(), 3);
  EXPECT_EQ(HostFloat(message_->pulse), 98.0f);

  EXPECT_EQ(Update(kConfirm), 5u);  // on to the next page, its first character at once
  EXPECT_EQ(PageStart(), 4u);
  EXPECT_EQ(message_->page_turn.Load(), 3);
  EXPECT_EQ(HostFloat(message_->pulse), 128.0f);
  EXPECT_EQ(box_->mark_bottom_right.Load(), 0);
  EXPECT_EQ(Update(), 7u);   // a two-byte character
  EXPECT_EQ(Update(), 12u);  // the control byte and the code spend nothing
  EXPECT_EQ(message_->g_code_bits.Load(), 8);
  EXPECT_EQ(message_->revealed.Load(), 3);
  EXPECT_EQ(Update(), 12u);
  EXPECT_EQ(message_->finished.Load(), 1);
  EXPECT_THAT(*pages_, ElementsAre(FieldsAre(10, 0x289128u), FieldsAre(11, 0x289128u)));
  EXPECT_THAT(stub_calls()[stub_calls().size() - 1], FieldsAre(0x289128u, testing::_, 0x294320u));
  EXPECT_EQ(box_->mark_top_left.Load(), 1);
  EXPECT_EQ(box_->mark_bottom_left.Load(), 0);

  Update(kUp);  // back to the first page, which ends where the second starts
  EXPECT_EQ(PageStart(), 0u);
  EXPECT_EQ(message_->reveal_end.Load().address - text_.address, 4u);
  EXPECT_EQ(message_->pages_before.Load(), 0);
  EXPECT_EQ(message_->pages_after.Load(), 1);
  EXPECT_EQ(message_->revealed.Load(), 9999);
  EXPECT_EQ(box_->mark_bottom_left.Load(), 1);
  Update(kUp);  // nothing before the first
  EXPECT_EQ(PageStart(), 0u);
  EXPECT_EQ(Update(kDown | kConfirm), 12u);
  EXPECT_EQ(PageStart(), 4u);
  EXPECT_EQ(message_->page_turn.Load(), 2);
  EXPECT_EQ(message_->acknowledged.Load(), 1);
  EXPECT_THAT(*sounds_,
              ElementsAre(FieldsAre(1001, 127), FieldsAre(1001, 127), FieldsAre(1001, 127)));
}

TEST_F(MessageUpdateTest, ThePeriodSetsTheStepFramesAndConfirmRevealsTheRestOfThePage) {
  Start("ABCDE@*F", 3);
  EXPECT_EQ(Update(), 0u);
  EXPECT_EQ(Update(kConfirm), 0u);  // not a step frame: only the sound
  EXPECT_EQ(sounds_->size(), 1u);
  EXPECT_EQ(Update(), 1u);
  EXPECT_EQ(Update(), 1u);
  EXPECT_EQ(Update(), 1u);
  EXPECT_EQ(Update(kConfirm), 7u);
  EXPECT_EQ(message_->revealed.Load(), 5);
  EXPECT_EQ(stub_calls()[1].return_address, 0x2940C4u);

  Start("ABCDE@*F", 0);  // no period: each frame shows the page at once
  EXPECT_EQ(Update(), 7u);
  EXPECT_EQ(message_->frames.Load(), 1);
}

TEST_F(MessageUpdateTest, ASubstitutionIsRevealedInPlaceOfItsCode) {
  const auto& codes = Stub(Fn<void(i32, Ptr<char>)>{0x2891D8}, [](i32, Ptr<char> buffer) {
    PlantString(buffer, "\x82Z");  // every byte of it one character
  });
  Start("A@x5B", 0, Fn<void(i32, Ptr<char>)>{0x2891D8});
  EXPECT_EQ(Update(), 5u);
  EXPECT_EQ(codes.size(), 1u);
  EXPECT_EQ(std::get<0>(codes[0]), 5);
  EXPECT_EQ(std::get<1>(codes[0]).address, message_.address + 0x20);
  EXPECT_EQ(message_->revealed.Load(), 4);
  EXPECT_EQ(message_->resume.Load().address, 0u);
  EXPECT_EQ(message_->finished.Load(), 1);
}

TEST_F(MessageUpdateTest, PagingBackStopsAtTheTextsStartWhenATwoByteStepWouldPassIt) {
  // From the second page the scan steps from the two-byte character's second byte onto the
  // byte before the text.
  Start("A\x90\x41@*C", 0);
  Update();
  Update(kConfirm);
  Update();
  ASSERT_EQ(message_->finished.Load(), 1);
  ASSERT_EQ(PageStart(), 5u);
  text_[-1] = 0;
  Update(kUp);
  EXPECT_EQ(PageStart(), 0u);
  EXPECT_EQ(message_->pages_before.Load(), 0);
}

}  // namespace
}  // namespace lifted
