// The assembler's instruction tables: how each mnemonic is encoded and which operands it takes.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "runtime/vu/isa/instruction.h"

namespace ps2host::vu {

enum class Operand : u8 {
  kVfD,
  kVfS,
  kVfT,
  kVfSLane,  // vf3.y
  kVfTLane,
  kViD,
  kViS,
  kViT,
  kAcc,  // these six name a register that the operation implies
  kQ,
  kI,
  kP,
  kR,
  kVi1,
  kImm5,
  kImm12,
  kImm15,
  kImm24,
  kTarget,
  kOffsetViS,  // -2(vi3)
  kOffsetViT,
  kAtViS,         // (vi3)
  kViSIncrement,  // (vi3++)
  kViTIncrement,
  kViSDecrement,  // (--vi3)
  kViTDecrement,
  kRawWord,
  kFloatWord,
};

struct Mnemonic {
  u32 word = 0;
  std::vector<Operand> operands;
  // Set when the mnemonic takes a lane suffix: the lanes meant where there is none.
  std::optional<LaneMask> lanes;
};

// `name` is in lower case, without suffixes. Null when the pipeline has no such instruction.
const Mnemonic* FindUpperMnemonic(std::string_view name);
const Mnemonic* FindLowerMnemonic(std::string_view name);

}  // namespace ps2host::vu
