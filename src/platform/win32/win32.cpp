/*
 * Converts text between UTF-8 and UTF-16 and turns system error codes into messages. Both
 * conversions allocate for the worst case, convert once, then shrink to the length written; empty
 * input gives an empty string.
 */
#include "platform/win32/win32.h"

namespace platform {

std::wstring Widen(std::string_view utf8) {
  const int length = static_cast<int>(utf8.size());
  std::wstring wide(utf8.size(), L'\0');
  // UTF-16 never needs more units than UTF-8 has bytes, so the first size is enough.
  wide.resize(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), length));
  return wide;
}

std::string Narrow(std::wstring_view utf16) {
  // A surrogate pair takes 4 bytes for its two units, so 3 per unit covers it too.
  constexpr int kMostBytesPerUnit = 3;
  const int length = static_cast<int>(utf16.size());
  std::string narrow(utf16.size() * kMostBytesPerUnit, '\0');
  narrow.resize(WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, narrow.data(),
                                    length * kMostBytesPerUnit, nullptr, nullptr));
  return narrow;
}

std::string ErrorText(DWORD code) {
  wchar_t buffer[512];
  const DWORD flags =
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK;
  // The width mask turns line breaks into spaces, so a message can end in ". ", which the loop
  // below strips.
  std::wstring_view text(
      buffer, FormatMessageW(flags, nullptr, code, 0, buffer, std::size(buffer), nullptr));
  while (text.ends_with(L' ') || text.ends_with(L'.')) text.remove_suffix(1);
  return text.empty() ? "error " + std::to_string(code) : Narrow(text);
}

}  // namespace platform
