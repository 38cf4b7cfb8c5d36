// The EE integer instructions that are more than one host operation. EE thread only.
#pragma once

#include "base/types.h"

namespace ps2host {

// PADDB and PSUBB: sixteen byte-wise sums or differences, with no carry between the bytes.
void MmiByteAddSub(u64& out_low, u64& out_high, u64 rs_low, u64 rs_high, u64 rt_low, u64 rt_high,
                   bool subtract);

// LDL and LDR: each merges part of the aligned doubleword around `address` into `rt`. LDL at
// address + 7 and LDR at address together load an unaligned doubleword.
u64 LoadDoublewordLeft(u32 address, u64 rt);
u64 LoadDoublewordRight(u32 address, u64 rt);

// SWL and SWR (size 4), SDL and SDR (size 8). The left form stores rt's most significant bytes from
// the start of the aligned unit up to `address`; the right form its least significant bytes from
// `address` to the end of the unit.
void StoreLeft(u32 address, u64 rt, u32 size);
void StoreRight(u32 address, u64 rt, u32 size);

}  // namespace ps2host
