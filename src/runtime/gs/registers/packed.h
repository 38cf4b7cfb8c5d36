// The quadwords of PACKED GIF data, in which each value has a 32-bit lane to itself so that a
// vector unit can write them whole. Pure; any thread.
#pragma once

#include <bit>

#include "runtime/gs/registers/gif_tag.h"
#include "runtime/gs/registers/numbers.h"

namespace ps2host::gs {

struct PackedRgba {
  u32 r = 0;
  u32 g = 0;
  u32 b = 0;
  u32 a = 0;

  static constexpr PackedRgba Decode(Quadword q) {
    return {FieldOf(q.lo, 0, 8), FieldOf(q.lo, 32, 8), FieldOf(q.hi, 0, 8), FieldOf(q.hi, 32, 8)};
  }
  constexpr Quadword Encode() const { return Quadword::FromWords(r, g, b, a); }
};

// `q` waits in the GIF for the next PACKED colour, with which it goes into RGBAQ.
struct PackedStq {
  float s = 0;
  float t = 0;
  float q = 1;

  static constexpr PackedStq Decode(Quadword q) {
    return {std::bit_cast<float>(q.Word(0)), std::bit_cast<float>(q.Word(1)),
            std::bit_cast<float>(q.Word(2))};
  }
  constexpr Quadword Encode() const {
    return Quadword::FromWords(std::bit_cast<u32>(s), std::bit_cast<u32>(t), std::bit_cast<u32>(q),
                               0);
  }
};

struct PackedUv {
  u32 u = 0;
  u32 v = 0;

  static constexpr PackedUv Decode(Quadword q) {
    return {FieldOf(q.lo, 0, 14), FieldOf(q.lo, 32, 14)};
  }
  constexpr Quadword Encode() const { return Quadword::FromWords(u, v, 0, 0); }
};

struct PackedXyz {
  u32 x = 0;
  u32 y = 0;
  u32 z = 0;
  bool adc = false;  // The vertex is queued but draws nothing.

  static constexpr PackedXyz Decode(Quadword q) {
    return {FieldOf(q.lo, 0, 16), FieldOf(q.lo, 32, 16), q.Word(2), FieldOf(q.hi, 47, 1) != 0};
  }
  constexpr Quadword Encode() const { return Quadword::FromWords(x, y, z, u32{adc} << 15); }
};

struct PackedXyzf {
  u32 x = 0;
  u32 y = 0;
  u32 z = 0;
  u32 f = 0;
  bool adc = false;

  static constexpr PackedXyzf Decode(Quadword q) {
    return {FieldOf(q.lo, 0, 16), FieldOf(q.lo, 32, 16), FieldOf(q.hi, 4, 24), FieldOf(q.hi, 36, 8),
            FieldOf(q.hi, 47, 1) != 0};
  }
  constexpr Quadword Encode() const {
    return Quadword::FromWords(x, y, z << 4, (f & 0xFF) << 4 | u32{adc} << 15);
  }
};

// The register that a PACKED position goes to: ADC turns a drawing one into its quiet twin.
constexpr Reg PositionRegister(GifReg descriptor, bool adc) {
  if (adc && descriptor == GifReg::kXyz2) return Reg::kXyz3;
  if (adc && descriptor == GifReg::kXyzf2) return Reg::kXyzf3;
  return static_cast<Reg>(descriptor);
}

struct PackedFog {
  u32 f = 0;

  static constexpr PackedFog Decode(Quadword q) { return {FieldOf(q.hi, 36, 8)}; }
  constexpr Quadword Encode() const { return Quadword::FromWords(0, 0, 0, f << 4); }
};

// A+D: a value and the register that it goes to.
struct AddressData {
  Reg reg = Reg::kPrim;
  u64 value = 0;

  static constexpr AddressData Decode(Quadword q) { return {static_cast<Reg>(q.hi & 0xFF), q.lo}; }
  constexpr Quadword Encode() const { return {value, static_cast<u64>(reg)}; }
};

}  // namespace ps2host::gs
