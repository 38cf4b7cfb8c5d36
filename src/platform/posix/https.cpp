/*
 * Performs one HTTPS GET with libcurl and streams the body to the caller. HttpsGet sets up a
 * Transfer on its stack and hands it to the callbacks as their context: OnHeader gathers the head,
 * OnBody passes on the body, and OnProgress watches for cancellation. FinishHead marks the point
 * at which the head is complete, which decides both when on_head runs and how a later failure is
 * classed. The callbacks run inside curl_easy_perform, on the calling thread.
 */
#include "platform/https.h"

#include <curl/curl.h>

#include <charconv>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

constexpr std::size_t kPieceBytes = 65536;

// The state of one call. It holds references to the request and handlers, so it must not outlive
// HttpsGet's arguments.
struct Transfer {
  const HttpsGetRequest& request;
  const std::function<void(const HttpsHead&)>& on_head;
  const std::function<bool(std::span<const std::uint8_t>)>& on_body;
  HttpsOutcome outcome;
  CURL* curl = nullptr;
  // Set once the head is complete; a failure is kConnect before that and kRead after it.
  bool head_done = false;
  bool cancelled = false;
  bool stopped = false;
};

bool Cancelled(const Transfer& transfer) {
  return transfer.request.cancel && transfer.request.cancel->load();
}

std::string_view TrimLine(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) {
    text.remove_suffix(1);
  }
  return text;
}

// Runs once for each header line. Returning anything but the full size would make libcurl abort
// the transfer.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* context) {
  auto& transfer = *static_cast<Transfer*>(context);
  const std::string_view line(data, size * count);
  HttpsHead& head = transfer.outcome.head;
  if (line.starts_with("HTTP/")) {
    // An interim answer such as 100 may come before the final one; its fields must not leak into
    // the final head.
    head = HttpsHead();  // a new answer begins
  } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
    std::string name(line.substr(0, colon));
    // Header names are case-insensitive, so they are compared in lower case.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string_view value = TrimLine(line.substr(colon + 1));
    if (name == "location") head.location = std::string(value);
    if (name == "content-length") {
      std::uint64_t length = 0;
      // Text that is not a number leaves the length at 0, the same as none announced.
      std::from_chars(value.data(), value.data() + value.size(), length);
      head.content_length = length;
    }
  }
  return size * count;
}

// Called for every piece of body and again after a successful transfer, so that an answer without
// a body gets its head too. The flag keeps on_head to a single run.
void FinishHead(Transfer& transfer) {
  if (transfer.head_done) return;
  transfer.head_done = true;
  long status = 0;
  curl_easy_getinfo(transfer.curl, CURLINFO_RESPONSE_CODE, &status);
  transfer.outcome.head.status = static_cast<std::uint32_t>(status);
  if (status == 200 && transfer.on_head) transfer.on_head(transfer.outcome.head);
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* context) {
  auto& transfer = *static_cast<Transfer*>(context);
  const std::size_t length = size * count;
  FinishHead(transfer);
  // Claiming the bytes as consumed lets the transfer end normally, so a redirect or an error
  // status reaches the caller as an outcome without a failure.
  if (transfer.outcome.head.status != 200) return length;  // a body we do not read
  if (Cancelled(transfer)) {
    transfer.cancelled = true;
    return CURL_WRITEFUNC_ERROR;
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
  // 150,000 bytes would go out as 65,536, 65,536 and 18,928.
  for (std::size_t at = 0; at < length; at += kPieceBytes) {
    const std::size_t piece = std::min(kPieceBytes, length - at);
    if (!transfer.on_body({bytes + at, piece})) {
      transfer.stopped = true;
      return CURL_WRITEFUNC_ERROR;
    }
  }
  return length;
}

// libcurl calls this even while no bytes arrive, so a stalled body can be cancelled without
// waiting for OnBody. The conditions limit cancelling to the body of a 200 answer; a nonzero
// return aborts.
int OnProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& transfer = *static_cast<Transfer*>(context);
  if (transfer.head_done && transfer.outcome.head.status == 200 && Cancelled(transfer)) {
    transfer.cancelled = true;
    return 1;
  }
  return 0;
}

// Uses libcurl's own URL parser, so the host reported is the one that the transfer will read from
// the address. An address that does not parse gives an empty string.
std::string HostOf(const std::string& url) {
  CURLU* parts = curl_url();
  std::string host;
  char* text = nullptr;
  if (curl_url_set(parts, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(parts, CURLUPART_HOST, &text, 0) == CURLUE_OK) {
    host = text;
    curl_free(text);
  }
  curl_url_cleanup(parts);
  return host;
}

}  // namespace

HttpsOutcome HttpsGet(const HttpsGetRequest& request,
                      const std::function<void(const HttpsHead&)>& on_head,
                      const std::function<bool(std::span<const std::uint8_t>)>& on_body) {
  static std::once_flag initialised;
  // Several threads may make their first request together; call_once has one initialise while the
  // others wait.
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  Transfer transfer{request, on_head, on_body};
  HttpsOutcome& outcome = transfer.outcome;
  outcome.host = HostOf(request.url);
  if (!request.url.starts_with("https://") || outcome.host.empty()) {
    outcome.failure = HttpsFailure::kAddress;
    return outcome;
  }
  CURL* curl = transfer.curl = curl_easy_init();
  if (!curl) {
    outcome.failure = HttpsFailure::kSession;
    return outcome;
  }
  curl_slist* headers = nullptr;
  for (const std::string& line : request.headers)
    headers = curl_slist_append(headers, line.c_str());
  char error[CURL_ERROR_SIZE] = {};
  // Rounded up to whole seconds, at least one: 1,500 ms gives 2. Zero would switch the low-speed
  // check off.
  const long seconds = std::max(1L, static_cast<long>((request.timeout_ms + 999) / 1000));

  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 requires the certificate to match the host name, beyond being validly signed.
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!request.ca_file.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, request.ca_file.c_str());
  curl_easy_setopt(curl, CURLOPT_USERAGENT, request.user_agent.c_str());
  // libcurl keeps only the pointer, so the list is freed after the transfer.
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeout_ms));
  // A server that sends nothing for the time-out ends the transfer, however long the body is.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, seconds);
  // Keeps libcurl from using signals for time-outs, which would be unsafe with several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, static_cast<long>(kPieceBytes));
  // Progress calls are off by default, and OnProgress would not run without this.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

  const CURLcode result = curl_easy_perform(curl);
  if (result == CURLE_OK) FinishHead(transfer);
  // Cancelling and stopping also surface as libcurl errors, so the flags are checked before the
  // result.
  if (transfer.cancelled) {
    outcome.failure = HttpsFailure::kCancelled;
  } else if (transfer.stopped) {
    outcome.failure = HttpsFailure::kStopped;
  } else if (result != CURLE_OK) {
    outcome.failure = transfer.head_done ? HttpsFailure::kRead : HttpsFailure::kConnect;
    outcome.code = static_cast<std::uint32_t>(result);
    // The buffer holds the more specific message but may be left empty.
    outcome.detail = error[0] ? error : curl_easy_strerror(result);
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return outcome;
}

}  // namespace platform
