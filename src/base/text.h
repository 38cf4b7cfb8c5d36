// Formatting and small operations on text. Any thread.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/types.h"
#include "platform/printf.h"

namespace ps2host {

std::string Format(const char* format, ...) GV2_PRINTF(1, 2);
std::string FormatList(const char* format, std::va_list arguments) GV2_PRINTF(1, 0);

// These leave everything but ASCII letters as it is.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// Without white space at either end.
std::string_view Trim(std::string_view text);

// The pieces between separators, empty ones included.
std::vector<std::string_view> Split(std::string_view text, char separator);

// The pieces between any of the separators, empty ones left out.
std::vector<std::string_view> SplitAtAny(std::string_view text, std::string_view separators);

// Two lower-case digits for each byte.
std::string ToHex(std::span<const u8> bytes);

// The whole text as a number that fits T, or nothing: no white space, no '+', a '-' only for a
// signed T, and for a floating-point T a finite number (no "inf" or "nan"). `base` is for integers
// and defaults to 10.
template <class T, class... Base>
std::optional<T> ParseNumber(std::string_view text, Base... base) {
  T value{};
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, value, base...);
  if (error != std::errc() || end != last) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

inline std::span<const u8> AsBytes(std::string_view text) {
  return {reinterpret_cast<const u8*>(text.data()), text.size()};
}

inline std::string_view AsText(std::span<const u8> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace ps2host
