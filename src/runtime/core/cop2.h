// COP2 macro mode: VU0's instructions on the VU0 registers of a context, by instruction word or by
// operands. Each sets the vector unit's floating-point mode for its own duration, and none writes
// VF00 or VI00.
//
// Any thread may call, on a context of its own.
#pragma once

#include "runtime/core/vu_upper.h"

namespace ps2host {

// Decodes and executes one instruction. A word that is not modelled stops the run with
// Abort::kCop2Operation.
void Cop2Macro(lifted::Context& ctx, u32 word);

// ADD, SUB, MUL, MADD, MSUB, MAX and MINI in all their forms.
void Vu0MacroArithmetic(lifted::Context& ctx, const VuUpperOp& op);
// The same, with D, S, T and the destination mask taken from `word`.
void Vu0MacroArithmetic(lifted::Context& ctx, u32 word, const VuUpperOp& op);

namespace cop2 {

// One lane of a VF register: 0 for x to 3 for w.
struct Lane {
  u32 reg;
  u32 lane;
};

// The lanes of a VF register that a destination mask selects.
struct Target {
  u32 reg;
  u32 mask = kVuLanesXyzw;
};

// OPMULA and OPMSUB: the two halves of a cross product. Neither writes w.
void OuterProductToAccumulator(lifted::Context& ctx, u32 mask, u32 s, u32 t);
void OuterProductSubtract(lifted::Context& ctx, Target d, u32 s, u32 t);

// ITOF and FTOI, with 0, 4, 12 or 15 bits of fraction.
void FixedToFloat(lifted::Context& ctx, Target t, u32 s, u32 fraction_bits);
void FloatToFixed(lifted::Context& ctx, Target t, u32 s, u32 fraction_bits);

void Abs(lifted::Context& ctx, Target t, u32 s);
void Move(lifted::Context& ctx, Target t, u32 s);
void MoveRotated(lifted::Context& ctx, Target t, u32 s);  // MR32: (y, z, w, x)

// DIV, SQRT and RSQRT leave their result in Q at once.
void Divide(lifted::Context& ctx, Lane s, Lane t);
void SquareRoot(lifted::Context& ctx, Lane t);
void DivideBySquareRoot(lifted::Context& ctx, Lane s, Lane t);

void MoveToInteger(lifted::Context& ctx, u32 it, Lane s);      // MTIR
void MoveFromInteger(lifted::Context& ctx, Target t, u32 is);  // MFIR

// RINIT, RXOR, RGET and RNEXT.
void RandomInit(lifted::Context& ctx, Lane s);
void RandomXor(lifted::Context& ctx, Lane s);
void RandomGet(lifted::Context& ctx, Target t);
void RandomNext(lifted::Context& ctx, Target t);

}  // namespace cop2
}  // namespace ps2host
