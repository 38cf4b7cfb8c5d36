// An effect that the game asks for, through its own sound code, the SIF and the host's driver, as
// the capture hears it.
#include "audio/driver/install.h"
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

}  // namespace
}  // namespace lifted
