// Sequences, from the driver's RPC to the captured WAV.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/environment.h"
#include "runtime/iop/vm.h"
#include "support/sound/sound_rig.h"

namespace test {
namespace {

using testing::DoubleNear;
using testing::Pointwise;

// A note waits for the next tick, and the first tick comes one period after the start.
constexpr double kTick = 0.0045;

// Key 60 sounds at kToneHertz and twelve keys double it, so key 72 gives 2 * kToneHertz.
double Hertz(int key) { return kToneHertz * std::exp2((key - 60) / 12.0); }

class Sequence : public testing::Test {
 protected:
  void SetUp() override {
    rig.Init();
    // Program 1's tone has its root at 48, so key 48 plays there at the pitch that key 60 has in
    // program 0.
    rig.LoadBank(0, BankBuilder().Add(0, {}).Add(1, {.root_note = 48}).Build());
    rig.Call(0x40);
  }

  // The song has to be attached (0x2000) before it is started (0x2030). A failed ASSERT leaves
  // only this helper, and the test's body goes on.
  void Play(const Bytes& song, u32 count = 1) {
    ASSERT_EQ(rig.Call(0x2000, {0, PutInIop(song)}), 0);
    ASSERT_EQ(rig.Call(0x2030, {0, count}), 0);
  }

  // Finishing the rig ends the recording, so this comes last in a test. Pointwise also compares
  // the lengths, so an extra or missing onset fails too.
  void ExpectOnsets(const std::vector<double>& times) {
    EXPECT_THAT(Onsets(rig.Finish().Channel(0)), Pointwise(DoubleNear(kTick), times));
  }

  bool IsActive() { return rig.Call(0x2010, {0}) == 1; }

  static SequenceBuilder Song() { return SequenceBuilder().Program(0, 0); }

  SoundRig rig;
};

class Engines : public testing::TestWithParam<const char*> {};
INSTANTIATE_TEST_SUITE_P(Both, Engines, testing::Values("0", "1"));

TEST_P(Engines, AMelodyHasItsPitchesAtItsTimes) {
  // The variable is set before the rig exists, so that the engine is already chosen when the
  // driver starts.
  platform::SetEnv("GV2_SOUND_SPU2", GetParam());
  SoundRig rig;
  rig.Init();
  rig.LoadBank(2, BankBuilder().Add(5, {}).Build());
  const int keys[] = {60, 59, 67, 41, 79};
  SequenceBuilder song;
  song.Program(3, 5);
  for (const int key : keys) {
    // A note and its wait make 480 ticks, which last 0.5 s at first. The halved tempo comes just
    // before the third note, so the steps from there on are 0.25 s: 1, 1.25, 1.5.
    if (key == 67) song.Tempo(250'000);
    song.Note(3, key, 360).Wait(120);
  }
  ASSERT_EQ(rig.Call(0x2000, {2, PutInIop(song.Build())}), 0);
  ASSERT_EQ(rig.Call(0x2030, {2, 1}), 0);
  rig.Call(0x1080);
  rig.Run(2);
  EXPECT_EQ(rig.Call(0x2010, {2}), 0);

  const Recording wav = rig.Finish();
  EXPECT_NEAR(wav.frames(), 96000, 1);
  const std::vector<double> times = {0, 0.5, 1, 1.25, 1.5};
  EXPECT_THAT(Onsets(wav.Channel(0)), Pointwise(DoubleNear(kTick), times));
  for (size_t i = 0; i < times.size(); ++i) {
    const double hertz = Frequency(wav.Channel(1, times[i] + 0.01, times[i] + 0.18));
    // An octave is 1200 cents, so the same tolerance suits low and high keys.
    EXPECT_NEAR(1200 * std::log2(hertz / Hertz(keys[i])), 0, 3) << "cents, key " << keys[i];
  }
  // The first note lasts 360 of its 480 ticks, or 0.375 s: it is still loud just before that, and
  // silent from just after it until the second note at 0.5 s.
  EXPECT_GT(Peak(wav.Channel(0, 0.36, 0.37)), 5000);
  EXPECT_EQ(Peak(wav.Channel(0, 0.385, 0.495)), 0);
}

TEST_F(Sequence, NestedLoopsCountAfreshEachTime) {
  // The count at a loop's end is the number of jumps back: 2 plays the inner body three times, 0.1
  // s apart. The 192 ticks after it put the second outer pass at 0.5 s. An inner counter that was
  // not reset would lose the onsets at 0.6 and 0.7.
  SequenceBuilder song = Song().LoopStart(1).LoopStart(2);
  Play(song.Note(0, 60, 48).Wait(48).LoopEnd(2, 2).Wait(192).LoopEnd(1, 1).Build());
  rig.Run(1.5);
  ExpectOnsets({0, 0.1, 0.2, 0.5, 0.6, 0.7});
}

TEST_F(Sequence, ALoopResumesAsItsStartWasWritten) {
  // The start has no delta time after it and the end has one; the body leans on running status.
  SequenceBuilder song = Song().Control(0, 99, 0).Event({6, 0x80 | 3}).Event({11, 127});
  // {60, 0} has no status byte: it is a note-on of velocity 0, which ends the note. A pass takes
  // 48 + 144 ticks, or 0.2 s, and the count of 0 at the loop's end repeats it without limit.
  Play(song.Event({0x90, 60, 127}).Wait(48).Event({60, 0}).Wait(144).LoopEnd(3, 0).Build());
  rig.Run(0.7);
  EXPECT_TRUE(IsActive());
  ExpectOnsets({0, 0.2, 0.4, 0.6});
}

TEST_F(Sequence, RepeatsAsOftenAsAsked) {
  // One pass is 192 ticks, or 0.2 s, so three end at 0.6 s: between the two checks, at 0.55 and
  // 1.05 s.
  Play(Song().Note(0, 60, 48).Wait(144).Build(), 3);
  rig.Run(0.55);
  EXPECT_TRUE(IsActive());
  rig.Run(0.5);
  EXPECT_FALSE(IsActive());
  EXPECT_EQ(Onsets(rig.Finish().Channel(0)).size(), 3u);
}

TEST_F(Sequence, PauseKeepsThePlaceAndStopRewinds) {
  // The second note is due 0.3 s into the song. The pause from 0.1 to 0.5 s moves it to 0.7 s, and
  // the cut first note does not sound again on resuming. After the stop at 1.0 s, the same resume
  // call starts from the first note.
  Play(Song().Note(0, 60, 192).Wait(96).Note(0, 72, 48).Wait(9600).Build());
  rig.Run(0.1);
  rig.Call(0x2050, {0});
  rig.Run(0.4);
  EXPECT_TRUE(IsActive());
  rig.Call(0x2060, {0});
  rig.Run(0.5);
  rig.Call(0x2040, {0});
  EXPECT_FALSE(IsActive());
  rig.Call(0x2060, {0});
  rig.Run(0.1);
  const Recording wav = rig.Finish();
  EXPECT_THAT(Onsets(wav.Channel(0)), Pointwise(DoubleNear(kTick), {0.0, 0.7, 1.0}));
  EXPECT_EQ(Peak(wav.Channel(0, 0.11, 0.69)), 0);
}

TEST_F(Sequence, ResumingTheDriverSendsProgramAndVolumeAgain) {
  // The messages sent while the driver is held change the channel to program 0 at full volume.
  // Unless the song's own settings are sent again, key 48 would sound an octave too low and about
  // four times too loud. The hold lasts 0.1 s, so the note starts at 0.3 s instead of 0.2 s.
  Play(SequenceBuilder().Program(0, 1).Control(0, 7, 32).Wait(192).Note(0, 48, 192).Build());
  rig.Run(0.1);
  rig.Call(0x50);
  rig.Send(0, {0xC0, 0, 0xB0, 7, 127});
  rig.Run(0.1);
  rig.Call(0x40);
  rig.Run(0.3);
  const Pcm note = rig.Finish().Channel(0, 0.32, 0.48);
  EXPECT_NEAR(Frequency(note), kToneHertz, 1);
  EXPECT_NEAR(Peak(note), 14000 * (32 * 127 * 527 / 256.0) / 0x4000, 300);
}

TEST_F(Sequence, SpeedIsHeldWithinItsLimits) {
  Play(Song().Note(0, 60, 480).Wait(480).Note(0, 60, 480).Build());
  // At normal speed the second note comes after 960 ticks, or 1 s. The limit is 2184 / 256, about
  // 8.5 times as fast, so it comes at 0.117 s; unlimited, 0xFFFF would bring it within 4 ms.
  rig.Call(0x2080, {0, 0xFFFF});
  rig.Run(0.3);
  ExpectOnsets({0, 256.0 / 2184});
}

TEST_F(Sequence, ChannelsCanBeRoutedAndPansCentred) {
  rig.LoadBank(1, BankBuilder().Add(0, {.root_note = 72}).Build());
  // Controller 32 picks the bank. In bank 1 the root is 72, so key 60 sounds an octave low; bank 5
  // was never loaded, so the second note is silent and one onset remains.
  SequenceBuilder song = SequenceBuilder().Control(0, 32, 1).Program(0, 0).Control(0, 10, 0);
  rig.Call(0xC0, {0});
  Play(song.Note(0, 60, 96).Wait(96).Control(0, 32, 5).Note(0, 60, 96).Build());
  rig.Call(0xC0, {1});
  rig.Run(0.4);
  const Recording wav = rig.Finish();
  EXPECT_NEAR(Frequency(wav.Channel(0, 0.01, 0.09)), kToneHertz / 2, 1);
  // The song pans hard left, so equal peaks show that the pan was overridden.
  EXPECT_NEAR(Peak(wav.Channel(1)), Peak(wav.Channel(0)), Peak(wav.Channel(0)) * 0.03);
  EXPECT_EQ(Onsets(wav.Channel(0)).size(), 1u);
}

TEST_F(Sequence, WhatIsNoSequenceIsRefused) {
  const Bytes good = Song().Build();
  for (const size_t damaged : {0, 8, 16, 39, 48}) {
    Bytes song = good;
    song[damaged] ^= 0xFF;
    EXPECT_EQ(rig.Call(0x2000, {0, PutInIop(song)}), 1) << damaged;
    // Nothing was attached, so there is nothing to resume.
    EXPECT_EQ(rig.Call(0x2060, {0}), -1);
  }
  EXPECT_EQ(rig.Call(0x2000, {4, PutInIop(good)}), 1);
}

TEST_F(Sequence, ADamagedSongStopsAndIsNotRepeated) {
  const auto after_a_note = [] { return Song().Event({0x90, 60, 127}).Wait(48); };
  // In order: a status that a song cannot hold, a tempo of two bytes instead of three, a length
  // far beyond the song, a length with too many bytes, and an endless loop that takes no time. The
  // last loop does advance, but at tempo 0.
  const Bytes songs[] = {
      after_a_note().Event({0xF3, 0}).Build(),
      after_a_note().Event({0xFF, 0x51, 2, 0, 0}).Build(),
      after_a_note().Event({0xF7, 0xFF, 0xFF, 0xFF, 0x7F}).Build(),
      after_a_note().Event({0xF7, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0}).Build(),
      after_a_note().LoopStart(0).LoopEnd(0, 0).Build(),
      // Half a million ticks of the song to each of the driver's.
      after_a_note().Tempo(0).LoopStart(0).Wait(1).LoopEnd(0, 0).Build(),
  };
  for (const Bytes& song : songs) {
    Play(song, 0);
    rig.Run(0.2);
    // A queue that the song flooded had no room for its last note-off.
    rig.Call(0x1030, {0});
    rig.Run(0.05);
  }
  // Each song gets 0.25 s and one onset: its note is heard once, and no song stops the next from
  // playing.
  ExpectOnsets({0, 0.25, 0.5, 0.75, 1, 1.25});
}

TEST_F(Sequence, ReadingStopsAtTheEndOfIopMemory) {
  Bytes song = Song().Event({0x90, 60, 127}).Wait(48).Event({0xF7, 0}).Build();
  // The cut leaves the last delta time in place but puts the status byte it leads to at 0x200000,
  // the first address past the memory. A reader that wrapped round to address 0 would find the
  // note-on for key 72 there and play it.
  song.resize(std::ranges::find(song, 0xF7) - song.begin());
  const u32 address = 0x200000 - song.size();
  ps2host::iop::GetVm().WriteBytes(address, song);
  ps2host::iop::GetVm().WriteBytes(0, Bytes{0x90, 72, 127, 0x7F});
  ASSERT_EQ(rig.Call(0x2000, {0, address}), 0);
  rig.Call(0x2030, {0, 1});
  rig.Run(0.1);
  const Recording wav = rig.Finish();
  EXPECT_GT(Peak(wav.Channel(0, 0, 0.05)), 0);
  EXPECT_EQ(Peak(wav.Channel(0, 0.06)), 0);
}

}  // namespace
}  // namespace test
