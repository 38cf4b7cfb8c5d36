// What the creators of screen F's model objects share: the two matrices that every object
// starts with, the registration in its slot and the blend word.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/map_screen/records.h"

namespace lifted::screen_f {

// Matrix A (all 0 but -1.0 at the third row's x) and matrix B (the executable's template), built
// in the creator's frame before it takes its slot, then copied into the record.
void FillStartMatrices(Ptr<Matrix4> a, Ptr<Matrix4> b);
void CopyStartMatrices(Ptr<Matrix4> matrix_a, Ptr<Matrix4> matrix_b, Ptr<Matrix4> a,
                       Ptr<Matrix4> b);

// The three routines in `slot`, which FindFreeMenuSlot answered. With the slot taken it answered
// -1, where the game wrote in front of the tables: then nothing is registered and the answer is
// false.
bool RegisterModelSlot(i32 slot, u32 update, u32 draw, u32 release);

// Additive blending: source colour times source alpha over the destination.
void SetAdditive(Ptr<ModelObject> object);

// A layout entry's blend mode 0, 1 or 2 (ordinary, additive, subtractive) in the selectors byte
// of an ALPHA_1 word, with its FIX byte cleared; any other mode leaves both.
void SetBlendMode(Ptr<u8> selectors, Ptr<u8> fix, i8 mode);

}  // namespace lifted::screen_f
