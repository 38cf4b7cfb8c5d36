/*
 * Steps the message box and the notice box one update at a time and checks what each update hands
 * to the stubbed drawing and sound calls. Open puts the message box straight into its opening
 * state, RunToClosed or a plain loop advances it, and the recorded calls are compared with the
 * expected life: 22 opening frames, the shown frames, then 21 closing ones. The notice tests reuse
 * the same stubs, as both boxes draw through the same frame and text routines. The boxes are game
 * globals, so a second phase in one test has to reset the counter or forget earlier calls.
 */
#include "lifted/hud/message_box/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/profile.h"
#include "lifted/render/registers/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// The value the frame routine receives while the box is fully open, in place of an opening or
// closing step.
constexpr i32 kOpen = 999;

// One message's life, frame by frame, with what each frame drew.
class MessageBoxUpdateTest : public GameTest {
 protected:
  MessageBoxUpdateTest() { PlayerProfiles[0]->options->show_messages = 1; }

  // Sets the fields by hand, so no opening routine runs. A sound_id of -1 makes the message
  // silent, and a show_time of 0 keeps it up with no time limit.
  void Open(i32 from_message_set, i32 sound_id, i32 show_time) {
    MessageBox->mode = MessageBoxState::kOpening;
    MessageBox->counter = 0;
    MessageBox->from_message_set = from_message_set;
    MessageBox->sound_id = sound_id;
    MessageBox->show_time = show_time;
  }

  // Frames until the box is closed again.
  i32 RunToClosed() {
    i32 frames = 0;
    // The update runs before the mode is tested, so the frame that closes the box is counted. The
    // cap of 1000 ends the loop for a box that does not time out.
    do {
      MessageBoxUpdate();
      ++frames;
    } while (MessageBox->mode != MessageBoxState::kClosed && frames < 1000);
    return frames;
  }

  const Calls<i32>& frames = Stub(MessageBoxFrame);
  const Calls<i32, i32, Ptr<char>, i32>& texts = Stub(MessageBoxText);
  // The low byte of 0x1FF is 0xFF, which reads as -1 from a signed byte; the hidden-message test
  // relies on that.
  const Calls<i32, i32>& opening_sounds = Stub(PlaySoundEffect, [](i32, i32) { return 0x1FF; });
  // The 6 has to come back in the later StopSoundSlot call, which shows that the box kept this
  // result.
  const Calls<i32, i32>& set_sounds = Stub(PlayMessageSound, [](i32, i32) { return 6; });
  const Calls<i32, i32>& other_sounds = Stub(PlaySoundEffectUncounted, [](i32, i32) { return 81; });
  const Calls<i32, i32>& stops = Stub(StopSoundSlot);
  const Calls<gs::BlendColour, gs::BlendColour, gs::BlendFactor, gs::BlendColour, u32, i32>&
      blends = Stub(SetAlphaBlend);
  const Calls<u32, gs::AlphaTest, u32, gs::AlphaFail, u32, u32, u32, gs::DepthTest, i32>& tests =
      Stub(SetPixelTest);
};

TEST_F(MessageBoxUpdateTest, AMessageOfTheSetOpensShowsItsTextWithItsSoundAndCloses) {
  Open(1, 4, 3);
  EXPECT_EQ(RunToClosed(), 22 + 3 + 21);

  // Steps 0 to 21 while opening, three fully open frames, then 21 down to 1: 22 + 3 + 21 = 46
  // draws. Closing has no step 0, which makes it one frame shorter than opening.
  std::vector<i32> expected;
  for (i32 c = 0; c < 22; ++c) expected.push_back(c);
  expected.insert(expected.end(), {kOpen, kOpen, kOpen});
  for (i32 c = 21; c >= 1; --c) expected.push_back(c);
  EXPECT_EQ(frames, std::vector<std::tuple<i32>>(expected.begin(), expected.end()));
  // The last argument is the counter, which starts again at 0 when the showing state begins. The
  // opening and closing frames draw no text.
  EXPECT_THAT(texts, ElementsAre(FieldsAre(170, 167, Ptr<char>(MessageBox->text), 0),
                                 FieldsAre(170, 167, Ptr<char>(MessageBox->text), 1),
                                 FieldsAre(170, 167, Ptr<char>(MessageBox->text), 2)));
  EXPECT_TRUE(opening_sounds.empty());  // a message of the set brings none
  EXPECT_THAT(set_sounds, ElementsAre(FieldsAre(4, 127)));
  EXPECT_THAT(stops, ElementsAre(FieldsAre(6, 0)));
  EXPECT_EQ(MessageBox->sound_slot, 0);
  EXPECT_EQ(MessageBox->sound_state, MessageBoxState::kNoSoundDue);
  // The usual blend and the alpha test, on every frame.
  ASSERT_EQ(blends.size(), 46u);
  EXPECT_THAT(blends[0],
              FieldsAre(gs::BlendColour::kSource, gs::BlendColour::kDestination,
                        gs::BlendFactor::kSourceAlpha, gs::BlendColour::kDestination, 0, 1));
  EXPECT_THAT(tests[45], FieldsAre(1, gs::AlphaTest::kNotEqual, 0, gs::AlphaFail::kKeep, 0, 1, 1,
                                   gs::DepthTest::kAlways, 1));
}

TEST_F(MessageBoxUpdateTest, WithMessagesHiddenATextStillTimesItsSoundsAndAFailedOneStopsNothing) {
  PlayerProfiles[0]->options->show_messages = 0;
  Open(0, 7, 2);
  // Hiding the messages changes what is drawn but not the timing, so the count has the same three
  // parts as for a visible box.
  EXPECT_EQ(RunToClosed(), 22 + 2 + 21);
  EXPECT_TRUE(frames.empty());
  EXPECT_TRUE(texts.empty());
  EXPECT_THAT(opening_sounds, ElementsAre(FieldsAre(60, 96)));
  EXPECT_THAT(other_sounds, ElementsAre(FieldsAre(7, 127)));
  EXPECT_THAT(stops, ElementsAre(FieldsAre(81, 0)));  // the error code, which stops nothing
  EXPECT_EQ(MessageBox->open_sound_result, -1);       // the result's low byte
}

TEST_F(MessageBoxUpdateTest, ASilentMessageRequestsNothingAndAPauseFreezesTheBox) {
  Open(0, -1, 0);
  // The first 22 updates use up the opening; the other 40 bring the counter of the showing state
  // to 40.
  for (i32 i = 0; i < 22 + 40; ++i) MessageBoxUpdate();
  EXPECT_EQ(MessageBox->mode, MessageBoxState::kShowing);  // no show time: it stays
  EXPECT_EQ(MessageBox->counter, 40);
  EXPECT_TRUE(opening_sounds.empty() && other_sounds.empty() && set_sounds.empty());

  GameModeFlags->pause_stage = 1;
  // Drops the calls of the 62 updates before, so the list below belongs to the paused update
  // alone. That update still sets the blend and the pixel test.
  ForgetStubCalls();
  MessageBoxUpdate();
  EXPECT_EQ(StubCallNames(), std::vector<std::string>({"SetAlphaBlend", "SetPixelTest"}));
  EXPECT_EQ(MessageBox->counter, 40);
}

class NoticeBoxTest : public MessageBoxUpdateTest {};

TEST_F(NoticeBoxTest, EachKindCopiesItsTextWholeAndTouchesOneByteOfTheMessageBox) {
  PlantString(NoticeText, "PRESS START BUTTON TO GO!");          // 25 and the terminator
  PlantString(BuiltInMessage, "MISSION TIME HAS RUN OUT");       // 24
  PlantString(LongNoticeText, "COMMUNICATION ERROR. RETRY...");  // 29
  struct Case {
    i32 kind;
    const char* text;
    i32 hidden;
  };
  for (const Case& c :
       {Case{1, "PRESS START BUTTON TO GO!", 0}, Case{0, "PRESS START BUTTON TO GO!", 0},
        Case{4, "PRESS START BUTTON TO GO!", 0}, Case{2, "MISSION TIME HAS RUN OUT", 1},
        Case{3, "COMMUNICATION ERROR. RETRY...", 1}}) {
    // Both fields start nonzero, so a cleared one (open_sound_result) can be told from an
    // untouched one (counter).
    MessageBox->open_sound_result = 5;
    MessageBox->counter = 9;
    PlantString(NoticeBox->text, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX");
    NoticeBox->show_time = 44;
    NoticeBoxOpen(c.kind);
    EXPECT_EQ(HostString(NoticeBox->text), c.text) << c.kind;
    // Index size + 1 is the byte after the terminator, 26 for the text of 25 characters. The X
    // planted there must survive, so the copy may not run past the terminator.
    EXPECT_EQ(NoticeBox->text[std::string_view(c.text).size() + 1], 'X') << c.kind;
    EXPECT_EQ(NoticeBox->hide_hud_element, c.hidden) << c.kind;
    EXPECT_EQ(std::vector<i32>(
                  {NoticeBox->mode, NoticeBox->counter, NoticeBox->sound_id, NoticeBox->show_time}),
              std::vector<i32>({1, 0, -1, 0}));
    EXPECT_EQ(MessageBox->open_sound_result, 0);
    EXPECT_EQ(MessageBox->counter, 9);
  }
}

TEST_F(NoticeBoxTest, ANoticeShowsUntilResetWithItsHudElementFromTheHundredAndSixtiethFrame) {
  const auto& elements = Stub(HudDrawBannerPlate);
  NoticeBoxOpen(1);
  for (i32 i = 0; i < 22 + 161; ++i) NoticeBoxUpdate();
  EXPECT_EQ(NoticeBox->mode, MessageBoxState::kShowing);
  EXPECT_EQ(frames.size(), 22u + 161u);
  EXPECT_THAT(texts.back(), FieldsAre(170, 167, Ptr<char>(NoticeBox->text), 160));
  // Two of the 161 shown frames draw the plate. The 160 here is an offset in lines, not the frame
  // count: the drawer adds 160 * 8 to the vertical position.
  EXPECT_THAT(
      elements,
      ElementsAre(FieldsAre(Ptr<HudElementRecord>(HudElementTable[kNoticeElement]), 0, 160),
                  FieldsAre(Ptr<HudElementRecord>(HudElementTable[kNoticeElement]), 0, 160)));
  EXPECT_TRUE(blends.empty() && tests.empty());  // left to the frame and the text

  NoticeBoxOpen(2);  // hides the element
  for (i32 i = 0; i < 22 + 200; ++i) NoticeBoxUpdate();
  EXPECT_EQ(elements.size(), 2u);

  NoticeBox->show_time = 1;  // as only a caller could set it
  // The counter has run on to 200 by now. From 0, a show time of 1 leaves one shown frame and 21
  // closing ones.
  NoticeBox->counter = 0;
  for (i32 i = 0; i < 1 + 21; ++i) NoticeBoxUpdate();
  EXPECT_EQ(NoticeBox->mode, MessageBoxState::kClosed);

  PlantString(NoticeText, "STANDBY");
  NoticeBoxOpen(1);
  // The reset must leave this 12 alone while it turns the sound id from -1 to 0 and clears the
  // mode.
  NoticeBox->show_time = 12;
  EXPECT_EQ(NoticeBoxReset().address, 0x459F20u);
  EXPECT_EQ(std::vector<i32>({NoticeBox->mode, NoticeBox->hide_hud_element, NoticeBox->sound_id,
                              NoticeBox->show_time}),
            std::vector<i32>({0, 0, 0, 12}));
  EXPECT_EQ(HostString(NoticeBox->text), "STANDBY");
}

}  // namespace
}  // namespace lifted
