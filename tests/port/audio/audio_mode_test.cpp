// The audio mode of the settings reaches the sound device when it starts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/mixer/audio_mode.h"
#include "base/settings.h"
#include "port/wiring/audio.h"
#include "runtime/iop/sound/sound_state.h"
#include "support/log/log_capture.h"

namespace ps2host {
namespace {

using gv2::sound::mixer::AudioMode;
using gv2::sound::mixer::CurrentAudioMode;

TEST(AudioWiring, TheHostDriverStartsInTheModeThatTheSettingsRead) {
  test::LogCapture log;
  const std::vector<std::string> arguments;
  // Read after the driver was installed, as pc_settings.ini is.
  Settings::SetUnsaved("audio_mode", "surround_51");

  iop::GetSoundState().host_driver_mode = false;  // The game's own sound modules.
  StartAudio(ParseHostOptions(arguments).value());
  EXPECT_EQ(CurrentAudioMode(), AudioMode::kStereo);
  StopAudio();

  iop::GetSoundState().host_driver_mode = true;
  StartAudio(ParseHostOptions(arguments).value());
  EXPECT_EQ(CurrentAudioMode(), AudioMode::kSurround51);
  StopAudio();
}

}  // namespace
}  // namespace ps2host
