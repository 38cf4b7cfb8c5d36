// The effect request core with the driver client, the distances and the positional maths stubbed.
#include "lifted/hud/message_box/routines.h"
#include "lifted/hud/positional_sound/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using VoiceStart = std::tuple<i32, i32, i32, i32, i32, i32, i32, i32>;

// Runs the request core with QueueVoiceStart replaced by a recorder, so each test can compare the
// eight arguments of each queued start with the sound slot that the request filled. The reference
// `starts` goes on collecting while the test runs.
class SoundEffectCoreTest : public GameTest {
 protected:
  SoundEffectCoreTest()
      : starts(Stub(QueueVoiceStart, [this](i32 voice, i32, i32, i32, i32, i32, i32, i32) {
          // With `answer` left at 0 the stub gives back the voice it was asked for, so a slot's
          // voice equals its own number. A test sets a nonzero answer to act out a failure.
          return answer != 0 ? answer : voice;
        })) {
    InitSoundStatePointers();
    StubPending();
    // Three different bank handles, so that the bank in a recorded start shows which range the
    // table entry fell in.
    SoundStateBlock->game_bank = 1, SoundStateBlock->mode_bank = 5;
    SoundStateBlock->mission_bank = 2;
    CurrentMission = mission;
  }

  static Ptr<SoundSlot> Slot(i32 k) { return &SoundStateBlock->slots[k]; }

  i32 answer = 0;
  const Calls<i32, i32, i32, i32, i32, i32, i32, i32>& starts;
  // The header is followed by room for 4000 table entries of two bytes, enough for the ids 2500
  // and 2501 used below.
  const Ptr<MissionHeader> mission = NewBytes(0x6C280 + 2 * 4000).As<MissionHeader>();
};

TEST_F(SoundEffectCoreTest, AnIdFindsItsBankAndSoundNumberThroughItsRangesTable) {
  (&GameSoundCodes[0])[-5] = 43;
  ModeSoundCodes[1500] = 10008;
  mission.As<i16>(0x6C280)[2500] = 20123;
  mission.As<i16>(0x6C280)[2501] = 123;

  // Entry 43 becomes sound 42 of the game's bank, as the table holds the number plus one and 0
  // means none. Likewise 10008 gives sound 7 of the mode's bank. The mission's entries lose no
  // one: 20123 is sound 123 of the mission's bank, and a plain 123 is sound 123 of the mode's.
  EXPECT_EQ(PlaySoundEffect(-5, 0x7F), 0);
  EXPECT_EQ(PlaySoundEffect(1500, 0x7F), 1);
  EXPECT_EQ(PlaySoundEffect(2500, 0x7F), 2);
  EXPECT_EQ(PlaySoundEffect(2501, 0x7F), 3);
  EXPECT_EQ(PlaySoundEffect(7, 0x30), 4);  // an entry of 0: sound -1, played all the same
  // A plain effect always goes to the centre, at its own volume and pitch.
  EXPECT_THAT(starts, ElementsAre(VoiceStart{0, 1, 0, 42, 60, 0x7F, 0, kCentrePan},
                                  VoiceStart{1, 5, 0, 7, 60, 0x7F, 0, kCentrePan},
                                  VoiceStart{2, 2, 0, 123, 60, 0x7F, 0, kCentrePan},
                                  VoiceStart{3, 5, 0, 123, 60, 0x7F, 0, kCentrePan},
                                  VoiceStart{4, 1, 0, -1, 60, 0x30, 0, kCentrePan}));
  EXPECT_EQ(Slot(4)->sound_number, -1);
  EXPECT_EQ(Slot(2)->active, 1);
  EXPECT_EQ(Slot(2)->voice_state, 1);
  EXPECT_EQ(Slot(2)->voice, 2);
}

TEST_F(SoundEffectCoreTest, OrdinaryRequestsKeepToTheirSlotsAndToElevenAFrame) {
  // With the ordinary slots taken, a counted request fails without adding to the frame's count,
  // while an uncounted one may go on to the slots after them.
  for (i32 k = 0; k < kOrdinarySoundSlots; ++k) Slot(k)->active = 1;
  EXPECT_EQ(PlaySoundEffect(1, 0x7F), kSoundNoFreeSlot);
  EXPECT_EQ(SoundRequestCount, 0);
  EXPECT_EQ(PlaySoundEffectUncounted(1, 0x7F), 56);
  // All the slots are cleared, since the uncounted request above holds slot 56.
  for (i32 k = 0; k < kSoundSlots; ++k) Slot(k)->active = 0;

  for (i32 i = 0; i < 11; ++i) EXPECT_EQ(PlaySoundEffect(1, 0x7F), i);
  EXPECT_EQ(PlaySoundEffect(1, 0x7F), kSoundRefused);
  // The twelfth request is counted although it is refused, and it leaves slot 11 free for the
  // uncounted one below.
  EXPECT_EQ(SoundRequestCount, 12);
  EXPECT_EQ(Slot(11)->active, 0);
  EXPECT_EQ(PlaySoundEffectUncounted(1, 0x7F), 11);  // exempt from the limit
}

TEST_F(SoundEffectCoreTest, ARefusedVoiceOrAnUnknownModeLeavesTheSlotFree) {
  answer = -2;
  EXPECT_EQ(PlaySoundEffect(1, 0x7F), kSoundRefused);
  EXPECT_EQ(Slot(0)->active, 0);
  // The driver's failure code stays in the slot's voice field, so `active` is what tells whether
  // the slot is in use.
  EXPECT_EQ(Slot(0)->voice, -2);

  answer = 0;
  PlaySoundEffect(1, 0x7F);
  // The request record still holds the last effect, so changing its mode alone is enough to call
  // the core again. It returns the slot number 1, but starts no voice: the two starts are the
  // refused one and the good one.
  SoundRequestRecord->mode = 5;
  EXPECT_EQ(SoundEffectCore(), 1);
  EXPECT_EQ(Slot(1)->active, 0);
  EXPECT_EQ(starts.size(), 2u);
}

TEST_F(SoundEffectCoreTest, OneListenerHearsWhatThePositionalMathsGives) {
  // One volume for each of the three requests below, in order.
  std::vector<i32> volumes = {0, 0, 90};
  Stub(Distance3, [](Ptr<Vec4>, Ptr<Vec4>) { return F32(2.5f); });
  const auto& computed = Stub(ComputePositionalSound,
                              [&](Ptr<Vec4>, Ptr<Vec4>, i32, Ptr<PositionalSoundRecord> out, F32) {
                                // The distance goes in as thousandths, 2.5 as 2500. The stub then
                                // writes 2400, so the check on the slot shows that the result is
                                // what gets stored.
                                EXPECT_EQ(out->distance_milli, 2500);
                                out->pan = 40, out->pitch = -3, out->distance_milli = 2400;
                                const i32 v = volumes.front();
                                volumes.erase(volumes.begin());
                                return v;
                              });
  CurrentPlayer = 1;
  CameraRecords[1]->position->Set(F32(7.0f), F32(8.0f), F32(9.0f));
  const Ptr<Vec4> source = NewVector(1, 2, 3);

  // Silent at its start: a placed-once effect is not started, a tracked one is.
  EXPECT_EQ(PlaySoundEffectAt(1, 0x64, source, F32(30.0f)), kSoundInaudible);
  EXPECT_EQ(Slot(0)->active, 0);
  EXPECT_EQ(PlaySoundEffectAtHeld(1, 0x64, source, F32(30.0f)), 0);
  EXPECT_EQ(Slot(0)->mode, kSoundTracked);
  EXPECT_EQ(Slot(0)->range, F32(30.0f));
  EXPECT_EQ(Slot(0)->source, source);

  PlaySoundEffectAtPoint(1, 0x64, 0, F32(4.0f), F32(5.0f), F32(6.0f), F32(30.0f));
  const Ptr<SoundSlot> s = Slot(1);
  EXPECT_EQ(s->mode, kSoundPlain);  // placed once, then plain
  // The slot points at its own copy of the position, because the coordinates were passed by value
  // and there is no caller's vector to follow.
  EXPECT_EQ(s->source, &s->position);
  EXPECT_EQ(s->position->y, F32(5.0f));
  EXPECT_EQ(s->pan, 40);
  EXPECT_EQ(s->pitch_shift, -3);
  EXPECT_EQ(s->distance_milli, 2400);
  // The first argument is the same in both calls although their sources differ.
  EXPECT_EQ(std::get<0>(computed[2]).address, std::get<0>(computed[0]).address);
  EXPECT_EQ(std::get<2>(computed[2]), 0x64);
  EXPECT_EQ(std::get<4>(computed[2]), F32(30.0f));
  EXPECT_THAT(starts, ElementsAre(VoiceStart{0, 1, 0, -1, 60, 0, -3, 40},
                                  VoiceStart{1, 1, 0, -1, 60, 90, -3, 40}));
}

TEST_F(SoundEffectCoreTest, TwoListenersAddWhatEachHearsAndPanByTheirDistances) {
  GameModeFlags->two_players = 1;
  // Two distances for each request, the first listener's and then the second's.
  std::vector<F32> distances = {F32(50.0f), F32(150.0f), F32(0.0f), F32(0.0f)};
  Stub(Distance3, [&](Ptr<Vec4>, Ptr<Vec4> listener) {
    // The number of distances left tells whose turn it is: 4 left gives camera 0, 3 left gives
    // camera 1.
    EXPECT_EQ(listener, &CameraRecords[(4 - i32(distances.size())) % 2]->position);
    const F32 d = distances.front();
    distances.erase(distances.begin());
    return d;
  });
  const Ptr<Vec4> source = NewVector(0, 0, 0);
  EXPECT_EQ(PlaySoundEffectAtHeld(1, 100, source, F32(100.0f)), 0);
  // The first listener, at half the range of 100, hears 50 of the 100. The second, at 150, is out
  // of range and adds nothing.
  EXPECT_EQ(Slot(0)->volume, 50);
  EXPECT_EQ(Slot(0)->pan, 32);

  // Both at the source: the volume is held at 127 and the pan byte becomes -1.
  EXPECT_EQ(PlaySoundEffectAt(1, 100, source, F32(100.0f)), 1);
  EXPECT_EQ(Slot(1)->volume, 127);
  EXPECT_EQ(Slot(1)->mode, kSoundPlain);
  EXPECT_THAT(starts, ElementsAre(VoiceStart{0, 1, 0, -1, 60, 50, 0, 32},
                                  VoiceStart{1, 1, 0, -1, 60, 127, 0, -1}));
}

}  // namespace
}  // namespace lifted
