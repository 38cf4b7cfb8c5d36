// UTF-8, the encoding of all our text. What is malformed becomes U+FFFD. Any thread.
#pragma once

#include <string>
#include <string_view>

namespace ps2host {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Removes the first character from `text`, which must not be empty, and returns it.
char32_t TakeCodePoint(std::string_view& text);
void AppendUtf8(std::string& text, char32_t code_point);

// To and from UTF-16.
std::u16string Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::u16string_view text);

}  // namespace ps2host
