// Formatted output, to a stream or into a string.
#include "lifted/library/format/conversion.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/state.h"
#include "lifted/library/streams/routines.h"

namespace lifted {

using namespace format;

namespace {

bool TakeFlag(char character, Conversion& conversion) {
  switch (character) {
    case '-': conversion.left = true; break;
    case '0': conversion.zeros = true; break;
    case '#': conversion.alternate = true; break;
    case '+': conversion.positive_sign = '+'; break;
    // A plus wins over a blank, whichever comes first.
    case ' ': conversion.positive_sign = conversion.positive_sign == '+' ? '+' : ' '; break;
    default: return false;
  }
  return true;
}

// From just after the percent sign.
Conversion TakeConversion(Ptr<char>& format, VarArgs& values) {
  // A count is either digits or, for '*', the next argument. The lower bound lets Abs negate any
  // width without overflow.
  const auto take_count = [&] {
    if (*format != '*') return TakeCount(format);
    ++format;
    return Max(Min(values.Next<i32>(), kLargestCount), -kLargestCount);
  };
  Conversion conversion;
  while (TakeFlag(*format, conversion)) ++format;
  const i32 width = take_count();
  // A negative width can come only from an argument, as TakeFlag has used up any minus in the
  // format: %*d with -6 acts as %-6d.
  conversion.left |= width < 0;
  conversion.width = Abs(width);
  if (*format == '.') {
    ++format;
    // A negative argument counts as no precision, while a point without digits gives 0.
    conversion.precision = Max(take_count(), Conversion::kNotGiven);
  }
  TakeSizeAndLetter(format, conversion);
  return conversion;
}

// A precision that was not given arrives as -1, which as a u32 is in effect no limit. The limit is
// tested before the character is read, so %.3s works on three characters without a NUL.
std::string TextArgument(Ptr<char> text, u32 limit) {
  if (!text) return std::string("(null)").substr(0, limit);
  std::string copy;
  for (; copy.size() < limit && *text != 0; ++text) copy += *text;
  return copy;
}

std::string Convert(const Conversion& conversion, VarArgs& values, u32 written) {
  const auto is_one_of = [&](std::string_view letters) {
    return letters.find(conversion.letter) != letters.npos;
  };
  // Each integer takes a whole 64-bit slot, whatever its size; FormatInteger cuts it down to
  // `bytes`.
  if (is_one_of("diouxXp")) return FormatInteger(conversion, values.Next<u64>());
  if (is_one_of("eEfgG")) return FormatDouble(conversion, values.Next<F64>());
  switch (conversion.letter) {
    case 's':
      return Padded(conversion, TextArgument(values.Next<Ptr<char>>(), conversion.precision));
    case 'c': return Padded(conversion, {values.Next<char>()});
    // `written` is the length of the text before this conversion, none of which has reached the
    // stream yet.
    case 'n': StoreInteger(values.Next<Ptr<void>>(), conversion.bytes, written); return "";
    case '\0': return "";
    // An unknown letter prints itself and takes no argument. "%%" gets its percent sign this way.
    default: return Padded(conversion, {conversion.letter});
  }
}

// Passes the text on through a buffer of 256 bytes: 300 characters go as 256 and 44. Empty text
// succeeds without a write.
bool Write(Ptr<StreamRecord> stream, std::string_view text) {
  constexpr u32 kBatchBytes = 256;
  const Local<char[kBatchBytes]> batch;
  const Local<ByteRange> range;
  const Local<WriteVector> vector;
  range->address = batch;
  vector->ranges = range;
  while (!text.empty()) {
    const std::string_view piece = text.substr(0, kBatchBytes);
    for (u32 i = 0; i < piece.size(); ++i) batch[i] = piece[i];
    range->length = piece.size();
    // Set anew for each piece, because StreamWriteVectorAndClear zeroes both counts.
    vector->range_count = 1;
    vector->remaining = piece.size();
    // The pieces before a failed one have already been passed on.
    if (StreamWriteVectorAndClear(stream, vector) != 0) return false;
    text.remove_prefix(piece.size());
  }
  return true;
}

// There is no limit: the caller's buffer must hold it all.
i32 FormatIntoString(Ptr<char> text, Ptr<char> format, Ptr<u64> values) {
  // A temporary stream whose buffer is the caller's text. The huge sizes keep it from looking
  // full.
  const Local<StreamRecord> stream;
  stream->flags = FlagWriting | FlagString;
  stream->buffer_base = text;
  stream->position = text;
  stream->buffer_size = INT32_MAX;
  stream->write_count = INT32_MAX;
  stream->state = CurrentReentrancyRecord;
  // The length leaves out the NUL that is stored next.
  const i32 length = FormatToStream(stream, format, values);
  *stream->position = 0;
  return length;
}

}  // namespace

// Returns the number of characters, or -1. All arguments are read before anything is written, so a
// string may be formatted onto itself.
i32 FormatToStream::Body(Ptr<StreamRecord> stream, Ptr<char> format, Ptr<u64> values) {
  VarArgs rest{values};
  std::string text;
  while (*format != 0) {
    LoopHead();
    if (const char character = *format++; character != '%') {
      text += character;
    } else {
      const Conversion conversion = TakeConversion(format, rest);
      text += Convert(conversion, rest, text.size());
    }
  }
  return Write(stream, text) ? static_cast<i32>(text.size()) : -1;
}

// The counts are cleared after a failure as well, so the vector can be refilled either way.
i32 StreamWriteVectorAndClear::Body(Ptr<StreamRecord> stream, Ptr<WriteVector> vector) {
  const i32 result = vector->remaining != 0 ? StreamWriteVector(stream, vector) : 0;
  vector->range_count = 0;
  vector->remaining = 0;
  return result;
}

// `values.next` points at the first unread argument, from which FormatToStream starts its own
// reader.
i32 PrintFormat::Body(Ptr<char> format, VarArgs values) {
  return FormatToStream(CurrentReentrancyRecord->standard_output, format, values.next);
}

i32 FormatString::Body(Ptr<char> text, Ptr<char> format, VarArgs values) {
  return FormatIntoString(text, format, values.next);
}

i32 FormatStringV::Body(Ptr<char> text, Ptr<char> format, Ptr<u64> values) {
  return FormatIntoString(text, format, values);
}

}  // namespace lifted
