/*
 * Fetches the release list from GitHub and picks one release from it, by one of two rules. Both
 * callers go through FetchReleaseList and ReadJsonArray before a chooser walks the parsed array.
 * CheckForUpdates takes ChooseRelease's pick and compares it with the running version afterwards,
 * so the launcher can also show a release that is not an update. NewestRelease uses
 * ChooseNewerRelease, which drops releases that are not newer or lack the package during the walk
 * itself.
 */
#include "updater/releases.h"

#include <optional>

#include "updater/https.h"
#include "updater/leftovers.h"
#include "updater/text.h"
#include "updater/version.h"

namespace gv2::updater {
namespace {

constexpr int kLauncherListTimeoutMs = 8000;
// The start-up waits kWaitSeconds (4) for the check, so an answer that a longer timeout allowed
// would find nobody waiting.
constexpr int kStartUpListTimeoutMs = 4000;

// A field that is not a string, such as a null "body", gives the fallback instead of failing the
// whole release.
std::string StringOr(const JsonValue& value, std::string fallback = "") {
  return value.IsString() ? value.text : fallback;
}

// The text after "sha256:", or nothing.
std::optional<std::string> DigestOf(const JsonValue& asset) {
  const JsonValue& digest = asset.Get("digest");
  // A bare "sha256:" passes and gives an empty text, which the choosers store just as they leave a
  // missing digest.
  if (!digest.IsString() || digest.text.size() < 7 || !digest.text.starts_with("sha256:")) {
    return std::nullopt;
  }
  return digest.text.substr(7);
}

bool IsDraft(const JsonValue& release) {
  // A "draft" field that is not a boolean counts as false, so the release stays in the running.
  const JsonValue& draft = release.Get("draft");
  return draft.kind == JsonValue::kBoolean && draft.boolean;
}

// The body is appended to and not cleared first, so callers pass an empty string. The chunk
// callback returns false when the list reaches kReleaseListLimit.
bool FetchReleaseList(const Service& service, const std::string& repository,
                      const std::string& user_agent, int timeout_ms, Voice voice, std::string& body,
                      std::string& error) {
  HttpsCall call;
  call.url = ReleaseListAddress(service, repository);
  call.user_agent = user_agent;
  call.timeout_ms = timeout_ms;
  call.api = true;
  call.on_chunk = [&](const u8* data, u64 size) {
    return CollectBody(body, data, size, kReleaseListLimit);
  };
  call.token = AccessToken();
  call.service = service;
  call.voice = voice;
  return HttpsRequest(call, error);
}

}  // namespace

bool CollectBody(std::string& body, const u8* data, u64 size, u64 limit) {
  body.append(reinterpret_cast<const char*>(data), size);
  return body.size() < limit;
}

// The name must equal the published asset's name exactly, case included: "Game" and "1.2.0" give
// "Game-1.2.0-windows-x64.zip". Update uses the same name for the staged file and for the digest
// lookup, so a change here affects all three.
std::string PackageAssetName(std::string_view package_name, std::string_view version) {
  return std::string(package_name) + "-" + std::string(version) + "-windows-x64.zip";
}

bool ChooseRelease(const JsonValue& list, std::string_view package_name, ReleaseInfo& chosen) {
  // newest is the highest version with or without a package; installable is the highest with one.
  // Whenever installable is set, newest is set too, which makes the dereference after the loop
  // valid.
  std::optional<ReleaseInfo> newest, installable;
  for (const JsonValue& release : list.items) {
    if (IsDraft(release) || !release.Get("tag_name").IsString()) continue;
    ReleaseInfo info;
    info.tag = release.Get("tag_name").text;
    info.version = NormaliseVersion(info.tag);
    // The version names a file and reaches tar's command line.
    if (!IsSafeVersion(info.version)) continue;
    info.name = StringOr(release.Get("name"), info.tag);
    info.html_url = StringOr(release.Get("html_url"));
    info.published_at = StringOr(release.Get("published_at"));
    info.body = StringOr(release.Get("body"));
    const JsonValue& prerelease = release.Get("prerelease");
    // A prerelease is flagged but not filtered out: it competes by version like the others.
    info.prerelease = prerelease.kind == JsonValue::kBoolean && prerelease.boolean;

    const std::string package = PackageAssetName(package_name, info.version);
    for (const JsonValue& asset : release.Get("assets").items) {
      const JsonValue& name = asset.Get("name");
      const JsonValue& download = asset.Get("browser_download_url");
      if (!name.IsString() || !download.IsString()) continue;
      const JsonValue& api = asset.Get("url");
      // The checksum list is an asset beside the package. Its addresses are kept even if the
      // package is missing, and the order of the two assets does not matter.
      if (name.text == kChecksumListName) {
        info.sums_download_url = download.text;
        if (api.IsString()) info.sums_api_url = api.text;
      }
      if (name.text == package) {
        info.asset_name = name.text;
        info.asset_download_url = download.text;
        if (api.IsString()) info.asset_api_url = api.text;
        const JsonValue& size = asset.Get("size");
        if (size.kind == JsonValue::kNumber && size.number > 0) {
          // A double near 2^64 (about 1.84e19) cannot be converted to u64 with a defined result,
          // so sizes from 1.8e19 up become 0, the value for an unknown size.
          info.size = size.number >= 1.8e19 ? 0 : static_cast<u64>(size.number);
        }
        if (const auto digest = DigestOf(asset)) info.sha256 = AsciiLower(*digest);
      }
    }
    if (!newest || CompareVersions(info.version, newest->version) > 0) newest = info;
    if (!info.asset_name.empty() && !info.asset_download_url.empty() &&
        (!installable || CompareVersions(info.version, installable->version) > 0)) {
      installable = info;
    }
  }
  // The installable release wins unless a higher version exists without a package. With 1.2
  // lacking its package and 1.1 having one, the result is 1.2 with empty asset fields. If two
  // entries share the top version, the one with the package is taken.
  if (installable && CompareVersions(newest->version, installable->version) <= 0) {
    chosen = *installable;
    return true;
  }
  if (!newest) return false;
  chosen = *newest;
  return true;
}

// The outside launcher's reason takes precedence over the missing folder's. The reason is left
// untouched when updating is allowed, and may be null.
bool CanSelfUpdate(const Config& config, std::string* reason) {
  const char* why = ManagedByOutsideLauncher()   ? "Pelorin keeps this up to date."
                    : config.install_dir.empty() ? "Install folder is unknown."
                                                 : nullptr;
  if (why && reason) *reason = why;
  return !why;
}

void RemoveUpdateLeftovers(const Config& config) {
  // The same two conditions as in CanSelfUpdate: a copy that may not update itself leaves its
  // folder alone.
  if (ManagedByOutsideLauncher() || config.install_dir.empty()) return;
  RemoveRecordedLeftovers(PathFromUtf8(config.install_dir), nullptr);
}

CheckResult CheckForUpdates(const Config& config) {
  CheckResult result;
  // Set before the early returns, so the caller can show the current version even when the check
  // fails.
  result.current_version = RunningVersion(config);
  if (ManagedByOutsideLauncher()) {
    result.message = "Pelorin keeps this up to date.";
    return result;
  }
  if (config.repository.empty() || config.package_name.empty()) {
    result.message = "GitHub repository is not configured.";
    return result;
  }
  std::string body, error;
  if (!FetchReleaseList(config.service, config.repository, MakeUserAgent(config),
                        kLauncherListTimeoutMs, Voice::kLauncher, body, error)) {
    result.message = error.empty() ? "Could not reach GitHub." : error;
    return result;
  }
  JsonValue list;
  if (!ReadJsonArray(body, kLauncherJson, list)) {
    result.message = "GitHub returned an unexpected response.";
    return result;
  }
  // From here ok means that the list was read, not that it held a release: an empty list gives ok
  // with has_release false.
  result.ok = true;
  if (ChooseRelease(list, config.package_name, result.release)) {
    result.has_release = true;
    // This compares versions and nothing else. An available update can still have an empty
    // asset_name when its package is not published.
    result.update_available = CompareVersions(result.release.version, result.current_version) > 0;
  }
  return result;
}

bool ChooseNewerRelease(const JsonValue& list, const UpdateGame& game, std::string_view running,
                        Release& chosen, std::string& error) {
  bool found = false;
  for (const JsonValue& release : list.items) {
    if (IsDraft(release) || !release.Get("tag_name").IsString()) continue;
    // This is a view into the list's own text, so the list must outlive it; the match below stores
    // a copy.
    std::string_view version = release.Get("tag_name").text;
    if (!version.empty() && (version.front() == 'v' || version.front() == 'V')) {
      version.remove_prefix(1);
    }
    if (!IsSafeVersion(version)) continue;
    // Just the answer 1 lets a release through, here and in the next test. chosen.version is read
    // once found is set, so what the caller left in it has no effect, and among equal versions the
    // first in the list stays.
    if (CompareHostVersions(version, running) != 1) continue;
    if (found && CompareHostVersions(version, chosen.version) != 1) continue;
    const std::string package = PackageAssetName(game.package_name, version);
    std::optional<Release> candidate;
    // Held apart from the candidate because the checksum list may come before or after the package
    // among the assets; they are joined once all assets are seen.
    std::string sums_download, sums_api;
    for (const JsonValue& asset : release.Get("assets").items) {
      const JsonValue& name = asset.Get("name");
      const JsonValue& download = asset.Get("browser_download_url");
      if (!name.IsString() || !download.IsString()) continue;
      if (name.text == kChecksumListName) {
        sums_download = download.text;
        sums_api = StringOr(asset.Get("url"));
      }
      // The first asset with the package's name is kept and later ones are passed over.
      if (name.text != package || candidate) continue;
      Release match;
      match.version = std::string(version);
      match.html_url = StringOr(release.Get("html_url"));
      match.body = StringOr(release.Get("body"));
      match.asset_download_url = download.text;
      match.asset_api_url = StringOr(asset.Get("url"));
      const JsonValue& size = asset.Get("size");
      if (size.kind == JsonValue::kNumber && size.number > 0 && size.number < 1.8e19) {
        match.size = static_cast<u64>(size.number);
      }
      match.sha256 = DigestOf(asset).value_or("");
      candidate = std::move(match);
    }
    // A release without its package is dropped here, so an older one can win: running 1.0, with
    // 1.2 lacking a package and 1.1 having one, the choice is 1.1, where ChooseRelease gives 1.2.
    if (candidate) {
      candidate->sums_download_url = sums_download;
      candidate->sums_api_url = sums_api;
      chosen = std::move(*candidate);
      found = true;
    }
  }
  if (!found) error = "none newer than " + std::string(running);
  return found;
}

bool NewestRelease(const UpdateGame& game, const std::string& running, Release& release,
                   std::string& error) {
  std::string body;
  if (!FetchReleaseList(game.service, game.repository, MakeUserAgent(game), kStartUpListTimeoutMs,
                        Voice::kStartUp, body, error)) {
    return false;
  }
  JsonValue list;
  if (!ReadJsonArray(body, kStartUpJson, list)) {
    error = "GitHub's answer was not a list of releases";
    return false;
  }
  // A local takes the choice, so the caller's release changes only on success.
  Release chosen;
  if (!ChooseNewerRelease(list, game, running, chosen, error)) return false;
  release = std::move(chosen);
  return true;
}

}  // namespace gv2::updater
