/*
 * Reads one eight-byte array through ByteReader to pin down its byte orders, its lasting failure
 * and the bounds of its slices.
 */
#include "base/byte_reader.h"

#include <gtest/gtest.h>

namespace ps2host {
namespace {

constexpr u8 kBytes[] = {0x01, 0x02, 0x03, 0x04, 'h', 'i', 0, 'x'};

TEST(ByteReader, ReadsBothByteOrdersAndFixedWidthText) {
  ByteReader reader(kBytes);
  EXPECT_EQ(reader.U16(), 0x0201);
  EXPECT_EQ(reader.ReadBigEndian<u16>(), 0x0304);
  EXPECT_EQ(reader.Text(4), "hi");
  EXPECT_TRUE(reader.ok() && reader.AtEnd());
}

TEST(ByteReader, StaysFailedAfterReadingPastTheEnd) {
  ByteReader reader(kBytes);
  // Four bytes do not fit from offset 6 of 8, and the failure outlasts the seek back to 0, where
  // the byte is 1.
  EXPECT_EQ(reader.Seek(6).U32(), 0u);
  EXPECT_EQ(reader.Seek(0).U8(), 0);
  EXPECT_FALSE(reader.ok());
}

TEST(ByteReader, RefusesSlicesThatAreNotAllThere) {
  const ByteReader reader(kBytes);
  EXPECT_EQ(reader.Slice(1, 2).U16(), 0x0302);
  EXPECT_TRUE(reader.Slice(8, 0).ok());
  EXPECT_FALSE(reader.Slice(9, 0).ok());
  // 4 + (2^64 - 3) wraps to 1, which a check of the sum against 8 would accept.
  EXPECT_FALSE(reader.Slice(4, UINT64_MAX - 2).ok());  // The sum wraps.
  EXPECT_FALSE(reader.Slice(1, 2).Skip(3).ok());
}

}  // namespace
}  // namespace ps2host
