// The sound ticks, the music's fade and the whole-frame slot routines, with the driver stubbed.
#include "lifted/records/profile.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// The music pointer is aimed at the same block as the slots, so the music routines and the slot
// routines work on one shared state.
class SoundTickTest : public GameTest {
 protected:
  SoundTickTest() {
    InitSoundStatePointers();
    MusicStatePointer = &SoundStateBlock;
    StubPending();
  }

  static Ptr<SoundSlot> Slot(i32 k) { return &SoundStateBlock->slots[k]; }
};

TEST_F(SoundTickTest, ATickRunsTheMusicTheStatusTheSlotsAndTheFlushThenReopensTheBudget) {
  const auto& status = Stub(SoundDriverCall);
  Stub(AgeSoundSlots);
  Stub(UpdateSoundSlots);
  Stub(KeepBgmTrackPlaying);
  Stub(FlushVoiceCommands);
  SoundRequestCount = 9;
  SoundStateBlock->tick_count = 41;
  // The tick returns its counter after adding one, so 41 becomes 42.
  EXPECT_EQ(SoundTick(), 42);
  EXPECT_EQ(SoundRequestCount, 0);
  // The order matters to the flush: it comes last, after the steps that may queue voice commands.
  // The full tick does not call AgeSoundSlots.
  EXPECT_THAT(StubCallNames(), ElementsAre("KeepBgmTrackPlaying", "SoundDriverCall",
                                           "UpdateSoundSlots", "FlushVoiceCommands"));
  ASSERT_EQ(status.size(), 1u);
  EXPECT_EQ(std::get<0>(status[0]), 1);
  EXPECT_EQ(std::get<1>(status[0]), 0x81020);

  // Without this, the names from the full tick would still lead the list compared below.
  ForgetStubCalls();
  SoundRequestCount = 3;
  // The reduced tick shares the counter and the budget reset, but leaves out the music upkeep and
  // ages the slots instead of updating them.
  EXPECT_EQ(ReducedSoundTick(), 43);
  EXPECT_EQ(SoundRequestCount, 0);
  EXPECT_THAT(StubCallNames(),
              ElementsAre("SoundDriverCall", "AgeSoundSlots", "FlushVoiceCommands"));
}

TEST_F(SoundTickTest, AFadeLowersTheMusicFasterEachTickButNeverBelowOne) {
  const auto& volumes = Stub(SetSoundSequenceVolume);
  const auto& starts = Stub(PlaySoundSequence);
  // At 127 the player's setting scales nothing, so the volumes sent equal the stored ones.
  PlayerProfiles[0]->options->music_volume = 127;
  SoundStateBlock->current_track = -1;
  // With no current track there is no stream to address, so nothing is sent.
  FadeOutBgm();
  EXPECT_TRUE(volumes.empty());

  SoundStateBlock->track_stream[0] = 2;
  SoundStateBlock->bgm_volume = 30;
  PlayBgmTrack();
  EXPECT_THAT(starts, ElementsAre(FieldsAre(2, 1)));
  // Starting a track first sends the stored volume, 30, and then raises it to the full 127. The
  // fade below therefore starts from 127.
  EXPECT_THAT(volumes, ElementsAre(FieldsAre(2, 30), FieldsAre(2, 127)));

  FadeOutBgm();
  std::vector<i32> heard = {SoundStateBlock->bgm_volume};
  for (i32 tick = 0; tick < 8; ++tick) {
    SoundStateBlock->fade_rate += 1;  // as the music upkeep does each tick
    UpdateBgmFade();
    heard.push_back(SoundStateBlock->bgm_volume);
  }
  // Each step is 4 larger than the last: 127 - 4 = 123, 123 - 8 = 115, and so on to 43 - 28 = 15.
  // The next step of 32 would pass zero, so the volume is held at 1.
  EXPECT_THAT(heard, ElementsAre(123, 115, 103, 87, 67, 43, 15, 1, 1));

  PlayerProfiles[0]->options->music_volume = 64;
  SetBgmVolume(100);
  // A rate of 0 ends the fade, but the update still sends the volume, scaled by the player's
  // setting: 64 * 100 / 127 gives 50.
  SoundStateBlock->fade_rate = 0;
  UpdateBgmFade();
  EXPECT_EQ(std::get<1>(volumes.back()), 64 * 100 / 127);

  // Without music loaded there is no entry to send the volume to.
  SoundStateBlock->track_stream[0] = -1;
  const size_t sent = volumes.size();
  UpdateBgmFade();
  EXPECT_EQ(volumes.size(), sent);
}

// Ordinary and longer effects both go at age 25 here, while the full update lets them reach 41 and
// 1025. Long effects keep the limit of 661, and held or tracked ones stay however old they are.
TEST_F(SoundTickTest, TheReducedAgeingRetiresPlainEffectsByTheirShorterLifetimes) {
  struct Case {
    i8 mode, lifetime;
    i32 age;
    bool retired;
  };
  const Case cases[] = {
      {kSoundPlain, kSoundLifetimeOrdinary, 24, false},
      {kSoundPlain, kSoundLifetimeOrdinary, 25, true},
      {kSoundPlain, kSoundLifetimeLonger, 25, true},
      {kSoundPlain, kSoundLifetimeLong, 660, false},
      {kSoundPlain, kSoundLifetimeLong, 661, true},
      {kSoundPlain, kSoundLifetimeHeld, 5000, false},
      {kSoundTracked, kSoundLifetimeOrdinary, 5000, false},
  };
  for (i32 k = 0; k < 7; ++k) {
    Slot(k)->active = 1, Slot(k)->voice_state = 1;
    Slot(k)->mode = cases[k].mode, Slot(k)->lifetime = cases[k].lifetime;
    Slot(k)->age = cases[k].age;
  }
  Slot(7)->age = 3;  // free: not aged
  AgeSoundSlots();
  for (i32 k = 0; k < 7; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Slot(k)->active, cases[k].retired ? 0 : 1);
    EXPECT_EQ(Slot(k)->voice_state, cases[k].retired ? 0 : 1);
    // The limit is tested before ageing, so a survivor gains one and a retired slot keeps the age
    // it had.
    EXPECT_EQ(Slot(k)->age, cases[k].age + (cases[k].retired ? 0 : 1));
  }
  EXPECT_EQ(Slot(7)->age, 3);
  // Retiring sends nothing to the driver; the slot and its voice state are simply freed.
  EXPECT_TRUE(StubCallNames().empty());
}

TEST_F(SoundTickTest, FadingOutAllSlotsLeavesThoseAlreadyFading) {
  // The three slots cover the cases: active, already fading and free. Only the first may change.
  // Restarting the age of slot 1 or touching the mode of free slot 2 would show up below.
  Slot(0)->active = 1, Slot(0)->mode = kSoundTracked, Slot(0)->age = 9;
  Slot(1)->active = 1, Slot(1)->mode = kSoundFadingOut, Slot(1)->age = 9;
  Slot(2)->mode = kSoundPlain, Slot(2)->age = 9;
  FadeOutAllSoundSlots();
  EXPECT_EQ(Slot(0)->mode, kSoundFadingOut);
  EXPECT_EQ(Slot(0)->age, 0);
  EXPECT_EQ(Slot(1)->age, 9);
  EXPECT_EQ(Slot(2)->mode, kSoundPlain);
}

}  // namespace
}  // namespace lifted
