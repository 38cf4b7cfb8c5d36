/*
 * Checks how a command line's words become a HostOptions, and what the user is told when they
 * cannot. Accepted lines go through ParseHostOptions, and the tests compare the fields it fills.
 * Refused lines go through ParseHostCommandLine, which must log the mistake and return 64, or
 * through ParseHostOptions with a string that receives the mistake. The larger tests are tables of
 * texts around the edges of each option's range, so a change to the accepted syntax shows up as a
 * row here.
 */
#include "port/host_options.h"

#include <gmock/gmock.h>

#include "base/text.h"
#include "port/host_command_line.h"
#include "support/log/log_capture.h"

namespace ps2host {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

// Splits at each single space, and the refusal cases below rely on it: two spaces in a row, or one
// at the end, make an empty argument. "--disc  game.elf" thus gives --disc an empty value, which
// is a different mistake from giving it none.
std::vector<std::string> Words(std::string_view line) {
  const auto words = Split(line, ' ');
  return {words.begin(), words.end()};
}

// For lines that must be accepted: value() throws on a refused one, which fails the calling test.
HostOptions Parse(std::string_view line) { return ParseHostOptions(Words(line)).value(); }

TEST(HostOptions, ValuesReachTheirFields) {
  // The line puts options in each other's way. The second executable replaces the first, --game=
  // is cut at its first '=' so that the path keeps the other, and --no-memcard undoes the
  // --memcard before it. --data takes the next word whatever it looks like, so "--trace" becomes a
  // directory and tracing stays off.
  const HostOptions options = Parse(
      "first.elf --game=a=b.iso --memcard cards --no-memcard --data --trace second.elf "
      "--watch 0x100 --watch ABC --timeout 7 --vu-snapshot vu.bin 7 9 --gpu-show --sample-from 3");
  EXPECT_EQ(options.executable, "second.elf");
  EXPECT_EQ(options.disc, "a=b.iso");
  EXPECT_EQ(options.memcard, "");
  EXPECT_EQ(options.data, "--trace");
  EXPECT_FALSE(options.trace);
  // A repeated --watch adds to the list. Addresses are hexadecimal with or without the 0x, so ABC
  // is 0xABC.
  EXPECT_THAT(options.watch, ElementsAre(0x100, 0xABC));
  EXPECT_EQ(options.timeout, 7);
  EXPECT_EQ(std::tie(options.vu_snapshot, options.vu_snapshot_frame, options.vu_snapshot_run),
            std::tuple("vu.bin", 7, 9u));
  // --gpu-show turns on both shadow fields but not gpu itself, and --sample-from turns on sampling
  // without a further option.
  EXPECT_TRUE(options.gpu_shadow && options.gpu_shadow_rtt && options.sample && !options.gpu);
  // Parsing ends after the two values of --gs-replay, so the unknown option behind them is no
  // mistake.
  EXPECT_THAT(*Parse("--gs-replay in.bin out --never-looked-at").gs_replay,
              FieldsAre("in.bin", "out"));
}

TEST(HostOptions, ScriptsAreTakenApart) {
  const HostOptions options = Parse(
      "--press cross@100 --press up@1-2:0 --press l1@3:999 --press pad2:up@7 --press ls_up@8 "
      "--key tab@4-9 --key 0x78@5 "
      "--mouse 3:0.5,0.25,R --mouse 4:1,0 --setting-at mail=a@b@60");
  // The fields are button, first frame, last frame and pressure. Without an end the press lasts
  // until five frames after its start, so 100 gives 105. Pressure is 255 when left out and is
  // brought into 1 to 255 otherwise: 0 becomes 1 and 999 becomes 255.
  EXPECT_THAT(options.presses,
              ElementsAre(FieldsAre("cross", 100, 105, 255), FieldsAre("up", 1, 2, 1),
                          FieldsAre("l1", 3, 8, 255), FieldsAre("pad2:up", 7, 12, 255),
                          FieldsAre("ls_up", 8, 13, 255)));
  // Keys get the same five frames when no end is given, and each entry also keeps its text as it
  // was written.
  EXPECT_THAT(options.keys,
              ElementsAre(FieldsAre("tab", 4, 9, "tab@4-9"), FieldsAre("0x78", 5, 10, "0x78@5")));
  // Mouse events stay text here, although parsing has already checked their form, as the refused
  // ones below show.
  EXPECT_THAT(options.mouse_events, ElementsAre("3:0.5,0.25,R", "4:1,0"));
  // The name ends at the first '=' and the frame begins after the last '@', so a value may itself
  // hold an '@': "mail=a@b@60" sets mail to "a@b" at frame 60.
  EXPECT_THAT(options.scheduled_settings, ElementsAre(FieldsAre("mail", "a@b", 60)));
  // The multiplier is 8 when left out, and 0 is raised to 1.
  EXPECT_EQ(Parse("--fast-until 600").fast_multiplier, 8u);
  EXPECT_EQ(Parse("--fast-until 600:0").fast_multiplier, 1u);
}

// Below them the values stand for none; these are the first that are values.
TEST(HostOptions, CountsAndFramesBeginAtZero) {
  const HostOptions options = Parse(
      "--budget 0 --limit 0 --frames-every 0 --frames-from 0 --frames-limit 0 --gs-trace-frame 0 "
      "--gs-dump-frame 0 --sample-from 0 --vu-snapshot v 0 1");
  // The snapshot's last value, its number of runs, is 1 and is not compared here, since a run
  // count of 0 is refused.
  EXPECT_EQ(std::tie(options.budget, options.limit, options.frames_every, options.frames_from,
                     options.frames_limit, options.gs_trace_frame, options.gs_dump_frame,
                     options.sample_from, options.vu_snapshot_frame),
            std::tuple(0, 0, 0, 0, 0, 0, 0, 0, 0));
}

TEST(HostOptions, UsageErrorsNameTheOptionAndStartNothing) {
  // Each line is paired with the beginning of what must be logged. The first word, "game", is the
  // program's name as the usage text repeats it. A message that ends in a newline pins its whole
  // first line; the others leave open what follows. Some rows differ from an accepted form by
  // little: --limit=3 fails although --game= takes its value that way, and pad2:ls_up fails
  // although ls_up alone is a valid press. The last row makes no mistake in an option but names no
  // game, so the usage comes first.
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
      {"game --disc x --press triangel@5", "--press triangel@5: no button triangel\n"},
      {"game --disc x --press pad0:cross@5", "--press pad0:cross@5: no button pad0:cross\n"},
      {"game --disc x --press pad2:ls_up@5", "--press pad2:ls_up@5: no button pad2:ls_up\n"},
      {"game --disc x --setting vsync", "--setting vsync: KEY=VALUE\n"},
      {"game --disc x --setting =on", "--setting =on: KEY=VALUE\n"},
      {"game --disc x --budget -5", "--budget -5: a number of 0 or more\n"},
      {"game --disc x --limit -5", "--limit -5: a number of 0 or more\n"},
      {"game --disc x --frames-every -5", "--frames-every -5: a number of 0 or more\n"},
      {"game --disc x --frames-from -5", "--frames-from -5: a frame number of 0 or more\n"},
      {"game --disc x --frames-limit -5", "--frames-limit -5: a number of 0 or more\n"},
      {"game --disc x --gs-trace-frame -1", "--gs-trace-frame -1: a frame number of 0 or more\n"},
      {"game --disc x --gs-dump-frame -5", "--gs-dump-frame -5: a frame number of 0 or more\n"},
      {"game --disc x --sample-from -5", "--sample-from -5: a frame number of 0 or more\n"},
      {"game --disc x --key ", "--key : KEY@FROM[-TO]\n"},
      {"game --disc x --key abc", "--key abc: KEY@FROM[-TO]\n"},
      {"game --disc x --key a@50-10", "--key a@50-10: KEY@FROM[-TO]\n"},
      {"game --disc x --key shift@5", "--key shift@5: KEY@FROM[-TO]\n"},
      {"game --disc x --key a@x", "--key: \"x\" is not a number"},
      {"game --disc x --mouse ", "--mouse : FRAME:X,Y[,L|R|U|D]\n"},
      {"game --disc x --mouse abc", "--mouse abc: FRAME:X,Y[,L|R|U|D]\n"},
      {"game --disc x --mouse 1:2", "--mouse 1:2: FRAME:X,Y[,L|R|U|D]\n"},
      {"game --disc x --mouse 5:1,2,X", "--mouse 5:1,2,X: FRAME:X,Y[,L|R|U|D]\n"},
      {"game --disc x --mouse -5:1,2", "--mouse -5:1,2: FRAME:X,Y[,L|R|U|D]\n"},
      {"game --disc x --setting-at ", "--setting-at : KEY=VALUE@FRAME\n"},
      {"game --disc x --setting-at vsync=on", "--setting-at vsync=on: KEY=VALUE@FRAME\n"},
      {"game --disc x --setting-at a@50-10", "--setting-at a@50-10: KEY=VALUE@FRAME\n"},
      {"game --disc x --setting-at a@1=b", "--setting-at a@1=b: KEY=VALUE@FRAME\n"},
      {"game --disc x --setting-at =on@5", "--setting-at =on@5: KEY=VALUE@FRAME\n"},
      {"game --disc  game.elf", "--disc needs a disc image's path\n"},
      {"game --game=  --launcher", "--game= needs a disc image's path\n"},
      {"game --disc x --data ", "--data needs a directory's path\n"},
      {"game --disc x --data=", "--data= needs a directory's path\n"},
      {"game --disc x --memcard ", "--memcard needs a directory's path\n"},
      {"game --disc x --audio-wav ", "--audio-wav needs a file's path\n"},
      {"game --disc x --record-input ", "--record-input needs a file's path\n"},
      {"game --disc x --replay-input ", "--replay-input needs a file's path\n"},
      {"game --disc x --dump-ram ", "--dump-ram needs a file's path\n"},
      {"game --disc x --discover ", "--discover needs a file's path\n"},
      {"game --disc x --frames ", "--frames needs a directory's path\n"},
      {"game --disc x --vu-record ", "--vu-record needs a file's path\n"},
      {"game --vu-bench ", "--vu-bench needs a file's path\n"},
      {"game --disc x --vu-snapshot  5 1", "--vu-snapshot needs a file's path\n"},
      {"game --disc x --vu-snapshot v -5 1", "--vu-snapshot -5: a frame number of 0 or more\n"},
      {"game --disc x --vu-snapshot v 5 0", "--vu-snapshot 0: a number of runs above 0\n"},
      {"game --gs-replay  out", "--gs-replay needs a file's path\n"},
      {"game --gs-replay f ", "--gs-replay needs a directory's path\n"},
      {"game --disc x --limit 3x", "--limit: \"3x\" is not a number"},
      {"game --disc x --timeout 4294967296", "--timeout: \"4294967296\" is not a number"},
      {"game --disc x --peek 0xG", "--peek: \"0xG\" is not a number"},
      {"game --disc x --press cross@", "--press: \"\" is not a number"},
      {"game --disc x --press cross@5:-5", "--press: \"-5\" is not a number"},
      {"game --disc x --press pad2x:cross@5", "--press pad2x:cross@5: no button pad2x:cross\n"},
      {"game --disc x --key 0x78zz@5", "--key 0x78zz@5: KEY@FROM[-TO]\n"},
      {"game --disc x --mouse 5:-5,0.5", "--mouse 5:-5,0.5: FRAME:X,Y[,L|R|U|D]\n"},
      {"game --disc x --budget -0", "--budget -0: a number of 0 or more\n"},
      {"game --launcher", "usage: game <executable from the game disc> | --disc <image> "},
  };
  test::LogCapture log;
  for (const auto& [line, message] : cases) {
    EXPECT_EQ(ParseHostCommandLine(Words(line)), 64);
    // Take must also empty the log: each message is matched from the start of the text, so a line
    // left from the case before would fail the next one.
    EXPECT_THAT(log.Take(), testing::StartsWith(message));
  }
}

// Each number is all of its text, of its field's type and in the range that the option takes: no
// white space, sign, trailing text, wrap or overflow; no infinity.
TEST(HostOptions, NumbersAreWholeAndInTheirRange) {
  using Values = std::vector<std::string>;
  // Refused by every option that takes a plain decimal number. The last entry is 2^64, too large
  // even for a 64-bit field. Negative numbers are left to the rows, which add them along with
  // their own limits.
  const Values kNotDecimal = {
      "", " 5", "5 ", "+5", "5x", "0x5", "5.0", "1e3", "inf", "nan", "18446744073709551616"};
  // The last entry is 2^32, one more than an address field holds. A prefix counts once and needs
  // digits after it, so "0x" and "0x0x5" both fail.
  const Values kNotHexadecimal = {"",   " 5",    "5 ",   "+5",   "-5",       "0x",
                                  "5g", "0x0x5", "0x-5", "0x 5", "100000000"};
  struct Case {
    Values before;  // the option, and the values before this one
    // Each value is tried in a command line of its own, between `before` and `after`.
    Values good, bad;
    // Fills up an option that takes several values, so that a refusal comes from the value under
    // test and not from a missing one.
    Values after = {};
  };
  // Takes the first list by value and returns the longer copy, so the shared lists stay as they
  // are from row to row.
  const auto with = [](Values values, const Values& more) {
    values.insert(values.end(), more.begin(), more.end());
    return values;
  };
  // Where a row gives a field's largest value as good, the next number is usually among the bad
  // ones: --timeout takes 2147483647 and refuses 2147483648. Other bad values would look valid if
  // they wrapped: pad4294967298 is 2^32 + 2 and would become pad 2, and 0x100000078 would become
  // key 0x78. Pressure is read as a 64-bit number before it is limited, so 18446744073709551615 is
  // good. "-0" is refused for its sign although its value is 0. Mouse positions lie between 0 and
  // 1, both included.
  const Case cases[] = {
      {{"--budget"},
       {"0", "9223372036854775807"},
       with(kNotDecimal, {"-1", "-0", "9223372036854775808"})},
      {{"--limit"}, {"0", "2147483647"}, with(kNotDecimal, {"-1", "-0", "2147483648"})},
      {{"--timeout"}, {"1", "2147483647"}, with(kNotDecimal, {"0", "-1", "-0", "2147483648"})},
      {{"--until-frame"}, {"1", "18446744073709551615"}, with(kNotDecimal, {"0", "-1"})},
      {{"--real-time-from"}, {"0", "18446744073709551615"}, with(kNotDecimal, {"-1", "-0"})},
      {{"--frame-times"}, {"0", "4294967295"}, with(kNotDecimal, {"-1", "4294967296"})},
      {{"--frames-every"}, {"0", "2147483647"}, with(kNotDecimal, {"-1", "-0"})},
      {{"--frames-from"}, {"0", "9223372036854775807"}, with(kNotDecimal, {"-1"})},
      {{"--frames-limit"}, {"0"}, with(kNotDecimal, {"-1"})},
      {{"--gs-trace-frame"}, {"0"}, with(kNotDecimal, {"-1", "-0"})},
      {{"--gs-dump-frame"}, {"0"}, with(kNotDecimal, {"-1"})},
      {{"--sample-from"}, {"0"}, with(kNotDecimal, {"-1"})},
      {{"--vu-snapshot", "v"}, {"0"}, with(kNotDecimal, {"-1", "-0"}), {"1"}},
      {{"--vu-snapshot", "v", "0"},
       {"1", "4294967295"},
       with(kNotDecimal, {"0", "-1", "4294967296"})},
      {{"--watch"}, {"0", "abc", "0XFFFFFFFF"}, kNotHexadecimal},
      {{"--watch-write"}, {"0x10"}, kNotHexadecimal},
      {{"--peek"}, {"FFFFFFFF"}, kNotHexadecimal},
      {{"--fast-until"},
       {"0", "600:0", "18446744073709551615:4294967295"},
       {"", ":8", "600:", "-600", " 600", "600 :8", "600: 8", "600:-1", "600:+8", "600:8x",
        "600:4294967296", "18446744073709551616"}},
      {{"--setting-at"},
       {"a=b@0", "a=b@18446744073709551615"},
       {"a=b@", "a=b@ 5", "a=b@5 ", "a=b@-5", "a=b@+5", "a=b@5x", "a=b@18446744073709551616"}},
      {{"--press"},
       {"cross@0", "cross@5-5:1", "cross@5:0", "cross@5:18446744073709551615", "pad65535:up@1",
        "cross@18446744073709551615"},
       {"cross@ 5",
        "cross@5 ",
        "cross@+5",
        "cross@-5",
        "cross@5--6",
        "cross@5-+6",
        "cross@5-6x",
        "cross@5:-5",
        "cross@5:-0",
        "cross@5: 5",
        "cross@5:+5",
        "cross@5:5x",
        "cross@5:",
        "cross@5:18446744073709551616",
        "cross@18446744073709551616",
        "pad2x:cross@5",
        "pad 2:cross@5",
        "pad+2:cross@5",
        "pad-2:cross@5",
        "pad:cross@5",
        "pad65536:up@1",
        "pad4294967298:up@1",
        " cross@5"}},
      {{"--key"},
       {"0x78@5", "0X01@0", "0xfe@18446744073709551615", "a@5-5"},
       {"0x78zz@5", "0x78 @5", "0x 78@5", "0x+78@5", "0x-78@5", "0x100000078@5", "a@ 5", "a@5 ",
        "a@-5", "a@5-+6"}},
      {{"--mouse"},
       {"0:0,0", "5:1,1,L", "5:0.25,.5,U", "18446744073709551615:0.5,0.5,D"},
       {"18446744073709551616:0.5,0.5",
        " -5:0.5,0.5",
        " 5:0.5,0.5",
        "+5:0.5,0.5",
        "-5:0.5,0.5",
        "5x:0.5,0.5",
        ":0.5,0.5",
        "5:18446744073709551616,0.5",
        "5:1e309,0.5",
        "5:0.5,inf",
        "5:nan,0.5",
        "5:-5,0.5",
        "5:0.5,-0.1",
        "5:-0,0.5",
        "5:1.5,0.5",
        "5: 0.5,0.5",
        "5:0.5 ,0.5",
        "5:0.5,+0.5",
        "5:0x1p-1,0.5",
        "5:0.5,0.5,",
        "5:0.5,0.5,LR",
        "5:0.5,0.5,L,",
        "5:0.5,0.5,l",
        "5:0.5",
        "5:0.5,0.5x"}},
  };
  test::LogCapture log;
  for (const auto& [before, good, bad, after] : cases) {
    for (const std::string& value : good) {
      // Parsing without a string for the mistake must work too, so the good values leave it out.
      EXPECT_TRUE(ParseHostOptions(with(with(before, {value}), after)))
          << before[0] << " " << value;
    }
    for (const std::string& value : bad) {
      std::string mistake;
      EXPECT_FALSE(ParseHostOptions(with(with(before, {value}), after), &mistake))
          << before[0] << " '" << value << "'";
      // The mistake must begin with the option's name, which shows that the value was refused as
      // that option's and not as a stray word.
      EXPECT_THAT(mistake, testing::StartsWith(before[0])) << value;
    }
  }
  // The five frames added to a start must stop at the largest frame number. If they wrapped, a
  // press from 2^64 - 1 would end at frame 4, before it began; the key from 2^64 - 2 gets one more
  // frame.
  const HostOptions far = Parse("--press cross@18446744073709551615 --key a@18446744073709551614");
  EXPECT_THAT(far.presses, ElementsAre(FieldsAre("cross", ~u64{0}, ~u64{0}, 255)));
  EXPECT_THAT(far.keys,
              ElementsAre(FieldsAre("a", ~u64{0} - 1, ~u64{0}, "a@18446744073709551614")));
}

TEST(HostOptions, CoresAreACountOrAMask) {
  // A decimal number is a count that sets that many low bits: 4 gives 0xF, and 63 gives every bit
  // but the top one. A number with 0x or 0X is the mask itself. Counts of 0, 64 and -1 give 0, an
  // empty mask.
  const std::pair<const char*, u64> cases[] = {{"4", 0xF}, {"0X30", 0x30}, {"63", ~u64{0} >> 1},
                                               {"0", 0},   {"64", 0},      {"-1", 0}};
  for (const auto& [text, mask] : cases) EXPECT_EQ(CoreMaskOf(text), mask) << text;
}

}  // namespace
}  // namespace ps2host
