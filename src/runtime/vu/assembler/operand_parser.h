// Reads the operands of one instruction or directive. Every fault throws AssemblyError.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "runtime/vu/assembler/mnemonics.h"

namespace ps2host::vu {

// What a label, a `.set` name or a register's own name stands for.
struct Symbol {
  enum class Kind { kNumber, kVf, kVi } kind = Kind::kNumber;
  i64 value = 0;
};
using SymbolTable = std::map<std::string, Symbol, std::less<>>;

class OperandParser {
 public:
  OperandParser(std::string_view text, const SymbolTable& symbols)
      : rest_(text), symbols_(symbols) {}

  // The operand's bits in the word of the instruction at `pc`.
  u32 Encode(Operand operand, u32 pc);

  // Letters, digits and underscores; empty when there are none.
  std::string_view Word();
  // Lane letters in the order x, y, z, w, or `0` for no lane.
  LaneMask LaneSuffix();
  // A sum of numbers and symbols that lies between `min` and `max`.
  i64 Number(i64 min, i64 max);
  Symbol RegisterOrNumber();

  bool Accept(std::string_view token);
  void Expect(std::string_view token);
  bool AtEnd();
  void ExpectEnd();

 private:
  void SkipSpaces();
  Symbol Term();
  u32 Register(Symbol::Kind kind);
  u32 VfWithLane(WordField reg, WordField lane);
  u32 Address(WordField reg, std::string_view before, std::string_view after);
  u32 OffsetAddress(WordField reg);
  u32 Implied(std::string_view name);
  u32 SplitImmediate(WordField high);
  u32 Target(u32 pc);
  u32 FloatWord();

  std::string_view rest_;
  const SymbolTable& symbols_;
};

}  // namespace ps2host::vu
