// The item screen's frame, driven frame by frame: the intro's segments, the marks and the item
// text, the two questions and the message, the buttons that leave, and the closing countdown.

#include "lifted/flow/boot/main_data.h"
#include "lifted/library/math/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Drives the item screen's update one frame at a time and checks the work record, the menu's
// global words and the order of the stubbed calls. The fixture plants a short intro schedule, and
// most tests choose their place in it by writing frame_count before a frame. A frame with
// close_countdown at zero runs the intro, marks, text, questions and buttons; once the countdown
// has started, it takes over the whole frame. The last test lets the driver call the update
// instead, so that the frame count advances by itself.
constexpr u64 kConfirm = 0x20000000, kCancel = 0x40000000;
// Numbers and flag code are read from entry 2 * 23 = 46. An item from 20 on can also be read from
// the rows 20 codes back, which gives entry 7 in the busy menu case below.
constexpr i32 kItem = 23;

// Every routine the update hands work to is stubbed, so a test sees only what the update itself
// writes, and the call names show which branches ran.
class ItemUpdateTest : public GameTest {
 protected:
  ItemUpdateTest() {
    MachineViewWorkPointer = work;
    SubmenuPageBasePointer = header.As<SubmenuPageBase>();
    ItemEntryTablePointer = table;
    work->current_screen = 2;
    work->item_index = kItem;
    // The zoom writes its window through layer 1's sprite definition, so that definition is laid
    // over an array the tests can read.
    work->layer_sprites[1]->sprite = rectangle.As<SubmenuSpriteDef>();
    // -1 means no item in both words: this one holds an item taken but not yet accepted,
    // MissionEntry an accepted one.
    MenuWordOfPlayer0 = -1;
    MissionEntry = -1;
    // Segments 0 to 4 run the five cases; the last three are empty.
    const u32 frames[8] = {2, 3, 4, 3, 3, 0, 0, 0};
    // The update picks a segment's case by the address stored here. With the frame counts above,
    // the segments start at frames 0, 2, 5, 9 and 12, and frame 15 is the first one past them. A
    // segment of zero frames is never entered.
    const u32 cases[8] = {0x287F60, 0x287F98, 0x2880D0, 0x2881D4,
                          0x288314, 0x288450, 0x288450, 0x288450};
    for (i32 g = 0; g < 8; ++g) {
      ItemIntroFrames[g] = frames[g];
      ItemIntroCases[g] = cases[g];
    }
    ItemMarkPulseStep = 0.25f;
    Stub(SubmenuUpdateZoomPanel);
    Stub(SubmenuUpdateTextBox);
    windows = &Stub(SubmenuUpdateListWindow);
    messages = &Stub(SubmenuUpdateMessage);
    inits = &Stub(SubmenuInitListWindow);
    sounds = &Stub(PlaySoundEffect);
    volumes = &Stub(SetBgmVolume);
    flags = &Stub(UpdateItemFlags);
    closes = &Stub(RequestWindowsClose);
    clips = &Stub(CloseStreamClip);
    // A fixed sine makes a mark's alpha predictable; tests read the recorded argument to check the
    // angle.
    sines = &Stub(FloatSine, [](F32) { return F32(1.0f); });
    // The default answer, null, means that the assembly takes the item. A test that needs a
    // refusal stubs this again with a message.
    Stub(CheckCurrentAssembly);
    Stub(SubmenuMeasureText);
  }

  // The screen's update alone with these buttons, let go after it; gives its answer.
  i32 Frame(u64 buttons = 0) {
    MenuInputBlock[0]->all = buttons;
    const i32 result = ItemScreenUpdate();
    MenuInputBlock[0]->all = 0;
    return result;
  }
  // A frame after the intro, with the item text finished.
  i32 AfterIntro(u64 buttons = 0) {
    // 100 is past both the schedule's end at 15 and the sixteen frames that cancel waits for.
    work->frame_count = 100;
    // With the text already acknowledged before the frame, the update goes on to the questions and
    // plays no end-of-text sound.
    work->item_text->acknowledged = 1;
    return Frame(buttons);
  }
  // Alpha is left out because the fades do not touch it; the intro test checks it separately.
  std::vector<i32> Colour(Ptr<SubmenuZoomPanel> sprite) {
    return {sprite->colour->r,       sprite->colour->g,       sprite->colour->b,
            sprite->frame_colour->r, sprite->frame_colour->g, sprite->frame_colour->b};
  }
  // Left, top, right and bottom, each in sixteenths of a pixel. The words between the two corners
  // are not the zoom's to write.
  std::vector<i32> Rectangle() { return {rectangle[0], rectangle[1], rectangle[4], rectangle[5]}; }

  const Ptr<MachineViewWork> work = New<MachineViewWork>();
  const Ptr<u8> header = NewBytes(400).As<u8>();
  const Ptr<u8> table = NewBytes(0x4600).As<u8>();
  const Ptr<i32> rectangle = NewBytes(32).As<i32>();
  const Calls<Ptr<ListWindow>>* windows = nullptr;
  const Calls<Ptr<SubmenuMessageRecord>, Ptr<SubmenuTextBox>>* messages = nullptr;
  const Calls<Ptr<ListWindow>, i64, Ptr<char>, Ptr<char>, F32, F32, F32, F32, F32, F32, F32, F32,
              F32>* inits = nullptr;
  const Calls<i32, i32>* sounds = nullptr;
  const Calls<i32>* volumes = nullptr;
  const Calls<i32, i32, i32>* flags = nullptr;
  const Calls<i32, i32, i32>* closes = nullptr;
  const Calls<>* clips = nullptr;
  const Calls<F32>* sines = nullptr;
};

// ---- The closing countdown.

struct CountdownCase {
  // The values put into MenuWordOfPlayer0 and MissionEntry. Either one being an item decides
  // between leaving and going back to the list.
  i32 pending, accepted;
  // The countdown as it stands before the frame; after, below, is what the frame leaves.
  u8 busy, countdown;
  i32 result;
  u8 after, leave;
  // Whether the frame sets the volume, and whether it asks for the entry list's two windows.
  bool volume, windows;
};

// The count is raised first and then tested: 15 becomes 16 and ends the screen, while 1 becomes 2
// and only steps the windows. At 255 it stays put, since a wrap to 0 would read as a screen that
// is not closing.
TEST_F(ItemUpdateTest, TheCountdownStepsTheWindowsAndEndsTheScreenOnItsSixteenthFrame) {
  const CountdownCase cases[] = {
      {-1, -1, 0, 1, 2, 2, 0, false, false},      // still closing
      {-1, -1, 0, 15, 1, 16, 0, true, true},      // no item: back to the entry list
      {-1, -1, 2, 15, 1, 16, 0, true, false},     // a busy menu keeps its windows
      {kItem, -1, 0, 15, 2, 16, 1, true, false},  // an item taken: the screen asks to leave
      {-1, kItem, 0, 15, 2, 16, 1, true, false},  // an item accepted
      {-1, -1, 0, 40, 1, 41, 0, true, true},      // the end repeats while the driver calls
      {-1, -1, 0, 255, 1, 255, 0, true, true},    // and the count never wraps to a new start
      {kItem, -1, 0, 255, 2, 255, 1, true, false},
  };
  for (const CountdownCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "countdown " << i32{c.countdown} << " pending " << c.pending
                                    << " accepted " << c.accepted);
    ForgetStubCalls();
    work->close_countdown = c.countdown;
    work->leave_flag = 0;
    MenuWordOfPlayer0 = c.pending;
    MissionEntry = c.accepted;
    MenuMachineViewState = c.busy;
    // Cleared for each case so that a value written by the one before cannot satisfy the checks.
    MenuUnk4685C4 = 0;
    MenuFrameReport = 0;
    // A fresh area for each case, so a slot_request of 0 at the end proves that the block was not
    // written.
    const Ptr<MenuWindowParams> area = New<MenuWindowParams>(2);  // blocks 0 and 1
    MenuWindowParamArea = area;

    EXPECT_EQ(Frame(), c.result);
    EXPECT_EQ(work->close_countdown, c.after);
    EXPECT_EQ(work->leave_flag, c.leave);
    // The whole frame while closing: three list windows, then the text box, and the volume last.
    // No layer, mark or message is stepped.
    std::vector<std::string> expected = {"SubmenuUpdateListWindow", "SubmenuUpdateListWindow",
                                         "SubmenuUpdateListWindow", "SubmenuUpdateTextBox"};
    if (c.volume) expected.push_back("SetBgmVolume");
    EXPECT_EQ(StubCallNames(), expected);
    EXPECT_EQ(i32{MenuUnk4685C4}, c.windows ? 7 : 0);
    EXPECT_EQ(i32{MenuFrameReport}, c.windows ? 1 : 0);
    if (c.windows) {
      EXPECT_THAT(HostFloats(area, 12),
                  ElementsAre(156, 24, 464, 40, 16, 16, 5, 50, 5, 125, 150, 128));
      EXPECT_THAT(HostFloats(area + 1, 12),
                  ElementsAre(16, 408, 624, 424, 16, 16, 5, 50, 5, 125, 150, 128));
      EXPECT_EQ(area[0]->slot_request, 10);
      EXPECT_EQ(area[1]->slot_request, 11);
      EXPECT_EQ(area[1]->item_word, -1);
      EXPECT_EQ(area[1]->highlight_group, -1);
      EXPECT_EQ(area[1]->cursor_entry, -1);
      EXPECT_EQ(area[1]->texture, 1);
      EXPECT_EQ(area[1]->extra, 0xFF);
    } else {
      EXPECT_EQ(area[0]->slot_request, 0);
    }
  }
  EXPECT_THAT(*volumes, testing::Each(FieldsAre(127)));
}

// ---- The intro.

TEST_F(ItemUpdateTest, TheIntroCrossFadesTheLayersInStepWithTheirSegments) {
  const Ptr<SubmenuZoomPanel> layers = work->layer_sprites;
  // An odd value to show that the fade leaves alpha alone.
  layers[0]->colour->a = 77;
  work->frame_count = 0;
  // Segment 0 steps one sprite and leaves intro_started at 0, which is also what keeps cancel from
  // working this early.
  Frame();
  EXPECT_EQ(StubCallNames(), std::vector<std::string>{"SubmenuUpdateZoomPanel"});
  EXPECT_EQ(work->intro_started, 0);

  // Segment 1, three frames from frame 2: layer 0 to black, layer 1 up to the base colour.
  const std::vector<std::vector<i32>> earlier = {
      {120, 74, 42, 120, 74, 42}, {60, 37, 21, 60, 37, 21}, {0, 0, 0, 0, 0, 0}};
  // Step p of 3 gives p/3 of the base colour 180, 112, 64, cut to whole numbers: a third of 112 is
  // 37.3, stored as 37. The earlier layer gets the remaining share, so 112 * 2 / 3 = 74.7 is
  // stored as 74.
  const std::vector<std::vector<i32>> later = {
      {60, 37, 21, 60, 37, 21}, {120, 74, 42, 120, 74, 42}, {180, 112, 64, 180, 112, 64}};
  for (i32 p = 1; p <= 3; ++p) {
    // Segment 1 begins at frame 2, and that frame already counts as step 1, so the fade is
    // complete on the segment's last frame, 4.
    work->frame_count = 1 + p;
    Frame();
    EXPECT_EQ(Colour(layers + 0), earlier[p - 1]);
    EXPECT_EQ(Colour(layers + 1), later[p - 1]);
    EXPECT_EQ(work->intro_started, 1);
  }
  EXPECT_EQ(layers[0]->colour->a, 77);
  EXPECT_EQ(layers[1]->framed, 0);

  // Segments 3 and 4 bring the later layers up; only layer 2 gets its frame.
  work->frame_count = 9;
  Frame();
  // Frame 9 is step 1 of 3 in segment 3: layer 1 is down to two thirds while layer 2 is up to one
  // third.
  EXPECT_EQ(Colour(layers + 1), (std::vector<i32>{120, 74, 42, 120, 74, 42}));
  EXPECT_EQ(Colour(layers + 2), (std::vector<i32>{60, 37, 21, 60, 37, 21}));
  EXPECT_EQ(layers[2]->framed, 1);
  // The last frame of segment 4 finishes the fade, yet intro_done is set only by the frame after
  // it.
  work->frame_count = 14;
  Frame();
  EXPECT_EQ(Colour(layers + 2), (std::vector<i32>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Colour(layers + 3), (std::vector<i32>{180, 112, 64, 180, 112, 64}));
  EXPECT_EQ(layers[3]->framed, 0);
  EXPECT_EQ(work->intro_done, 0);

  // Past the schedule, or at the frame count's top, no case runs and the intro is done.
  for (const i32 frame : {15, -1}) {
    ForgetStubCalls();
    work->frame_count = frame;
    Frame();
    EXPECT_TRUE(StubCallNames().empty() ||
                StubCallNames() == std::vector<std::string>{"SubmenuUpdateTextBox"});
    EXPECT_EQ(work->intro_done, 1);
    EXPECT_EQ(work->intro_started, 1);
  }
  EXPECT_EQ(Colour(layers + 3), (std::vector<i32>{180, 112, 64, 180, 112, 64}));
}

TEST_F(ItemUpdateTest, TheZoomClosesTheSecondLayersWindowOnTheItemsPoint) {
  header.As<ItemFileHeader>()->zoom_x = 300;
  header.As<ItemFileHeader>()->zoom_y = 100;
  header.As<ItemFileHeader>()->large_zoom = 1;
  // A word between the two corners, planted to show that the zoom skips it.
  rectangle[2] = 55;
  // Four even steps from the full 432 by 240 picture to a window around (300, 100), each cut to
  // whole pixels and then multiplied by 16. The left edge ends at 231, so step 1 is 57.75, cut to
  // 57, and 57 * 16 = 912. The right edge goes from 432 to 368 in steps of 16, so step 1 is 416 *
  // 16 = 6656.
  const std::vector<std::vector<i32>> expected = {{912, 240, 6656, 3424},
                                                  {1840, 480, 6400, 3024},
                                                  {2768, 736, 6144, 2608},
                                                  {3696, 976, 5888, 2208}};
  for (i32 p = 1; p <= 4; ++p) {
    ForgetStubCalls();
    // Segment 2 covers frames 5 to 8, so p is again the step within the segment.
    work->frame_count = 4 + p;
    Frame();
    EXPECT_EQ(Rectangle(), expected[p - 1]);
    // No sprite is stepped; from this segment on the text box is.
    EXPECT_EQ(StubCallNames(), std::vector<std::string>{"SubmenuUpdateTextBox"});
  }
  EXPECT_EQ(rectangle[2], 55);

  // The small window, reached in one frame on the picture's centre.
  ItemIntroFrames[2] = 1;
  header.As<ItemFileHeader>()->zoom_x = 216;
  header.As<ItemFileHeader>()->zoom_y = 120;
  header.As<ItemFileHeader>()->large_zoom = 0;
  work->frame_count = 5;
  Frame();
  // In pixels this is 167 to 264 by 93 to 147, a window of 97 by 54, against 137 by 77 for the
  // large one.
  EXPECT_EQ(Rectangle(), (std::vector<i32>{2672, 1488, 4224, 2352}));
}

TEST_F(ItemUpdateTest, AnUnknownCaseStopsTheRunAndOneOutsideIsEnteredAsARoutine) {
  // An address between two known cases: inside the span of the planted ones, but not the start of
  // any.
  ItemIntroCases[0] = 0x287F64;
  work->frame_count = 0;
  EXPECT_THAT(StopTextOf([this] { Frame(); }), testing::HasSubstr("no known case"));

  const Fn<i32()> elsewhere(0x2A0000);
  Stub(elsewhere, [] { return 9; });
  ItemIntroCases[0] = elsewhere.pc;
  // The routine's own answer becomes the update's answer, and nothing after the call runs.
  EXPECT_EQ(Frame(), 9);
  EXPECT_EQ(work->intro_started, 0);  // the call ended there
}

// ---- Marks, text and panels.

TEST_F(ItemUpdateTest, ShownMarksPulseAndTheTextsCodesShowPanelsAndMarks) {
  const auto& steps = Stub(SubmenuUpdateZoomPanel);
  work->frame_count = 100;
  work->driver_frames = 50;
  work->mark_shown[1] = 1;
  work->mark_shown[2] = 1;
  // Mark 2 is shown as well, but without this flag it is neither coloured nor stepped.
  header.As<ItemFileHeader>()->captions[1]->pulses = 1;  // mark 2 does not pulse
  // The item text advances only while its box is opening and has settled.
  work->text_box->state = kSubmenuOpening;
  work->text_box->settled = 1;
  Stub(SubmenuUpdateMessage, [](Ptr<SubmenuMessageRecord> text, Ptr<SubmenuTextBox>) {
    text->acknowledged = 1;
    // Bit n of the w codes shows panel n, so 0x05 gives panels 0 and 2. The g codes do the same
    // for marks, so 0x81 gives marks 0 and 7.
    text->w_code_bits = 0x05;
    text->g_code_bits = 0x81;
  });
  Frame();
  const Ptr<SubmenuZoomPanel> mark = work->mark_sprites + 1;
  EXPECT_THAT(*sines, ElementsAre(FieldsAre(F32(2.5f))));  // 50 % 40 frames of 0.25
  EXPECT_EQ((std::vector<i32>{mark->colour->r, mark->colour->g, mark->colour->b, mark->colour->a}),
            (std::vector<i32>{180, 112, 64, 80}));
  EXPECT_EQ(work->mark_sprites[2]->colour->r, 0);
  // The sound belongs to the frame in which acknowledged goes from 0 to 1.
  EXPECT_THAT(*sounds, ElementsAre(FieldsAre(1002, 127)));
  EXPECT_EQ((std::vector<i32>{work->panel_shown[0], work->panel_shown[1], work->panel_shown[2],
                              work->panel_shown[3]}),
            (std::vector<i32>{1, 0, 1, 0}));
  EXPECT_EQ(work->mark_shown[0], 1);
  // The g codes replace the set of shown marks and do not add to it. Mark 1 was still stepped this
  // frame because marks are handled before the text.
  EXPECT_EQ(work->mark_shown[1], 0);
  EXPECT_EQ(work->mark_shown[7], 1);
  // The mark first, then the panels shown by this frame's codes.
  EXPECT_THAT(steps, ElementsAre(FieldsAre(mark), FieldsAre(work->panel_sprites + 0),
                                 FieldsAre(work->panel_sprites + 2)));
  EXPECT_EQ(work->intro_done, 1);

  // A negative sine is stored as it comes out.
  Stub(FloatSine, [](F32) { return F32(-1.0f); });
  // The codes of the frame before switched the mark off, so it has to be shown again to pulse.
  work->mark_shown[1] = 1;
  Frame();
  // Together with the 80 at a sine of 1, this fits 8 + 72 * sine, with nothing holding the result
  // at zero.
  EXPECT_EQ(mark->colour->a, -64);
  EXPECT_EQ(sounds->size(), 1u);  // the text was finished before this frame
}

TEST_F(ItemUpdateTest, TheTextWaitsForTheThirdSegmentAndAnOpenBox) {
  // The stub asks for all four panels each time it runs, so panel_shown[0] tells whether the text
  // was stepped.
  const auto& texts =
      Stub(SubmenuUpdateMessage, [](Ptr<SubmenuMessageRecord> text, Ptr<SubmenuTextBox>) {
        text->acknowledged = 1;
        text->w_code_bits = 0x0F;
      });
  work->text_box->state = kSubmenuOpening;
  work->text_box->settled = 1;
  // Shown by hand: a panel already on is stepped during the intro too, even though the text is
  // not.
  work->panel_shown[3] = 1;
  work->frame_count = 3;  // segment 1
  Frame();
  EXPECT_EQ(StubCallNames(),
            (std::vector<std::string>{"SubmenuUpdateZoomPanel", "SubmenuUpdateZoomPanel",
                                      "SubmenuUpdateZoomPanel"}));  // two layers and panel 3
  EXPECT_EQ(work->panel_shown[0], 0);

  work->text_box->settled = 0;  // still moving
  work->frame_count = 100;
  // Only the unsettled box holds the text back now, as frame 100 is well past the schedule.
  ForgetStubCalls();
  Frame();
  EXPECT_TRUE(texts.empty());
  EXPECT_EQ(work->panel_shown[0], 0);

  // A busy menu finishes the text without the sound.
  MenuMachineViewState = 2;
  work->text_box->settled = 1;
  Frame();
  EXPECT_EQ(work->item_text->acknowledged, 1);
  EXPECT_EQ(work->panel_shown[0], 1);
  EXPECT_TRUE(sounds->empty());
}

// ---- The buttons of the intro.

TEST_F(ItemUpdateTest, CancelLeavesAfterSixteenFramesAndConfirmLeavesAFinishedTextInABusyMenu) {
  struct Case {
    u8 started;
    i32 frames;
    u64 buttons;
    u8 finished, busy;
    bool closes;
    u32 by_confirm;
  };
  const Case cases[] = {
      {1, 16, kCancel, 0, 0, true, 0},    {1, 15, kCancel, 0, 0, false, 0},
      {0, 100, kCancel, 0, 0, false, 0},  {1, 3, kConfirm, 1, 2, true, 1},
      {1, 3, kConfirm, 1, 0, false, 0},   {1, 3, kConfirm, 0, 2, false, 0},
      {0, 100, kConfirm, 1, 2, false, 0}, {1, 20, kConfirm | kCancel, 0, 2, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frames " << c.frames << " buttons " << c.buttons);
    // A countdown left running by the case before would take over the frame, and the buttons would
    // not be looked at.
    work->close_countdown = 0;
    work->intro_started = c.started;
    work->frame_count = c.frames;
    work->item_text->finished = c.finished;
    MenuMachineViewState = c.busy;
    ItemScreenLeftByConfirm = 0;
    // Set, like the mark's state below, so that the close has something to undo. Clearing
    // intro_done also stops the draw step from showing marks and captions.
    work->intro_done = 1;
    work->mark_sprites[7]->state = 1;
    const size_t before = sounds->size();
    // The answer is 2 whether or not the screen starts to close; the end comes from the countdown
    // alone.
    EXPECT_EQ(Frame(c.buttons), 2);
    EXPECT_EQ(work->close_countdown, c.closes ? 1 : 0);
    EXPECT_EQ(u32{ItemScreenLeftByConfirm}, c.by_confirm);
    if (c.closes) {
      ASSERT_EQ(sounds->size(), before + 1);
      EXPECT_THAT(sounds->back(), FieldsAre(1003, 127));
      EXPECT_EQ(work->mark_sprites[7]->state, kZoomPanelHidden);
      EXPECT_EQ(work->intro_done, 0);
    } else {
      EXPECT_EQ(sounds->size(), before);
    }
  }
}

// ---- The questions.

TEST_F(ItemUpdateTest, CreditingAndAcceptingAnItemWalksThePhasesToTheMessageAndCloses) {
  const Ptr<ItemEntry> entry = table.As<ItemEntry>() + 2 * kItem;
  // 9990000 + 20000 would be 10010000, over the top of 9999999, so the credit is held there.
  entry->numbers[0] = 20000;
  // The code is split at its hundreds: 1205 gives 12, which is the 0x0C in the top byte of the
  // second argument, and 5, the third argument.
  entry->flag_code = 1205;
  PlayerProfiles[0]->credits = 9990000;
  work->clip_playing = 1;

  // The finished text opens the first question and stops the voice clip.
  AfterIntro();
  EXPECT_EQ(work->phase, 1);
  EXPECT_EQ(clips->size(), 1u);
  EXPECT_EQ(work->clip_playing, 0);
  ASSERT_EQ(inits->size(), 1u);
  const auto& [first, kind, title, text, x, y, w, h, band, sx, sy, sw, sh] = (*inits)[0];
  EXPECT_EQ(first, work->list_windows + 0);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(title, Ptr<char>(ItemQuestionTitle));
  EXPECT_EQ(text, Ptr<char>(ItemCreditQuestion));
  // The outer box is 320 wide and centred on a 640 wide screen: (640 - 320) / 2 = 160. The inner
  // one is set in by 8 on each side, hence 168 and 304.
  EXPECT_THAT(
      (std::vector<float>{HostFloat(x), HostFloat(y), HostFloat(w), HostFloat(h), HostFloat(band),
                          HostFloat(sx), HostFloat(sy), HostFloat(sw), HostFloat(sh)}),
      ElementsAre(168, 158, 304, 72, 0, 160, 150, 320, 120));
  EXPECT_EQ(work->list_windows[0]->shown, 1);
  EXPECT_EQ(work->list_windows[0]->delay, 0);
  EXPECT_THAT(*windows, ElementsAre(FieldsAre(work->list_windows + 0)));  // stepped at once

  // No answer yet: the window is stepped and the phase stays.
  AfterIntro();
  EXPECT_EQ(work->phase, 1);
  EXPECT_EQ(inits->size(), 1u);

  // The credit, held at its top, and the item's flag; the second question opens in the same frame.
  work->list_windows[0]->answer = kFirstAnswer;
  AfterIntro();
  EXPECT_EQ(i32{PlayerProfiles[0]->credits}, 9999999);
  EXPECT_THAT(*flags, ElementsAre(FieldsAre(1, 0x0C000003, 5)));
  EXPECT_EQ(i32{MenuWordOfPlayer0}, kItem);
  // One frame goes from phase 1 through the credit to phase 3, so phase 2 is not seen from outside
  // here.
  EXPECT_EQ(work->phase, 3);
  // The result of the first question is cleared, so that it cannot answer the second.
  EXPECT_EQ(work->phase_result, 0);
  ASSERT_EQ(inits->size(), 2u);
  EXPECT_EQ(std::get<0>((*inits)[1]), work->list_windows + 1);
  EXPECT_EQ(std::get<3>((*inits)[1]), Ptr<char>(ItemAcceptQuestion));
  EXPECT_EQ(work->list_windows[1]->delay, 15);
  work->list_windows[0]->answer = kNoAnswer;

  // Accepting an item the assembly cannot take shows the message, as wide as its text.
  const Ptr<char> message = NewBytes(16).As<char>();
  Stub(CheckCurrentAssembly, [message] { return message; });
  Stub(SubmenuMeasureText, [](Ptr<char>, Ptr<F32> width, Ptr<F32>) { *width = 300.0f; });
  work->list_windows[1]->answer = kFirstAnswer;
  AfterIntro();
  EXPECT_EQ(work->confirm_text, message);
  EXPECT_EQ(work->phase, 5);
  ASSERT_EQ(inits->size(), 3u);
  {
    const auto& [window, kind, title, text, x, y, w, h, band, sx, sy, sw, sh] = (*inits)[2];
    EXPECT_EQ(window, work->list_windows + 2);
    EXPECT_EQ(kind, 4);
    EXPECT_EQ(text, message);
    // The text's width of 300 plus 48 gives the inner 348, and 16 more the outer 364, centred at
    // (640 - 364) / 2 = 138. The outer height is 88 where the questions have 120.
    EXPECT_THAT(
        (std::vector<float>{HostFloat(x), HostFloat(y), HostFloat(w), HostFloat(h), HostFloat(band),
                            HostFloat(sx), HostFloat(sy), HostFloat(sw), HostFloat(sh)}),
        ElementsAre(146, 158, 348, 72, 0, 138, 150, 364, 88));
  }
  EXPECT_EQ(work->list_windows[2]->delay, 15);
  // A refused assembly keeps the item as taken but does not accept it, which is why the screen
  // later ends by asking to leave.
  EXPECT_EQ(i32{MenuWordOfPlayer0}, kItem);
  EXPECT_EQ(i32{MissionEntry}, -1);

  // The message closes; then the screen does, and asks to leave after its countdown.
  work->list_windows[1]->answer = kNoAnswer;
  // Closing alone is not enough: the phase waits until the window has settled as well.
  work->list_windows[2]->state = kSubmenuClosing;
  AfterIntro();
  EXPECT_EQ(work->close_countdown, 0);
  work->list_windows[2]->settled = 1;
  ForgetStubCalls();
  EXPECT_EQ(AfterIntro(), 2);
  EXPECT_EQ(work->phase, 0);
  EXPECT_EQ(work->close_countdown, 1);
  EXPECT_THAT(*closes, ElementsAre(FieldsAre(10, 10, 1)));
  // Nothing else is called in the frame that starts the close: no sound, unlike a close by button,
  // and no window step.
  EXPECT_EQ(StubCallNames(), std::vector<std::string>{"RequestWindowsClose"});
  for (i32 k = 0; k < 3; ++k) EXPECT_EQ(work->list_windows[k]->state, kSubmenuClosing);
  EXPECT_EQ(work->text_box->state, kSubmenuClosing);
  for (i32 k = 0; k < 4; ++k) EXPECT_EQ(work->layer_sprites[k]->state, kZoomPanelHidden);
  for (i32 k = 0; k < 4; ++k) EXPECT_EQ(work->panel_sprites[k]->state, kZoomPanelHidden);
  for (i32 k = 0; k < 8; ++k) EXPECT_EQ(work->mark_sprites[k]->state, kZoomPanelHidden);
  // The close left the count at 1, so 14 frames bring it to 15 and the one after that reaches 16,
  // where leave_flag is set.
  for (i32 f = 0; f < 14; ++f) EXPECT_EQ(Frame(), 2);
  EXPECT_EQ(work->leave_flag, 0);
  EXPECT_EQ(Frame(), 2);
  EXPECT_EQ(work->leave_flag, 1);
}

TEST_F(ItemUpdateTest, AnAssemblyThatTakesTheItemAcceptsItAtOnce) {
  work->phase = 3;
  work->list_windows[1]->answer = kFirstAnswer;
  // The item the first question would have left as taken. Accepting moves it to MissionEntry and
  // empties this word, so it is never held in both.
  MenuWordOfPlayer0 = kItem;
  work->clip_playing = 1;
  AfterIntro();
  EXPECT_EQ(i32{MenuWordOfPlayer0}, -1);
  EXPECT_EQ(i32{MissionEntry}, kItem);
  EXPECT_EQ(work->close_countdown, 1);
  EXPECT_EQ(clips->size(), 1u);
  EXPECT_EQ(work->clip_playing, 0);
}

TEST_F(ItemUpdateTest, RefusingEitherQuestionClosesTheScreenWithNothingTaken) {
  for (const u8 phase : {1, 3}) {
    // Without this the second pass would run the countdown that the first refusal started.
    work->close_countdown = 0;
    work->phase = phase;
    work->phase_result = 0;
    // Phase 1 reads window 0 and phase 3 reads window 1.
    work->list_windows[phase == 1 ? 0 : 1]->answer = kSecondAnswer;
    work->frame_count = 100;
    Frame();
    EXPECT_EQ(work->close_countdown, 1);
    EXPECT_EQ(work->phase, phase);
  }
  // Phase 3 was entered by hand, so no item was taken first; the check shows that a refusal writes
  // to neither word.
  EXPECT_EQ(i32{MenuWordOfPlayer0}, -1);
  EXPECT_EQ(i32{MissionEntry}, -1);
  EXPECT_TRUE(flags->empty());
}

// Either mark, 0x02 or 0x04, holds back both the credit and the flag, yet the item is still taken
// and the phase moves on. A flag code of -1 holds back only the flag.
TEST_F(ItemUpdateTest, TheCreditSkipsMarkedItemsAndTakesTheSecondHalfInABusyMenu) {
  struct Case {
    u8 mark, busy;
    i32 half_mode, entry;
    i16 code;
    i32 credits;
    bool flagged;
  };
  // Entry 7 is item 23's second half in a busy menu: (23 - 20) * 2 + 1.
  const Case cases[] = {
      {0, 0, 0, 46, -1, 1500, false},      {0x02, 0, 0, 46, 1205, 1000, false},
      {0x04, 0, 0, 46, 1205, 1000, false}, {0, 2, 2, 7, 1205, 1500, true},
      {0, 2, 1, 46, 1205, 1500, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "entry " << c.entry);
    // Both candidate entries are filled with different numbers, so reading the wrong one shows in
    // the credits: 1000 + 99 = 1099 and not 1500.
    for (i32 e : {7, 46}) {
      table.As<ItemEntry>()[e]->numbers[0] = e == c.entry ? 500 : 99;
      table.As<ItemEntry>()[e]->flag_code = e == c.entry ? c.code : static_cast<i16>(0);
    }
    PlayerProfiles[0]->mission_marks[kItem] = c.mark;
    PlayerProfiles[0]->credits = 1000;
    MenuMachineViewState = c.busy;
    MenuUnk4685CC = c.half_mode;
    // The case before left the item taken and the phase at 2, so both are put back before the
    // question is answered again.
    MenuWordOfPlayer0 = -1;
    work->phase = 1;
    work->list_windows[0]->answer = kFirstAnswer;
    ForgetStubCalls();
    const auto& updates = Stub(UpdateItemFlags);
    work->frame_count = 100;
    Frame();
    EXPECT_EQ(work->phase, 2);  // a busy menu opens no window
    EXPECT_EQ(i32{MenuWordOfPlayer0}, kItem);
    EXPECT_EQ(i32{PlayerProfiles[0]->credits}, c.credits);
    EXPECT_EQ(updates.size(), c.flagged ? 1u : 0u);
  }
}

// ---- Under the driver.

TEST_F(ItemUpdateTest, UnderTheDriverAHeldCancelClosesAfterSixteenFramesAndHandsBackTheList) {
  MachineViewReady = 1;
  // The same screen as current_screen, with its set-up marked as done, so the driver goes straight
  // to the row's window step and update.
  work->requested_screen = 2;
  work->setup_done = 1;
  const Ptr<MachineViewScreenRow> row = MachineViewScreenTable + 2;
  row->window_step = ItemScreenWindowStep;
  row->update = ItemScreenUpdate;
  MenuWindowParamArea = New<MenuWindowParams>(2);
  const auto& created = Stub(CreateMenuWindow);
  // Written directly and not through Frame, which would let go of the button after each update.
  MenuInputBlock[0]->all = kCancel;

  i32 frames = 0;
  // The limit of 100 keeps a screen that never closes from hanging the test.
  while (work->close_countdown == 0 && frames < 100) {
    MachineViewLoadStep();
    ++frames;
  }
  EXPECT_EQ(frames, 17);  // the update that sees sixteen before it closes
  // One sound although the button stays down: once the countdown runs, the buttons are no longer
  // read.
  EXPECT_THAT(*sounds, ElementsAre(FieldsAre(1003, 127)));
  EXPECT_EQ(created.size(), 1u);
  EXPECT_EQ(i32{MenuUnk4685C4}, 20);

  while (work->requested_screen == 2 && frames < 100) {
    MachineViewLoadStep();
    ++frames;
  }
  // The count stands at 1 after frame 17 and needs 15 more frames to reach 16: 17 + 15 = 32.
  EXPECT_EQ(frames, 32);
  // No item was taken, so the update's answer of 1 sends the driver back to the entry list, with
  // that list's windows requested again.
  EXPECT_EQ(work->requested_screen, 1);
  EXPECT_EQ(i32{MenuUnk4685C4}, 7);
  EXPECT_EQ(HostFloat(MenuWindowParamArea.Load()[1]->top), 408.0f);
  EXPECT_THAT(*volumes, ElementsAre(FieldsAre(127)));
}

}  // namespace
}  // namespace lifted
