// The constants of generated code. A copy lies at the start of every code chunk, where the code
// reaches it relative to itself.
#pragma once

#include <array>
#include <cstddef>

#include "runtime/core/float_bits.h"
#include "runtime/vu/jit/x64.h"
#include "runtime/vu/pipeline.h"

namespace ps2host {

struct JitConstantPool {
  using Row = std::array<u32, 4>;

  static constexpr Row Splat(u32 bits) { return {bits, bits, bits, bits}; }
  static constexpr Row Float(float value) { return Splat(BitsOfFloat(value)); }
  static constexpr std::array<u8, 256> StatusTable() {
    std::array<u8, 256> table{};
    for (u32 mac = 0; mac < table.size(); ++mac)
      table[mac] = static_cast<u8>(VuFlags::StatusOf(mac));
    return table;
  }

  Row magnitude = Splat(~kFloatSign);
  Row largest = Splat(kFloatMax);
  Row largest_negative = Splat(kFloatSign | kFloatMax);
  Row largest_denormal = Splat(kFloatMantissa);
  Row integer_limit = Float(0x1p31f);
  Row xyz = {~0u, ~0u, ~0u, 0};
  // By the variant of ITOF and FTOI.
  std::array<Row, 4> from_fixed = {Float(1), Float(0x1p-4f), Float(0x1p-12f), Float(0x1p-15f)};
  std::array<Row, 4> to_fixed = {Float(1), Float(0x1p4f), Float(0x1p12f), Float(0x1p15f)};
  std::array<u8, 256> status_of_mac = StatusTable();
};

inline constexpr JitConstantPool kJitPool;
inline constexpr size_t kJitPoolBytes = 512;
static_assert(sizeof kJitPool <= kJitPoolBytes);

// The operand for a member of kJitPool.
template <class Member>
x64::Operand Pooled(const Member& member) {
  return x64::PoolRow(static_cast<size_t>(reinterpret_cast<const std::byte*>(&member) -
                                          reinterpret_cast<const std::byte*>(&kJitPool)));
}

}  // namespace ps2host
