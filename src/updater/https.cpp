/*
 * Makes the updater's HTTPS GET requests and builds the addresses and user agents for them.
 * HttpsRequest checks the address, picks the headers, hands the body to the call's callbacks as it
 * arrives and turns a failure into a message. It follows a redirect by calling itself with the new
 * address, so each hop goes through the same checks. Messages come in two voices, full sentences
 * for the launcher and short fragments for the start-up.
 */
#include "updater/https.h"

#include "base/text.h"
#include "platform/dialogs/dialogs.h"
#include "platform/environment.h"
#include "platform/https.h"

namespace gv2::updater {
namespace {

// Counts the redirects, not the requests: with the first one there can be six.
constexpr u32 kMaxRedirects = 5;

// host[:port] of an https address.
std::string_view Authority(std::string_view url) {
  // The caller has to have checked the prefix. If host:8443/a?b is left after it, the result is
  // host:8443.
  url.remove_prefix(std::string_view("https://").size());
  return url.substr(0, url.find_first_of("/?#"));
}

bool Fail(std::string& error, const HttpsCall& call, const char* launcher,
          const std::string& start_up) {
  error = call.voice == Voice::kLauncher ? std::string(launcher) : start_up;
  return false;
}

}  // namespace

bool IsHttpsAddress(std::string_view url) {
  // Eight characters of prefix and at least one of host. The length 3 is spelt out because the
  // literal would otherwise end at its zero byte.
  return url.size() >= 9 && url.starts_with("https://") &&
         url.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool HttpsRequest(const HttpsCall& call, std::string& error, u32 redirect_depth) {
  using ps2host::Format;
  const bool launcher = call.voice == Voice::kLauncher;
  if (!IsHttpsAddress(call.url)) {
    return Fail(error, call, "Refused non-HTTPS URL.", "not an https address: " + call.url);
  }
  platform::HttpsGetRequest request{call.url,        call.user_agent,      {},
                                    call.timeout_ms, call.service.ca_file, call.cancel};
  if (call.api) {
    request.headers = {"Accept: application/vnd.github+json", "X-GitHub-Api-Version: 2022-11-28"};
  } else {
    // For this type GitHub answers an asset's API address with the file itself rather than with
    // JSON about it.
    request.headers = {"Accept: application/octet-stream"};
  }
  // The token goes only to the API host, and the port is part of the comparison. A redirect comes
  // through here again, so one that leads to another host is sent without it.
  if (!call.token.empty() && Authority(call.url) == call.service.api_host) {
    request.headers.push_back("Authorization: Bearer " + call.token);
  }

  const auto on_head = [&](const platform::HttpsHead& head) {
    if (call.on_size) call.on_size(head.content_length);
  };
  const auto on_body = [&](std::span<const u8> bytes) {
    // A false result stops the transfer. Unlike on_size, on_chunk has to be set.
    return call.on_chunk(bytes.data(), bytes.size());
  };
  const platform::HttpsOutcome outcome = platform::HttpsGet(request, on_head, on_body);
  const std::string& host = outcome.host;
  switch (outcome.failure) {
    case platform::HttpsFailure::kNone: break;
    case platform::HttpsFailure::kAddress:
      return Fail(error, call, "Invalid HTTPS address.", "not an https address: " + call.url);
    case platform::HttpsFailure::kSession:
      error = launcher ? Format("Could not open the HTTPS client (%s).", outcome.detail.c_str())
                       : Format("no HTTPS client (%s)", outcome.detail.c_str());
      return false;
    case platform::HttpsFailure::kConnect:
      error = launcher ? Format("Could not reach %s (%u: %s).", host.c_str(), outcome.code,
                                outcome.detail.c_str())
                       : Format("no answer from %s (%u: %s)", host.c_str(), outcome.code,
                                outcome.detail.c_str());
      return false;
    case platform::HttpsFailure::kCancelled:
      return Fail(error, call, "Download cancelled.", "cancelled");
    case platform::HttpsFailure::kStopped: return Fail(error, call, "Download stopped.", "stopped");
    case platform::HttpsFailure::kRead:
      error = launcher
                  ? Format("Download interrupted (%u: %s).", outcome.code, outcome.detail.c_str())
                  : Format("the download stopped (%u: %s)", outcome.code, outcome.detail.c_str());
      return false;
  }

  const u32 status = outcome.head.status;
  // A redirect without a Location falls through to the status test below and fails there.
  if (status >= 301 && status <= 308 && !outcome.head.location.empty()) {
    if (redirect_depth >= kMaxRedirects) {
      return Fail(error, call, "Too many HTTP redirects.", "too many redirects");
    }
    // The copy keeps the callbacks, the token and `cancel`; only the address changes.
    HttpsCall next = call;
    next.url = outcome.head.location;
    return HttpsRequest(next, error, redirect_depth + 1);
  }
  // Other 2xx answers count as failures too.
  if (status != 200) {
    error = launcher ? Format("%s returned HTTP %u.", host.c_str(), status)
                     : Format("%s answered %u", host.c_str(), status);
    return false;
  }
  return true;
}

std::string MakeUserAgent(const Config& config) {
  return (config.executable_name.empty() ? "gv2bh" : config.executable_name) + "/" +
         (config.version.empty() ? "0.0.0" : config.version) + " (Quorrel Lattorin Updater)";
}

std::string MakeUserAgent(const UpdateGame& game) {
  return game.executable_name + "/" + game.version + " (PS2 port updater)";
}

bool OpenWebPage(const std::string& address) {
  if (!IsHttpsAddress(address)) return false;
  platform::OpenWebPage(address);
  return true;
}

std::string ReleaseListAddress(const Service& service, std::string_view repository) {
  // Asks for one page, so at most 20 releases are listed. The repository goes into the path as it
  // is, in the form owner/name.
  return "https://" + service.api_host + "/repos/" + std::string(repository) +
         "/releases?per_page=20";
}

std::string AccessToken() { return platform::GetEnv("PS2HOST_GITHUB_TOKEN").value_or(""); }

}  // namespace gv2::updater
