/*
 * Pins the two orders of versions: the launcher's, which ranks prerelease suffixes, and the
 * start-up's, which compares the numbers alone. It also checks the parsing beneath them and the
 * environment variable that replaces the running version.
 */
#include "updater/version.h"

#include <gtest/gtest.h>

#include "platform/environment.h"

namespace gv2::updater {
namespace {

// Each neighbouring pair is compared both ways round, so the order must also reverse properly. A
// version without a suffix outranks all of those with one.
TEST(Versions, LauncherOrderRanksPrereleases) {
  // Oldest first; each is older than the next.
  const char* order[] = {"1.0-1",       "1.0-dev",     "1.0-dev.2", "1.0-a",       "1.0-alpha",
                         "1.0-alpha.1", "1.0-alpha.2", "1.0-b",     "1.0-beta",    "1.0-rc",
                         "1.0-rc1",     "1.0-rc.2",    "1.0-final", "1.0-preview", "1.0"};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
    EXPECT_EQ(CompareVersions(order[i], order[i + 1]), -1) << order[i] << " < " << order[i + 1];
    EXPECT_EQ(CompareVersions(order[i + 1], order[i]), 1) << order[i + 1] << " > " << order[i];
  }
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  // Missing numbers count as zero, and anything after "+" is ignored. "release-1.2" has no leading
  // number, so it ranks below "0". The last pair differs by one near the top of 64 bits, where
  // rounding would make them equal.
  const Case cases[] = {
      {"v1.2.3", "1.2.3", 0},
      {" v1.2.3\n", "1.2.3", 0},
      {"1.10", "1.9", 1},
      {"1.2", "1.2.0", 0},
      {"v1.2.0.0", "1.2", 0},
      {"1.2.1", "1.2", 1},
      {"1.0-Beta", "1.0-beta", 0},
      {"1.0-", "1.0", 0},
      {"1.0+build.5", "1.0", 0},
      {"1.0-rc.1+x", "1.0-rc.1", 0},
      {"1.0-zeta", "1.0-rc", 1},
      {"1.2a.3", "1.2", 0},
      {"1..2", "1", 0},
      {"release-1.2", "0", -1},
      {"1.0-RC1", "1.0-rc_1", 0},
      {"18446744073709551615", "18446744073709551614", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(CompareVersions(c.a, c.b), c.order) << c.a << " " << c.b;
}

TEST(Versions, ParsesNumbersAndSuffix) {
  const ParsedVersion parsed = ParseVersion("release-1.2");
  EXPECT_TRUE(parsed.numbers.empty());
  EXPECT_EQ(parsed.prerelease, "1.2");
  EXPECT_EQ(ParseVersion("1.2a.3").numbers, (std::vector<u64>{1, 2}));
  // Letters and digits part even without a dot, which is why "rc1" sorts before "rc.2".
  const auto identifiers = SplitPrereleaseIdentifiers("Beta2");
  ASSERT_EQ(identifiers.size(), 2u);
  EXPECT_EQ(std::get<std::string>(identifiers[0]), "beta");
  EXPECT_EQ(std::get<u64>(identifiers[1]), 2u);
}

TEST(Versions, StartUpOrderCountsNumbersAlone) {
  EXPECT_EQ(CompareHostVersions("v1.2.3", "1.2.3"), 0);
  EXPECT_EQ(CompareHostVersions(" 1.2.3", "0"), 0);  // a leading blank gives no numbers
  EXPECT_EQ(CompareHostVersions("1.10", "1.9"), 1);
  EXPECT_EQ(CompareHostVersions("1.3-rc1", "1.3"), 0);
  EXPECT_EQ(CompareHostVersions("1.3-rc1", "1.2"), 1);
  // The input is 2^31, one more than an i32 holds. The lowest i32 is written as a subtraction
  // because its digits alone do not fit an int.
  EXPECT_EQ(ParseHostVersion("2147483648"), (std::vector<i32>{-2147483647 - 1}));  // wraps
}

TEST(Versions, TestOverrideReplacesTheRunningVersion) {
  Config config;
  config.version = "0.3";
  // An empty variable counts as no override.
  platform::SetEnv("PS2HOST_TEST_VERSION", "");
  EXPECT_EQ(RunningVersion(config), "0.3");
  platform::SetEnv("PS2HOST_TEST_VERSION", " v0.1 ");
  EXPECT_EQ(RunningVersion(config), "0.1");
  // The environment belongs to the whole process, so a value left here would reach later tests.
  platform::UnsetEnv("PS2HOST_TEST_VERSION");
}

}  // namespace
}  // namespace gv2::updater
