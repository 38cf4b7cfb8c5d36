// The widgets of the 2D element screens: the entry field, the choice box, the two-choice panel and
// the field chooser.
#include <vector>

#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "screens_fixture.h"

namespace lifted {
namespace {

// Both layouts and the shared index are planted before any field is made. The fields keep the
// index pointer, so a test moves the cursor by writing through it and running another frame; the
// starting value 2 puts the cursor in the third cell.
class EntryField : public ScreensTest {
 public:
  EntryField() {
    // Each layout is left, top, right and bottom. Both rectangles are 304 wide and 52 high, a size
    // that a slide has to preserve.
    PlantFloats(EntryFieldLayouts, {40, 60, 344, 112, 50, 130, 354, 182});
    *index = 2;
  }

  Ptr<char> value = NewString("TEXT");
  Ptr<u8> index = New<u8>();
};

TEST_F(EntryField, TheGroupIsLaidOutFromItsLayoutAndAppearsOnItsFirstFrame) {
  const Ptr<Menu2DEntryField> field = CreateMenu2DEntryField(0, value, index, 1);
  ASSERT_EQ(field, Menu2DListBase[1].Load().As<Menu2DEntryField>());
  EXPECT_EQ(field->update.Load().pc, UpdateMenu2DEntryField.pc);
  EXPECT_EQ(HostFloats(field->window.Load()->target), (std::vector<float>{40, 60, 344, 112}));
  EXPECT_EQ(field->window.Load()->colour, 0x26377);
  EXPECT_EQ(field->window.Load()->variant, 5);
  const Ptr<Menu2DHeaderTextElement> caption = field->caption;
  EXPECT_EQ(caption->x, 48);
  EXPECT_EQ(caption->y, 64);
  EXPECT_EQ(caption->data.As<Menu2DTextParams>()->text.Load(), Ptr<char>(FirstStringCaption));
  const Ptr<Menu2DHeaderTextElement> shown = field->value;
  EXPECT_EQ(shown->y, 82);
  EXPECT_EQ(shown->data.As<Menu2DTextParams>()->text.Load(), value);
  const Ptr<Menu2DPictureElement> cursor = field->cursor;
  // The cursor joins a different element list from the group itself, 4 against 1, and the test
  // finds it as that list's base entry.
  EXPECT_EQ(cursor, Menu2DListBase[4].Load().As<Menu2DPictureElement>());
  // With x at 40 and the index at 2 this is 96 * 16 - 64 = 1472, which is pixel 92.
  EXPECT_EQ(cursor->x, (48 + 2 * 24) * 16 - 64);  // x + 4 + 24 * cell, in sixteenths
  // The 288 is 18 pixels in sixteenths, so a field at y 60 has its cursor at pixel 78.
  EXPECT_EQ(cursor->y, 60 * 16 + 288);
  EXPECT_EQ(cursor->alpha, 127);
  EXPECT_EQ(cursor->visible, 1);
  EXPECT_EQ(field->state, kFieldAppearing);

  // One update is enough to take the field from appearing to shown, and it also raises the
  // cursor's alpha by one step from its creation value.
  Run(field);
  EXPECT_EQ(cursor->alpha, 128);
  EXPECT_EQ(field->state, kFieldShown);

  // The second layout has the second caption.
  const Ptr<Menu2DEntryField> second = CreateMenu2DEntryField(1, value, index, 0);
  EXPECT_EQ(second->x, 50);
  EXPECT_EQ(second->caption.Load()->data.As<Menu2DTextParams>()->text.Load(),
            Ptr<char>(SecondStringCaption));
  // The last creation argument decides whether the cursor starts visible: 1 for the first field, 0
  // for this one.
  EXPECT_EQ(second->cursor.Load()->visible, 0);
}

// The fields have twelve cells, 0 to 11. The blink counter runs from 0 to 59, with the cursor lit
// below 40 and dark from 40 on.
TEST_F(EntryField, AShownCursorFollowsItsCellUpToTheLastAndBlinksFortyFramesOfSixty) {
  const Ptr<Menu2DEntryField> field = CreateMenu2DEntryField(0, value, index, 0);
  Run(field);
  const Ptr<Menu2DPictureElement> cursor = field->cursor;
  *index = 15;
  // An index of 15 lies past the last cell, so the cursor stops at cell 11: (48 + 264) * 16 - 64 =
  // 4928, or pixel 308. Its position is updated even while it is not visible.
  Run(field);
  EXPECT_EQ(cursor->x, (48 + 11 * 24) * 16 - 64);
  EXPECT_EQ(cursor->visible, 0);

  // Focus makes the cursor visible on the next update. The counter has not moved on during the two
  // earlier frames without focus, so the first focused frame reads 1 and alphas[n] belongs to
  // counter n + 1.
  field->focus = 1;
  std::vector<i32> alphas;
  for (i32 n = 0; n < 61; ++n) {
    Run(field);
    alphas.push_back(cursor->alpha);
  }
  EXPECT_EQ(cursor->visible, 1);
  // The count covers one whole period: counters 1 to 39 and the 0 that ends it are lit, which
  // makes 40, and 40 to 59 are dark. The sixty-first frame lies outside it.
  EXPECT_EQ(std::count(alphas.begin(), alphas.begin() + 60, 127), 40);
  EXPECT_EQ(alphas[38], 127);  // counter 39
  EXPECT_EQ(alphas[39], 0);    // counter 40
  EXPECT_EQ(alphas[58], 0);    // counter 59
  EXPECT_EQ(alphas[59], 127);  // counter 0
}

// The step is the distance divided by 12 in whole pixels, and the last step is cut short at the
// target. A distance of 120 gives 12 steps of 10; 100 gives 12 steps of 8, reaching 96, and a
// thirteenth frame for the remaining 4.
TEST_F(EntryField, ASlideMovesEveryChildAndEndsOnItsTarget) {
  struct Case {
    i32 dx;
    i32 frames;
  };
  // A distance of 1 to 11 pixels forwards divides to a step of 0; it lands at once, as a short
  // one backwards does, instead of never arriving.
  for (const Case c : {Case{120, 12}, Case{100, 13}, Case{-5, 1}, Case{5, 1}, Case{0, 1}}) {
    const Ptr<Menu2DEntryField> field = CreateMenu2DEntryField(0, value, index, 0);
    Run(field);
    // The return value is the nominal 12 frames whatever the distance, so it does not tell how
    // long this slide will really take.
    EXPECT_EQ(StartMenu2DEntryFieldSlide(field, 40 + c.dx, 60 + c.dx), 12);
    i32 frames = 0;
    // The limit of 100 turns a slide that never arrives into a failed expectation instead of an
    // endless loop.
    while (field->state == kFieldSliding && frames < 100) {
      Run(field);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames) << c.dx;
    EXPECT_EQ(field->x, 40 + c.dx);
    const i32 y = 60 + c.dx;
    EXPECT_EQ(field->y, y);
    // All four edges move by the same amount, so the window keeps its width of 304 and its height
    // of 52.
    EXPECT_EQ(HostFloats(field->window.Load()->rect),
              (std::vector<float>{40.0f + c.dx, 1.0f * y, 344.0f + c.dx, y + 52.0f}));
    EXPECT_EQ(field->caption.Load()->x, 48 + c.dx);
    EXPECT_EQ(field->value.Load()->y, y + 22);
    EXPECT_EQ(field->cursor.Load()->y, y * 16 + 288);
  }
}

// Closing takes several frames: the request is passed to the window and both texts, the field then
// waits for the window, and only a closed window lets the group release its parts.
TEST_F(EntryField, AClosingFieldLetsItsWindowAndCursorGoOnceTheWindowHasClosed) {
  const Ptr<Menu2DEntryField> field = CreateMenu2DEntryField(0, value, index, 1);
  Run(field);
  const Ptr<Menu2DBoxElement> window = field->window;
  const Ptr<Menu2DPictureElement> cursor = field->cursor;
  field->close_request = 1;
  Run(field);
  EXPECT_EQ(field->state, kFieldClosing);
  EXPECT_EQ(window->close_request, 1);
  EXPECT_EQ(field->caption.Load()->close_request, 1);
  EXPECT_EQ(field->value.Load()->close_request, 1);
  // The cursor fades while the field is still waiting for its window, and its alpha falling does
  // not end the closing by itself.
  Run(field);
  EXPECT_EQ(cursor->alpha, 25);
  EXPECT_EQ(field->state, kFieldClosing);

  // Run updates just the element it is given, so the test sets the window's state by hand to stand
  // for the end of its closing animation.
  window->box_state = kBoxClosed;
  Run(field);
  EXPECT_EQ(field->state, kFieldClosed);
  EXPECT_EQ(window->remove, 1);
  EXPECT_EQ(cursor->remove, 1);
  EXPECT_EQ(field->remove, 1);
  // The field drops its window pointer and its update routine together with the removal marks, so
  // nothing of it runs on after its parts are released.
  EXPECT_EQ(field->window.Load(), Ptr<Menu2DBoxElement>());
  EXPECT_FALSE(field->update.Load());
}

class ChoiceBox : public ScreensTest {
 public:
  // Opens a box and brings it to the state in which it reads the pads. A choice of 0 or 1 makes a
  // two-way box, and -1 makes a message with nothing to choose.
  Ptr<Menu2DChoiceBox> Open(i32 choice) {
    const Ptr<Menu2DChoiceBox> box = CreateMenu2DChoiceBox(layout, 1, lines, choice);
    Run(box);  // the window is open: input from the next frame
    EXPECT_EQ(box->state, kChoiceOpen);
    return box;
  }

  Ptr<Menu2DDialogLayout> layout = New<Menu2DDialogLayout>();
  Ptr<Menu2DDialogLine> lines = New<Menu2DDialogLine>();
};

TEST_F(ChoiceBox, AHeldDirectionTogglesOnItsRepeatFramesAndCrossKeepsTheChoice) {
  // The stub's window is open from birth, so the box reaches its input state on its first update
  // without an opening animation.
  const auto& windows =
      Stub(CreateMenu2DDialogElement, [](Ptr<Menu2DBoxRect>, i32, Ptr<Menu2DDialogLine>, i32) {
        const Ptr<Menu2DDialogWindow> window = AllocMenu2DElement(0).As<Menu2DDialogWindow>();
        window->state = kDialogOpen;
        return window.As<Menu2DDialogElement>();
      });
  const Ptr<Menu2DChoiceBox> box = Open(0);
  EXPECT_THAT(windows, ElementsAre(FieldsAre(layout.As<Menu2DBoxRect>(), 1, lines, 0)));
  EXPECT_EQ(box->two_way, 1);
  std::vector<i32> toggles;
  // A held direction acts on the press, again 23 frames later and then every 6 frames: 1, 24, 30,
  // 36. The next would be 42, past the loop's end. Four toggles leave the choice at 0 again, and
  // the window's copy follows it.
  for (i32 frame = 1; frame <= 40; ++frame) {
    Hold({kLeft});
    const i8 before = box->choice;
    Run(box);
    if (box->choice != before) toggles.push_back(frame);
  }
  EXPECT_THAT(toggles, ElementsAre(1, 24, 30, 36));
  EXPECT_THAT(sounds, ElementsAre(1001, 1001, 1001, 1001));
  EXPECT_EQ(box->window.Load()->choice, 0);

  // The direction is handled before the cross within one update, so the answer given is the newly
  // toggled 1, and both sounds are heard.
  Hold({kRight, kCross});  // one toggle, then the answer
  Run(box);
  EXPECT_EQ(box->choice, 1);
  EXPECT_EQ(box->state, kChoiceClosing);
  EXPECT_EQ(box->window.Load()->close_request, 1);
  EXPECT_THAT(sounds, ElementsAre(1001, 1001, 1001, 1001, 1001, 1002));

  // The window is held in a local because the box clears its own pointer when it closes, and the
  // removal mark is checked after that.
  const Ptr<Menu2DDialogWindow> window = box->window;
  window->state = kDialogClosed;
  Run(box);
  EXPECT_EQ(box->state, kChoiceClosed);
  EXPECT_EQ(window->remove, 1);
  EXPECT_EQ(box->window.Load(), Ptr<Menu2DDialogWindow>());
  EXPECT_EQ(box->update.Load().pc, UpdateMenu2DChoiceBox.pc);  // stays, doing nothing
}

TEST_F(ChoiceBox, CircleCancelsAndAMessageClosesWithoutASound) {
  const Ptr<Menu2DChoiceBox> box = Open(1);
  Hold({kCircle});
  Run(box);
  EXPECT_EQ(box->choice, kChoiceCancelled);
  EXPECT_THAT(sounds, ElementsAre(1003));

  sounds.clear();
  // A message ignores the directions and closes on the cross silently, and its choice stays at -1.
  const Ptr<Menu2DChoiceBox> message = Open(-1);
  EXPECT_EQ(message->two_way, 0);
  Hold({kLeft});
  Run(message);
  EXPECT_EQ(message->state, kChoiceOpen);
  Hold({kCross});
  Run(message);
  EXPECT_EQ(message->state, kChoiceClosing);
  // This box has a real dialog window, so walking the elements lets the window finish its own
  // closing and the box notice it.
  Walk();
  Walk();
  EXPECT_EQ(message->state, kChoiceClosed);
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(message->choice, -1);
}

// With no window to wait for, the box must not stay in its opening state; a single update ends it
// with the cancelled choice, so a caller that polls it still gets an answer.
TEST_F(ChoiceBox, ABoxWhoseWindowCouldNotBeMadeEndsAsCancelled) {
  Stub(CreateMenu2DDialogElement);
  const Ptr<Menu2DChoiceBox> box = CreateMenu2DChoiceBox(layout, 1, lines, 0);
  Run(box);
  EXPECT_EQ(box->state, kChoiceClosed);
  EXPECT_EQ(box->choice, kChoiceCancelled);
}

// The panel works on a field that is already shown and on four bytes it shares with its caller.
// The tests write those bytes between frames: enable gates the pads, byte_a picks where a
// cancelled field slides, and byte_b brings in the second question.
class TwoChoicePanel : public ScreensTest {
 public:
  TwoChoicePanel() {
    PlantFloats(TwoChoiceItemRect, {300, 100, 400, 130});
    PlantFloats(EntryFieldLayouts, {40, 60, 344, 112});
    field = CreateMenu2DEntryField(0, NewString("A"), New<u8>(), 0);
    Run(field);
    *enable = 1;
    Stub(RequestMenuModelFade);
  }

  Ptr<Menu2DTwoChoicePanel> Build(i32 mode) {
    const Ptr<Menu2DTwoChoicePanel> panel =
        CreateMenu2DTwoChoicePanel(mode, field, byte_a, cursor, nullptr, nullptr, byte_b, enable);
    // Two updates make one item each and the third opens the input.
    for (i32 n = 0; n < 3; ++n) Run(panel);
    EXPECT_EQ(panel->state, kPanelInput);
    return panel;
  }

  Ptr<Menu2DEntryField> field;
  Ptr<i8> byte_a = New<i8>();
  Ptr<i8> cursor = New<i8>();
  Ptr<i8> byte_b = New<i8>();
  Ptr<i8> enable = New<i8>();
};

TEST_F(TwoChoicePanel, ItemsComeOneACallAndTheCursorWrapsBetweenThem) {
  const auto& items = Stub(CreateLabelledWindow, [](i32, Ptr<Menu2DBoxRect> rect, i32, i32, i32,
                                                    Ptr<char>, i32, i32 mode) {
    // The second item is the first one's rectangle shifted down or up as a whole, so both edges
    // must differ from the planted 100 and 130 by the same amount.
    EXPECT_EQ(HostFloat(rect->y0) - 100, HostFloat(rect->y1) - 130);
    const Ptr<Menu2DElement> item = AllocMenu2DElement(0);
    item.As<LabelledWindowElement>()->variant = static_cast<u8>(mode);
    return item.As<LabelledWindowElement>();
  });
  *cursor = 1;
  const Ptr<Menu2DTwoChoicePanel> panel =
      CreateMenu2DTwoChoicePanel(0, field, byte_a, cursor, nullptr, nullptr, byte_b, enable);
  Run(panel);
  EXPECT_EQ(items.size(), 1u);
  Run(panel);
  EXPECT_EQ(items.size(), 2u);
  // The item texts lie 32 bytes apart, so the second item's text starts at offset 32.
  EXPECT_EQ(std::get<5>(items[1]).address, Ptr<char>(TwoChoiceItemTexts).address + 32);
  EXPECT_EQ(std::get<7>(items[0]), 0);
  EXPECT_EQ(std::get<7>(items[1]), 1);
  EXPECT_EQ(panel->state, kPanelCreating);
  Run(panel);
  EXPECT_EQ(panel->state, kPanelInput);

  std::vector<i32> cursors;
  // From 1, down wraps to 0, down goes to 1, up to 0, and up wraps to 1. The empty Hold between
  // presses makes each one a new press and not a held repeat.
  for (const i32 button : {kDown, kDown, kUp, kUp}) {
    Hold({button});
    Run(panel);
    cursors.push_back(*cursor);
    Hold({});
    Run(panel);
  }
  EXPECT_THAT(cursors, ElementsAre(0, 1, 0, 1));
  EXPECT_EQ(panel->items[0].Load()->variant, 0);
  EXPECT_EQ(panel->items[1].Load()->variant, 1);
  EXPECT_THAT(sounds, ElementsAre(1001, 1001, 1001, 1001));
}

TEST_F(TwoChoicePanel, CrossSlidesTheFieldAwayAndThePanelEndsWhenItRests) {
  // While enable is 0 the cross has no effect and makes no sound, which is why one 1002 is all
  // that is heard at the end. The button must be let go before it counts as pressed again.
  const Ptr<Menu2DTwoChoicePanel> panel = Build(0);
  *enable = 0;
  Hold({kCross});
  Run(panel);
  EXPECT_EQ(panel->finished, 0);
  *enable = 1;
  Hold({});
  Hold({kCross});
  Run(panel);
  EXPECT_EQ(panel->finished, 1);
  EXPECT_EQ(panel->cancelled, 0);
  EXPECT_EQ(panel->state, kPanelFinishing);
  EXPECT_EQ(panel->items[0].Load()->close_request, 1);
  EXPECT_EQ(field->target_x, 168);
  EXPECT_EQ(field->target_y, 56);
  // The panel starts the slide but does not run it; the field's own updates do. The panel stays in
  // its finishing state until it sees the field at rest.
  while (field->state == kFieldSliding) {
    Run(panel);
    EXPECT_EQ(panel->state, kPanelFinishing);
    Run(field);
  }
  Run(panel);
  EXPECT_EQ(panel->state, kPanelDone);
  EXPECT_FALSE(panel->update.Load());
  EXPECT_THAT(sounds, ElementsAre(1002));
}

TEST_F(TwoChoicePanel, ACancelWithoutQuestionsSlidesByByteA) {
  for (const i8 a : {0, 1}) {
    *byte_a = a;
    sounds.clear();
    // Letting go of the circle from the round before makes the next Hold a new press.
    Hold({});
    const Ptr<Menu2DTwoChoicePanel> panel = Build(0);
    Hold({kCircle});
    Run(panel);
    EXPECT_EQ(panel->cancelled, 1);
    EXPECT_EQ(field->target_x, 296);
    EXPECT_EQ(field->target_y, a != 0 ? 112 : 56);
    EXPECT_THAT(sounds, ElementsAre(1003));
  }
}

// In mode 1 a confirmed cancel closes the field instead of sliding it away. The lock, the fade and
// the clearing of byte_b wait for the answer, so a cancelled question leaves the panel as it was.
TEST_F(TwoChoicePanel, InModeOneTheQuestionsFirstAnswerLocksTheMenuAndClosesTheField) {
  *byte_b = 1;
  const Ptr<Menu2DTwoChoicePanel> panel = Build(1);
  HoldAndWalk({kCircle});
  EXPECT_EQ(panel->state, kPanelConfirming);
  const Ptr<Menu2DChoiceBox> question = panel->question;
  ASSERT_TRUE(question);
  EXPECT_THAT(sounds, ElementsAre(1017));

  // Cancelling the question changes nothing.
  HoldAndWalk({});
  Answer({kCircle});
  EXPECT_EQ(panel->state, kPanelInput);
  EXPECT_EQ(panel->finished, 0);
  EXPECT_EQ(MenuInputLock, 0);

  HoldAndWalk({kCircle});
  HoldAndWalk({});
  Answer({kCross});  // the first answer
  EXPECT_EQ(MenuInputLock, 1);
  EXPECT_EQ(Count("RequestMenuModelFade"), 1);
  EXPECT_EQ(panel->result, 1);
  EXPECT_EQ(*byte_b, 0);
  EXPECT_EQ(panel->cancelled, 1);
  EXPECT_EQ(panel->state, kPanelFinishing);
  EXPECT_EQ(field->close_request, 1);
}

// In mode 0 with byte_b set, the first answer leads to a second question, marked by stage 1. Its
// first answer gives result 1 and its second gives 0; both clear byte_b, cancel the panel and
// slide the field to the place chosen by byte_a.
TEST_F(TwoChoicePanel, WithByteBTheSecondQuestionDecidesTheResult) {
  for (const i32 answer : {0, 1}) {
    *byte_b = 1;
    *byte_a = 1;
    Hold({});
    const Ptr<Menu2DTwoChoicePanel> panel = Build(0);
    HoldAndWalk({kCircle});
    Answer({kCross});  // the first question's first answer
    ASSERT_EQ(panel->stage, 1);
    ASSERT_EQ(panel->state, kPanelConfirming);
    HoldAndWalk({});
    // The second question opens on its first answer, so one press to the right selects the other.
    if (answer == 1) HoldAndWalk({kRight});
    Answer({kCross});
    EXPECT_EQ(panel->result, answer == 0 ? 1 : 0) << answer;
    EXPECT_EQ(*byte_b, 0);
    EXPECT_EQ(panel->cancelled, 1);
    EXPECT_EQ(panel->state, kPanelFinishing);
    EXPECT_EQ(field->target_x, 296);
    EXPECT_EQ(field->target_y, 112);
  }
}

class FieldChooser : public ScreensTest {
 public:
  FieldChooser() {
    PlantFloats(EntryFieldLayouts, {40, 60, 344, 112, 40, 130, 344, 182});
    *enable = 1;
  }

  Ptr<i8> choice = New<i8>();
  Ptr<u8> index = New<u8>();
  Ptr<i8> enable = New<i8>();
  Ptr<char> first = NewString("ONE");
  Ptr<char> second = NewString("TWO");
};

// With no field handed in, the chooser builds its children over four updates and reads the pads
// after that. The chosen field slides away, the other closes, and the chooser outlives the slide.
TEST_F(FieldChooser, TheChildrenComeInFourCallsAndCrossSlidesTheChosenOne) {
  const Ptr<Menu2DFieldChooser> chooser =
      CreateMenu2DFieldChooser(choice, nullptr, nullptr, first, second, index, enable);
  for (i32 n = 0; n < 4; ++n) Run(chooser);
  EXPECT_EQ(chooser->state, kChooserChoosing);
  const Ptr<Menu2DEntryField> one = chooser->fields[0];
  const Ptr<Menu2DEntryField> two = chooser->fields[1];
  EXPECT_EQ(one->value.Load()->data.As<Menu2DTextParams>()->text.Load(), first);
  EXPECT_EQ(two->value.Load()->data.As<Menu2DTextParams>()->text.Load(), second);
  EXPECT_EQ(two->y, 130);

  // Both directions in one frame count as a single toggle, so the choice goes from 0 to 1 and not
  // back to 0.
  Hold({kUp, kDown});  // one toggle
  Run(chooser);
  EXPECT_EQ(*choice, 1);
  EXPECT_EQ(chooser->items[1].Load()->variant, 1);
  EXPECT_EQ(chooser->items[0].Load()->variant, 0);
  Hold({kCross, kCircle});  // cross is taken
  Run(chooser);
  EXPECT_EQ(chooser->finished, 1);
  EXPECT_EQ(chooser->cancelled, 0);
  EXPECT_EQ(one->close_request, 1);
  EXPECT_EQ(two->close_request, 0);
  EXPECT_EQ(two->state, kFieldSliding);
  EXPECT_EQ(two->target_x, 296);
  EXPECT_EQ(two->target_y, 56);
  Run(two);
  Run(chooser);
  EXPECT_EQ(chooser->state, kChooserLeaving);
  while (two->state == kFieldSliding) Run(two);
  Run(chooser);
  EXPECT_EQ(chooser->state, kChooserDone);
  EXPECT_FALSE(chooser->update.Load());
  EXPECT_THAT(sounds, ElementsAre(1001, 1002));
}

// A field handed in is used as it is, which saves one of the four building updates. On a circle
// there is no slide to wait for, so the chooser is done on the next update, and unlike after a
// cross it keeps its update routine.
TEST_F(FieldChooser, AReusedFieldTakesItsSlotAndCircleClosesEverything) {
  *choice = 1;
  const Ptr<Menu2DEntryField> reused = CreateMenu2DEntryField(1, second, index, 0);
  const Ptr<Menu2DFieldChooser> chooser =
      CreateMenu2DFieldChooser(choice, reused, nullptr, first, second, index, enable);
  EXPECT_EQ(chooser->fields[1].Load(), reused);
  for (i32 n = 0; n < 3; ++n) Run(chooser);
  EXPECT_EQ(chooser->state, kChooserChoosing);
  Hold({kCircle});
  Run(chooser);
  EXPECT_EQ(chooser->cancelled, 1);
  EXPECT_EQ(chooser->fields[0].Load()->close_request, 1);
  EXPECT_EQ(reused->close_request, 1);
  Run(chooser);
  EXPECT_EQ(chooser->state, kChooserDone);
  EXPECT_EQ(chooser->update.Load().pc, UpdateMenu2DFieldChooser.pc);
}

}  // namespace
}  // namespace lifted
