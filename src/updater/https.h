// The updater's HTTPS client: one GET, following at most five redirects itself, with the request
// headers of its kind and the token sent to the release service's own host alone. The launcher's
// texts are sentences, the start-up's lower-case fragments. Synchronous; any thread.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "base/types.h"
#include "updater/records.h"

namespace gv2::updater {

enum class Voice { kLauncher, kStartUp };

struct HttpsCall {
  std::string url;
  std::string user_agent;
  int timeout_ms = 0;
  bool api = false;  // a request answered with JSON, not a file download
  const std::atomic<bool>* cancel = nullptr;
  std::function<void(u64)> on_size;              // the announced length; may be empty
  std::function<bool(const u8*, u64)> on_chunk;  // false stops the transfer
  std::string token;
  Service service;
  Voice voice = Voice::kLauncher;
};

// True when the body of a status 200 answer was read to its end; otherwise false with one text in
// `error`, which a success leaves as it was.
bool HttpsRequest(const HttpsCall& call, std::string& error, u32 redirect_depth = 0);

// At least 9 bytes, "https://" in lower case, no CR, LF or zero byte.
bool IsHttpsAddress(std::string_view url);

std::string MakeUserAgent(const Config& config);
std::string MakeUserAgent(const UpdateGame& game);

// Opens an https address in the player's browser; refuses anything else.
bool OpenWebPage(const std::string& address);

// The address of the release list.
std::string ReleaseListAddress(const Service& service, std::string_view repository);

// PS2HOST_GITHUB_TOKEN, or empty.
std::string AccessToken();

}  // namespace gv2::updater
