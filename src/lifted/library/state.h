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
  FIELD(4, readCount, i32);
  FIELD(8, writeCount, i32);  // The room left; on a line-buffered stream, minus the bytes waiting.
  FIELD(12, flags, u16);      // 0 in a free record.
  FIELD(14, descriptor, i16);
  FIELD(16, bufferBase, Ptr<char>);
  FIELD(20, bufferSize, i32);
  FIELD(24, lineBufferSize, i32);

  FIELD(28, cookie, Ptr<StreamRecord>);
  FIELD(32, readRoutine, Transfer);
  FIELD(36, writeRoutine, Transfer);
  FIELD(40, seekRoutine, Fn<i32(Ptr<StreamRecord> cookie, i32 offset, i32 whence)>);
  FIELD(44, closeRoutine, Fn<i32(Ptr<StreamRecord> cookie)>);

  // While there is a push-back buffer, `position` and `readCount` are in it and the real ones
  // saved.
  FIELD(48, pushBackBase, Ptr<char>);
  FIELD(52, pushBackSize, i32);
  FIELD(56, savedPosition, Ptr<char>);
  FIELD(60, savedReadCount, i32);
  FIELD(64, pushBackBytes, char[3]);

  FIELD(67, fallbackByte, char);  // The buffer of an unbuffered stream.
  FIELD(68, auxBufferBase, Ptr<char>);
  FIELD(72, auxBufferSize, i32);
  FIELD(76, blockSize, i32);
  FIELD(80, offset, i32);
  FIELD(84, state, Ptr<ReentrancyRecord>);
};

struct StreamBlock : Record {
  SIZE(12);
  FIELD(0, nextBlock, Ptr<StreamBlock>);
  FIELD(4, recordCount, i32);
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
  FIELD(4, rangeCount, i32);
  FIELD(8, remaining, i32);  // The sum of the lengths, which is what ends a walk over the ranges.
};

struct ReentrancyRecord : Record {
  SIZE(748);
  FIELD(0, errorNumber, i32);
  FIELD(4, standardInput, Ptr<StreamRecord>);
  FIELD(8, standardOutput, Ptr<StreamRecord>);
  FIELD(12, standardError, Ptr<StreamRecord>);
  FIELD(48, localeCategory, i32);
  FIELD(52, localeName, Ptr<char>);
  FIELD(56, initialised, i32);
  FIELD(60, cleanupRoutine, Fn<i32(Ptr<ReentrancyRecord>)>);
  FIELD(72, powerOfFiveChain, Ptr<BigInteger>);   // 5^4, 5^8, 5^16 and so on.
  FIELD(76, bigFreeLists, Ptr<Ptr<BigInteger>>);  // One for each size class.
  FIELD(88, randomSeed, u32);
  FIELD(472, streamBlock, StreamBlock);
  FIELD(484, standardStreams, StreamRecord[3]);
};

}  // namespace lifted
