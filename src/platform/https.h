// One HTTPS GET, without following redirects, so that the caller decides what each hop may carry.
// The server's certificate is always verified, against the system's authorities or a given file.
// Synchronous; any thread, several at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct HttpsGetRequest {
  std::string url;  // https:// only
  std::string user_agent;
  std::vector<std::string> headers;  // "Name: value"
  int timeout_ms = 0;                // for connecting, and for each wait for bytes
  std::string ca_file;               // empty: the system's authorities
  const std::atomic<bool>* cancel = nullptr;
};

struct HttpsHead {
  std::uint32_t status = 0;
  std::string location;
  std::uint64_t content_length = 0;  // 0 when none was announced
};

enum class HttpsFailure {
  kNone,
  kAddress,    // not an address this client takes
  kSession,    // the client could not be set up
  kConnect,    // no answer: name, connection, certificate, sending, or the time-out
  kCancelled,  // the cancel flag was set before a read of the body
  kStopped,    // the body handler asked to stop
  kRead,       // the body broke off
};

struct HttpsOutcome {
  HttpsFailure failure = HttpsFailure::kNone;
  std::uint32_t code = 0;  // the system's error number
  std::string detail;      // the system's words for it
  HttpsHead head;
  std::string host;  // the host name of the address
};

// `on_body` sees the body of a status 200 answer only, in pieces of at most 64 KiB; it returns
// false to stop. `on_head` runs once before the first piece.
HttpsOutcome HttpsGet(const HttpsGetRequest& request,
                      const std::function<void(const HttpsHead&)>& on_head,
                      const std::function<bool(std::span<const std::uint8_t>)>& on_body);

}  // namespace platform
