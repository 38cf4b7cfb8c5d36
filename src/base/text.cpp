/*
 * Formats printf-style text and provides small helpers for case, trimming, splitting and hex. Case
 * changes go through two ASCII-only helpers, so the locale plays no part. Trim and both splitters
 * return views into the caller's text, which must outlive them.
 */
#include "base/text.h"

#include <algorithm>
#include <cstdio>

namespace ps2host {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string Format(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::string text = FormatList(format, arguments);
  va_end(arguments);
  return text;
}

std::string FormatList(const char* format, std::va_list arguments) {
  std::va_list measured;
  va_copy(measured, arguments);
  // Measuring uses up a va_list, so it runs on a copy and leaves `arguments` for the real pass.
  const int length = std::vsnprintf(nullptr, 0, format, measured);
  va_end(measured);

  // vsnprintf reports an error as a negative length, which gives empty text here.
  std::string text(std::max(length, 0), '\0');
  // The extra 1 is for the terminating null, which lands on the string's own terminator.
  std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  return text;
}

std::string ToLower(std::string_view text) {
  std::string result(text);
  std::ranges::transform(result, result.begin(), Lower);
  return result;
}

std::string ToUpper(std::string_view text) {
  std::string result(text);
  std::ranges::transform(result, result.begin(), Upper);
  return result;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, Lower, Lower);
}

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
  const std::size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  // For " a b " first is 1 and the last is 3, so the length is 3 - 1 + 1 = 3.
  return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (;;) {
    const std::size_t end = text.find(separator);
    // "a,,b" gives "a", "" and "b"; empty text gives one empty piece.
    pieces.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return pieces;
    text.remove_prefix(end + 1);
  }
}

std::vector<std::string_view> SplitAtAny(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> pieces;
  for (std::size_t start; (start = text.find_first_not_of(separators)) != text.npos;) {
    text.remove_prefix(start);
    pieces.push_back(text.substr(0, text.find_first_of(separators)));
    // The separator stays in front, for the next search to skip.
    text.remove_prefix(pieces.back().size());
  }
  return pieces;
}

std::string ToHex(std::span<const u8> bytes) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string text;
  for (const u8 byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

}  // namespace ps2host
