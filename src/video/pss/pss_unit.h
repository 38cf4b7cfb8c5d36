// One unit of an MPEG program stream: a pack header, a packet, or bytes that are neither. Pure; any
// thread.
#pragma once

#include <optional>
#include <span>

#include "base/types.h"

namespace ps2host {

struct PssUnit {
  enum Kind : u8 {
    kSkipped,  // carries nothing that a movie needs
    kVideo,
    kPrivate,  // private stream 1, whose payload begins with four bytes that name its sub-stream
    kEnd,      // the program end code
  };

  // What lies behind this many bytes of a unit is payload.
  static constexpr u32 kLongestHeader = 6 + 3 + 255;

  u32 PayloadSize() const { return size - payload_offset; }

  Kind kind = kSkipped;
  u32 size = 0;

  // Of kVideo and kPrivate. Time stamps count at 90 kHz.
  u8 code = 0;
  u32 payload_offset = 0;
  std::optional<u64> pts;
  std::optional<u64> dts;
};

// The unit that `bytes` begin with, or nothing while they are too few to tell its size. That size
// may be more than `bytes` hold; the rest of the answer is then right if they hold the header.
std::optional<PssUnit> ParsePssUnit(std::span<const u8> bytes);

// Nothing when a marker bit is missing.
std::optional<u64> ParsePesTimeStamp(std::span<const u8, 5> bytes);

}  // namespace ps2host
