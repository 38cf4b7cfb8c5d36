// A small JSON reader that builds the whole value tree of a release list. It never writes JSON.
// A reader and its tree belong to one thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/types.h"

namespace gv2::updater {

struct JsonMember;

struct JsonValue {
  enum Kind : i32 { kNull, kBoolean, kNumber, kString, kArray, kObject };

  i32 kind = kNull;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<JsonValue> items;
  std::vector<JsonMember> members;

  // The first member of that name, or a shared null value.
  const JsonValue& Get(std::string_view name) const;
  bool IsString() const { return kind == kString; }
};

struct JsonMember {
  std::string key;
  JsonValue value;
};

// The launcher's reader nests 40 deep and wants four hexadecimal digits in a \u escape; the
// start-up's nests 32 deep and takes what strtoul makes of them.
struct JsonDialect {
  u32 nesting_limit = 40;
  bool strict_escapes = true;
};
inline constexpr JsonDialect kLauncherJson{40, true};
inline constexpr JsonDialect kStartUpJson{32, false};

struct JsonReader {
  const std::string& document;
  u64 position = 0;
  bool ok = true;
  JsonDialect dialect = kLauncherJson;

  void ParseValue(JsonValue& value, u32 depth);
  void ParseString(std::string& text);
  u32 ReadHex4();

 private:
  void SkipBlanks();
  bool AtEnd() const { return position >= document.size(); }
  char Peek() const { return document[position]; }
};

// Reads a whole document; false unless it parses and its top value is an array.
bool ReadJsonArray(const std::string& document, JsonDialect dialect, JsonValue& value);

}  // namespace gv2::updater
