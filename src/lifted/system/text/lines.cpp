// Lines end at byte 10, which is not kept. A byte from 0x80 on starts a two-byte character whose
// second byte is taken as it is. Blanks before the text and comments after '#' or "//" go.
#include "lifted/library/format/routines.h"
#include "lifted/library/strings/routines.h"
#include "lifted/system/text/routines.h"

namespace lifted {

namespace {

constexpr u8 kNewline = 10;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// The limit is tested only before a character, so a two-byte character at the last place is kept
// whole and the terminator lands one byte past the limit.
Ptr<char> TextStreamReadLine::Body(Ptr<char> buffer, i32 limit, Ptr<TextStream> stream) {
  if (!stream || limit <= 0) return nullptr;
  buffer[0] = 0;
  i32 count = 0;
  Ptr<char> at = buffer;
  for (;;) {
    if (count >= limit) break;
    const u8 c = static_cast<u8>(TextStreamGetByte(stream));
    if (c == kNewline) break;
    // Byte 26 ends the file only as a line's first byte.
    if (c == kTextEnd && count == 0) return nullptr;
    *at = static_cast<char>(c);
    if (c >= 0x80) {
      ++count;
      at[1] = static_cast<char>(static_cast<u8>(TextStreamGetByte(stream)));
      ++at;
    }
    ++at;
    ++count;
  }
  buffer[count] = 0;
  return buffer;
}

Ptr<char> SkipBlanks::Body(Ptr<char> text) {
  while (IsBlank(*text)) ++text;
  return text;
}

// A single '/' is an ordinary character.
Ptr<char> StripLineComment::Body(Ptr<char> text) {
  const Ptr<char> start = SkipBlanks(text);
  for (Ptr<char> at = start; *at != 0; ++at) {
    if (*at == '#' || (*at == '/' && at[1] == '/')) {
      *at = 0;
      break;
    }
  }
  return start;
}

Ptr<char> ReadTextLine::Body(Ptr<char> buffer, i32 limit, Ptr<TextStream> stream) {
  const Ptr<char> line = TextStreamReadLine(buffer, limit, stream);
  if (!line) return nullptr;
  return StripLineComment(line);
}

// From where the stream stands; a line that begins with the key matches, whatever follows.
i32 FindKeyLine::Body(Ptr<TextStream> stream, Ptr<char> key) {
  if (!key) return 0;
  const i32 length = StringLength(key);
  if (length == 0) return 0;
  for (;;) {
    LoopHead();
    const Ptr<char> line = ReadTextLine(TextLineBuffer, TextLineLimit, stream);
    if (!line) return 0;
    if (StringCompareN(line, key, static_cast<u32>(length)) == 0) return 1;
  }
}

namespace {

// Without a key the values are read from where the stream stands. A line that does not convert
// is passed over.
i32 ReadValues(Ptr<TextStream> stream, Ptr<char> key, Ptr<i32> values, i32 count,
               Ptr<char> format) {
  if (key && key[0] != 0) {
    TextStreamRewind(stream);
    if (FindKeyLine(stream, key) == 0) return 0;
  }
  i32 stored = 0;
  do {
    LoopHead();
    const Ptr<char> line = ReadTextLine(TextLineBuffer, TextLineLimit, stream);
    if (!line) break;
    if (ScanString(line, format, {values + stored}) == 1) ++stored;
  } while (stored < count);
  return stored;
}

}  // namespace

i32 ReadKeyValues::Body(Ptr<TextStream> stream, Ptr<char> key, Ptr<i32> values, i32 count) {
  return ReadValues(stream, key, values, count, TextValueFormat);
}

i32 ReadKeyValuesAlt::Body(Ptr<TextStream> stream, Ptr<char> key, Ptr<i32> values, i32 count) {
  return ReadValues(stream, key, values, count, TextValueFormatAlt);
}

}  // namespace lifted
