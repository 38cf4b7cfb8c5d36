// The release list in both readers' dialects, each caller's choice of a release, its notes, and
// the checksum list. A chosen version is safe to put in a file name.
#include "fuzz/target.h"
#include "updater/package.h"
#include "updater/releases.h"
#include "updater/text.h"

namespace gv2::fuzz {
namespace {

namespace up = gv2::updater;

// Reads the input as a JSON release list in two dialects, lets each one's chooser pick a release,
// and checks that a picked version is safe before splitting its notes into lines. The same text is
// last searched as a checksum list, whether or not it was JSON.
void Run(std::span<const u8> input) {
  const std::string document(input.begin(), input.end());
  up::JsonValue list;
  if (up::ReadJsonArray(document, up::kLauncherJson, list)) {
    up::ReleaseInfo chosen;
    if (up::ChooseRelease(list, "GV2BH-PC", chosen)) {
      Require(up::IsSafeVersion(chosen.version));
      // An asset name may be missing, but one that is given must be exactly the name built from
      // the package and the chosen version.
      Require(chosen.asset_name.empty() ||
              chosen.asset_name == up::PackageAssetName("GV2BH-PC", chosen.version));
      up::ReleaseNotesLines(chosen.body, 12);
    }
  }
  // Clears what the first dialect read, so that the second starts from an empty value.
  list = {};
  if (up::ReadJsonArray(document, up::kStartUpJson, list)) {
    up::Release chosen;
    std::string error;
    if (up::ChooseNewerRelease(list, {.package_name = "GV2BH-PC"}, "0.3", chosen, error)) {
      Require(up::IsSafeVersion(chosen.version));
      up::ReleaseNotesLines(chosen.body, 12);
    }
  }
  up::FindListedDigest(document, "GV2BH-PC-1.0-windows-x64.zip");
}

std::vector<Bytes> Seeds() {
  // 64 hex digits are the length of a SHA-256 digest.
  const std::string digest(64, 'a');
  // The later documents cover escapes with a surrogate pair, a number too large for a double
  // (1e400), both checksum line styles, and deep nesting.
  return {
      BytesOf(R"([{"tag_name":"v1.0","name":"One","draft":false,"prerelease":false,
    "html_url":"https://example.org/r/1","body":"# Notes\n- fixed\n* more\n",
    "assets":[{"name":"GV2BH-PC-1.0-windows-x64.zip","size":1234,
      "browser_download_url":"https://example.org/a.zip","url":"https://example.org/api/a",
      "digest":"sha256:)" +
              digest + R"("},
      {"name":"SHA256SUMS.txt","browser_download_url":"https://example.org/s"}]},
   {"tag_name":"0.9-rc.1","draft":true,"assets":[]}])"),
      BytesOf(R"([{"tag_name":"V2.0\u00e9","body":"\"esc\\aped\"\t\ud83d\ude00","size":1e400}])"),
      BytesOf(digest + "  GV2BH-PC-1.0-windows-x64.zip\n" + digest + " *./other.zip\r\n"),
      BytesOf("[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
              "]]]]]]]]]]]]]]")};
}

}  // namespace
}  // namespace gv2::fuzz

GV2_FUZZ_TARGET(release_json, gv2::fuzz::Run, gv2::fuzz::Seeds);
