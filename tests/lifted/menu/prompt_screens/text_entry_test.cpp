// The text entry screen: its frame loop, and its controller's pages over the real element walk.
#include <string>
#include <vector>

#include "lifted/library/strings/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/image_editor/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "screens_fixture.h"

namespace lifted {
namespace {

class TextEntryScreen : public ScreensTest {
 public:
  static constexpr Fn<void(Ptr<Menu2DElement>)> kPickerRoutine{0xF0004};

  TextEntryScreen() {
    PlantFloats(EntryFieldLayouts, {40, 60, 344, 112, 40, 130, 344, 182});
    PlantFloats(TwoChoiceItemRect, {300, 100, 400, 130});
    PlantFloats(TextEntryFrameRect, {16, 40, 624, 420});
    MenuWorkAreaTable[kMenu2DScreenArea] = work;
    PlantString(profile_text, "GORV");
    PlantString(record_text, "BRINE");
    StubFramePasses();
    // The pad: cross for one frame in every six.
    Stub(Menu2DReadInput, [this] {
      ++frame;
      if (frame % 6 == 0) {
        Hold({kCross});
      } else {
        Hold({});
      }
    });
    Stub(RequestMenuModelFade);
  }

  void UsePickerStandIn() {
    // The character picker enters two characters once it is given input, and finishes,
    // keeping the text.
    Stub(CreateMenu2DCharPicker,
         [](i32 mode, i32, Ptr<Menu2DEntryField> field, Ptr<Menu2DButtonGuide>, Ptr<i8>, Ptr<i8>,
            Ptr<char> text, Ptr<u8>, i32, i32, Ptr<i8>, Ptr<i8> input_enable) {
           EXPECT_EQ(mode, 1);
           EXPECT_TRUE(field);
           const Ptr<Menu2DCharPicker> picker = AllocMenu2DElement(0).As<Menu2DCharPicker>();
           picker->kind = 0;
           picker->text = text;
           picker->input_enable = input_enable;
           picker->state = kPickerEntry;
           picker->close_request = 0;
           picker->update = Menu2DElementRoutine(kPickerRoutine.pc);
           return picker;
         });
    Stub(kPickerRoutine, [](Ptr<Menu2DElement> element) {
      const Ptr<Menu2DCharPicker> picker = element.As<Menu2DCharPicker>();
      if (*picker->input_enable != 1 || picker->close_request != 0) return;
      PlantString(picker->text, HostString(picker->text) + "AB");
      picker->entry_finished = 1;
      picker->keep = 1;
      picker->close_request = 1;
      picker->state = kPickerClosed;
    });
  }

  Ptr<u8> work = New<u8>(0x40000);
  Ptr<char> profile_text = PlayerProfiles[0].As<char>() + 0x10;
  Ptr<char> record_text = New<char>(48);
  i32 frame = 0;
};

TEST_F(TextEntryScreen, FramesRunUntilTheEditedProfileTextIsWrittenBackAndTheScreenEnds) {
  UsePickerStandIn();
  EXPECT_EQ(Menu2DScreenLoop(1, profile_text, record_text, 48), 0);
  EXPECT_EQ(HostString(profile_text), "GORVAB");
  EXPECT_EQ(HostString(record_text), "BRINE");
  // The message that opens page 1 in this mode, then cross on the panel's first item.
  EXPECT_THAT(sounds, ElementsAre(1017, 1002));
  EXPECT_THAT(prompts, ElementsAre(ElementsAre(-1, 13, 0, 3, 7), ElementsAre(-1, -1, -1, -1, 11)));
  const Ptr<Menu2DTextEntry> entry = Menu2DListBase[0].Load().As<Menu2DTextEntry>();
  EXPECT_EQ(entry->exit, 1);
  EXPECT_EQ(entry->remove, 1);
  EXPECT_EQ(entry->flags[0], 0);
  // The first frame runs without the frame start.
  EXPECT_EQ(Count("Menu2DReadInput"), frame);
  EXPECT_EQ(Count("MenuFrameStart"), frame - 1);
  EXPECT_EQ(Count("FlushCache"), 2);
  const std::vector<std::string> names = StubCallNames();
  // The frame that raised the exit flag was drawn in full.
  EXPECT_THAT(std::vector<std::string>(names.end() - 2, names.end()),
              ElementsAre("sceGsSyncPath", "FlushCache"));
}

// A player who presses what the screen asks for: cross on the message and on the panel, then
// cross on the first key of the keyboard, start, and cross for the first answer.
class TextEntryWithPicker : public TextEntryScreen {
 public:
  TextEntryWithPicker() {
    PlantString(PickerKeys0, "\x82\x60\x82\x61\x82\x62\x82\x63\x82\x64\x82\x65");
    Stub(Menu2DReadInput, [this] {
      ++frame;
      const Ptr<Menu2DTextEntry> entry = Menu2DListBase[0].Load().As<Menu2DTextEntry>();
      i32 button = -1;
      if (entry->page == 1 || entry->step == kEntryMessage) {
        button = kCross;
      } else if (const Ptr<Menu2DCharPicker> picker = entry->picker) {
        if (picker->state == kPickerQuestion) button = kCross;
        if (picker->state == kPickerEntry) button = *picker->changed == 0 ? kCross : 14;  // start
      }
      if (button < 0 || pressed_last) {
        Hold({});
        pressed_last = false;
      } else {
        Hold({button});
        pressed_last = true;
      }
      ASSERT_LT(frame, 400);
    });
  }

  bool pressed_last = false;
};

TEST_F(TextEntryWithPicker, TheKeyboardEntersACharacterAndTheConfirmedTextGoesToTheProfile) {
  EXPECT_EQ(Menu2DScreenLoop(1, profile_text, record_text, 48), 0);
  EXPECT_EQ(HostString(profile_text), "GORV\x82\x60");
  EXPECT_EQ(HostString(record_text), "BRINE");
  // The message, the panel's cross, the character, the question and its answer.
  EXPECT_THAT(sounds, ElementsAre(1017, 1002, 1006, 1017, 1002));
  EXPECT_EQ(Menu2DListBase[0].Load().As<Menu2DTextEntry>()->exit, 1);
}

TEST_F(TextEntryScreen, ABuiltEntryCopiesBothStringsAndStartsOnItsPage) {
  ResetMenu2DState(work);
  Stub(CreateMenu2DSprite);
  const Ptr<Menu2DTextEntry> first = CreateMenu2DTextEntry(0x100, profile_text, record_text);
  EXPECT_EQ(first->mode, 0);
  EXPECT_EQ(first->page, 0);
  EXPECT_EQ(first->update.Load().pc, Menu2DTextEntryOpenPage0.pc);
  EXPECT_EQ(first->length, 2);  // four bytes, two characters
  EXPECT_EQ(HostString(first->strings[0]), "GORV");
  EXPECT_EQ(HostString(first->strings[1]), "BRINE");
  EXPECT_EQ(first->message_once, 1);

  // A string longer than its buffer is cut at 31 bytes rather than run into the next.
  PlantString(record_text, std::string(40, 'x'));
  const Ptr<Menu2DTextEntry> second = CreateMenu2DTextEntry(2, profile_text, record_text);
  EXPECT_EQ(second->mode, 2);
  EXPECT_EQ(second->page, 1);
  EXPECT_EQ(second->update.Load().pc, Menu2DTextEntryOpenPage1.pc);
  EXPECT_EQ(HostString(second->strings[1]), std::string(31, 'x'));
  EXPECT_EQ(second->header.Load(), Ptr<Menu2DElement>());
}

TEST_F(TextEntryScreen, AScreenThatCannotStartGivesMinusOne) {
  Menu2DScreenUnk4DA2E0 = 7;
  EXPECT_EQ(Menu2DScreenLoop(1, nullptr, record_text, 48), -1);
  EXPECT_EQ(Menu2DScreenUnk4DA2E0, 0u);
  MenuWorkAreaTable[kMenu2DScreenArea] = nullptr;
  EXPECT_EQ(Menu2DScreenLoop(1, profile_text, record_text, 48), -1);
  EXPECT_EQ(Count("Menu2DReadInput"), 0);
}

}  // namespace
}  // namespace lifted
