// The HTTPS client against a release service on loopback: libcurl natively, WinHTTP under Wine.
// The hosts are named: the Windows client matches a certificate by name, not by address.
#include <gtest/gtest.h>

#include "platform/environment.h"
#include "support/files/wall_clock.h"
#include "updater/download.h"
#include "updater/leftovers.h"
#include "updater/release_service.h"
#include "updater/releases.h"

namespace gv2::updater {
namespace {

using test::JsonText;

// Has to name the same repository as the one given to CheckForUpdates, since that is the path the
// client asks for.
constexpr char kListPath[] = "/repos/Hallvik/Quorrel/releases";

// Makes the JSON object that describes one answer. The caller passes finished name and value
// pairs, with texts quoted by JsonText.
std::string Route(const std::string& fields) { return "{" + fields + "}"; }

// The order of the members matters: the certificates are written into the scratch folder, and the
// authority and both servers are built from them. C++ builds members in the order of declaration
// and destroys them in reverse, so the servers go before the folder they use.
class Client : public testing::Test {
 protected:
  // A token set on the machine that runs the tests must not find its way into the requests.
  void SetUp() override { platform::UnsetEnv("PS2HOST_GITHUB_TOKEN"); }

  Service TheService(const test::ReleaseServer& server) const {
    return {"localhost:" + std::to_string(server.port()), authority, ""};
  }

  HttpsCall Call(const std::string& url) const {
    HttpsCall call;
    call.url = url;
    call.user_agent = "gv2bh/0.3 (Quorrel Lattorin Updater)";
    // Only for a server that hangs: these answer at once, unless a busy machine keeps them waiting.
    call.timeout_ms = static_cast<int>(test::WallClockLimit(std::chrono::minutes(1)).count());
    // The service is the api server whatever the URL is, so a call can lead elsewhere while its
    // token belongs to api.
    call.service = TheService(api);
    call.token = "the-token";
    return call;
  }

  test::ScratchDirectory scratch;
  test::Certificates certificates{scratch};
  const std::string authority = test::TrustAuthority(certificates.authority);
  test::ReleaseServer api{scratch, "api", certificates.cert, certificates.key};
  // Has the same certificate as api, so it is trusted just as much and differs only in its port.
  test::ReleaseServer files{scratch, "files", certificates.cert, certificates.key};
};

TEST_F(Client, ReadsTheReleaseList) {
  const std::string list =
      R"([{"tag_name": "v0.4", "assets": [{"name": "GV2BH-PC-0.4-windows-x64.zip",)"
      R"( "browser_download_url": "https://x/y", "size": 5}]}])";
  api.SetRoutes({{kListPath, Route("\"body\": " + JsonText(list))}});
  const CheckResult check = CheckForUpdates(
      {"T", "0.3", "gv2bh", "Hallvik/Quorrel", "GV2BH-PC", scratch.path(), TheService(api)});
  ASSERT_TRUE(check.ok) << check.message;
  EXPECT_TRUE(check.update_available);
  EXPECT_EQ(check.release.size, 5u);
  // A single request: the check reads the list and does not fetch the package.
  const auto requests = api.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].accept, "application/vnd.github+json");
}

// The asset's address on api redirects to files, which sends the body. Both are called localhost,
// so the port alone must be enough to keep the token from the second server.
TEST_F(Client, SendsTheTokenToTheServiceAlone) {
  const std::string body(200000, 'b');
  const std::string file = scratch.Write("package.zip", body);
  files.SetRoutes({{"/dl", Route("\"file\": " + JsonText(test::ToolPath(file)))}});
  api.SetRoutes({{"/asset", Route("\"status\": 302, \"location\": " +
                                  JsonText(files.Address("localhost") + "/dl"))}});
  Download download;
  std::string error;
  ASSERT_TRUE(DownloadPackage(
      Call(api.Address("localhost") + "/asset"), PathFromUtf8(scratch / "copy.zip"), body.size(),
      [](const Download&) { return true; }, download, error))
      << error;
  EXPECT_EQ(download.written, body.size());
  // The digest reported by the download is compared with one taken from the source file, which a
  // matching length alone would not prove.
  EXPECT_EQ(download.sha256, test::Sha256OfFile(file));
  ASSERT_EQ(api.Requests().size(), 1u);
  EXPECT_EQ(api.Requests()[0].authorization, "Bearer the-token");
  ASSERT_EQ(files.Requests().size(), 1u);
  EXPECT_EQ(files.Requests()[0].authorization, "");
}

TEST_F(Client, RefusesWhatItCannotTrust) {
  std::string error;
  const auto fetch = [&](const std::string& url) {
    HttpsCall call = Call(url);
    call.on_chunk = [](const u8*, u64) { return true; };
    // Cleared so that a message left by the previous request cannot satisfy the next check.
    error.clear();
    return HttpsRequest(call, error);
  };
  test::ReleaseServer stranger(scratch, "stranger", certificates.stranger,
                               certificates.stranger_key);
  EXPECT_FALSE(fetch(stranger.Address("localhost") + "/x"));
  EXPECT_TRUE(error.starts_with("Could not reach localhost (")) << error;
  // The connection fails at the certificate, before a request and its token are sent.
  EXPECT_TRUE(stranger.Requests().empty());

  // The scheme is checked again on a redirect, not just on the URL that the caller gave.
  api.SetRoutes({{"/plain", Route("\"status\": 302, \"location\": \"http://127.0.0.1:9/\"")},
                 {"/gone", Route("\"status\": 404")}});
  EXPECT_FALSE(fetch(api.Address("localhost") + "/plain"));
  EXPECT_EQ(error, "Refused non-HTTPS URL.");
  EXPECT_FALSE(fetch(api.Address("localhost") + "/gone"));
  EXPECT_EQ(error, "localhost returned HTTP 404.");
  // The scheme must be in lower case and followed by a host, and a line break is refused anywhere
  // it could split the request.
  for (const char* url : {"", "https://", "HTTPS://127.0.0.1/", "https://a/\nb"}) {
    EXPECT_FALSE(fetch(url));
    EXPECT_EQ(error, "Refused non-HTTPS URL.") << url;
  }
}

}  // namespace
}  // namespace gv2::updater
