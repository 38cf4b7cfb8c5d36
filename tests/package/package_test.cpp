// The release package, made afresh from the Windows builds, as the updater sees it.
#include <gmock/gmock.h>

#include <filesystem>

#include "base/text.h"
#include "platform/environment.h"
#include "support/files/scratch.h"
#include "support/log/log_capture.h"
#include "updater/install.h"
#include "updater/package.h"
#include "updater/release_service.h"
#include "updater/releases.h"

namespace gv2::updater {
namespace {

namespace fs = std::filesystem;
using testing::IsSupersetOf;

const std::string kAsset = std::string("GV2BH-PC-") + GV2_VERSION + "-windows-x64.zip";

// The fields are raw JSON, so callers quote their own text with JsonText.
std::string Route(const std::string& fields) { return "{" + fields + "}"; }

// Runs the package script before each test, so no test sees a package that another has touched.
class ReleasePackage : public testing::Test {
 protected:
  void SetUp() override {
    // A value set in the shell that runs the tests would otherwise be visible to the updater code
    // in this process and to the tools it starts.
    platform::UnsetEnv("PELORIN");
    platform::UnsetEnv("PS2HOST_GITHUB_TOKEN");
    test::RunTool("python3", {GV2_PACKAGE_SCRIPT, made, GV2_WINDOWS_BUILD, GV2_WINDOWS_SSE4_BUILD});
  }

  std::vector<std::string> Members() const {
    std::vector<std::string> names;
    const std::string listing = test::RunTool("bsdtar", {"-tf", made + "/" + kAsset});
    for (const std::string_view line : ps2host::Split(listing, '\n')) {
      if (!line.empty()) names.emplace_back(line);
    }
    return names;
  }

  // Declared before made, whose initialiser needs it: members are constructed in this order.
  test::ScratchDirectory scratch;
  const std::string made = scratch / "made";
};

TEST_F(ReleasePackage, HoldsBothExecutablesAndTheLicencesAndIsListedByItsDigest) {
  // An exact match: anything else that the script left in the directory fails here.
  EXPECT_EQ(test::ListDirectory(made), (std::vector<std::string>{kAsset, kChecksumListName}));
  // kAsset is spelled out by hand, so this ties the script's name for the file to the one that the
  // updater forms.
  EXPECT_EQ(kAsset, PackageAssetName("GV2BH-PC", GV2_VERSION));
  const std::string sums = test::ReadText(made + "/" + kChecksumListName);
  EXPECT_EQ(FindListedDigest(sums, kAsset), test::Sha256OfFile(made + "/" + kAsset));

  // A superset, since the package holds more than these, licences/zlib.txt among them.
  EXPECT_THAT(Members(),
              IsSupersetOf({"gv2bh.exe", "gv2bh-sse4.exe", "THIRD_PARTY.md", "licences/SDL3.txt",
                            "licences/libchdr.txt", "licences/dr_flac.txt", "licences/minimp3.txt",
                            "licences/SMAA-tables.txt", "licences/Orbitron.txt",
                            "licences/GCC-runtime.txt", "licences/MinGW-w64-and-winpthreads.txt"}));
  for (const std::string& name : Members()) {
    EXPECT_TRUE(IsSafeArchivePath(name)) << name;
    // The O flag sends the one member to standard output, so nothing is unpacked to disk; an empty
    // or nearly empty member then fails the size check.
    const std::string text = test::RunTool("bsdtar", {"-xOf", made + "/" + kAsset, name});
    EXPECT_GT(text.size(), 100u) << name;
  }
}

// The launcher's update page, from the release list to the files in place, against a release
// service on loopback that publishes this package and its checksum list.
TEST_F(ReleasePackage, TheUpdaterChecksUnpacksAndInstallsIt) {
  test::Certificates certificates(scratch);
  test::ReleaseServer server(scratch, "api", certificates.cert, certificates.key);
  const std::string zip = made + "/" + kAsset;
  const std::string download = server.Address() + "/dl/";
  const std::string list =
      R"([{"tag_name": "v)" + std::string(GV2_VERSION) + R"(", "assets": [{"name": ")" + kAsset +
      R"(", "browser_download_url": ")" + download + kAsset + R"(", "size": )" +
      std::to_string(fs::file_size(zip)) +
      R"(}, {"name": "SHA256SUMS.txt", "browser_download_url": ")" + download + R"(sums"}]}])";
  // The checksum list is served as /dl/sums, not under its own name, so the updater has to use the
  // link given in the release list.
  server.SetRoutes({{"/repos/Hallvik/Quorrel/releases", Route("\"body\": " + test::JsonText(list))},
                    {"/dl/" + kAsset, Route("\"file\": " + test::JsonText(zip))},
                    {"/dl/sums", Route("\"file\": " + test::JsonText(made + "/SHA256SUMS.txt"))}});

  const std::string install = scratch / "install";
  // An older install: one executable to replace, none for SSE4, and settings to keep.
  scratch.Write("install/gv2bh.exe", "the version before");
  scratch.Write("install/pc_settings.ini", "aspect=16:9\n");
  // The package is for Windows, where the updater adds ".exe" to the executable's name itself.
  const Config config{
      "Gorvath 2: Brineholt",
      "0.0.1",
      "gv2bh.exe",
      "Hallvik/Quorrel",
      "GV2BH-PC",
      install,
      {"127.0.0.1:" + std::to_string(server.port()), certificates.authority, "bsdtar"}};
  // The config says that 0.0.1 is installed, so the tag with the package's version has to count as
  // newer. The release found here is the one installed below, hence the asserts.
  const CheckResult check = CheckForUpdates(config);
  ASSERT_TRUE(check.ok) << check.message;
  ASSERT_TRUE(check.update_available);
  EXPECT_EQ(check.release.asset_name, kAsset);
  EXPECT_TRUE(check.release.sha256.empty());  // so the checksum list must vouch for it

  test::LogCapture log;
  std::atomic<bool> cancel = false;
  const InstallResult result = DownloadAndInstall(config, check.release, cancel, nullptr);
  ASSERT_TRUE(result.installed) << result.message;
  // The installed files alone would not show that the digest was compared; the log line does.
  EXPECT_THAT(log.Take(), testing::HasSubstr("[update] verified " + kAsset));
  EXPECT_EQ(test::ReadBytes(install + "/gv2bh.exe"),
            test::ReadBytes(GV2_WINDOWS_BUILD "/gv2bh.exe"));
  // This one was absent before, so the update must add files as well as replace them.
  EXPECT_EQ(test::ReadBytes(install + "/gv2bh-sse4.exe"),
            test::ReadBytes(GV2_WINDOWS_SSE4_BUILD "/gv2bh-sse4.exe"));
  EXPECT_TRUE(fs::is_regular_file(install + "/licences/zlib.txt"));
  EXPECT_EQ(test::ReadText(install + "/pc_settings.ini"), "aspect=16:9\n");
}

}  // namespace
}  // namespace gv2::updater
