/*
 * Checks how a release is picked from a JSON list and how its notes, checksums and archive paths
 * are read. The picking is done by two functions: ChooseRelease, which the launcher uses, and
 * ChooseNewerRelease, which the start-up uses with the running version. Small helpers build the
 * JSON from tags and assets, and List parses it. Some tests give both functions the same list, to
 * show where their answers part.
 */
#include "updater/releases.h"

#include <gtest/gtest.h>

#include "updater/package.h"
#include "updater/startup.h"

namespace gv2::updater {
namespace {

// A parse error is recorded with the text and the test goes on, since a function that returns a
// value cannot use ASSERT_TRUE.
JsonValue List(const std::string& text) {
  JsonValue list;
  EXPECT_TRUE(ReadJsonArray(text, kLauncherJson, list)) << text;
  return list;
}

// `extra` is pasted in before the closing brace, so it must begin with a comma. The two addresses
// have different hosts, so a test can tell which one was taken.
std::string Asset(const std::string& name, const std::string& extra = "") {
  return R"({"name": ")" + name + R"(", "browser_download_url": "https://files/)" + name +
         R"(", "url": "https://api/)" + name + "\"" + extra + "}";
}

std::string ReleaseJson(const std::string& tag, const std::string& assets,
                        const std::string& extra = "") {
  return R"({"tag_name": ")" + tag + R"(", "html_url": "https://page/)" + tag +
         R"(", "assets": [)" + assets + "]" + extra + "}";
}

// The name holds the version without the tag's "v", so it fits a release tagged v0.4 as well as
// one tagged 0.4.
const std::string kPackage04 = "GV2BH-PC-0.4-windows-x64.zip";

// The newest release, v0.5, has no package. The launcher still reports it, with an empty asset
// name, while the start-up passes over it to 0.4, which can be installed. The JSON gives no
// "name", so the tag serves as one.
TEST(ReleaseChoice, LauncherReportsTheNewestEvenWithoutPackage) {
  const JsonValue list = List("[" + ReleaseJson("v0.5", "") + "," +
                              ReleaseJson("v0.4", Asset(kPackage04, R"(, "size": 123)")) + "]");
  ReleaseInfo chosen;
  ASSERT_TRUE(ChooseRelease(list, "GV2BH-PC", chosen));
  EXPECT_EQ(chosen.version, "0.5");
  EXPECT_TRUE(chosen.asset_name.empty());
  EXPECT_EQ(chosen.name, "v0.5");

  UpdateGame game{"T", "0.3", "gv2bh", "o/r", "GV2BH-PC"};
  Release host;
  std::string error;
  ASSERT_TRUE(ChooseNewerRelease(list, game, "0.3", host, error));
  EXPECT_EQ(host.version, "0.4");
  EXPECT_EQ(host.size, 123u);
  EXPECT_EQ(host.asset_download_url, "https://files/" + kPackage04);
}

TEST(ReleaseChoice, ReadsFieldsByTheirTypes) {
  const std::string digest = R"(, "digest": "sha256:ABCDEF", "size": "123")";
  // Beside two good releases stand a tag that is a number, a draft, a release whose "draft" is
  // text, and a blank tag. None of the odd ones may make the whole list fail.
  const JsonValue list =
      List("[" + ReleaseJson("0.4", Asset(kPackage04, digest)) + "," +
           ReleaseJson("v0.4", Asset(kPackage04)) + "," +
           R"({"tag_name": 7}, {"tag_name": "v9", "draft": true}, )" +
           ReleaseJson("v8", "", R"(, "draft": "true")") + "," + ReleaseJson("   ", "") + "]");
  ReleaseInfo chosen;
  ASSERT_TRUE(ChooseRelease(list, "GV2BH-PC", chosen));
  EXPECT_EQ(chosen.version, "8");  // "draft" as text is not a draft; the drafted v9 is skipped
  const JsonValue installable = List("[" + ReleaseJson("0.4", Asset(kPackage04, digest)) + "," +
                                     ReleaseJson("v0.4", Asset(kPackage04)) + "]");
  ASSERT_TRUE(ChooseRelease(installable, "GV2BH-PC", chosen));
  EXPECT_EQ(chosen.tag, "0.4");  // of equal versions the first listed stays
  // The launcher drops the "sha256:" prefix and lowers the case. A size given as text is not read
  // as a number and stays 0.
  EXPECT_EQ(chosen.sha256, "abcdef");
  EXPECT_EQ(chosen.size, 0u);

  UpdateGame game{"T", "0.3", "gv2bh", "o/r", "GV2BH-PC"};
  Release host;
  std::string error;
  ASSERT_TRUE(ChooseNewerRelease(List("[" + ReleaseJson("0.4", Asset(kPackage04, digest)) + "]"),
                                 game, "0.3", host, error));
  EXPECT_EQ(host.sha256, "ABCDEF");  // the start-up keeps the case and compares without it
}

// The asset is named to match the tag, so it is the tag itself that is refused and not a missing
// package. To the start-up such a release is as good as absent, hence the usual message.
TEST(ReleaseChoice, RefusesTagsThatAreNoSafeFileName) {
  const std::string hostile = "0.4/../../x";
  const JsonValue list =
      List("[" + ReleaseJson(hostile, Asset("GV2BH-PC-" + hostile + "-windows-x64.zip")) + "]");
  ReleaseInfo chosen;
  EXPECT_FALSE(ChooseRelease(list, "GV2BH-PC", chosen));
  UpdateGame game{"T", "0.3", "gv2bh", "o/r", "GV2BH-PC"};
  Release host;
  std::string error;
  EXPECT_FALSE(ChooseNewerRelease(list, game, "0.3", host, error));
  EXPECT_EQ(error, "none newer than 0.3");
}

// The package's name differs in case alone and is not taken, yet the release is still chosen and
// its checksum list found.
TEST(ReleaseChoice, AssetNamesMatchExactly) {
  const JsonValue list = List(
      "[" +
      ReleaseJson("v0.4", Asset("gv2bh-pc-0.4-windows-x64.zip") + "," + Asset("SHA256SUMS.txt")) +
      "]");
  ReleaseInfo chosen;
  ASSERT_TRUE(ChooseRelease(list, "GV2BH-PC", chosen));
  EXPECT_TRUE(chosen.asset_name.empty());
  EXPECT_EQ(chosen.sums_download_url, "https://files/SHA256SUMS.txt");
  EXPECT_EQ(chosen.sums_api_url, "https://api/SHA256SUMS.txt");
}

// Heading marks go, list marks become a UTF-8 bullet, and blank lines and carriage returns are
// dropped. A dash with no blank after it is ordinary text, and a heading without words gives no
// line. The last case has seven lines and a limit of six.
TEST(ReleaseNotes, MakesDisplayLines) {
  EXPECT_EQ(ReleaseNotesLines("## Changes\r\n\r\n- Fixed x\r\n*   Added y\r\nPlain line\r\n", 6),
            (std::vector<std::string>{"Changes", "\xE2\x80\xA2 Fixed x", "\xE2\x80\xA2 Added y",
                                      "Plain line"}));
  EXPECT_EQ(ReleaseNotesLines("-x", 6), std::vector<std::string>{"-x"});
  EXPECT_TRUE(ReleaseNotesLines("\n ## \n#\n", 6).empty());
  EXPECT_EQ(ReleaseNotesLines("1\n2\n3\n4\n5\n6\n7\n", 6).size(), 6u);
}

TEST(ReleaseNotes, OfferListsSixHeadings) {
  UpdateGame game{"Gorvath 2: Brineholt", "0.3", "gv2bh", "o/r", "GV2BH-PC"};
  Release release;
  release.version = "0.4";
  for (int i = 1; i <= 8; ++i) release.body += "### Item " + std::to_string(i) + "\r\n";
  release.body += "###Fixes\n#### Details\n";
  // The version the player has comes from the third argument, 0.1, and not from the game's own
  // 0.3.
  const std::string text = OfferText(game, release, "0.1");
  EXPECT_TRUE(
      text.starts_with("Gorvath 2: Brineholt 0.4 is available. You have 0.1.\n\n"
                       "New in it:\n  - Item 1\n"));
  EXPECT_NE(text.find("  - Item 6\n\nUpdating keeps"), std::string::npos) << text;
  EXPECT_EQ(text.find("Item 7"), std::string::npos);
  // Without headings the "New in it" part is left out altogether.
  release.body = "Just words";
  EXPECT_EQ(OfferText(game, release, "0.3"),
            "Gorvath 2: Brineholt 0.4 is available. You have 0.3.\n\nUpdating keeps your memory "
            "card, settings and captures; the game starts again when it is done.");
}

// The package is listed twice with different digests: the first line wins and its digest comes
// back in lower case. The binary mark "*", a leading "./" and a tab are accepted before the name.
// A digest with no gap after it, a name in another case and the "SHA256 (name) = digest" form are
// not.
TEST(ChecksumList, FindsThePackagesLine) {
  const std::string digest(64, 'a'), upper(64, 'B');
  const std::string list = "# comment\n\n" + digest + "  other.zip\r\n" + upper + " *./" +
                           kPackage04 + "\r\n" + digest + "  " + kPackage04 + "\n";
  EXPECT_EQ(FindListedDigest(list, kPackage04), std::string(64, 'b'));
  EXPECT_EQ(FindListedDigest(digest + "\t./" + kPackage04, kPackage04), digest);
  EXPECT_FALSE(FindListedDigest(digest + kPackage04, kPackage04));
  EXPECT_FALSE(FindListedDigest(digest + "  gv2bh-pc-0.4-windows-x64.zip", kPackage04));
  EXPECT_FALSE(FindListedDigest("SHA256 (" + kPackage04 + ") = " + digest, kPackage04));
}

// Both kinds of slash separate parts, and a drive letter counts as leaving the folder. A trailing
// carriage return is ignored, so "..\r" is still the parent. Dots are harmless inside a longer
// name, as in "a..b" or "...".
TEST(Archive, RefusesNamesThatLeaveTheFolder) {
  for (const char* name : {"/etc/x", "\\x", "C:x", "c:\\x", "../x", "a/../b", "a\\..\\b", "..\r"}) {
    EXPECT_FALSE(IsSafeArchivePath(name)) << name;
  }
  for (const char* name : {"a..b/c", "./a", "...", "", "dir/file.txt\r"}) {
    EXPECT_TRUE(IsSafeArchivePath(name)) << name;
  }
}

}  // namespace
}  // namespace gv2::updater
