// Whole updates against a release service on loopback, with a throwaway certificate authority.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/environment.h"
#include "support/files/wall_clock.h"
#include "support/log/log_capture.h"
#include "updater/download.h"
#include "updater/install.h"
#include "updater/leftovers.h"
#include "updater/release_service.h"
#include "updater/releases.h"
#include "updater/startup.h"

namespace gv2::updater {
namespace {

namespace fs = std::filesystem;
using test::JsonText;

constexpr char kListPath[] = "/repos/Hallvik/Quorrel/releases";
constexpr char kToken[] = "token-that-stays-home";

// Takes the inside of a JSON object, without its braces. FileRoute and BodyRoute build on it, and
// tests pass fields such as "status": 404 directly.
std::string Route(const std::string& fields) { return "{" + fields + "}"; }
std::string FileRoute(const std::string& file) { return Route("\"file\": " + JsonText(file)); }
std::string BodyRoute(const std::string& body) { return Route("\"body\": " + JsonText(body)); }

// The restarted program's shell makes its file before it writes the line into it, so the file is
// ready only once the line has its end. It starts in moments, but a busy machine may take many
// times as long.
bool WaitForFile(const std::string& path) {
  const auto written = [&] {
    const std::string text = fs::exists(path) ? test::ReadText(path) : std::string();
    return !text.empty() && text.back() == '\n';
  };
  const auto give_up =
      std::chrono::steady_clock::now() + test::WallClockLimit(std::chrono::minutes(2));
  while (!written() && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Looks once more after the deadline, so that a line finished during the last sleep still
  // counts.
  return written();
}

// Runs both of the updater's front ends, the launcher's and the start-up's, on a small
// installation in a scratch folder. One server plays the release service and the other the host
// that packages come from. The members depend on their order: the certificates are written into
// the scratch folder, and the servers start with those certificates.
class Updates : public testing::Test {
 protected:
  void SetUp() override {
    // Environment variables outlast a test within one process, and some tests here set them, so
    // each test begins by clearing them.
    platform::UnsetEnv("PELORIN");
    platform::UnsetEnv("PS2HOST_GITHUB_TOKEN");
    platform::UnsetEnv("PS2HOST_TEST_VERSION");
    platform::UnsetEnv("PS2HOST_TEST_UPDATE");
    scratch.Write("install/gv2bh", "#!/bin/sh\necho old\n");
    fs::permissions(install + "/gv2bh", fs::perms::owner_all);
    scratch.Write("install/core.dll", "old core");
    scratch.Write("install/pc_settings.ini", "aspect=16:9\n");
    scratch.Write("install/cards/card0.ps2", "memory card");
    scratch.Write("install/textures/pack/a.png", "texture");
    // Taken after the last file is written, as ExpectUntouched compares the whole folder with it.
    before = test::Snapshot(install);
  }

  Service TheService() const {
    return {"127.0.0.1:" + std::to_string(api.port()), certificates.authority, "bsdtar"};
  }

  Config TheConfig() const {
    return {"Gorvath 2: Brineholt",
            "0.3",
            "gv2bh",
            "Hallvik/Quorrel",
            "GV2BH-PC",
            install,
            TheService()};
  }

  // The same game and service as TheConfig, in the start-up's form. It holds no installation
  // folder, so the tests pass that to the start-up's functions separately.
  UpdateGame TheGame() const {
    return {"Gorvath 2: Brineholt", "0.3", "gv2bh", "Hallvik/Quorrel", "GV2BH-PC", TheService()};
  }

  // A package of version 0.4 whose executable notes that it ran, and where.
  std::string Package(const std::vector<std::string>& extra = {}) {
    // The script writes its argument count and uses its working folder, so "started 0.4 0" in the
    // installation shows a restart there without arguments.
    const std::string program = scratch.Write(
        "package/gv2bh", "#!/bin/sh\necho \"started 0.4 $#\" > \"$PWD/started.txt\"\n");
    scratch.Write("package/core.dll", "new core");
    scratch.Write("package/readme.txt", "read me");
    std::vector<std::string> entries = {
        "GV2BH-PC-0.4/gv2bh=" + program, "GV2BH-PC-0.4/core.dll=" + scratch / "package/core.dll",
        "GV2BH-PC-0.4/readme.txt=" + scratch / "package/readme.txt"};
    entries.insert(entries.end(), extra.begin(), extra.end());
    // Every call builds its package at this one path, so a path returned earlier then names the
    // newest package. Take a digest before the next call if it is to describe the earlier
    // contents.
    const std::string zip = scratch / "package.zip";
    fs::remove(zip);
    test::MakeZip(zip, entries);
    return zip;
  }

  // Serves one release 0.4: its list from the service's host, the package from another host.
  // `digest` is the asset's "digest" field or empty; `sums` the checksum list's text or empty.
  void Publish(const std::string& zip, const std::string& digest, const std::string& sums = "",
               std::map<std::string, std::string> package_route = {}) {
    const std::string asset = "GV2BH-PC-0.4-windows-x64.zip";
    const std::string download = files.Address("localhost") + "/dl/" + asset;
    std::string assets = R"({"name": ")" + asset + R"(", "browser_download_url": ")" + download +
                         R"(", "url": ")" + api.Address() + R"(/assets/1", "size": )" +
                         std::to_string(fs::file_size(zip)) +
                         (digest.empty() ? "" : ", \"digest\": " + JsonText(digest)) + "}";
    if (!sums.empty()) {
      assets += R"(, {"name": "SHA256SUMS.txt", "browser_download_url": ")" +
                files.Address("localhost") + R"(/dl/sums"})";
    }
    list =
        R"([{"tag_name": "v0.4", "html_url": "https://example.invalid/v0.4", "body": "### Faster",
                "assets": [)" +
        assets + "]}]";
    api.SetRoutes({{kListPath, BodyRoute(list)},
                   {"/assets/1", Route("\"status\": 302, \"location\": " + JsonText(download))}});
    // emplace leaves an existing key alone, so a route that the test passed for the package or the
    // checksum list wins over the normal one.
    package_route.emplace("/dl/" + asset, FileRoute(zip));
    package_route.emplace("/dl/sums", BodyRoute(sums));
    files.SetRoutes(package_route);
  }

  void ExpectUntouched() { EXPECT_EQ(test::Snapshot(install), before); }

  test::ScratchDirectory scratch;
  test::Certificates certificates{scratch};
  test::ReleaseServer api{scratch, "api", certificates.cert, certificates.key};
  test::ReleaseServer files{scratch, "files", certificates.cert, certificates.key};
  const std::string install = scratch / "install";
  std::map<std::string, std::string> before;
  std::string list;
};

// The launcher's whole path on a good release: check, download, verification, installation and
// restart, then the clean-up of the aside file.
TEST_F(Updates, LauncherChecksDownloadsVerifiesInstallsAndRestarts) {
  const std::string zip = Package();
  Publish(zip, "sha256:" + test::Sha256OfFile(zip));
  const CheckResult check = CheckForUpdates(TheConfig());
  ASSERT_TRUE(check.ok) << check.message;
  ASSERT_TRUE(check.update_available);
  EXPECT_EQ(check.current_version, "0.3");
  EXPECT_EQ(check.release.version, "0.4");

  std::atomic<bool> cancel = false;
  std::vector<int> stages;
  const InstallResult result =
      DownloadAndInstall(TheConfig(), check.release, cancel, [&](const Progress& progress) {
        // Progress may be reported many times within a stage, so only changes are kept. The
        // expected 1 to 5 then means that each stage came once and in order.
        if (stages.empty() || stages.back() != progress.stage) stages.push_back(progress.stage);
      });
  ASSERT_TRUE(result.installed) << result.message;
  EXPECT_TRUE(result.restarted);
  EXPECT_EQ(stages, (std::vector<int>{1, 2, 3, 4, 5}));
  // The restarted script runs on its own, so its line is awaited before it is read and before the
  // snapshot is taken.
  ASSERT_TRUE(WaitForFile(install + "/started.txt"));
  EXPECT_EQ(test::ReadText(install + "/started.txt"), "started 0.4 0\n");

  auto after = test::Snapshot(install);
  EXPECT_EQ(after.at("core.dll"), "new core");
  EXPECT_EQ(after.at("core.dll.old"), "old core");
  EXPECT_EQ(after.at("readme.txt"), "read me");
  EXPECT_EQ(after.count("update/"), 0u);
  for (const char* kept : {"pc_settings.ini", "cards/card0.ps2", "textures/pack/a.png"}) {
    EXPECT_EQ(after.at(kept), before.at(kept)) << kept;
  }
  RemoveUpdateLeftovers(TheConfig());
  EXPECT_FALSE(fs::exists(install + "/core.dll.old"));
}

// The start-up's path with a token set. This release has no digest field, so the checksum has to
// come from the published list, whose line is the hash, two spaces and the file name.
TEST_F(Updates, StartUpInstallsBesideTheExecutableWithTheTokenKeptAtHome) {
  const std::string zip = Package();
  Publish(zip, "", test::Sha256OfFile(zip) + "  GV2BH-PC-0.4-windows-x64.zip\n");
  platform::SetEnv("PS2HOST_GITHUB_TOKEN", kToken);
  platform::SetEnv("PS2HOST_TEST_UPDATE", "update");
  fs::create_directories(install + "/update");  // as a start ended in its clean-up leaves it
  test::LogCapture log;
  ASSERT_TRUE(CheckForUpdate(install, TheGame())) << log.Take();
  const std::string lines = log.Take();
  EXPECT_NE(lines.find("[update] 0.4 is available (this is 0.3): https://example.invalid/v0.4"),
            std::string::npos)
      << lines;
  EXPECT_NE(lines.find("[update] 0.4 installed and started"), std::string::npos) << lines;
  // The token must not reach the log, whatever else is written there.
  EXPECT_EQ(lines.find(kToken), std::string::npos);
  ASSERT_TRUE(WaitForFile(install + "/started.txt"));
  EXPECT_EQ(test::ReadText(install + "/core.dll"), "new core");

  // With a token the package comes through the service's asset address, which sends it on.
  bool api_saw_token = false;
  // Each request to the service must carry the token. The flag makes the test fail if there were
  // no requests at all, when the loop would check nothing.
  for (const test::Request& request : api.Requests()) {
    EXPECT_EQ(request.authorization, std::string("Bearer ") + kToken) << request.path;
    api_saw_token = true;
  }
  EXPECT_TRUE(api_saw_token);
  ASSERT_FALSE(files.Requests().empty());
  // The redirect leads to another host, and the token must not follow it there. The checksum list
  // comes from this host too, so its request is held to the same rule.
  for (const test::Request& request : files.Requests()) {
    EXPECT_EQ(request.authorization, "") << request.path;
    EXPECT_EQ(request.accept, "application/octet-stream") << request.path;
  }

  // The next start removes what this update left.
  platform::SetEnv("PS2HOST_TEST_VERSION", "0.4");
  log.Take();
  // The true result above came with an update installed and started; false here means that this
  // start goes on with the version it has.
  EXPECT_FALSE(CheckForUpdate(install, TheGame()));
  const std::string next = log.Take();
  EXPECT_NE(next.find("[update] removed core.dll.old"), std::string::npos) << next;
  EXPECT_NE(next.find("[update] no update: none newer than 0.4"), std::string::npos) << next;
}

// Each case publishes a release that passes the check and must fail in the installation, with its
// own message and without a trace in the folder. The cases run in order and share the package's
// path: once the traversal case has run, good no longer names the good package. The cases after it
// replace the package's route or expect a wrong digest, so they do not depend on its contents.
TEST_F(Updates, HostilePackagesLeaveTheInstallationAsItWas) {
  struct Case {
    const char* name;
    std::function<void()> publish;
    std::string message;
  };
  const std::string good = Package();
  const std::string digest = test::Sha256OfFile(good);
  // Has the length of a SHA-256 in hex, so it is refused as a mismatch and not as a missing
  // checksum.
  const std::string wrong(64, '0');
  const std::vector<Case> cases = {
      {"wrong digest", [&] { Publish(good, "sha256:" + wrong); },
       "SHA-256 checksum mismatch. The download may be corrupted."},
      {"wrong listed digest",
       [&] { Publish(good, "", wrong + "  GV2BH-PC-0.4-windows-x64.zip\n"); },
       "SHA-256 checksum mismatch. The download may be corrupted."},
      {"no digest", [&] { Publish(good, ""); },
       "This release publishes no SHA-256 checksum for its package."},
      {"list without the package", [&] { Publish(good, "", digest + "  other.zip\n"); },
       "This release publishes no SHA-256 checksum for its package."},
      {"list unreachable",
       [&] { Publish(good, "", "x", {{"/dl/sums", Route("\"status\": 404")}}); },
       "Could not fetch the release's SHA-256 checksums."},
      {"traversal",
       [&] {
         // The first .. cancels the package's top folder and the second climbs out of the folder
         // unpacked into. The digest published is the right one for this package, so it is the
         // path that gets it refused.
         const std::string zip =
             Package({"GV2BH-PC-0.4/../../escaped=" + scratch / "package/core.dll"});
         Publish(zip, "sha256:" + test::Sha256OfFile(zip));
       },
       "Archive contains an unsafe path."},
      {"link",
       [&] {
         // A link entry that points at the player's own cards folder; files unpacked through it
         // would land there. Its digest is right as well.
         const std::string zip = Package({"link:GV2BH-PC-0.4/cards=" + install + "/cards"});
         Publish(zip, "sha256:" + test::Sha256OfFile(zip));
       },
       "Archive contains an unsafe path."},
      {"endless body",
       [&] {
         // The release states the real file's size while the body never ends, so the download has
         // to stop by that size and not wait for the end.
         Publish(good, "sha256:" + digest, "",
                 {{"/dl/GV2BH-PC-0.4-windows-x64.zip", Route("\"mode\": \"endless\"")}});
       },
       "The download is larger than the release's"},
      {"redirect to http",
       [&] {
         Publish(good, "sha256:" + digest, "",
                 {{"/dl/GV2BH-PC-0.4-windows-x64.zip",
                   Route("\"status\": 302, \"location\": \"http://127.0.0.1:9/x.zip\"")}});
       },
       "Refused non-HTTPS URL."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.publish();
    const CheckResult check = CheckForUpdates(TheConfig());
    // Asserted so that the refusal below comes from the installation and not from a check that
    // found nothing. Messages are compared by their beginning, since the one about size goes on
    // after the words given.
    ASSERT_TRUE(check.update_available) << check.message;
    std::atomic<bool> cancel = false;
    const InstallResult result = DownloadAndInstall(TheConfig(), check.release, cancel, nullptr);
    EXPECT_FALSE(result.installed);
    EXPECT_TRUE(result.message.starts_with(c.message)) << result.message;
    ExpectUntouched();
    EXPECT_FALSE(fs::exists(scratch / "escaped"));
  }

  // Filled in by hand instead of read from a list, to bring names with path parts straight to the
  // installer. They are refused as names, before any question of a checksum.
  ReleaseInfo hostile;
  hostile.version = "0.4/../../x";
  hostile.asset_name = "GV2BH-PC-0.4/../../x-windows-x64.zip";
  hostile.asset_download_url = files.Address() + "/dl/x";
  std::atomic<bool> cancel = false;
  EXPECT_EQ(DownloadAndInstall(TheConfig(), hostile, cancel, nullptr).message,
            "This release's name is not safe to use.");

  // The start-up's form of a wrong digest, and of a cancel through the window being closed.
  Publish(good, "sha256:" + wrong);
  Release release;
  std::string error;
  ASSERT_TRUE(NewestRelease(TheGame(), "0.3", release, error)) << error;
  EXPECT_FALSE(Update(install, TheGame(), release, error));
  EXPECT_EQ(error, "the download's SHA-256 is not the release's");
  // Goes before the comparison, because a staging folder still standing in the installation would
  // show up as a difference.
  RemoveStagingFolder(install);
  ExpectUntouched();
}

// Here the list itself is bad, so the check fails and nothing is downloaded. The cases cover JSON
// cut short, valid JSON that is no array, a body without end, a redirect away from HTTPS, an error
// status and an address that redirects to itself.
TEST_F(Updates, HostileAnswersGiveClearErrors) {
  struct Case {
    const char* name;
    std::string list_route;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"broken JSON", BodyRoute("[{\"tag_name\": \"v0.4\""),
       "GitHub returned an unexpected response."},
      {"an object", BodyRoute("{\"message\": \"Not Found\"}"),
       "GitHub returned an unexpected response."},
      {"endless list", Route("\"mode\": \"endless\""), "Download stopped."},
      {"redirect to http", Route("\"status\": 301, \"location\": \"http://127.0.0.1/\""),
       "Refused non-HTTPS URL."},
      {"error status", Route("\"status\": 500"), "127.0.0.1 returned HTTP 500."},
      {"redirect loop",
       Route("\"status\": 302, \"location\": \"" + api.Address() + kListPath + "\""),
       "Too many HTTP redirects."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    api.SetRoutes({{kListPath, c.list_route}});
    const CheckResult check = CheckForUpdates(TheConfig());
    EXPECT_FALSE(check.ok);
    EXPECT_EQ(check.message, c.message);
  }
  // An empty list is an answer: no release, and nothing wrong.
  api.SetRoutes({{kListPath, BodyRoute("[]")}});
  const CheckResult empty = CheckForUpdates(TheConfig());
  EXPECT_TRUE(empty.ok);
  EXPECT_FALSE(empty.has_release);
  EXPECT_EQ(empty.message, "");
  ExpectUntouched();
}

// The stranger's certificate names the right host but is not signed by the authority that the
// configuration trusts. Only the host is changed in the configuration, so the refusal can come
// from nothing else. Just the start of the message is compared, as the reason in brackets is the
// TLS library's wording.
TEST_F(Updates, RefusesServersItCannotTrustOrThatStall) {
  test::ReleaseServer stranger(scratch, "stranger", certificates.stranger,
                               certificates.stranger_key);
  stranger.SetRoutes({{kListPath, BodyRoute("[]")}});
  Config config = TheConfig();
  config.service.api_host = "127.0.0.1:" + std::to_string(stranger.port());
  const CheckResult untrusted = CheckForUpdates(config);
  EXPECT_FALSE(untrusted.ok);
  EXPECT_TRUE(untrusted.message.starts_with("Could not reach 127.0.0.1 (")) << untrusted.message;
  EXPECT_TRUE(stranger.Requests().empty());  // nothing was sent before the certificate failed

  // The start-up waits four seconds for a stalled service, then goes on: well before the service,
  // which stalls for two minutes (both limits grow with the factor), however busy the machine.
  api.SetRoutes({{kListPath, Route("\"mode\": \"stall\"")}});
  test::LogCapture log;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(CheckForUpdate(install, TheGame()));
  // The four seconds are the updater's own limit; the rest is slack for a busy machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start,
            std::chrono::seconds(4) + test::WallClockLimit(std::chrono::seconds(30)));
  EXPECT_NE(log.Take().find("[update] no update: GitHub did not answer within 4 s"),
            std::string::npos);
  ExpectUntouched();
}

TEST_F(Updates, CancelStopsTheDownload) {
  const std::string zip = Package();
  Publish(zip, "sha256:" + test::Sha256OfFile(zip));
  const CheckResult check = CheckForUpdates(TheConfig());
  ASSERT_TRUE(check.update_available);
  std::atomic<bool> cancel = false;
  const InstallResult result =
      DownloadAndInstall(TheConfig(), check.release, cancel, [&](const Progress& progress) {
        // Cancels from inside the progress callback as soon as the first stage reports, so the
        // flag is set while the installation call is still running. The call must then report a
        // cancel and leave nothing of the download in the folder.
        if (progress.stage == 1) cancel = true;
      });
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(result.message, "Update download cancelled.");
  ExpectUntouched();
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with a macro and Clang through __has_feature, so both are asked.
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

// Reads the process's highest resident size so far from Linux's status file, in KiB. stol skips
// the blanks before the number and stops at the unit after it. Gives 0 if the line is absent.
long PeakResidentKib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return 0;
}

TEST_F(Updates, MemoryDoesNotGrowWithThePackage) {
  const std::string big = scratch / "big.bin";
  {
    // Writes 96 blocks of 1 MiB, six times the 16 MiB by which the peak may rise below. A download
    // held whole in memory would therefore go over the limit.
    std::ofstream out(big, std::ios::binary);
    const std::string block(1 << 20, 'x');
    for (int i = 0; i < 96; ++i) out << block;
  }
  files.SetRoutes({{"/big", FileRoute(big)}});
  HttpsCall call;
  call.url = files.Address() + "/big";
  call.user_agent = "test";
  call.timeout_ms = static_cast<int>(test::WallClockLimit(std::chrono::minutes(1)).count());
  call.service = TheService();
  Download download;
  std::string error;
  // The peak never falls, so the difference taken later counts only what the download added above
  // the highest point reached before it.
  const long peak_before = PeakResidentKib();
  ASSERT_TRUE(DownloadPackage(
      call, scratch / "copy.bin", 0, [](const Download&) { return true; }, download, error))
      << error;
  // The address sanitizer keeps freed memory in quarantine, so there the peak says nothing.
  if (!kAddressSanitizer) EXPECT_LT(PeakResidentKib() - peak_before, 16 * 1024);
  EXPECT_EQ(download.written, 96u << 20);
  // Sha256OfFile reads the whole 96 MiB into memory and raises the peak itself, so it must stay
  // after the memory check.
  EXPECT_EQ(download.sha256, test::Sha256OfFile(big));
}

}  // namespace
}  // namespace gv2::updater
