// The music track's upkeep and switching, with the driver client stubbed.
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Holds the music state with four loaded tracks and records what the track code asks of the driver
// client: plays, stops and status queries. `playing` is the status given to every query, so a test
// ends a track by setting it to 0.
class MusicTest : public GameTest {
 protected:
  MusicTest() {
    InitSoundStatePointers();
    MusicStatePointer = &SoundStateBlock;
    StubPending();
    // Track t gets stream 10 + t, so a recorded stream number names its track: 12 is track 2.
    for (i32 t = 0; t < 4; ++t) SoundStateBlock->track_stream[t] = 10 + t;
  }

  const Calls<i32, i32>& plays = Stub(PlaySoundSequence);
  const Calls<i32>& stops = Stub(StopSoundSequence);
  i32 playing = 1;
  const Calls<i32>& queries = Stub(GetSoundSequenceStatus, [this](i32) { return playing; });
};

TEST_F(MusicTest, AnEndedTrackStartsAgainAndARunningFadeSpeedsUp) {
  const auto& fades = Stub(UpdateBgmFade);
  // With no current track the upkeep returns before the fade, and the single query checked further
  // down shows that it asked for no status either.
  SoundStateBlock->current_track = -1;
  KeepBgmTrackPlaying();
  EXPECT_TRUE(fades.empty());

  SoundStateBlock->current_track = 2, SoundStateBlock->fade_rate = 3;
  KeepBgmTrackPlaying();
  // A fade rate that is already nonzero goes up by one on this tick, from 3 to 4.
  EXPECT_EQ(SoundStateBlock->fade_rate, 4);
  EXPECT_THAT(queries, ElementsAre(FieldsAre(12)));
  EXPECT_TRUE(plays.empty());
  EXPECT_EQ(fades.size(), 1u);

  playing = 0;
  KeepBgmTrackPlaying();
  EXPECT_THAT(plays, ElementsAre(FieldsAre(12, 1)));
  EXPECT_EQ(SoundStateBlock->track_started[2], 1);
  EXPECT_EQ(fades.size(), 3u);  // twice in the tick that restarts
}

TEST_F(MusicTest, ASwitchStepsRoundTheTracksOrTogglesTheFirstTwo) {
  // Selection 1 steps round all four tracks, wrapping both ways: 3 + 1 gives 0, and 0 - 1 gives 3.
  SoundStateBlock->track_selection = 1;
  SoundStateBlock->current_track = 3, SoundStateBlock->fade_rate = 5;
  SwitchBgmTrack(1);
  EXPECT_EQ(SoundStateBlock->current_track, 0);
  EXPECT_EQ(SoundStateBlock->fade_rate, 0);
  EXPECT_EQ(SoundStateBlock->track_started[0], 1);
  SwitchBgmTrack(-1);
  EXPECT_EQ(SoundStateBlock->current_track, 3);
  EXPECT_THAT(stops, ElementsAre(FieldsAre(13), FieldsAre(10)));
  EXPECT_THAT(plays, ElementsAre(FieldsAre(10, 1), FieldsAre(13, 1)));

  // Selection 2 swaps tracks 0 and 1 and goes to 0 from any other, here from 3, even with a step
  // of 0.
  SoundStateBlock->track_selection = 2;
  SwitchBgmTrack(0);
  EXPECT_EQ(SoundStateBlock->current_track, 0);
  SwitchBgmTrack(0);
  EXPECT_EQ(SoundStateBlock->current_track, 1);

  // Another selection stops the track and plays nothing; a track not playing is left alone.
  SoundStateBlock->track_selection = 7;
  SwitchBgmTrack(1);
  // Four switches have each stopped one track and played another; the fifth only stops, hence 4
  // plays and 5 stops.
  EXPECT_EQ(plays.size(), 4u);
  EXPECT_EQ(stops.size(), 5u);
  playing = 0;
  EXPECT_EQ(SwitchBgmTrack(1), 0);
  EXPECT_EQ(stops.size(), 5u);
}

TEST_F(MusicTest, SilencingStopsTheEffectsAndTheThreeBankSlotsTracks) {
  const auto& calls = Stub(SoundDriverCall);
  Stub(StopAllSoundSlots), Stub(ClearSoundSlots), Stub(GsWaitVerticalBlank),
      Stub(FlushVoiceCommands);
  // The first flush sends the stops of the effects before the sequences are stopped, and the slots
  // are cleared after the second flush.
  SilenceSounds();
  EXPECT_THAT(StubCallNames(),
              ElementsAre("StopAllSoundSlots", "FlushVoiceCommands", "GsWaitVerticalBlank",
                          "GsWaitVerticalBlank", "SoundDriverCall", "SoundDriverCall",
                          "SoundDriverCall", "FlushVoiceCommands", "ClearSoundSlots",
                          "GsWaitVerticalBlank", "GsWaitVerticalBlank"));
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(std::get<1>(calls[0]), 0x1030);
}

}  // namespace
}  // namespace lifted
