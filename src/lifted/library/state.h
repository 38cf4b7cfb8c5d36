// The runtime library's state: one record, with the standard streams in it.
#pragma once

#include "lifted/library/support/routines.h"

namespace lifted {

struct BigInteger;

inline constexpr i32 kErrnoNoMemory = 12;
inline constexpr i32 kErrnoOutOfRange = 34;

enum StreamFlags : u16 {
  FlagLineBuffered = 0x0001,
  FlagUnbuffered = 0x0002,
  FlagReading = 0x0004,
  FlagWriting = 0x0008,
  FlagReadWrite = 0x0010,
  FlagEndOfFile = 0x0020,
  FlagError = 0x0040,
  FlagBufferAllocated = 0x0080,
  FlagAppend = 0x0100,
  FlagString = 0x0200,  // The buffer is the caller's memory, and there is no device.
  FlagSeekOptimise = 0x0400,
  FlagNoSeekOptimise = 0x0800,
  FlagOffsetKnown = 0x1000,
  FlagClearedOnRefill = 0x2000,
};

struct StreamRecord : Record {
  using Transfer = Fn<i32(Ptr<StreamRecord> cookie, Ptr<char> data, i32 bytes)>;

  SIZE(88);
  FIELD(0, position, Ptr<char>);
  FIELD(4, read_count, i32);
  FIELD(8, write_count, i32);  // The room left; on a line-buffered stream, minus the bytes waiting.
  FIELD(12, flags, u16);       // 0 in a free record.
  FIELD(14, descriptor, i16);
  FIELD(16, buffer_base, Ptr<char>);
  FIELD(20, buffer_size, i32);
  FIELD(24, line_buffer_size, i32);

  FIELD(28, cookie, Ptr<StreamRecord>);
  FIELD(32, read_routine, Transfer);
  FIELD(36, write_routine, Transfer);
  FIELD(40, seek_routine, Fn<i32(Ptr<StreamRecord> cookie, i32 offset, i32 whence)>);
  FIELD(44, close_routine, Fn<i32(Ptr<StreamRecord> cookie)>);

  // While there is a push-back buffer, `position` and `read_count` are in it and the real ones
  // saved.
  FIELD(48, push_back_base, Ptr<char>);
  FIELD(52, push_back_size, i32);
  FIELD(56, saved_position, Ptr<char>);
  FIELD(60, saved_read_count, i32);
  FIELD(64, push_back_bytes, char[3]);

  FIELD(67, fallback_byte, char);  // The buffer of an unbuffered stream.
  FIELD(68, aux_buffer_base, Ptr<char>);
  FIELD(72, aux_buffer_size, i32);
  FIELD(76, block_size, i32);
  FIELD(80, offset, i32);
  FIELD(84, state, Ptr<ReentrancyRecord>);
};

struct StreamBlock : Record {
  SIZE(12);
  FIELD(0, next_block, Ptr<StreamBlock>);
  FIELD(4, record_count, i32);
  FIELD(8, records, Ptr<StreamRecord>);
};

struct ByteRange : Record {
  SIZE(8);
  FIELD(0, address, Ptr<char>);
  FIELD(4, length, u32);
};

struct WriteVector : Record {
  SIZE(12);
  FIELD(0, ranges, Ptr<ByteRange>);
  FIELD(4, range_count, i32);
  FIELD(8, remaining, i32);  // The sum of the lengths, which is what ends a walk over the ranges.
};

struct ReentrancyRecord : Record {
  SIZE(748);
  FIELD(0, error_number, i32);
  FIELD(4, standard_input, Ptr<StreamRecord>);
  FIELD(8, standard_output, Ptr<StreamRecord>);
  FIELD(12, standard_error, Ptr<StreamRecord>);
  FIELD(48, locale_category, i32);
  FIELD(52, locale_name, Ptr<char>);
  FIELD(56, initialised, i32);
  FIELD(60, cleanup_routine, Fn<i32(Ptr<ReentrancyRecord>)>);
  FIELD(72, power_of_five_chain, Ptr<BigInteger>);  // 5^4, 5^8, 5^16 and so on.
  FIELD(76, big_free_lists, Ptr<Ptr<BigInteger>>);  // One for each size class.
  FIELD(88, random_seed, u32);
  FIELD(472, stream_block, StreamBlock);
  FIELD(484, standard_streams, StreamRecord[3]);
};

}  // namespace lifted
