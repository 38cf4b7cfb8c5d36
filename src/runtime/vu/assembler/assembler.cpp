/*
 * Assembles a microprogram with one Assembler object in two passes. PlaceLine defines labels, runs
 * directives and queues the text of each pair with its address; when all lines are read,
 * EncodePlaced turns the queue into words, by then with every symbol known. Both passes set
 * line_number_ and address_, which error messages and operand encoding rely on. The queue holds
 * views into the source, so the source must outlive the run.
 */
#include "runtime/vu/assembler/assembler.h"

#include <cstring>
#include <utility>

#include "base/text.h"
#include "runtime/vu/assembler/operand_parser.h"

namespace ps2host::vu {
namespace {

constexpr u32 kLargestMicroMemory = 0x4000;

// Splits `text` at its first `separator`: returns what precedes it and keeps what follows.
std::string_view TakeUntil(std::string_view& text, char separator) {
  const std::string_view head = text.substr(0, text.find(separator));
  // The separator goes too: "a|b" returns "a" and keeps "b". Without a separator the whole text is
  // returned and nothing is kept, and std::min stops the removal at the end.
  text.remove_prefix(std::min(head.size() + 1, text.size()));
  return head;
}

u32 UpperBit(char letter) {
  switch (letter) {
    case 'e': return field::kEBit.Place(1);
    case 'm': return field::kMBit.Place(1);
    case 'd': return field::kDBit.Place(1);
    case 't': return field::kTBit.Place(1);
    default: throw AssemblyError(std::string("unknown bit '") + letter + "'");
  }
}

// Two passes: the first places labels and pairs, the second encodes, so that a branch may name a
// label further down.
class Assembler {
 public:
  // Callable only on a temporary, since it moves program_ out and leaves the object used up.
  Program Run(std::string_view source) && {
    try {
      while (!source.empty()) {
        std::string_view line = TakeUntil(source, '\n');
        ++line_number_;
        // The comment is cut off before anything else is looked for, so a ':' or '|' inside it has
        // no effect.
        PlaceLine(TakeUntil(line, ';'));
      }
      for (const PlacedPair& placed : placed_) EncodePlaced(placed);
    } catch (const AssemblyError& error) {
      throw AssemblyError("line " + std::to_string(line_number_) + ": " + error.what());
    }
    return std::move(program_);
  }

 private:
  struct PlacedPair {
    std::string_view text;
    int line_number;
    u32 address;
    bool begins_segment;
  };

  void PlaceLine(std::string_view line) {
    if (line.find(':') != std::string_view::npos) {
      OperandParser label(TakeUntil(line, ':'), symbols_);
      const std::string_view name = label.Word();
      label.ExpectEnd();
      // A label takes the address of the next pair, which may stand on the same line or further
      // down.
      Define(name, {Symbol::Kind::kNumber, address_});
      program_.labels.emplace(name, address_);
    }
    OperandParser parser(line, symbols_);
    if (parser.AtEnd()) return;
    if (parser.Accept(".")) return RunDirective(parser);
    if (address_ >= kLargestMicroMemory) throw AssemblyError("past the end of micro memory");
    // Only the first pair after an .org carries the flag, so an .org with no pair behind it leaves
    // no empty segment.
    placed_.push_back({line, line_number_, address_, std::exchange(begins_segment_, false)});
    address_ += kPairBytes;
  }

  void RunDirective(OperandParser& parser) {
    const std::string directive = ToLower(parser.Word());
    if (directive == "org") {
      // The upper limit leaves room for one pair, so the highest address is 0x3FF8.
      address_ = static_cast<u32>(parser.Number(0, kLargestMicroMemory - kPairBytes));
      if (address_ % kPairBytes != 0) throw AssemblyError("not the address of a pair");
      begins_segment_ = true;
    } else if (directive == "set") {
      const std::string_view name = parser.Word();
      parser.Expect(",");
      Define(name, parser.RegisterOrNumber());
    } else {
      throw AssemblyError("unknown directive '." + directive + "'");
    }
    parser.ExpectEnd();
  }

  void Define(std::string_view name, Symbol symbol) {
    if (name.empty()) throw AssemblyError("expected a name");
    // Labels and .set names share one table, so neither can reuse a name of the other.
    if (!symbols_.emplace(name, symbol).second) {
      throw AssemblyError("'" + std::string(name) + "' is defined twice");
    }
  }

  void EncodePlaced(const PlacedPair& placed) {
    line_number_ = placed.line_number;
    address_ = placed.address;
    if (placed.begins_segment) program_.segments.push_back({address_, {}});
    // There is a segment to add to because begins_segment_ starts out true, which makes the first
    // pair open one even without an .org.
    program_.segments.back().pairs.push_back(EncodePair(placed.text));
  }

  // A lone instruction is paired with a NOP.
  InstructionPair EncodePair(std::string_view text) const {
    std::string_view upper = "nop";
    std::string_view lower = text;
    // With a '|', the left side is the upper instruction. Otherwise the mnemonic decides, and the
    // upper table is asked first: a lone NOP[E] becomes the upper instruction, with its E bit,
    // beside a lower nop.
    if (text.find('|') != std::string_view::npos) {
      upper = TakeUntil(lower, '|');
    } else if (FindUpperMnemonic(MnemonicOf(text)) != nullptr) {
      std::swap(upper, lower);
    }
    InstructionPair pair;
    pair.upper.bits = EncodeInstruction(upper, Pipeline::kUpper);
    pair.lower.bits = EncodeInstruction(lower, Pipeline::kLower);
    if (MnemonicOf(lower) == "loi") pair.upper.bits |= field::kIBit.Place(1);
    return pair;
  }

  std::string MnemonicOf(std::string_view text) const {
    return ToLower(OperandParser(text, symbols_).Word());
  }

  enum class Pipeline { kUpper, kLower };

  u32 EncodeInstruction(std::string_view text, Pipeline pipeline) const {
    const bool upper = pipeline == Pipeline::kUpper;
    OperandParser parser(text, symbols_);
    const std::string name = ToLower(parser.Word());
    const Mnemonic* mnemonic = upper ? FindUpperMnemonic(name) : FindLowerMnemonic(name);
    if (mnemonic == nullptr) {
      throw AssemblyError("'" + name + "' is no " + (upper ? "upper" : "lower") + " instruction");
    }

    u32 word = mnemonic->word;
    if (mnemonic->lanes) {
      // Without a suffix the mnemonic's own lanes apply. Mnemonics that have none never accept the
      // ".", so a suffix on them is an error.
      word |= field::kDest.Place(parser.Accept(".") ? parser.LaneSuffix() : *mnemonic->lanes);
    }
    if (upper && parser.Accept("[")) {
      for (const char letter : ToLower(parser.Word())) word |= UpperBit(letter);
      parser.Expect("]");
    }
    std::string_view separator;
    for (const Operand operand : mnemonic->operands) {
      // The separator is empty before the first operand and a comma before each later one.
      parser.Expect(std::exchange(separator, ","));
      word |= parser.Encode(operand, address_);
    }
    parser.ExpectEnd();
    return word;
  }

  Program program_;
  SymbolTable symbols_;
  std::vector<PlacedPair> placed_;
  u32 address_ = 0;
  int line_number_ = 0;
  bool begins_segment_ = true;
};

}  // namespace

std::vector<u32> Program::Segment::Words() const {
  std::vector<u32> words;
  for (const InstructionPair& pair : pairs) {
    // The lower word comes first, as the VU has it in memory.
    words.insert(words.end(), {pair.lower.bits, pair.upper.bits});
  }
  return words;
}

void Program::CopyTo(std::span<u8> micro_memory) const {
  for (const Segment& segment : segments) {
    const auto bytes = std::as_bytes(std::span(segment.pairs));
    // Checked segment by segment: when one does not fit, those before it have already been copied.
    // A segment that ends exactly at the end of the memory fits.
    if (segment.address + bytes.size() > micro_memory.size()) {
      throw std::out_of_range("the microprogram does not fit into micro memory");
    }
    std::memcpy(micro_memory.data() + segment.address, bytes.data(), bytes.size());
  }
}

Program Assemble(std::string_view source) { return Assembler().Run(source); }

}  // namespace ps2host::vu
