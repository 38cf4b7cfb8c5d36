/*
 * Performs one blocking HTTPS GET and streams its body. HttpsGet checks the address, opens a
 * session, a connection and a request in turn, then reads the status and headers. Only a 200 goes
 * on to on_head and then on_body; another status returns at once with the head filled in, so
 * following a redirect is left to the caller.
 */
#include "platform/https.h"

#include <windows.h>
#include <winhttp.h>

#include <charconv>

#include "platform/win32/win32.h"

namespace platform {
namespace {

constexpr DWORD kPieceBytes = 65536;

// Locals of this type close in reverse order of declaration: request, connection, then session.
struct Handle {
  HINTERNET handle = nullptr;
  ~Handle() {
    if (handle) WinHttpCloseHandle(handle);
  }
};

// Call this straight after the failing call, before another one replaces the thread's last error.
void Fail(HttpsOutcome& outcome, HttpsFailure failure) {
  outcome.failure = failure;
  outcome.code = GetLastError();
  outcome.detail = ErrorText(outcome.code);
}

}  // namespace

HttpsOutcome HttpsGet(const HttpsGetRequest& request,
                      const std::function<void(const HttpsHead&)>& on_head,
                      const std::function<bool(std::span<const std::uint8_t>)>& on_body) {
  HttpsOutcome outcome;
  if (!request.ca_file.empty()) {
    // Windows trusts its own store alone; a test installs its authority there.
    outcome.failure = HttpsFailure::kSession;
    outcome.detail = "an authority file is not used on Windows";
    return outcome;
  }
  std::wstring url = Widen(request.url);
  wchar_t host[256] = {}, path[2048] = {}, extra[2048] = {};
  URL_COMPONENTS parts = {};
  parts.dwStructSize = sizeof(parts);
  parts.lpszHostName = host;
  parts.dwHostNameLength = 256;
  parts.lpszUrlPath = path;
  parts.dwUrlPathLength = 2048;
  parts.lpszExtraInfo = extra;
  parts.dwExtraInfoLength = 2048;
  if (!request.url.starts_with("https://") || !WinHttpCrackUrl(url.c_str(), 0, 0, &parts) ||
      parts.nScheme != INTERNET_SCHEME_HTTPS) {
    outcome.failure = HttpsFailure::kAddress;
    return outcome;
  }
  outcome.host = Narrow(host);

  Handle session{WinHttpOpen(Widen(request.user_agent).c_str(), WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                             WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0)};
  if (!session.handle) {
    Fail(outcome, HttpsFailure::kSession);
    return outcome;
  }
  const int timeout = request.timeout_ms;
  // The limits apply separately to resolving, connecting, sending and receiving, so the whole
  // exchange can outlast timeout_ms.
  WinHttpSetTimeouts(session.handle, timeout, timeout, timeout, timeout);
  Handle connection{WinHttpConnect(session.handle, host, parts.nPort, 0)};
  // Stays null if the connection failed, which leads to the shared kConnect exit below.
  Handle exchange;
  if (connection.handle) {
    const std::wstring object = std::wstring(path) + extra;
    exchange.handle =
        WinHttpOpenRequest(connection.handle, L"GET", object.c_str(), nullptr, WINHTTP_NO_REFERER,
                           WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_SECURE);
  }
  std::wstring header_block;
  for (const std::string& line : request.headers) header_block += Widen(line) + L"\r\n";
  if (exchange.handle) {
    // Without this WinHTTP would follow redirects itself, and the caller would not see their
    // status and location.
    DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    WinHttpSetOption(exchange.handle, WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof(policy));
  }
  if (!exchange.handle ||
      !WinHttpSendRequest(
          exchange.handle,
          header_block.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : header_block.c_str(),
          static_cast<DWORD>(-1), WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
      !WinHttpReceiveResponse(exchange.handle, nullptr)) {
    Fail(outcome, HttpsFailure::kConnect);
    return outcome;
  }

  DWORD status = 0, status_size = sizeof(status);
  if (!WinHttpQueryHeaders(exchange.handle, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &status_size,
                           WINHTTP_NO_HEADER_INDEX)) {
    status = 0;
  }
  outcome.head.status = status;
  wchar_t location[4096] = {};
  // Sizes are in bytes, not characters: 8192 here. A missing or longer header leaves location
  // unset.
  DWORD location_size = sizeof(location);
  if (WinHttpQueryHeaders(exchange.handle, WINHTTP_QUERY_LOCATION, WINHTTP_HEADER_NAME_BY_INDEX,
                          location, &location_size, WINHTTP_NO_HEADER_INDEX)) {
    outcome.head.location = Narrow(location);
  }
  if (status != 200) return outcome;

  wchar_t length_text[32] = {};
  DWORD length_size = sizeof(length_text);
  if (WinHttpQueryHeaders(exchange.handle, WINHTTP_QUERY_CONTENT_LENGTH,
                          WINHTTP_HEADER_NAME_BY_INDEX, length_text, &length_size,
                          WINHTTP_NO_HEADER_INDEX)) {
    // Builds the number digit by digit, so "1503" goes 1, 15, 150, 1503, and stops at the first
    // other character.
    for (const wchar_t* c = length_text; *c >= L'0' && *c <= L'9'; ++c) {
      outcome.head.content_length = outcome.head.content_length * 10 + (*c - L'0');
    }
  }
  if (on_head) on_head(outcome.head);

  std::vector<std::uint8_t> buffer(kPieceBytes);
  while (true) {
    // Checked between reads, so a cancel during a blocked read takes effect once that read
    // returns.
    if (request.cancel && request.cancel->load()) {
      outcome.failure = HttpsFailure::kCancelled;
      return outcome;
    }
    DWORD read = 0;
    if (!WinHttpReadData(exchange.handle, buffer.data(), kPieceBytes, &read)) {
      Fail(outcome, HttpsFailure::kRead);
      return outcome;
    }
    // A successful read of zero bytes marks the end of the body.
    if (read == 0) return outcome;
    // The span covers a buffer that the next read overwrites, so on_body must copy what it keeps.
    if (!on_body({buffer.data(), read})) {
      outcome.failure = HttpsFailure::kStopped;
      return outcome;
    }
  }
}

}  // namespace platform
