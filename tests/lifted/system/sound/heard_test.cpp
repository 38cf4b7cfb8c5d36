// An effect that the game asks for, through its own sound code, the SIF and the host's driver, as
// the capture hears it.
#include <cmath>
#include "audio/driver/install.h"

#include "lifted/records/profile.h"
#include "lifted/script/sounds/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/sif/routines.h"
#include "lifted/system/sound/driver_state.h"
#include "port/wiring/audio.h"
#include "support/runtime/runtime_test.h"
#include "support/sound/builders.h"

namespace lifted {
namespace {

constexpr i32 kGameSlot = 4;
constexpr i32 kEffect = 37;    // an id of the game's table
constexpr u32 kProgram = 5;    // its sound in the bank
constexpr i32 kLoudest = 127;  // the request's volume, with the default priority
constexpr u64 kRequestFrame = 30, kLastFrame = 60;

using SoundHeard = RuntimeTest;

TEST_F(SoundHeard, AnEffectRequestIsHeardInTheCapture) {
  const std::string wav = card / "sound.wav";
  options.audio_wav = wav;
  gv2::sound::InstallSoundDriver();
  ps2host::StartAudio(options);
  // The script's sound points are another module's; nothing here has any.
  Stub(UpdateSoundPoints);
  Stub(UpdateSoundHeights);

  const test::Bank bank = test::BankBuilder().Add(kProgram, {.root_note = 60}).Build();
  const Ptr<void> header = NewBytes(bank.header.size());
  const Ptr<void> body = NewBytes(bank.samples.size());
  Plant(header, bank.header);
  Plant(body, bank.samples);

  i32 slot = -1;
  Run([&] {
    SifRpcInit(0);  // as the game's start-up does first
    StartSoundSystem();
    SoundStateBlock->game_bank = UploadSoundBank(kGameSlot, header, i32(bank.header.size()), body,
                                                 i32(bank.samples.size()), 0);
    while (SoundUploadPoll() == 0) {
    }
    (&GameSoundCodes[0])[kEffect] = i16(kProgram + 1);
    while (Frame() < kLastFrame) {
      GsWaitVerticalBlank(0);
      if (Frame() == kRequestFrame) slot = PlaySoundEffect(kEffect, kLoudest);
      SoundTick();
    }
  });
  ps2host::StopAudio();

  EXPECT_EQ(SoundStateBlock->game_bank, 0);  // the first bank slot
  EXPECT_EQ(SoundDriverStateBlock->banks[0]->driver_slot, kGameSlot);
  EXPECT_EQ(slot, 0);
  const test::Recording heard = test::ReadWav(wav);
  const double seconds = double(heard.frames()) / 48000;
  ASSERT_GT(seconds, 0.8);
  for (const u32 channel : {0u, 1u}) {
    // Silence until the request, half a second in, and from then on the bank's tone.
    const test::Pcm pcm = heard.Channel(channel);
    const std::vector<double> onsets = test::Onsets(pcm);
    ASSERT_EQ(onsets.size(), 1u) << channel;
    EXPECT_NEAR(onsets[0], kRequestFrame * 0.016683, 0.02) << channel;
    EXPECT_EQ(test::Peak(heard.Channel(channel, 0, onsets[0] - 0.02)), 0) << channel;
    const test::Pcm tone = heard.Channel(channel, onsets[0] + 0.05);
    EXPECT_GT(test::Peak(tone), 2000) << channel;
    EXPECT_NEAR(test::Frequency(tone), test::kToneHertz, 3) << channel;
  }
}

// The menus' music: a sequence on the driver's first player with its bank in slot 0, started by the
// music code and started again by the sound tick each time it ends.
TEST_F(SoundHeard, TheMenusMusicIsHeardAndStartsAgainWhenItEnds) {
  const std::string wav = card / "sound.wav";
  options.audio_wav = wav;
  gv2::sound::InstallSoundDriver();
  ps2host::StartAudio(options);
  Stub(UpdateSoundPoints);
  Stub(UpdateSoundHeights);

  const test::Bank bank = test::BankBuilder().Add(kProgram, {.root_note = 60}).Build();
  // A fifth above the root for a quarter of a second, then as long a rest.
  const test::Bytes song =
      test::SequenceBuilder().Program(0, kProgram).Note(0, 67, 240).Wait(240).Build();
  const Ptr<void> header = NewBytes(bank.header.size());
  const Ptr<void> body = NewBytes(bank.samples.size());
  const Ptr<void> sequence = NewBytes(song.size());
  Plant(header, bank.header);
  Plant(body, bank.samples);
  Plant(sequence, song);
  PlayerProfiles[0]->options->music_volume = 127;

  constexpr u64 kPlayFrame = 20, kEnd = 110;
  Run([&] {
    SifRpcInit(0);
    StartSoundSystem();
    MusicStatePointer->music_bank[0] =
        UploadSoundBank(0, header, i32(bank.header.size()), body, i32(bank.samples.size()), 0);
    while (SoundUploadPoll() == 0) {
    }
    MusicStatePointer->track_stream[0] =
        UploadSoundSequence(0, MusicStatePointer->music_bank[0], sequence, i32(song.size()));
    while (SoundUploadPoll() == 0) {
    }
    while (Frame() < kEnd) {
      GsWaitVerticalBlank(0);
      if (Frame() == kPlayFrame) PlayBgmTrack();
      SoundTick();
    }
  });
  ps2host::StopAudio();

  EXPECT_EQ(MusicStatePointer->track_stream[0], 0);
  EXPECT_EQ(SoundDriverStateBlock->sequences[0]->player, 0);
  const test::Pcm left = test::ReadWav(wav).Channel(0);
  const std::vector<double> onsets = test::Onsets(left);
  ASSERT_GE(onsets.size(), 2u);
  EXPECT_NEAR(onsets[0], kPlayFrame * 0.016683, 0.02);
  // Each pass is half a second, and the tick that sees the end starts the next.
  EXPECT_NEAR(onsets[1] - onsets[0], 0.5, 0.04);
  const test::Pcm note = test::ReadWav(wav).Channel(0, onsets[0] + 0.02, onsets[0] + 0.2);
  EXPECT_GT(test::Peak(note), 2000);
  EXPECT_NEAR(test::Frequency(note), test::kToneHertz * std::exp2(7 / 12.0), 3);
}

}  // namespace
}  // namespace lifted
