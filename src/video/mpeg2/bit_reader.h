// Reads one span of a video stream, most significant bit first. Reads past the end yield zero bits
// and set the overrun flag.
#pragma once

#include <cstring>

#include "base/types.h"
#include "video/mpeg2/vlc_tables.h"

namespace ps2host {

// The offset of the first start code prefix (00 00 01) at or after `from` whose value byte lies
// among the `size` bytes, or -1; sixteen places at a time.
i64 FindStartCodePrefix(const u8* data, u64 size, u64 from);
// The same, one place at a time.
i64 FindStartCodePrefixReference(const u8* data, u64 size, u64 from);

class MpegBitReader {
 public:
  MpegBitReader(const u8* data, u64 size) : data_(data), size_(size), bits_(size * 8) {}

  // The next `count` bits (at most 32) without moving.
  __attribute__((always_inline)) u32 Peek(u32 count) const {
    if (count == 0) return 0;
    return static_cast<u32>(Window() >> (64 - count));
  }

  __attribute__((always_inline)) u32 Read(u32 count) {
    const u32 value = Peek(count);
    Skip(count);
    return value;
  }

  __attribute__((always_inline)) bool ReadBit() { return Read(1) != 0; }

  __attribute__((always_inline)) void Skip(u64 count) {
    if (count > bits_ - position_) {
      position_ = bits_;
      overrun_ = true;
    } else {
      position_ += count;
    }
  }

  // Looks the next 16 bits up; the length is 0 for no code, and then nothing moves.
  struct Code {
    u8 length;
    i32 value;
  };
  __attribute__((always_inline)) Code Lookup(const VlcTable& table) {
    const u32 packed = table.FastPacked(Peek(16));
    const u8 length = static_cast<u8>(packed);
    if (length) Skip(length);
    return {length, static_cast<i32>(packed) >> 8};
  }

  void AlignToByte() { Skip((8 - position_ % 8) % 8); }

  // Moves past the next start code from the current byte on and gives its value; at the end of
  // the span, -1.
  i32 NextStartCode() {
    const i64 at = FindStartCodePrefix(data_, size_, BytePosition());
    if (at < 0) {
      SeekByte(size_);
      return -1;
    }
    SeekByte(static_cast<u64>(at) + 4);
    return data_[at + 3];
  }

  // For a loop that keeps the position itself where it cannot pass the end: the 64 bits from
  // bit `position` of the span, whose 8 bytes from there must lie inside it, and the way back.
  __attribute__((always_inline)) u64 WindowInside(u64 position) const {
    u64 word;
    std::memcpy(&word, data_ + (position >> 3), 8);
    return __builtin_bswap64(word) << (position & 7);
  }
  void SeekBit(u64 position) { position_ = position > bits_ ? bits_ : position; }

  u64 BitsLeft() const { return bits_ - position_; }
  u64 position() const { return position_; }
  u64 BytePosition() const { return position_ / 8; }
  void SeekByte(u64 byte) { position_ = byte * 8 > bits_ ? bits_ : byte * 8; }
  bool overrun() const { return overrun_; }
  const u8* data() const { return data_; }
  u64 size() const { return size_; }

  // The 64 bits from the current position, zeros past the end.
  __attribute__((always_inline)) u64 Window() const {
    const u64 byte = position_ >> 3;
    u64 word;
    if (byte + 8 <= size_) {
      std::memcpy(&word, data_ + byte, 8);
      word = __builtin_bswap64(word);
    } else {
      word = 0;
      for (u64 i = 0; i < 8 && byte + i < size_; ++i) word |= u64{data_[byte + i]} << (56 - 8 * i);
    }
    return word << (position_ & 7);
  }

 private:
  const u8* data_;
  u64 size_;
  u64 bits_;
  u64 position_ = 0;
  bool overrun_ = false;
};

}  // namespace ps2host
