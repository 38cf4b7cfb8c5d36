/*
 * Holds the instruction set as two tables, upper and lower, that give for each mnemonic its base
 * word, its operands in the order they are written, and the lanes used when no suffix is given.
 * The assembler ORs operand fields into the base word, so an entry must leave those bits clear.
 * Most upper names are generated from the arithmetic list and the conversion loop, while lower
 * ones are entered singly. Names are in lower case and looked up exactly, so callers must lower
 * theirs first.
 */
#include "runtime/vu/assembler/mnemonics.h"

#include <map>
#include <string>

namespace ps2host::vu {
namespace {

using Table = std::map<std::string, Mnemonic, std::less<>>;
using enum Operand;

// The forms of one arithmetic operation, which differ in their second source.
struct ArithmeticForms {
  const char* name;
  Operand result;
  // The broadcast operation is a base word whose lowest two bits are left free for the lane.
  UpperOp vector, broadcast;
  // Empty for max and mini, which have no Q form.
  std::optional<UpperOp> with_q;
  UpperOp with_i;
};

void AddArithmetic(Table& table, const ArithmeticForms& forms) {
  const std::string name = forms.name;
  // All forms share the result, the first source and the default of four lanes; only the word and
  // the second source vary.
  const auto form = [&](u32 word, Operand second) {
    return Mnemonic{word, {forms.result, kVfS, second}, kXyzw};
  };
  table[name] = form(Encode(forms.vector), kVfT);
  table[name + 'i'] = form(Encode(forms.with_i), kI);
  if (forms.with_q) table[name + 'q'] = form(Encode(*forms.with_q), kQ);
  for (const u32 lane : Lanes(kXyzw)) {
    // The lane is part of the mnemonic, not of the operand: addz is the broadcast word with 2 in
    // its low bits, and its second source is written as a plain register.
    table[name + LaneLetter(lane)] = form(Encode(forms.broadcast) | lane, kVfT);
  }
}

Table MakeUpperTable() {
  using enum UpperOp;
  // An empty last member means that the instruction takes no lane suffix. clipw and the outer
  // products default to xyz, because they do not work on w. rawupper starts from 0, so that its
  // operand supplies the whole word.
  Table table = {
      {"nop", {Encode(kNop), {}, {}}},
      {"abs", {Encode(kAbs), {kVfT, kVfS}, kXyzw}},
      {"clipw", {Encode(kClip), {kVfS, kVfT}, kXyz}},
      {"opmula", {Encode(kOpmula), {kAcc, kVfS, kVfT}, kXyz}},
      {"opmsub", {Encode(kOpmsub), {kVfD, kVfS, kVfT}, kXyz}},
      {"rawupper", {0, {kRawWord}, {}}},
  };
  // The columns follow ArithmeticForms: name, result, vector, broadcast, Q and I. Names ending in
  // "a" write the accumulator in place of a register.
  constexpr ArithmeticForms kArithmetic[] = {
      {"add", kVfD, kAdd, kAddBc, kAddQ, kAddI},
      {"sub", kVfD, kSub, kSubBc, kSubQ, kSubI},
      {"mul", kVfD, kMul, kMulBc, kMulQ, kMulI},
      {"madd", kVfD, kMadd, kMaddBc, kMaddQ, kMaddI},
      {"msub", kVfD, kMsub, kMsubBc, kMsubQ, kMsubI},
      {"max", kVfD, kMax, kMaxBc, {}, kMaxI},
      {"mini", kVfD, kMini, kMiniBc, {}, kMiniI},
      {"adda", kAcc, kAdda, kAddaBc, kAddaQ, kAddaI},
      {"suba", kAcc, kSuba, kSubaBc, kSubaQ, kSubaI},
      {"mula", kAcc, kMula, kMulaBc, kMulaQ, kMulaI},
      {"madda", kAcc, kMadda, kMaddaBc, kMaddaQ, kMaddaI},
      {"msuba", kAcc, kMsuba, kMsubaBc, kMsubaQ, kMsubaI},
  };
  for (const ArithmeticForms& forms : kArithmetic) AddArithmetic(table, forms);
  for (u32 variant = 0; variant < 4; ++variant) {
    // The number in the name is taken from the word itself, which keeps the names in step with
    // FractionBits. Variant 2, for example, gives itof12 and ftoi12, with 2 in the low bits of the
    // word.
    const std::string bits = std::to_string(UpperWord{{variant}}.FractionBits());
    table["itof" + bits] = {Encode(kItof) | variant, {kVfT, kVfS}, kXyzw};
    table["ftoi" + bits] = {Encode(kFtoi) | variant, {kVfT, kVfS}, kXyzw};
  }
  return table;
}

Table MakeLowerTable() {
  using enum LowerOp;
  // For instructions without a lane suffix. Those that read a single lane, such as div and mtir,
  // belong here as well, since the lane is written with the operand.
  const auto plain = [](LowerOp op, std::vector<Operand> operands) {
    return Mnemonic{Encode(op), std::move(operands), {}};
  };
  // For instructions with a lane suffix; `lanes` is what applies when the source gives none.
  const auto masked = [](LowerOp op, std::vector<Operand> operands, LaneMask lanes = kXyzw) {
    return Mnemonic{Encode(op), std::move(operands), lanes};
  };
  // The lower nop is a MOVE with no lanes and no operands, so it writes nothing. loi and rawlower
  // start from 0 because the operand fills the whole word. Mind the register fields when adding a
  // load or store: lq writes ft and takes its address from is, while sq reads fs and takes its
  // address from it. isw differs again, with its data in it and its address in is. The eleng group
  // defaults to xyz, and eatanxy and eatanxz to the two lanes they are named after.
  return {
      {"nop", plain(kMove, {})},
      {"loi", {0, {kFloatWord}, {}}},
      {"rawlower", {0, {kRawWord}, {}}},

      {"lq", masked(kLq, {kVfT, kOffsetViS})},
      {"lqi", masked(kLqi, {kVfT, kViSIncrement})},
      {"lqd", masked(kLqd, {kVfT, kViSDecrement})},
      {"sq", masked(kSq, {kVfS, kOffsetViT})},
      {"sqi", masked(kSqi, {kVfS, kViTIncrement})},
      {"sqd", masked(kSqd, {kVfS, kViTDecrement})},
      {"ilw", masked(kIlw, {kViT, kOffsetViS})},
      {"isw", masked(kIsw, {kViT, kOffsetViS})},
      {"ilwr", masked(kIlwr, {kViT, kAtViS})},
      {"iswr", masked(kIswr, {kViT, kAtViS})},

      {"iadd", plain(kIadd, {kViD, kViS, kViT})},
      {"isub", plain(kIsub, {kViD, kViS, kViT})},
      {"iand", plain(kIand, {kViD, kViS, kViT})},
      {"ior", plain(kIor, {kViD, kViS, kViT})},
      {"iaddi", plain(kIaddi, {kViT, kViS, kImm5})},
      {"iaddiu", plain(kIaddiu, {kViT, kViS, kImm15})},
      {"isubiu", plain(kIsubiu, {kViT, kViS, kImm15})},

      {"move", masked(kMove, {kVfT, kVfS})},
      {"mr32", masked(kMr32, {kVfT, kVfS})},
      {"mfir", masked(kMfir, {kVfT, kViS})},
      {"mtir", plain(kMtir, {kViT, kVfSLane})},
      {"mfp", masked(kMfp, {kVfT, kP})},
      {"xtop", plain(kXtop, {kViT})},
      {"xitop", plain(kXitop, {kViT})},
      {"xgkick", plain(kXgkick, {kViS})},

      {"fceq", plain(kFceq, {kVi1, kImm24})},
      {"fcand", plain(kFcand, {kVi1, kImm24})},
      {"fcor", plain(kFcor, {kVi1, kImm24})},
      {"fcset", plain(kFcset, {kImm24})},
      {"fcget", plain(kFcget, {kViT})},
      {"fseq", plain(kFseq, {kViT, kImm12})},
      {"fsand", plain(kFsand, {kViT, kImm12})},
      {"fsor", plain(kFsor, {kViT, kImm12})},
      {"fsset", plain(kFsset, {kImm12})},
      {"fmeq", plain(kFmeq, {kViT, kViS})},
      {"fmand", plain(kFmand, {kViT, kViS})},
      {"fmor", plain(kFmor, {kViT, kViS})},

      {"b", plain(kB, {kTarget})},
      {"bal", plain(kBal, {kViT, kTarget})},
      {"jr", plain(kJr, {kViS})},
      {"jalr", plain(kJalr, {kViT, kViS})},
      {"ibeq", plain(kIbeq, {kViT, kViS, kTarget})},
      {"ibne", plain(kIbne, {kViT, kViS, kTarget})},
      {"ibltz", plain(kIbltz, {kViS, kTarget})},
      {"ibgtz", plain(kIbgtz, {kViS, kTarget})},
      {"iblez", plain(kIblez, {kViS, kTarget})},
      {"ibgez", plain(kIbgez, {kViS, kTarget})},

      {"div", plain(kDiv, {kQ, kVfSLane, kVfTLane})},
      {"sqrt", plain(kSqrt, {kQ, kVfTLane})},
      {"rsqrt", plain(kRsqrt, {kQ, kVfSLane, kVfTLane})},
      {"waitq", plain(kWaitq, {})},

      {"rnext", masked(kRnext, {kVfT, kR})},
      {"rget", masked(kRget, {kVfT, kR})},
      {"rinit", plain(kRinit, {kR, kVfSLane})},
      {"rxor", plain(kRxor, {kR, kVfSLane})},

      {"esadd", masked(kEsadd, {kP, kVfS}, kXyz)},
      {"ersadd", masked(kErsadd, {kP, kVfS}, kXyz)},
      {"eleng", masked(kEleng, {kP, kVfS}, kXyz)},
      {"erleng", masked(kErleng, {kP, kVfS}, kXyz)},
      {"eatanxy", masked(kEatanxy, {kP, kVfS}, kX | kY)},
      {"eatanxz", masked(kEatanxz, {kP, kVfS}, kX | kZ)},
      {"esum", masked(kEsum, {kP, kVfS})},
      {"esqrt", plain(kEsqrt, {kP, kVfSLane})},
      {"ersqrt", plain(kErsqrt, {kP, kVfSLane})},
      {"ercpr", plain(kErcpr, {kP, kVfSLane})},
      {"esin", plain(kEsin, {kP, kVfSLane})},
      {"eatan", plain(kEatan, {kP, kVfSLane})},
      {"eexp", plain(kEexp, {kP, kVfSLane})},
      {"waitp", plain(kWaitp, {})},
  };
}

const Mnemonic* Find(const Table& table, std::string_view name) {
  // Table compares with std::less<>, so a string_view is looked up without making a std::string of
  // it.
  const auto found = table.find(name);
  return found == table.end() ? nullptr : &found->second;
}

}  // namespace

const Mnemonic* FindUpperMnemonic(std::string_view name) {
  // Built on the first call and never changed afterwards, so the pointers returned stay valid and
  // threads may share them. Null means that no upper instruction has this name, which the
  // assembler also uses to tell where a lone instruction belongs.
  static const Table table = MakeUpperTable();
  return Find(table, name);
}

const Mnemonic* FindLowerMnemonic(std::string_view name) {
  // Separate from the upper table because "nop" is in both, with a different word in each.
  static const Table table = MakeLowerTable();
  return Find(table, name);
}

}  // namespace ps2host::vu
