// Voice transfers that do not fit, in both engines: the game is told what it always is, and the log
// says what was wrong.

#include <gtest/gtest.h>

#include "audio/dsp/register_code.h"
#include "audio/mixer/commands.h"
#include "platform/environment.h"
#include "support/log/log_capture.h"

namespace gv2::sound::mixer {
namespace {

using ps2host::audio::TransferMode;

class Transfers : public testing::TestWithParam<const char*> {};
INSTANTIATE_TEST_SUITE_P(BothEngines, Transfers, testing::Values("0", "1"));

TEST_P(Transfers, ThatDoNotFitAreLoggedAndAnsweredAsEver) {
  platform::SetEnv("GV2_SOUND_SPU2", GetParam());
  SelectMixer();
  InitMixer();
  test::LogCapture log;

  EXPECT_EQ(TransferVoiceData(0, TransferMode::kWrite, 0x1FFF00, 0x1000, 0x1000), 0x1000u);
  EXPECT_EQ(TransferVoiceData(0, TransferMode::kWrite, 0x1000, 0x1FFF80, 0x100), 0x100u);
  EXPECT_EQ(TransferVoiceData(0, TransferMode::kWrite | TransferMode::kWithoutDma, 0x1000, 0x1FFF80,
                              0x100),
            0u);
  EXPECT_EQ(
      log.Take(),
      "[host] sound: a voice transfer of 0x1000 bytes at 0x1FFF00 leaves IOP memory and is "
      "ignored\n"
      "[host] sound: a voice transfer of 0x100 bytes at 0x1FFF80 wraps around sound memory\n");
}

}  // namespace
}  // namespace gv2::sound::mixer
