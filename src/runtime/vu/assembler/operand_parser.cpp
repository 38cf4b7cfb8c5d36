/*
 * Turns the text of an instruction's operands into bits of its word, eating `rest_` from the
 * front. Encode picks a reader by operand kind, and each reader returns bits already shifted into
 * their fields, so that the results for one word can be ORed together. Names and plain numbers
 * resolve in Term, which Number and Register build on. Encode consumes no separator between
 * operands. A read that fails throws and leaves `rest_` wherever it had got to.
 */
#include "runtime/vu/assembler/operand_parser.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>

#include "base/text.h"
#include "runtime/vu/assembler/assembler.h"

namespace ps2host::vu {
namespace {

// Held in 64 bits so that kWordMax + 1, the exclusive limit for plain numbers, does not wrap to 0.
constexpr i64 kWordMax = 0xFFFFFFFF;

[[noreturn]] void Fail(std::string_view reason, std::string_view subject) {
  throw AssemblyError(std::string(reason) + " '" + std::string(subject) + "'");
}

// Matches without regard to case. `vf31` gives register 31, while `vf32` exceeds the count and
// gives nothing, which leaves Term to look it up as an ordinary symbol.
std::optional<Symbol> BuiltInSymbol(std::string_view word) {
  const std::string name = ToLower(word);
  // substr throws when its start lies past the end, so a word shorter than two characters needs
  // the smaller start.
  const std::string_view tail = std::string_view(name).substr(std::min<size_t>(2, name.size()));
  const auto as = [](Symbol::Kind kind, std::optional<u32> value, i64 count) {
    return value && *value < count ? std::optional<Symbol>({kind, *value}) : std::nullopt;
  };
  if (name.starts_with("vf")) return as(Symbol::Kind::kVf, ParseNumber<u32>(tail, 10), kVfCount);
  if (name.starts_with("vi")) return as(Symbol::Kind::kVi, ParseNumber<u32>(tail, 10), kViCount);
  return as(Symbol::Kind::kNumber,
            name.starts_with("0x") ? ParseNumber<u32>(tail, 16) : ParseNumber<u32>(name, 10),
            kWordMax + 1);
}

}  // namespace

u32 OperandParser::Encode(Operand operand, u32 pc) {
  using enum Operand;
  using Kind = Symbol::Kind;
  switch (operand) {
    case kVfD: return field::kD.Place(Register(Kind::kVf));
    case kVfS: return field::kS.Place(Register(Kind::kVf));
    case kVfT: return field::kT.Place(Register(Kind::kVf));
    case kVfSLane: return VfWithLane(field::kS, field::kSLane);
    case kVfTLane: return VfWithLane(field::kT, field::kTLane);
    case kViD: return field::kD.Place(Register(Kind::kVi));
    case kViS: return field::kS.Place(Register(Kind::kVi));
    case kViT: return field::kT.Place(Register(Kind::kVi));
    case kAcc: return Implied("acc");
    case kQ: return Implied("q");
    case kI: return Implied("i");
    case kP: return Implied("p");
    case kR: return Implied("r");
    // The word has no field for this destination, so the register is checked and adds no bits.
    case kVi1:
      if (Register(Kind::kVi) != 1) Fail("the result always goes to", "vi1");
      return 0;
    // Place masks the sign extension away: -1 becomes 0x1F in the five-bit field.
    case kImm5: return field::kD.Place(static_cast<u32>(Number(-16, 15)));
    case kImm12: return SplitImmediate(field::kImm12High);
    // The four high bits of this immediate occupy the field that other instructions use for their
    // lanes.
    case kImm15: return SplitImmediate(field::kDest);
    case kImm24: return static_cast<u32>(Number(0, field::kImm24.Mask()));
    case kTarget: return Target(pc);
    case kOffsetViS: return OffsetAddress(field::kS);
    case kOffsetViT: return OffsetAddress(field::kT);
    case kAtViS: return Address(field::kS, "", "");
    case kViSIncrement: return Address(field::kS, "", "++");
    case kViTIncrement: return Address(field::kT, "", "++");
    case kViSDecrement: return Address(field::kS, "--", "");
    case kViTDecrement: return Address(field::kT, "--", "");
    case kRawWord: return static_cast<u32>(Number(0, kWordMax));
    case kFloatWord: return FloatWord();
  }
  // Every enumerator returns above; this is for a value outside the enum.
  return 0;
}

std::string_view OperandParser::Word() {
  SkipSpaces();
  // isalnum is undefined for negative values, hence the unsigned char.
  const auto end = std::ranges::find_if_not(
      rest_, [](unsigned char c) { return std::isalnum(c) != 0 || c == '_'; });
  const std::string_view word(rest_.begin(), end);
  rest_.remove_prefix(word.size());
  return word;
}

// Tries each letter once in lane order, so `xz` passes, but `zx` leaves an `x` over and fails, as
// does `xx`.
LaneMask OperandParser::LaneSuffix() {
  const std::string suffix = ToLower(Word());
  // An explicit `0` has to return here, because the check below rejects an empty set of lanes.
  if (suffix == "0") return 0;
  std::string_view letters = suffix;
  LaneMask lanes = 0;
  for (const u32 lane : Lanes(kXyzw)) {
    if (!letters.starts_with(LaneLetter(lane))) continue;
    lanes |= LaneBit(lane);
    letters.remove_prefix(1);
  }
  if (lanes == 0 || !letters.empty()) Fail("bad lanes", suffix);
  return lanes;
}

// Adds signed terms from left to right: `8-3+1` gives 6. The range applies to the final sum, so a
// partial sum may lie outside it.
i64 OperandParser::Number(i64 min, i64 max) {
  i64 sum = 0;
  bool negative = Accept("-");
  do {
    const std::string_view where = rest_;
    const Symbol term = Term();
    if (term.kind != Symbol::Kind::kNumber) Fail("expected a number at", where);
    sum += negative ? -term.value : term.value;
    negative = Accept("-");
  } while (negative || Accept("+"));
  if (sum < min || sum > max) Fail("out of range:", std::to_string(sum));
  return sum;
}

// The first term decides the kind: a register is returned at once, with `rest_` just past its
// name. A leading minus means a number.
Symbol OperandParser::RegisterOrNumber() {
  const std::string_view start = rest_;
  if (!Accept("-")) {
    if (const Symbol first = Term(); first.kind != Symbol::Kind::kNumber) return first;
  }
  // Rewinds so that Number sees the whole sum. Without this, `8-3` would lose its 8 and read as
  // -3.
  rest_ = start;
  return {Symbol::Kind::kNumber, Number(-kWordMax, kWordMax)};
}

// Spaces are skipped even when the token does not match. An empty token matches anything, which
// Address relies on.
bool OperandParser::Accept(std::string_view token) {
  SkipSpaces();
  if (!rest_.starts_with(token)) return false;
  rest_.remove_prefix(token.size());
  return true;
}

void OperandParser::Expect(std::string_view token) {
  if (!Accept(token)) Fail("expected", token);
}

bool OperandParser::AtEnd() {
  SkipSpaces();
  return rest_.empty();
}

void OperandParser::ExpectEnd() {
  if (!AtEnd()) Fail("unexpected", rest_);
}

void OperandParser::SkipSpaces() {
  // With nothing but blanks left the search gives npos, and the minimum then drops the whole rest.
  rest_.remove_prefix(std::min(rest_.find_first_not_of(" \t\r"), rest_.size()));
}

Symbol OperandParser::Term() {
  const std::string_view word = Word();
  // Built-in names win, so a symbol called `vf1` can never be reached. The table lookup below is
  // case-sensitive, unlike the built-in one.
  if (const auto built_in = BuiltInSymbol(word)) return *built_in;
  const auto found = symbols_.find(word);
  if (found == symbols_.end()) Fail("unknown name", word);
  return found->second;
}

u32 OperandParser::Register(Symbol::Kind kind) {
  // Skipping first makes the error message start at the operand itself. The symbol may also be a
  // table name that stands for a register.
  SkipSpaces();
  const std::string_view where = rest_;
  const Symbol symbol = Term();
  if (symbol.kind != kind) {
    Fail(kind == Symbol::Kind::kVf ? "expected a VF register at" : "expected a VI register at",
         where);
  }
  return static_cast<u32>(symbol.value);
}

u32 OperandParser::VfWithLane(WordField reg, WordField lane) {
  const u32 number = Register(Symbol::Kind::kVf);
  Expect(".");
  const std::string_view where = rest_;
  const LaneMask lanes = LaneSuffix();
  // LaneSuffix also accepts several letters or `0`, but the field holds a single lane number. For
  // `vf3.y` in the S fields the result is 3 << 11 | 1 << 21.
  if (!std::has_single_bit(lanes)) Fail("expected one lane at", where);
  return reg.Place(number) | lane.Place(FirstLane(lanes));
}

// `before` and `after` carry the `--` or `++`, and are empty for a plain address. They are checked
// but not encoded, since the operation itself implies the step.
u32 OperandParser::Address(WordField reg, std::string_view before, std::string_view after) {
  Expect("(");
  Expect(before);
  const u32 number = Register(Symbol::Kind::kVi);
  Expect(after);
  Expect(")");
  return reg.Place(number);
}

u32 OperandParser::OffsetAddress(WordField reg) {
  // Read in its own statement because the offset precedes the address in the text, and `|` does
  // not fix the order of its operands. `-2(vi3)` with S as base gives 0x7FE | 0x1800.
  const u32 offset = field::kImm11.Place(static_cast<u32>(Number(-1024, 1023)));
  return offset | Address(reg, "", "");
}

u32 OperandParser::Implied(std::string_view name) {
  if (ToLower(Word()) != name) Fail("expected", name);
  return 0;
}

// Splits an unsigned value into its low 11 bits and the rest. With a four-bit high field the limit
// is 32767, and 0x1234 puts 2 in the high field and 0x234 in the low one.
u32 OperandParser::SplitImmediate(WordField high) {
  const u32 low_bits = field::kImm11.width;
  const auto value = static_cast<u32>(Number(0, (1 << (low_bits + high.width)) - 1));
  return high.Place(value >> low_bits) | field::kImm11.Place(value);
}

// The inverse of LowerWord::BranchTarget: the distance counts pairs from the one after the branch.
// At pc 0x100, target 0x120 encodes as (0x120 - 0x108) / 8 = 3.
u32 OperandParser::Target(u32 pc) {
  constexpr i64 kReach = 1024 * kPairBytes;
  // Widened before the arithmetic, so that the lower limit can go below zero for a branch near
  // address 0.
  const i64 from = i64{pc} + kPairBytes;
  const i64 target = Number(from - kReach, from + kReach - kPairBytes);
  if (target % kPairBytes != 0) Fail("not the address of a pair:", std::to_string(target));
  return field::kImm11.Place(static_cast<u32>((target - from) / i64{kPairBytes}));
}

// A value with a decimal point is a float; any other gives the bits themselves.
u32 OperandParser::FloatWord() {
  // from_chars does not skip leading blanks.
  SkipSpaces();
  if (rest_.find('.') == std::string_view::npos) return static_cast<u32>(Number(0, kWordMax));
  float value = 0;
  const auto result = std::from_chars(rest_.data(), rest_.data() + rest_.size(), value);
  if (result.ec != std::errc{}) Fail("bad float", rest_);
  rest_.remove_prefix(static_cast<size_t>(result.ptr - rest_.data()));
  return std::bit_cast<u32>(value);
}

}  // namespace ps2host::vu
