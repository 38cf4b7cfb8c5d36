/*
 * Converts between UTF-8 and UTF-16 one code point at a time. Utf8ToWide drains its view through
 * TakeCodePoint and splits what lies above U+FFFF into surrogate pairs; WideToUtf8 joins pairs and
 * encodes through AppendUtf8. Both directions check with IsCharacter, so a lone surrogate comes
 * out as U+FFFD.
 */
#include "base/utf8.h"

#include <bit>

#include "base/types.h"

namespace ps2host {
namespace {

constexpr char32_t kHighSurrogates = 0xD800;
constexpr char32_t kLowSurrogates = 0xDC00;
constexpr char32_t kFirstSupplementary = 0x10000;

// Clearing the low ten bits leaves the start of a block of 1024 values: 0xD83D gives 0xD800.
bool IsHighSurrogate(char32_t unit) { return (unit & ~0x3FFu) == kHighSurrogates; }
bool IsLowSurrogate(char32_t unit) { return (unit & ~0x3FFu) == kLowSurrogates; }

bool IsCharacter(char32_t code_point) {
  return code_point <= 0x10FFFF && !IsHighSurrogate(code_point) && !IsLowSurrogate(code_point);
}

int EncodedLength(char32_t code_point) {
  return code_point < 0x80 ? 1 : code_point < 0x800 ? 2 : code_point < kFirstSupplementary ? 3 : 4;
}

}  // namespace

char32_t TakeCodePoint(std::string_view& text) {
  const u8 lead = text.front();
  text.remove_prefix(1);
  // The leading one bits give the length: 0xE2 is 11100010, so three bytes. A single one bit marks
  // a continuation byte, which cannot lead.
  const int length = std::countl_one(lead);
  if (length == 0) return lead;
  if (length == 1 || length > 4) return kReplacementCharacter;

  // The shift binds first: for length 3 the mask is 0x0F, so 0xE2 contributes 2.
  char32_t code_point = lead & 0x7F >> length;
  for (int i = 1; i < length; ++i) {
    // The byte that does not fit stays in `text`, so the next call can start a character with it.
    if (text.empty() || (text.front() & 0xC0) != 0x80) return kReplacementCharacter;
    code_point = code_point << 6 | (text.front() & 0x3F);
    text.remove_prefix(1);
  }
  // The length test rejects overlong forms: C0 80 decodes to 0, which needs one byte, not two.
  const bool well_formed = IsCharacter(code_point) && EncodedLength(code_point) == length;
  return well_formed ? code_point : kReplacementCharacter;
}

void AppendUtf8(std::string& text, char32_t code_point) {
  if (!IsCharacter(code_point)) code_point = kReplacementCharacter;
  const int length = EncodedLength(code_point);
  // For length 3 this is 0x1FE0; the cast to char keeps the low byte, 0xE0.
  const u32 lead_mark = length == 1 ? 0 : 0xFF00 >> length;
  int shift = 6 * (length - 1);
  text += static_cast<char>(lead_mark | code_point >> shift);
  while ((shift -= 6) >= 0) text += static_cast<char>(0x80 | (code_point >> shift & 0x3F));
}

std::u16string Utf8ToWide(std::string_view text) {
  std::u16string wide;
  while (!text.empty()) {
    const char32_t code_point = TakeCodePoint(text);
    if (code_point < kFirstSupplementary) {
      wide += static_cast<char16_t>(code_point);
    } else {
      // U+1F600 becomes 0xD83D and 0xDE00.
      wide += static_cast<char16_t>(kHighSurrogates + ((code_point - kFirstSupplementary) >> 10));
      wide += static_cast<char16_t>(kLowSurrogates + (code_point & 0x3FF));
    }
  }
  return wide;
}

std::string WideToUtf8(std::u16string_view text) {
  std::string narrow;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code_point = text[i];
    if (IsHighSurrogate(code_point) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      code_point = kFirstSupplementary + ((code_point & 0x3FF) << 10 | (text[++i] & 0x3FF));
    }
    AppendUtf8(narrow, code_point);
  }
  return narrow;
}

}  // namespace ps2host
