/*
 * Measures, compares, copies and joins NUL-terminated text, and searches and moves raw bytes.
 * Bounded and unbounded forms share the same loops, the unbounded ones passing the largest u32 as
 * their limit. No state is kept between calls, and the caller must provide enough room at the
 * destination.
 */
#include "lifted/library/strings/routines.h"

namespace lifted {
namespace {

constexpr u32 kNoLimit = UINT32_MAX;

u32 Length(Ptr<char> text, u32 limit) {
  u32 length = 0;
  // The limit is tested before the byte is read, so bounded text needs no terminator.
  for (; length < limit && text[length] != 0; ++length) LoopHead();
  return length;
}

i32 Compare(Ptr<u8> first, Ptr<u8> second, u32 limit) {
  for (u32 i = 0; i < limit; ++i) {
    LoopHead();
    // Bytes compare unsigned, and a shorter text sorts first: "a" against "ab" gives 0 - 98 = -98.
    if (first[i] != second[i] || first[i] == 0) return first[i] - second[i];
  }
  return 0;
}

void Copy(Ptr<char> to, Ptr<char> from) { MoveBlock(to, from, Length(from, kNoLimit) + 1); }

}  // namespace

i32 StringLength::Body(Ptr<char> text) { return Length(text, kNoLimit); }

i32 StringCompare::Body(Ptr<char> first, Ptr<char> second) {
  return Compare(first.As<u8>(), second.As<u8>(), kNoLimit);
}

i32 StringCompareN::Body(Ptr<char> first, Ptr<char> second, u32 limit) {
  return Compare(first.As<u8>(), second.As<u8>(), limit);
}

Ptr<char> StringCopy::Body(Ptr<char> to, Ptr<char> from) {
  Copy(to, from);
  return to;
}

Ptr<char> StringAppend::Body(Ptr<char> text, Ptr<char> suffix) {
  Copy(text + Length(text, kNoLimit), suffix);
  return text;
}

// Writes exactly `bytes` bytes: a shorter text is padded with NULs, a longer one not terminated.
Ptr<char> StringCopyN::Body(Ptr<char> to, Ptr<char> from, u32 bytes) {
  const u32 length = Length(from, bytes);
  MoveBlock(to, from, length);
  FillBlock(to + length, 0, bytes - length);
  return to;
}

Ptr<char> MemoryFindByte::Body(Ptr<void> block, i32 value, u32 bytes) {
  for (u32 i = 0; i < bytes; ++i) {
    LoopHead();
    // Only the low 8 bits of the value count, so -1 finds 0xFF.
    if (block.As<u8>()[i] == static_cast<u8>(value)) return block.As<char>(i);
  }
  return nullptr;
}

Ptr<void> MemoryMove::Body(Ptr<void> to, Ptr<void> from, u32 bytes) {
  // Moving 8 bytes from 100 to 104 must run backwards, or bytes 104 to 107 would be overwritten
  // before they are read.
  if (from < to && to < from.PlusBytes(bytes)) {
    for (u32 i = bytes; i-- > 0;) {
      LoopHead();
      to.As<u8>()[i] = from.As<u8>()[i];
    }
  } else {
    MoveBlock(to, from, bytes);
  }
  return to;
}

}  // namespace lifted
