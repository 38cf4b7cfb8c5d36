#include "updater/json.h"

#include <cstdlib>
#include <cstring>

#include "base/utf8.h"
#include "updater/text.h"

namespace gv2::updater {

const JsonValue& JsonValue::Get(std::string_view name) const {
  static const JsonValue null_value;
  for (const JsonMember& member : members) {
    if (member.key == name) return member.value;
  }
  return null_value;
}

void JsonReader::SkipBlanks() {
  while (!AtEnd() && IsBlank(Peek())) ++position;
}

void JsonReader::ParseValue(JsonValue& value, u32 depth) {
  value = JsonValue();
  SkipBlanks();
  if (depth > dialect.nesting_limit || AtEnd()) {
    ok = false;
    return;
  }
  const char c = Peek();
  const std::size_t left = document.size() - position;
  const auto word = [&](const char* text) {
    const std::size_t length = std::strlen(text);
    return left >= length && document.compare(position, length, text) == 0;
  };
  if (c == '"') {
    value.kind = JsonValue::kString;
    ParseString(value.text);
  } else if (c == '[' || c == '{') {
    const bool array = c == '[';
    const char close = array ? ']' : '}';
    value.kind = array ? JsonValue::kArray : JsonValue::kObject;
    ++position;
    SkipBlanks();
    if (!AtEnd() && Peek() == close) {
      ++position;
      return;
    }
    while (true) {
      if (array) {
        value.items.emplace_back();
        ParseValue(value.items.back(), depth + 1);
      } else {
        JsonMember member;
        ParseString(member.key);
        if (!ok) return;
        SkipBlanks();
        if (AtEnd() || Peek() != ':') {
          ok = false;
          return;
        }
        ++position;
        ParseValue(member.value, depth + 1);
        value.members.push_back(std::move(member));
      }
      if (!ok || AtEnd()) break;
      SkipBlanks();
      if (!AtEnd() && Peek() == ',') {
        ++position;
        continue;
      }
      break;
    }
    SkipBlanks();
    if (!AtEnd() && Peek() == close) {
      ++position;
    } else {
      ok = false;
    }
  } else if (word("true") || word("false")) {
    value.kind = JsonValue::kBoolean;
    value.boolean = c == 't';
    position += value.boolean ? 4 : 5;
  } else if (word("null")) {
    position += 4;
  } else {
    value.kind = JsonValue::kNumber;
    // The document's own terminator ends strtod's reading at the end of the text.
    const char* start = document.c_str() + position;
    char* end = nullptr;
    value.number = std::strtod(start, &end);
    if (end == start) {
      ok = false;
    } else {
      position += static_cast<u64>(end - start);
    }
  }
}

u32 JsonReader::ReadHex4() {
  if (document.size() - position < 4) {
    ok = false;
    return 0;
  }
  char digits[5] = {};
  std::memcpy(digits, document.data() + position, 4);
  char* end = nullptr;
  const unsigned long code = std::strtoul(digits, &end, 16);
  if (dialect.strict_escapes && end != digits + 4) {
    ok = false;
    return 0;
  }
  position += 4;
  return static_cast<u32>(code);
}

void JsonReader::ParseString(std::string& text) {
  text.clear();
  SkipBlanks();
  if (AtEnd() || Peek() != '"') {
    ok = false;
    return;
  }
  ++position;
  while (!AtEnd()) {
    const char c = document[position];
    if (c == '"') {
      ++position;
      return;
    }
    if (c != '\\') {
      text.push_back(c);
      ++position;
      continue;
    }
    if (position + 1 >= document.size()) break;
    const char escape = document[position + 1];
    position += 2;
    switch (escape) {
      case 'b': text.push_back('\b'); break;
      case 'f': text.push_back('\f'); break;
      case 'n': text.push_back('\n'); break;
      case 'r': text.push_back('\r'); break;
      case 't': text.push_back('\t'); break;
      case 'u': {
        u32 code = ReadHex4();
        if ((code & ~0x3FFu) == 0xD800 && document.size() - position >= 6 &&
            document[position] == '\\' && document[position + 1] == 'u') {
          position += 2;
          code = code * 1024 + ReadHex4() - 56613888u;
        }
        // A surrogate left unpaired keeps its three-byte form, as the release service's text may
        // carry it; AppendUtf8 would replace it.
        if (code >= 0xD800 && code <= 0xDFFF) {
          text.push_back(static_cast<char>(0xE0 | (code >> 12)));
          text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
          text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code > 0x10FFFF) {
          ps2host::AppendUtf8(text, ps2host::kReplacementCharacter);
        } else {
          ps2host::AppendUtf8(text, static_cast<char32_t>(code));
        }
        break;
      }
      default: text.push_back(escape);
    }
  }
  ok = false;
}

bool ReadJsonArray(const std::string& document, JsonDialect dialect, JsonValue& value) {
  JsonReader reader{document, 0, true, dialect};
  reader.ParseValue(value, 0);
  return reader.ok && value.kind == JsonValue::kArray;
}

}  // namespace gv2::updater
