#include "lifted/kit/vu0.h"

#include "lifted/kit/convention.h"
#include "runtime/core/cop2.h"

namespace lifted::vu0 {
namespace {

namespace cop2 = ps2host::cop2;

// Drops the destination mask that a Lane also carries, since a scalar operand needs just the
// register and the lane's index.
cop2::Lane Source(Lane lane) { return {lane.reg, lane.index}; }

// When the accumulator is the destination, reg is 0 and does not name vf0.
void Execute(Arithmetic arithmetic, bool to_accumulator, u8 reg, u8 mask) {
  ps2host::Vu0MacroArithmetic(RunningContext(), {.operation = arithmetic.operation,
                                                 .source = arithmetic.t.source,
                                                 .accumulator = to_accumulator,
                                                 .d = reg,
                                                 .s = arithmetic.s,
                                                 .t = arithmetic.t.reg,
                                                 .dest = mask});
}

}  // namespace

void VfLanes::operator=(Arithmetic arithmetic) const { Execute(arithmetic, false, reg, mask); }

void VfLanes::operator=(OuterDifference difference) const {
  cop2::OuterProductSubtract(RunningContext(), {reg, mask}, difference.s, difference.t);
}

void VfLanes::operator=(Conversion conversion) const {
  Context& context = RunningContext();
  const cop2::Target target{reg, mask};
  const auto [kind, s, fraction_bits] = conversion;
  switch (kind) {
    case Conversion::kAbs: return cop2::Abs(context, target, s);
    case Conversion::kRotate: return cop2::MoveRotated(context, target, s);
    case Conversion::kToFixed: return cop2::FloatToFixed(context, target, s, fraction_bits);
    case Conversion::kFromFixed: return cop2::FixedToFloat(context, target, s, fraction_bits);
    case Conversion::kFromInteger: return cop2::MoveFromInteger(context, target, s);
    // Neither random kind has a source register, so s keeps its default 0 and is not passed on.
    case Conversion::kRandom: return cop2::RandomGet(context, target);
    case Conversion::kNextRandom: return cop2::RandomNext(context, target);
  }
}

void VfLanes::operator=(const Vf& source) const {
  cop2::Move(RunningContext(), {reg, mask}, source.reg);
}

void AccLanes::operator=(Arithmetic arithmetic) const { Execute(arithmetic, true, reg, mask); }

void AccLanes::operator=(OuterProduct product) const {
  cop2::OuterProductToAccumulator(RunningContext(), mask, product.s, product.t);
}

void QRegister::operator=(Quotient quotient) const {
  cop2::Divide(RunningContext(), Source(quotient.s), Source(quotient.t));
}

void QRegister::operator=(Root root) const { cop2::SquareRoot(RunningContext(), Source(root.t)); }

void QRegister::operator=(RootQuotient quotient) const {
  cop2::DivideBySquareRoot(RunningContext(), Source(quotient.s), Source(quotient.t));
}

// Stores the bit pattern as it is, with no conversion to an integer.
void QRegister::operator=(F32 value) const { RunningContext().vi[kVuQ] = value.bits; }

void IRegister::operator=(F32 value) const { RunningContext().vi[kVuI] = value.bits; }

void RRegister::operator=(Lane seed) const { cop2::RandomInit(RunningContext(), Source(seed)); }

void RRegister::operator^=(Lane lane) const { cop2::RandomXor(RunningContext(), Source(lane)); }

Vi::operator u16() const { return static_cast<u16>(RunningContext().vi[reg]); }

void Vi::operator=(u16 value) const {
  // Integer register 0 always reads as zero on VU0, so a write to it is dropped.
  if (reg != 0) RunningContext().vi[reg] = value;
}

void Vi::operator=(Lane lane) const { cop2::MoveToInteger(RunningContext(), reg, Source(lane)); }

void Load(const Vf& target, Ptr<void> from) { MoveIn(target, LoadQuad(from)); }

void Store(Ptr<void> to, const Vf& source) { StoreQuad(to, Read(source)); }

void MoveIn(const Vf& target, Quad value) {
  // vf0 is the constant (0, 0, 0, 1), so writes to it are discarded. The low word of value.low
  // lands in x and the high word of value.high in w.
  if (target.reg != 0) RunningContext().vf[target.reg] = __builtin_bit_cast(VuVector, value);
}

// For -1.0, whose bits are 0xBF800000, y becomes 0xFFFFFFFF; z and w become 0.
void MoveIn(const Vf& target, F32 value) { MoveIn(target, Quad{.low = ToRegister(value)}); }

Quad Read(const Vf& source) { return __builtin_bit_cast(Quad, RunningContext().vf[source.reg]); }

F32 Read(Lane source) { return F32::FromBits(RunningContext().vf[source.reg][source.index]); }

F32 Read(QRegister) { return F32::FromBits(RunningContext().vi[kVuQ]); }

void ApplyRows(VfLanes target, const Vf& first_row, const Vf& v) {
  const ps2host::VuFloatMode mode;  // Set once for the four instructions.
  // Limiting ACC to the target's lanes leaves its other lanes as they were.
  const AccLanes sum{0, target.mask};
  sum = first_row * v.x;
  sum = ACC + Vf(first_row.reg + 1) * v.y;
  sum = ACC + Vf(first_row.reg + 2) * v.z;
  // The target is first written here, after x, y and z of v have been used. Four registers are
  // read, so first_row can be vf28 at most.
  target = ACC + Vf(first_row.reg + 3) * v.w;
}

void LoadRows(const Vf& first, Ptr<void> from, u32 count) {
  // The index steps by quadwords: from vf4 with a count of 4, vf4 to vf7 are filled from byte
  // offsets 0, 16, 32 and 48.
  for (u32 row = 0; row < count; ++row) Load(Vf(first.reg + row), from.As<Quadword>() + row);
}

void StoreRows(Ptr<void> to, const Vf& first, u32 count) {
  for (u32 row = 0; row < count; ++row) Store(to.As<Quadword>() + row, Vf(first.reg + row));
}

}  // namespace lifted::vu0
