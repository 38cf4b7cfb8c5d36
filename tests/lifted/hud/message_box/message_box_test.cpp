/*
 * Exercises the three ways of opening the message box (a numbered message of the mission's set, a
 * given text, the built-in text) and its reset. StopSoundSlot is stubbed, so the tests can read
 * which slot was stopped, if one was. LeaveAPlayingMessage plants the remains of an earlier
 * message, one call then replaces or resets it, and Fields gathers the box's eight values into one
 * list for comparison.
 */
#include "lifted/hud/message_box/routines.h"
#include "lifted/library/strings/routines.h"
#include "lifted/records/machine.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class MessageBoxTest : public GameTest {
 protected:
  MessageBoxTest() {
    PlayerRecords[0]->spec->mission_entry = mission;
    mission[kMessageSetByte] = 0x32;  // set 2: only the low four bits count
  }

  // The fields that an opener sets, in the record's order.
  static std::vector<i32> Fields() {
    return {MessageBox->mode,
            MessageBox->sound_state,
            MessageBox->open_sound_result,
            MessageBox->counter,
            MessageBox->sound_id,
            MessageBox->show_time,
            MessageBox->from_message_set,
            MessageBox->sound_slot};
  }

  // The box holds the slot as its number plus one: the 4 here leads to a stop call for slot 3. A
  // box with no slot makes no stop call.
  void LeaveAPlayingMessage() {
    MessageBox->mode = MessageBoxState::kClosing;
    MessageBox->counter = 17;
    MessageBox->sound_slot = 4;
    MessageBox->sound_state = MessageBoxState::kSoundStarted;
    MessageBox->open_sound_result = 9;
  }

  const Ptr<u8> mission = New<u8>(0x100);
};

TEST_F(MessageBoxTest, AMessageOfTheSetReplacesThePlayingOneAndShowsForItsLength) {
  const Ptr<char> text = New<char>(32);
  PlantString(text, "ENEMY SIGHTED");
  MessageSetTable[2]->texts[3] = text;
  MessageSetTable[0]->texts[3] = Ptr<char>(0x10);  // the unmasked set would read this
  const auto& stops = Stub(StopSoundSlot);
  LeaveAPlayingMessage();

  MessageBoxOpen(3);
  EXPECT_THAT(stops, ElementsAre(FieldsAre(3, 0)));
  EXPECT_EQ(HostString(MessageBox->text), "ENEMY SIGHTED");
  // The show time is 150 plus 4 for each character: 13 characters give 202. Message 3 asks for
  // sound 2.
  EXPECT_EQ(Fields(), std::vector<i32>({1, 0, 0, 0, 2, 4 * 13 + 150, 1, 0}));
}

TEST_F(MessageBoxTest, AGivenTextKeepsItsSoundAndAnEmptyOneStillShows) {
  const Ptr<char> text = New<char>(8);
  PlantString(text, "");
  const auto& stops = Stub(StopSoundSlot);

  EXPECT_EQ(MessageBoxOpenText(text, 77), MessageBox->text);
  EXPECT_TRUE(stops.empty());  // nothing was playing
  EXPECT_EQ(Fields(), std::vector<i32>({1, 0, 0, 0, 77, 150, 0, 0}));

  PlantString(text, "GO\nNOW");
  LeaveAPlayingMessage();
  MessageBoxOpenText(text, -1);
  EXPECT_THAT(stops, ElementsAre(FieldsAre(3, 0)));
  EXPECT_EQ(HostString(MessageBox->text), "GO\nNOW");
  // The line break counts as a character, so "GO\nNOW" is 6 long and shows for 174.
  EXPECT_EQ(Fields(), std::vector<i32>({1, 0, 0, 0, -1, 4 * 6 + 150, 0, 0}));
}

TEST_F(MessageBoxTest, TheBuiltInTextIsCopiedWholeAndLeavesTheSoundState) {
  const std::string built_in = "MISSION TIME HAS RUN OUT";  // 24 characters and the terminator
  PlantString(BuiltInMessage, built_in);
  // The old text must be longer than 25 bytes, so that a byte past the copy is left to check.
  PlantString(MessageBox->text, "A LONGER TEXT THAT WAS SHOWN BEFORE");
  Stub(StopSoundSlot);
  LeaveAPlayingMessage();
  MessageBox->sound_state = MessageBoxState::kSoundDue;

  MessageBoxOpenBuiltIn();
  EXPECT_EQ(HostString(MessageBox->text), built_in);
  EXPECT_EQ(MessageBox->text[25], 'O');  // a copy of 25 bytes, not of a string
  // The time is a fixed 200; the length rule would give 4 * 24 + 150 = 246. The second value is
  // the planted kSoundDue, which this opener keeps.
  EXPECT_EQ(Fields(), std::vector<i32>({1, 1, 0, 0, -1, 200, 0, 0}));
}

TEST_F(MessageBoxTest, AResetClosesAtOnceAndStopsNoSound) {
  const auto& stops = Stub(StopSoundSlot);
  PlantString(MessageBox->text, "KEPT");
  MessageBox->show_time = 321;
  MessageBox->sound_id = 5;
  MessageBox->from_message_set = 1;
  LeaveAPlayingMessage();

  EXPECT_EQ(MessageBoxReset(), &MessageBox);
  EXPECT_TRUE(stops.empty());
  EXPECT_EQ(HostString(MessageBox->text), "KEPT");
  // The slot is cleared without a stop call, while the show time of 321 outlives the reset.
  EXPECT_EQ(Fields(), std::vector<i32>({0, 0, 0, 0, 0, 321, 0, 0}));
}

}  // namespace
}  // namespace lifted
