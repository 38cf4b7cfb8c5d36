// The host run's sound when the system has no device to give it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/environment.h"
#include "port/wiring/audio.h"
#include "runtime/iop/sound/sound_state.h"
#include "support/files/scratch.h"
#include "support/log/log_capture.h"
#include "support/sound/samples.h"

namespace ps2host {
namespace {

TEST(AudioWiring, WithoutADeviceRunsSilentSaysSoAndStillRecords) {
  // SDL has no driver of that name, so no device opens.
  platform::SetEnv("SDL_AUDIO_DRIVER", "absent");
  const test::ScratchDirectory directory;
  const std::string wav = directory / "sound.wav";
  test::LogCapture log;
  const std::vector<std::string> arguments = {"--audio", "--audio-wav", wav};
  StartAudio(ParseHostOptions(arguments).value());
  EXPECT_EQ(log.Take(), "no sound device: running silent\n");

  const test::Pcm mono = test::Sine(1000, 10000, 4800);
  test::Pcm tone;
  for (const i16 sample : mono) tone.insert(tone.end(), {sample, sample});
  ASSERT_TRUE(iop::GetSoundState().sink);
  iop::GetSoundState().sink(tone.data(), 4800);
  StopAudio();
  const test::Recording recording = test::ReadWav(wav);
  EXPECT_EQ(recording.frames(), 4800u);
  EXPECT_NEAR(test::Frequency(recording.Channel(0)), 1000, 5);
}

}  // namespace
}  // namespace ps2host
