// Reads a GIF packet back as the GS register writes that it makes, so that a drawing test can state
// what is drawn:
//
//   EXPECT_THAT(DecodeGif(buffer, 5), ElementsAre(Writes(gs::Reg::kPrim, gs::Prim{...}), ...));
#pragma once

#include <iosfwd>
#include <vector>

#include "lifted/kit/packet.h"

namespace lifted {

struct DecodedWrite {
  gs::Reg reg;
  u64 value;

  friend bool operator==(const DecodedWrite&, const DecodedWrite&) = default;
};

inline DecodedWrite Writes(gs::Reg reg, GsValue value) { return {reg, value.word}; }

// Image data appears as writes of HWREG. Throws if the last tag's data does not end with the
// packet.
std::vector<DecodedWrite> DecodeGif(Ptr<void> packet, u32 quadwords);

// The values that one register gets, in order.
std::vector<u64> ValuesOf(gs::Reg reg, const std::vector<DecodedWrite>& writes);

// The registers written, in order: a packet's shape.
std::vector<gs::Reg> RegistersOf(const std::vector<DecodedWrite>& writes);

void PrintTo(const DecodedWrite& write, std::ostream* out);

}  // namespace lifted
