// The editor's finish-confirmation panel: its questions, the prompts it restores and the copy.
#include <vector>

#include "screens_fixture.h"

namespace lifted {
namespace {

// The panel is driven only from outside: the stubs feed it question texts and message windows that
// are open at once, and the tests check what it leaves in asked, xs, prompts, sounds and
// destination.
class FinishConfirm : public ScreensTest {
 public:
  FinishConfirm() {
    Menu2DPointerPtr = New<Menu2DPointerState>();
    Menu2DImagePtr = image;
    // The bytes run 1, 8, 15 and so on, repeat after 256 and are first zero at index 73 (73 * 7 +
    // 1 = 512), so a copy of any of the first 64 would show in a zeroed destination.
    for (u32 n = 0; n < 17440; ++n) image.As<u8>()[n] = static_cast<u8>(n * 7 + 1);
    Stub(GetCellWord, [this](Ptr<CellDisplayElement> table, i32 row, i32 column) {
      EXPECT_EQ(table, texts);
      EXPECT_EQ(row, 16);
      return static_cast<i32>((column == 0 ? first : second).address);
    });
    // Replaces the base fixture's dialog stub in order to record each question. The window still
    // needs kDialogRoutine as its update, since that routine turns a close request into
    // kDialogClosed.
    Stub(CreateMenu2DDialogElement,
         [this](Ptr<Menu2DBoxRect>, i32, Ptr<Menu2DDialogLine> entries, i32) {
           asked.push_back(HostString(entries->text));
           xs.push_back(entries->x);
           const Ptr<Menu2DDialogWindow> window = AllocMenu2DElement(0).As<Menu2DDialogWindow>();
           window->state = kDialogOpen;
           window->close_request = 0;
           window->update = Menu2DElementRoutine(kDialogRoutine.pc);
           return window.As<Menu2DDialogElement>();
         });
  }

  Ptr<Menu2DFinishConfirm> Create() {
    const Ptr<Menu2DFinishConfirm> panel =
        CreateMenu2DFinishConfirm(prompt, texts, deciding, nullptr, destination);
    HoldAndWalk({});
    EXPECT_EQ(panel->state, 1);
    return panel;
  }

  Ptr<Menu2DElement> prompt = New<Menu2DElement>();
  Ptr<CellDisplayElement> texts = NewBytes(256).As<CellDisplayElement>();
  Ptr<char> first = NewString("FINISH?");
  Ptr<char> second = NewString("SAVE?");
  Ptr<i32> deciding = New<i32>();
  // Member initialisers run before the constructor body, so the image already exists when the
  // constructor publishes and fills it.
  Ptr<Menu2DImageRecord> image = New<Menu2DImageRecord>();
  Ptr<Menu2DImageRecord> destination = New<Menu2DImageRecord>();
  std::vector<std::string> asked;
  std::vector<i32> xs;
};

TEST_F(FinishConfirm, AYesWithNothingToSaveLeavesTheEditorWithoutASecondQuestion) {
  const Ptr<Menu2DFinishConfirm> panel = Create();
  EXPECT_EQ(panel->panel_kind, 100);
  EXPECT_EQ(panel->counter, 1);
  EXPECT_THAT(prompts, ElementsAre(ElementsAre(-1, 0, 3, -1, -1)));
  Answer({kCross});
  EXPECT_EQ(panel->done, 1);
  EXPECT_EQ(panel->counter, 3);
  EXPECT_THAT(asked, ElementsAre("FINISH?"));
  EXPECT_THAT(xs, ElementsAre(32));
  EXPECT_THAT(sounds, ElementsAre(1002));
  EXPECT_EQ(HostBytes(destination, 64), std::vector<u8>(64, 0));
}

TEST_F(FinishConfirm, TheSecondYesCopiesTheWholeEditedImage) {
  *deciding = 2;
  const Ptr<Menu2DFinishConfirm> panel = Create();
  Answer({kCross});
  EXPECT_EQ(panel->done, 0);
  EXPECT_THAT(asked, ElementsAre("FINISH?", "SAVE?"));
  EXPECT_THAT(xs, ElementsAre(32, -1));
  // The second question needs one more walk with nothing held before the counter reaches 3, and
  // the second yes is given only then.
  HoldAndWalk({});
  EXPECT_EQ(panel->counter, 3);
  Answer({kCross});
  EXPECT_EQ(panel->done, 1);
  EXPECT_EQ(HostBytes(destination, 17440), HostBytes(image, 17440));
  EXPECT_THAT(sounds, ElementsAre(1002, 1017, 1002));
}

TEST_F(FinishConfirm, ANoOrACancelStaysInTheEditorAndRestoresItsPrompts) {
  for (const i32 deciding_word : {0, 1}) {
    *deciding = deciding_word;
    // The fixture's vectors outlive a panel, so without clearing them the second pass would also
    // see the sounds of the first.
    prompts.clear();
    sounds.clear();
    Hold({});
    const Ptr<Menu2DFinishConfirm> panel = Create();
    HoldAndWalk({kRight});  // to the second answer
    EXPECT_EQ(panel->choice, 1);
    EXPECT_EQ(panel->box.Load()->choice, 1);
    Answer({kCross});
    EXPECT_EQ(panel->done, 1);
    EXPECT_EQ(panel->counter, 1);
    // The last prompt depends on the word: 0 gives 6, 0, 3, -1, -1 and 1 gives 6, 0, 3, -1, 5.
    EXPECT_THAT(prompts.back(), ElementsAre(6, 0, 3, -1, deciding_word >= 1 ? 5 : -1));
    EXPECT_THAT(sounds, ElementsAre(1001, 1003));
  }
  const Ptr<Menu2DFinishConfirm> panel = Create();
  Answer({kCircle, kCross});  // cancel wins
  EXPECT_EQ(panel->counter, 1);
  EXPECT_EQ(panel->done, 1);
}

}  // namespace
}  // namespace lifted
