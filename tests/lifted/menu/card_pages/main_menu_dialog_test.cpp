// The main page's dialog, sized to its message.
#include <vector>

#include "lifted/library/format/routines.h"
#include "lifted/menu/card_pages/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Opens the dialog for a given kind and checks the window it asks for. The stubs keep the
// formatted message and report a text size chosen by the test, from which the routine works out an
// inner and an outer frame. measured_width is read when the text is measured, so a test sets it
// before opening the dialog.
class MainPageDialog : public GameTest {
 public:
  MainPageDialog() {
    SubmenuPagePointer = block;
    Stub(FormatString, [this](Ptr<char> text, Ptr<char> format, VarArgs rest) {
      formats.push_back(format);
      messages.push_back(rest.Next<Ptr<char>>());
      texts.push_back(text);
      return 0;
    });
    Stub(SubmenuMeasureText, [this](Ptr<char>, Ptr<F32> width, Ptr<F32> height) {
      *width = GuestFloat(measured_width);
      *height = GuestFloat(24);
    });
    windows = &Stub(SubmenuInitListWindow);
  }

  Ptr<SubmenuPageRecord> block = NewBytes(SubmenuPageRecord::kBytes).As<SubmenuPageRecord>();
  double measured_width = 100;
  std::vector<Ptr<char>> formats, messages, texts;
  const Calls<Ptr<ListWindow>, i64, Ptr<char>, Ptr<char>, F32, F32, F32, F32, F32, F32, F32, F32,
              F32>* windows = nullptr;
};

TEST_F(MainPageDialog, ANarrowNoticeIsTheNarrowestDialogCentredOnTheScreen) {
  MainMenuPageOpenDialog(1);
  EXPECT_EQ(block->dialog_kind, 1);
  EXPECT_THAT(messages, ElementsAre(Ptr<char>(0x4D0E68)));
  EXPECT_THAT(formats, ElementsAre(Ptr<char>(0x4D9CC8)));
  // Text 100 wide plus 48 stays below the minimum, so the inner width is 352. Centred on x 320 it
  // starts at 320 - 176 = 144. The outer frame adds 8 on each side: 136 and 368. Its height, 24 +
  // 48 + 16 = 88, centred on y 224, starts at 180.
  EXPECT_THAT(*windows, ElementsAre(FieldsAre(&block->dialog_list, 3, Ptr<char>(0x4D9CD0), texts[0],
                                              GuestFloat(144), GuestFloat(188), GuestFloat(352),
                                              GuestFloat(72), GuestFloat(0), GuestFloat(136),
                                              GuestFloat(180), GuestFloat(368), GuestFloat(88))));
  EXPECT_EQ(block->dialog_list->choice, 0);
}

TEST_F(MainPageDialog, AWideQuestionLeavesRoomForItsChoicesAndStartsOnTheSecond) {
  measured_width = 400;
  MainMenuPageOpenDialog(2);
  EXPECT_EQ(block->dialog_kind, 2);
  EXPECT_THAT(messages, ElementsAre(Ptr<char>(0x4D0E80)));
  // Here 400 + 48 = 448 exceeds the minimum and is used as it is, starting at 320 - 224 = 96. The
  // inner height stays 72, but the outer one grows by 32 to 120 for the choices, so the dialog
  // starts higher, at 224 - 60 = 164.
  EXPECT_THAT(*windows, ElementsAre(FieldsAre(&block->dialog_list, 1, Ptr<char>(0x4D9CD0), texts[0],
                                              GuestFloat(96), GuestFloat(172), GuestFloat(448),
                                              GuestFloat(72), GuestFloat(0), GuestFloat(88),
                                              GuestFloat(164), GuestFloat(464), GuestFloat(120))));
  EXPECT_EQ(block->dialog_list->choice, 1);
}

TEST_F(MainPageDialog, AnyOtherKindIsOnlyRecorded) {
  // Planting 2 first shows that 0 is really written, so an unknown kind replaces the old one
  // without formatting text or opening a window.
  block->dialog_kind = 2;
  MainMenuPageOpenDialog(0);
  EXPECT_EQ(block->dialog_kind, 0);
  MainMenuPageOpenDialog(7);
  EXPECT_EQ(block->dialog_kind, 7);
  EXPECT_THAT(formats, IsEmpty());
  EXPECT_THAT(*windows, IsEmpty());
}

}  // namespace
}  // namespace lifted
