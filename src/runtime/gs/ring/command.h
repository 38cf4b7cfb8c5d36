// The commands that travel through a GS ring: a header word, then the fields listed below, each a
// whole number of 32-bit words at any word alignment.
#pragma once

#include <cstring>
#include <span>
#include <type_traits>

#include "base/bits.h"

namespace ps2host {

enum class GsCommandType : u8 {
  // From the producers.
  GifQuadword = 0x1,      // Argument: the path. A gs::Quadword.
  PathWord = 0x2,         // Argument: the path. One word.
  PathData = 0x3,         // Argument: the path. The source address, then `count` words.
  PrivilegedWrite = 0x4,  // The address, then a u64.
  Wrap = 0x5,             // Nothing; the next command is at the start of the storage.
  FrameEnd = 0x6,         // The frame number, a u64.
  RegisterWrite = 0x7,    // The register's number, then a u64.
  NativeCall = 0xC,       // `count` words.

  // From the "GS decode" thread, which also hands on privileged writes, frame ends and native
  // calls.
  DecodedRegister = 0x8,  // As RegisterWrite.
  Vertex = 0x9,           // Argument: whether it draws. A gs::Vertex.
  ImageData = 0xA,        // `count` quadwords.
  TraceText = 0xB,        // `count` words of text, ended and padded with NULs.
  Path1Bracket = 0xD,     // Argument: 1 before the PATH1 data that follows a native call, 0 after.
  TraceSources = 0xE,     // A gs::TraceSources.
};

// The most words of data in one command.
inline constexpr u32 kMaxGsCommandData = 0x80000;

struct GsCommandHeader {
  GsCommandType type;
  u32 argument = 0;
  u32 count = 0;

  static constexpr GsCommandHeader Decode(u32 word) {
    return {static_cast<GsCommandType>(Bits(word, 28, 4)), static_cast<u32>(Bits(word, 24, 4)),
            static_cast<u32>(Bits(word, 0, 24))};
  }
  constexpr u32 Encode() const {
    return static_cast<u32>(PlaceBits(type, 28, 4) | PlaceBits(argument, 24, 4) |
                            PlaceBits(count, 0, 24));
  }
};

template <typename T>
concept GsCommandField = std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(u32) == 0;

// Takes a command's fields in the order in which they were written.
class GsCommandReader {
 public:
  explicit GsCommandReader(const u32* words) : words_(words) {}

  GsCommandHeader header() const { return GsCommandHeader::Decode(words_[0]); }

  std::span<const u32> TakeWords(u32 count) {
    taken_ += count;
    return {words_ + taken_ - count, count};
  }

  template <GsCommandField Field>
  Field Take() {
    return LoadUnaligned<Field>(TakeWords(sizeof(Field) / sizeof(u32)).data());
  }

  // With the header. Once every field has been taken, this is the command's length.
  u32 words_taken() const { return taken_; }

 private:
  const u32* words_;
  u32 taken_ = 1;
};

}  // namespace ps2host
