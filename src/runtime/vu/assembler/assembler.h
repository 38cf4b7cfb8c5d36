// Turns the text of a microprogram into instruction pairs. Any thread. docs/vu.md has the syntax:
//
//   .set  matrix, vf1
//   loop: MULAx.xyzw ACC, matrix, vf10   | LQI.xyzw vf11, (vi1++)   ; a comment
//         IBNE vi1, vi2, loop
//         NOP[E]                         | LOI 0.5
#pragma once

#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/vu/isa/instruction.h"

namespace ps2host::vu {

struct Program {
  // Consecutive pairs; each `.org` begins a new segment.
  struct Segment {
    u32 address = 0;
    std::vector<InstructionPair> pairs;

    // As MPG takes them.
    std::vector<u32> Words() const;
  };

  // Throws std::out_of_range when a segment does not fit.
  void CopyTo(std::span<u8> micro_memory) const;

  std::vector<Segment> segments;
  std::map<std::string, u32, std::less<>> labels;  // byte addresses
};

// what() names the line and the reason.
struct AssemblyError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws AssemblyError.
Program Assemble(std::string_view source);

}  // namespace ps2host::vu
