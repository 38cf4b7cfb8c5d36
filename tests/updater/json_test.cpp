/*
 * Exercises the JSON reader in its two dialects, parsing each text from depth zero. One helper
 * reports only whether parsing succeeded, for the texts that must fail; the other also returns the
 * value, for tests that look inside it.
 */
#include "updater/json.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gv2::updater {
namespace {

bool Reads(const std::string& text, JsonDialect dialect = kLauncherJson) {
  JsonReader reader{text, 0, true, dialect};
  JsonValue value;
  reader.ParseValue(value, 0);
  return reader.ok;
}

JsonValue Read(const std::string& text, JsonDialect dialect = kLauncherJson) {
  JsonReader reader{text, 0, true, dialect};
  JsonValue value;
  reader.ParseValue(value, 0);
  EXPECT_TRUE(reader.ok) << text;
  return value;
}

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(Json, RefusesMalformedDocuments) {
  for (const char* text : {"", "  ", "[1,]", "{\"a\":1,}", "[1 2]", "{\"a\" 1}", "{a:1}", "-",
                           "\"open", "[", "[\"\\u12G4\"]"}) {
    EXPECT_FALSE(Reads(text)) << text;
  }
  // Only the first value is parsed, so text after a complete one is no error here.
  for (const char* text : {"[]", "{}", "[ ]", "{ }", "[1] trailing", "true", "null"}) {
    EXPECT_TRUE(Reads(text)) << text;
  }
}

TEST(Json, LimitsNesting) {
  // The outermost array is at depth 0, so 41 brackets end at depth 40, the deepest allowed. A
  // number inside them would be at depth 41 and is refused too; the start-up dialect stops at
  // depth 32.
  EXPECT_TRUE(Reads(Nested(41)));
  EXPECT_FALSE(Reads(Nested(42)));
  EXPECT_FALSE(Reads(std::string(41, '[') + "1" + std::string(41, ']')));
  EXPECT_TRUE(Reads(Nested(33), kStartUpJson));
  EXPECT_FALSE(Reads(Nested(34), kStartUpJson));
}

TEST(Json, DecodesStrings) {
  EXPECT_EQ(Read(R"("\q\/")").text, "q/");
  EXPECT_EQ(Read(R"("\u00e9")").text, "\xC3\xA9");
  EXPECT_EQ(Read(R"("\ud83d\ude00")").text, "\xF0\x9F\x98\x80");
  // A surrogate without its partner is encoded alone, as three bytes.
  EXPECT_EQ(Read(R"("\ud800")").text, "\xED\xA0\x80");
  EXPECT_EQ(Read("\"a\nb\"").text, "a\nb");
  EXPECT_EQ(Read(R"("\u12G4")", kStartUpJson).text, "\x12");
}

TEST(Json, LooksUpMembersAndNumbers) {
  // Of two members with one name, the first is found: 1e3, not 2.
  const JsonValue value = Read(R"({"a": 1e3, "a": 2, "s": "x", "n": -0})");
  EXPECT_EQ(value.Get("a").number, 1000.0);
  EXPECT_TRUE(std::signbit(value.Get("n").number));
  EXPECT_EQ(value.Get("missing").kind, JsonValue::kNull);
  EXPECT_EQ(value.Get("s").Get("a").kind, JsonValue::kNull);
}

}  // namespace
}  // namespace gv2::updater
