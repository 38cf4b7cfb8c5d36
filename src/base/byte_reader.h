// The bounded reader, through which everything that comes from outside the program is parsed.
#pragma once

#include <span>
#include <string_view>
#include <type_traits>

#include "base/bits.h"
#include "base/types.h"

namespace ps2host {

// A cursor over bytes that it does not own. A read past the end gives zero or nothing and fails
// the reader for good, so a parser reads a whole header and then asks ok() once. Offsets and
// lengths are 64 bits wide so that sums and products of 32-bit fields cannot wrap.
class ByteReader {
 public:
  explicit ByteReader(std::span<const u8> bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  std::size_t size() const { return bytes_.size(); }
  std::size_t position() const { return position_; }
  std::size_t remaining() const { return bytes_.size() - position_; }
  bool AtEnd() const { return remaining() == 0; }

  // A little-endian number, or a plain structure of them.
  template <class T>
    requires std::is_trivially_copyable_v<T>
  T Read() {
    const std::span<const u8> bytes = Bytes(sizeof(T));
    return bytes.empty() ? T{} : LoadUnaligned<T>(bytes.data());
  }

  template <class T>
    requires std::is_integral_v<T>
  T ReadBigEndian() {
    u64 value = 0;
    for (const u8 byte : Bytes(sizeof(T))) value = value << 8 | byte;
    return static_cast<T>(value);
  }

  u8 U8() { return Read<u8>(); }
  u16 U16() { return Read<u16>(); }
  u32 U32() { return Read<u32>(); }
  u64 U64() { return Read<u64>(); }
  i16 I16() { return Read<i16>(); }
  i32 I32() { return Read<i32>(); }

  std::span<const u8> Bytes(u64 count) {
    if (!ok_ || count > remaining()) {
      Fail();
      return {};
    }
    position_ += count;
    return bytes_.subspan(position_ - count, count);
  }

  // A field of `width` bytes whose text ends at the first NUL, if it has one.
  std::string_view Text(u64 width) {
    const std::span<const u8> field = Bytes(width);
    const std::string_view text(reinterpret_cast<const char*>(field.data()), field.size());
    return text.substr(0, text.find('\0'));
  }

  ByteReader& Skip(u64 count) {
    Bytes(count);
    return *this;
  }

  ByteReader& Seek(u64 offset) {
    position_ = 0;
    return Skip(offset);
  }

  // A reader of its own for a range, counted from the start; failed if the range is not all there.
  ByteReader Slice(u64 offset, u64 count) const {
    ByteReader cursor = *this;
    ByteReader slice(cursor.Seek(offset).Bytes(count));
    slice.ok_ = cursor.ok_;
    return slice;
  }

  // For a parser that finds a value it cannot accept.
  void Fail() {
    ok_ = false;
    position_ = bytes_.size();
  }

 private:
  std::span<const u8> bytes_;
  std::size_t position_ = 0;
  bool ok_ = true;
};

}  // namespace ps2host
