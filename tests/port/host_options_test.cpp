#include "port/host_options.h"

#include <gmock/gmock.h>

#include "base/text.h"
#include "port/host_command_line.h"
#include "support/log/log_capture.h"

namespace ps2host {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

std::vector<std::string> Words(std::string_view line) {
  const auto words = Split(line, ' ');
  return {words.begin(), words.end()};
}

HostOptions Parse(std::string_view line) { return ParseHostOptions(Words(line)).value(); }

TEST(HostOptions, ValuesReachTheirFields) {
  const HostOptions options = Parse(
      "first.elf --game=a=b.iso --memcard cards --no-memcard --data --trace second.elf "
      "--watch 0x100 --watch ABC --timeout 7 --vu-snapshot vu.bin 7 9 --gpu-show --sample-from 3");
  EXPECT_EQ(options.executable, "second.elf");
  EXPECT_EQ(options.disc, "a=b.iso");
  EXPECT_EQ(options.memcard, "");
  EXPECT_EQ(options.data, "--trace");
  EXPECT_FALSE(options.trace);
  EXPECT_THAT(options.watch, ElementsAre(0x100, 0xABC));
  EXPECT_EQ(options.timeout, 7);
  EXPECT_EQ(std::tie(options.vu_snapshot, options.vu_snapshot_frame, options.vu_snapshot_run),
            std::tuple("vu.bin", 7, 9u));
  EXPECT_TRUE(options.gpu_shadow && options.gpu_shadow_rtt && options.sample && !options.gpu);
  EXPECT_THAT(*Parse("--gs-replay in.bin out --never-looked-at").gs_replay,
              FieldsAre("in.bin", "out"));
}

TEST(HostOptions, ScriptsAreTakenApartAndMalformedOnesSkipped) {
  test::LogCapture log;
  const HostOptions options = Parse(
      "--press cross@100 --press up@1-2:0 --press l1@3:999 --key tab@4-9 --key tab --key q@9-4 "
      "--setting-at mail=a@b@60 --setting-at vsync=on --setting-at a@1=b");
  EXPECT_THAT(options.presses, ElementsAre(FieldsAre("cross", 100, 105, 255),
                                           FieldsAre("up", 1, 2, 1), FieldsAre("l1", 3, 8, 255)));
  EXPECT_THAT(options.keys, ElementsAre(FieldsAre("tab", 4, 9, "tab@4-9")));
  EXPECT_THAT(options.scheduled_settings, ElementsAre(FieldsAre("mail", "a@b", 60)));
  EXPECT_EQ(log.Take(),
            "--key tab: KEY@FROM[-TO]\n--key q@9-4: KEY@FROM[-TO]\n"
            "--setting-at vsync=on: KEY=VALUE@FRAME\n"
            "--setting-at a@1=b: KEY=VALUE@FRAME\n");
  EXPECT_EQ(Parse("--fast-until 600").fast_multiplier, 8u);
  EXPECT_EQ(Parse("--fast-until 600:0").fast_multiplier, 1u);
}

TEST(HostOptions, UsageErrorsNameTheOptionAndStartNothing) {
  const std::pair<const char*, const char*> cases[] = {
      {"game --disc x --budget", "--budget needs a value\nusage: game "},
      {"game --timeout", "--timeout needs a value\n"},
      {"game --disc x --timeout 0", "--timeout 0: a number of seconds above 0\n"},
      {"game --disc x --timeout -5", "--timeout -5: a number of seconds above 0\n"},
      {"game --disc x --until-frame 0", "--until-frame 0: a frame number above 0\n"},
      {"game --disc x -x", "unknown option -x\n"},
      {"game -", "unknown option -\n"},
      {"game --disc x --limit=3", "unknown option --limit=3\n"},
      {"game --disc x --vu-snapshot a 1", "--vu-snapshot needs 3 values\n"},
      {"game --disc x --press start", "--press start: BUTTON@FROM[-TO][:PRESSURE]"},
      {"game --disc x --press up@9-2", "--press up@9-2: BUTTON@FROM[-TO][:PRESSURE]"},
      {"game --disc x --setting vsync", "--setting vsync: KEY=VALUE\n"},
      {"game --disc x --limit 3x", "--limit: \"3x\" is not a number"},
      {"game --disc x --timeout 4294967296", "--timeout: \"4294967296\" is not a number"},
      {"game --disc x --peek 0xG", "--peek: \"0xG\" is not a number"},
      {"game --disc x --press cross@", "--press: \"\" is not a number"},
      {"game --launcher", "usage: game <executable from the game disc> | --disc <image> "},
  };
  test::LogCapture log;
  for (const auto& [line, message] : cases) {
    EXPECT_EQ(ParseHostCommandLine(Words(line)), 64);
    EXPECT_THAT(log.Take(), testing::StartsWith(message));
  }
}

TEST(HostOptions, CoresAreACountOrAMask) {
  const std::pair<const char*, u64> cases[] = {{"4", 0xF}, {"0X30", 0x30}, {"63", ~u64{0} >> 1},
                                               {"0", 0},   {"64", 0},      {"-1", 0}};
  for (const auto& [text, mask] : cases) EXPECT_EQ(CoreMaskOf(text), mask) << text;
}

}  // namespace
}  // namespace ps2host
