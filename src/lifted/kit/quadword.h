// Accesses wider than a field: the 128-bit loads and stores, and the block copies that the game's
// compiler wrote in line. The game's own copy and fill routines are calls like any other.
#pragma once

#include "lifted/kit/record.h"

namespace lifted {

// A 128-bit register's contents.
struct Quad {
  u64 low = 0;
  u64 high = 0;

  static constexpr Quad FromWords(u32 x, u32 y, u32 z, u32 w) {
    return {u64{y} << 32 | x, u64{w} << 32 | z};
  }
  constexpr u32 Word(u32 index) const {
    return static_cast<u32>((index < 2 ? low : high) >> index % 2 * 32);
  }
  friend constexpr bool operator==(Quad, Quad) = default;
};

// Sixteen bytes of guest memory, for pointers that step by quadwords.
struct Quadword : Record {
  SIZE(16);
  FIELD(0, words, u32[4]);
  FIELD(0, low, u64);
  FIELD(8, high, u64);
};

// The console ignores the low four address bits of a 128-bit access.
inline Quad LoadQuad(Ptr<void> from) {
  const auto source = from.AlignedDown(16).As<Quadword>();
  return {source->low, source->high};
}

inline void StoreQuad(Ptr<void> to, Quad value) {
  const auto target = to.AlignedDown(16).As<Quadword>();
  target->low = value.low;
  target->high = value.high;
}

// One 128-bit load and store after another, in ascending order.
void MoveQuad(Ptr<void> to, Ptr<void> from);
void MoveQuads(Ptr<void> to, Ptr<void> from, u32 count);

// At any alignment, as if byte by byte in ascending order.
void MoveBlock(Ptr<void> to, Ptr<void> from, u32 bytes);
void FillBlock(Ptr<void> to, u8 value, u32 bytes);

// Assignment of a whole record: `MoveRecord<MachineSpec>(copy, machine->spec)`.
template <Aggregate T>
void MoveRecord(std::type_identity_t<Ptr<T>> to, std::type_identity_t<Ptr<T>> from) {
  MoveBlock(to, from, SizeOf<T>());
}

}  // namespace lifted
