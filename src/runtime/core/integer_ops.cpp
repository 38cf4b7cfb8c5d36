/*
 * Does bytewise arithmetic and the two halves of unaligned loads and stores. A left half takes the
 * address of the value's last byte and a right half that of its first, so a pair moves the whole
 * value. Loads merge an aligned doubleword into `rt`; stores write only their own bytes.
 */
#include "runtime/core/integer_ops.h"

#include "runtime/core/guest_memory.h"

namespace ps2host {
namespace {

constexpr u64 kAllOnes = ~u64{0};

u64 AddOrSubtractBytes(u64 a, u64 b, bool subtract) {
  u64 result = 0;
  for (u32 shift = 0; shift < 64; shift += 8) {
    // Carries and borrows only move upwards, so the mask keeps each byte apart: 0xFF + 0x01 gives
    // 0x00.
    const u64 byte = subtract ? (a >> shift) - (b >> shift) : (a >> shift) + (b >> shift);
    result |= (byte & 0xFF) << shift;
  }
  return result;
}

// One store for each byte, so that device registers and write watches see exactly these bytes.
void StoreLowBytes(u32 address, u64 value, u32 count) {
  for (u32 i = 0; i < count; ++i) GuestStore(address + i, static_cast<u8>(value >> (8 * i)));
}

}  // namespace

void MmiByteAddSub(u64& out_low, u64& out_high, u64 rs_low, u64 rs_high, u64 rt_low, u64 rt_high,
                   bool subtract) {
  out_low = AddOrSubtractBytes(rs_low, rt_low, subtract);
  out_high = AddOrSubtractBytes(rs_high, rt_high, subtract);
}

u64 LoadDoublewordLeft(u32 address, u64 rt) {
  // For address % 8 = 2 the shift is 40: memory bytes 0 to 2 fill the top three bytes, and the low
  // five keep `rt`.
  const u32 shift = 8 * (7 - address % 8);
  return GuestLoad64(address & ~7u) << shift | (rt & ~(kAllOnes << shift));
}

u64 LoadDoublewordRight(u32 address, u64 rt) {
  const u32 shift = 8 * (address % 8);
  return GuestLoad64(address & ~7u) >> shift | (rt & ~(kAllOnes >> shift));
}

void StoreLeft(u32 address, u64 rt, u32 size) {
  // With size 4 and offset 1, bytes 2 and 3 of `rt` go to address - 1 and address.
  const u32 offset = address % size;
  const u32 count = offset + 1;
  StoreLowBytes(address - offset, rt >> (8 * (size - count)), count);
}

void StoreRight(u32 address, u64 rt, u32 size) {
  StoreLowBytes(address, rt, size - address % size);
}

}  // namespace ps2host
