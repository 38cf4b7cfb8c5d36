// The native blocks, one file for each program, and the table that registers them.
#pragma once

#include "runtime/vu/native_registry.h"

namespace ps2host {

// The three-pair idle program NOP ; NOP[E] ; NOP at 0x0, on either unit.
void VuProgNop(Vu& unit, VuRunState& state, u64 max_pairs);

// VU1 at 0x0: the strip program. The end pairs at 0x4A0 serve both its starts, 0x0 and 0x4B0.
void Vu1Prog0000End(Vu& unit, VuRunState& state, u64 max_pairs);
// Started at 0x0: the set-up, then the passes, which the loop blocks run.
void Vu1Prog0000Start(Vu& unit, VuRunState& state, u64 max_pairs);
void Vu1Prog0000StartFast(Vu& unit, VuRunState& state, u64 max_pairs);
void Vu1Prog0000Resume(Vu& unit, VuRunState& state, u64 max_pairs);
void Vu1Prog0000ResumeFast(Vu& unit, VuRunState& state, u64 max_pairs);
void Vu1Prog0000ResumeClamped(Vu& unit, VuRunState& state, u64 max_pairs);
void Vu1Prog0000ResumeClampedFast(Vu& unit, VuRunState& state, u64 max_pairs);
void Vu1Prog0000Loop(Vu& unit, VuRunState& state, u64 max_pairs);
void Vu1Prog0000LoopFast(Vu& unit, VuRunState& state, u64 max_pairs);
// Started at 0x4B0, it branches past the set-up to 0x128; the blocks at 0x230 run the passes.
void Native17At4B0(Vu& unit, VuRunState& state, u64 max_pairs);
void Native17At4B0Fast(Vu& unit, VuRunState& state, u64 max_pairs);
void Native17At128(Vu& unit, VuRunState& state, u64 max_pairs);
void Native17At128Fast(Vu& unit, VuRunState& state, u64 max_pairs);
void Native17At230(Vu& unit, VuRunState& state, u64 max_pairs);
void Native17At230Fast(Vu& unit, VuRunState& state, u64 max_pairs);
void Native17At230Clamped(Vu& unit, VuRunState& state, u64 max_pairs);
void Native17At230FastClamped(Vu& unit, VuRunState& state, u64 max_pairs);
void Native17Block230(Vu& unit, VuRunState& state, u64 max_pairs);
void Native17Block230Fast(Vu& unit, VuRunState& state, u64 max_pairs);

// VU1 at 0x1000: the textured vertex program, started at 0x1000 with its set-up, and its vertex
// loop at 0x12C8, where a run that stopped at a pass goes on. The first pass and the loop are the
// blocks that the others go on with.
void Vu1Prog1000Start(Vu& unit, VuRunState& state, u64 max_pairs);
void Vu1Prog1000StartFast(Vu& unit, VuRunState& state, u64 max_pairs);
void Vu1Prog1000FirstPass(Vu& unit, VuRunState& state, u64 max_pairs);
void Vu1Prog1000Resume(Vu& unit, VuRunState& state, u64 max_pairs);
void Vu1Prog1000ResumeFast(Vu& unit, VuRunState& state, u64 max_pairs);
void Vu1Prog1000ResumeClamped(Vu& unit, VuRunState& state, u64 max_pairs);
void Vu1Prog1000ResumeClampedFast(Vu& unit, VuRunState& state, u64 max_pairs);
void Vu1Prog1000Loop(Vu& unit, VuRunState& state, u64 max_pairs);
void Vu1Prog1000LoopFast(Vu& unit, VuRunState& state, u64 max_pairs);

// VU1 at 0x1590: the textured vertex program without the transform's set-up. Its start branches
// to the batch's set-up at 0x11E8; the vertex loop at 0x12C8 is the one of the program at 0x1000.
void Vu1Prog1590Start(Vu& unit, VuRunState& state, u64 max_pairs);
void Vu1Prog1590StartFast(Vu& unit, VuRunState& state, u64 max_pairs);
void Vu1Prog1590Batch(Vu& unit, VuRunState& state, u64 max_pairs);
void Vu1Prog1590BatchFast(Vu& unit, VuRunState& state, u64 max_pairs);
void Vu1Prog1590Resume(Vu& unit, VuRunState& state, u64 max_pairs);
void Vu1Prog1590ResumeFast(Vu& unit, VuRunState& state, u64 max_pairs);
void Vu1Prog1590ResumeClamped(Vu& unit, VuRunState& state, u64 max_pairs);
void Vu1Prog1590ResumeClampedFast(Vu& unit, VuRunState& state, u64 max_pairs);

// VU1 at 0x1810: the lit vertex program. It starts at 0x1810 with a branch to its set-up at 0x12C8;
// the vertex loop runs from 0x1378, the point-light loop from 0x1638 (a light's head) and 0x16A8
// (its passes), the second kick at 0x17E8 and the end at 0x1800. The names without a letter are
// the blocks that the others go on with.
void Native1810_1810_A(Vu& unit, VuRunState& state, u64 max_pairs);
void Native1810_1810_B(Vu& unit, VuRunState& state, u64 max_pairs);
void Native1810_12C8_A(Vu& unit, VuRunState& state, u64 max_pairs);
void Native1810_12C8_B(Vu& unit, VuRunState& state, u64 max_pairs);
void Native1810_1378_AfterSetUp(Vu& unit, VuRunState& state, u64 max_pairs);
void Native1810_1378_A(Vu& unit, VuRunState& state, u64 max_pairs);
void Native1810_1378_B(Vu& unit, VuRunState& state, u64 max_pairs);
void Native1810_1378_C(Vu& unit, VuRunState& state, u64 max_pairs);
void Native1810_1378_D(Vu& unit, VuRunState& state, u64 max_pairs);
void Native1810_1378_Repeat(Vu& unit, VuRunState& state, u64 max_pairs);
void Native1810_1378_FastRepeat(Vu& unit, VuRunState& state, u64 max_pairs);
void Native1810_1638_A(Vu& unit, VuRunState& state, u64 max_pairs);
void Native1810_1638_B(Vu& unit, VuRunState& state, u64 max_pairs);
void Native1810_1638_D(Vu& unit, VuRunState& state, u64 max_pairs);
void Native1810_16A8_FirstPass(Vu& unit, VuRunState& state, u64 max_pairs);
void Native1810_16A8_FastFirstPass(Vu& unit, VuRunState& state, u64 max_pairs);
void Native1810_16A8_A(Vu& unit, VuRunState& state, u64 max_pairs);
void Native1810_16A8_B(Vu& unit, VuRunState& state, u64 max_pairs);
void Native1810_16A8_D(Vu& unit, VuRunState& state, u64 max_pairs);
void Native1810_16A8_Repeat(Vu& unit, VuRunState& state, u64 max_pairs);
void Native1810_16A8_FastRepeat(Vu& unit, VuRunState& state, u64 max_pairs);
void Native1810_17E8_A(Vu& unit, VuRunState& state, u64 max_pairs);
void Native1810_17E8_B(Vu& unit, VuRunState& state, u64 max_pairs);
void NativeAt1800(Vu& unit, VuRunState& state, u64 max_pairs);

// VU1 at 0x1000 and 0x1628: the transform program, started at 0x1000 with its set-up or at 0x1628
// with a branch to the batch at 0x12E0. Both share the vertex loop at 0x13B8 and the end at 0x1618.
void Rec5ExactEntry1000(Vu& unit, VuRunState& state, u64 max_pairs);
void Rec5FastEntry1000(Vu& unit, VuRunState& state, u64 max_pairs);
// The loop's continuation blocks, from a clean pair boundary at 0x13B8.
void Rec5ExactBlock13B8(Vu& unit, VuRunState& state, u64 max_pairs);
void Rec5FastBlock13B8(Vu& unit, VuRunState& state, u64 max_pairs);
void Rec5ExactEntry13B8(Vu& unit, VuRunState& state, u64 max_pairs);
void Rec5FastEntry13B8(Vu& unit, VuRunState& state, u64 max_pairs);
void Rec5ExactJumpEntry13B8(Vu& unit, VuRunState& state, u64 max_pairs);
void Rec5FastJumpEntry13B8(Vu& unit, VuRunState& state, u64 max_pairs);
void Rec5ExactEntry1618(Vu& unit, VuRunState& state, u64 max_pairs);
void Vu1Prog1628Start(Vu& unit, VuRunState& state, u64 max_pairs);
void Vu1Prog1628StartFast(Vu& unit, VuRunState& state, u64 max_pairs);
void Vu1Prog1628Batch(Vu& unit, VuRunState& state, u64 max_pairs);
void Vu1Prog1628BatchFast(Vu& unit, VuRunState& state, u64 max_pairs);

// VU1 at 0x1000: the lit vertex program from its set-up, and from 0x1230, where the branch past
// the point lights lands. From 0x12C8 on it is the program at 0x1810, whose blocks it goes on with.
void Rec6ExactEntry1000(Vu& unit, VuRunState& state, u64 max_pairs);
void Rec6FastEntry1000(Vu& unit, VuRunState& state, u64 max_pairs);
// The continuation blocks at 0x1230, from a clean pair boundary.
void Rec6ExactBlock1230(Vu& unit, VuRunState& state, u64 max_pairs);
void Rec6FastBlock1230(Vu& unit, VuRunState& state, u64 max_pairs);
void Rec6ExactEntry1230(Vu& unit, VuRunState& state, u64 max_pairs);
void Rec6FastEntry1230(Vu& unit, VuRunState& state, u64 max_pairs);
void Rec6ExactJumpEntry1230(Vu& unit, VuRunState& state, u64 max_pairs);
void Rec6FastJumpEntry1230(Vu& unit, VuRunState& state, u64 max_pairs);

// VU1 at 0x1DE8, 0x1DF8 and 0x1E00: two pairs each, whose words are not laid out as micro code.
void Native11At1DE8(Vu& unit, VuRunState& state, u64 max_pairs);
void Native11At1DE8Fast(Vu& unit, VuRunState& state, u64 max_pairs);
void Native12At1DF8(Vu& unit, VuRunState& state, u64 max_pairs);
void Native12At1DF8Fast(Vu& unit, VuRunState& state, u64 max_pairs);
void Native13At1E00(Vu& unit, VuRunState& state, u64 max_pairs);
void Native13At1E00Fast(Vu& unit, VuRunState& state, u64 max_pairs);

// VU1 at 0x2E00: two GIF packets above TOP.
void Native14At2E00(Vu& unit, VuRunState& state, u64 max_pairs);

// VU1 at 0x3000: the vertex batch program, started at 0x3000 with its set-up or at 0x3450 with a
// branch to the batch part at 0x30F0. The blocks at 0x31D8 run the passes; both starts end at
// 0x3440.
void Native15At3000(Vu& unit, VuRunState& state, u64 max_pairs);
void Native15At3000Fast(Vu& unit, VuRunState& state, u64 max_pairs);
void Native15At31D8(Vu& unit, VuRunState& state, u64 max_pairs);
void Native15At31D8Fast(Vu& unit, VuRunState& state, u64 max_pairs);
void Native15At31D8Clamped(Vu& unit, VuRunState& state, u64 max_pairs);
void Native15At31D8FastClamped(Vu& unit, VuRunState& state, u64 max_pairs);
void Native15Block31D8(Vu& unit, VuRunState& state, u64 max_pairs);
void Native15Block31D8Fast(Vu& unit, VuRunState& state, u64 max_pairs);
void Native16At30F0(Vu& unit, VuRunState& state, u64 max_pairs);
void Native16At30F0Fast(Vu& unit, VuRunState& state, u64 max_pairs);
void Native16At31D8(Vu& unit, VuRunState& state, u64 max_pairs);
void Native16At31D8Fast(Vu& unit, VuRunState& state, u64 max_pairs);
void Native16At31D8Clamped(Vu& unit, VuRunState& state, u64 max_pairs);
void Native16At31D8FastClamped(Vu& unit, VuRunState& state, u64 max_pairs);
void Native16Block31D8(Vu& unit, VuRunState& state, u64 max_pairs);
void Native16Block31D8Fast(Vu& unit, VuRunState& state, u64 max_pairs);
void Native16At3450(Vu& unit, VuRunState& state, u64 max_pairs);
void Native16At3450Fast(Vu& unit, VuRunState& state, u64 max_pairs);
void NativeAt3440(Vu& unit, VuRunState& state, u64 max_pairs);

// VU1 at 0x1A50: the lit strip program. Its start branches to the vertex pass at 0x1350; the
// point-light pass follows at 0x16D0, the strip kick and the reflection pass at 0x1898, the copies
// of the reflection's coordinates at 0x1990 and 0x19F8, the final kick at 0x1A30 and the end at
// 0x1A40. The Block natives are the loops that the others go on with; the natives of 0x1A30 and
// 0x1A40 also serve the program at 0x1000, whose last pairs are the same.
namespace VuProgram1A50 {
void Entry1A50Exact(Vu& unit, VuRunState& state, u64 max_pairs);
void Entry1A50Fast(Vu& unit, VuRunState& state, u64 max_pairs);
void Entry1350Exact(Vu& unit, VuRunState& state, u64 max_pairs);
void Entry1350Fast(Vu& unit, VuRunState& state, u64 max_pairs);
void Entry1408Exact(Vu& unit, VuRunState& state, u64 max_pairs);
void Entry1408Fast(Vu& unit, VuRunState& state, u64 max_pairs);
void Entry1408ExactSecond(Vu& unit, VuRunState& state, u64 max_pairs);
void Entry1408FastSecond(Vu& unit, VuRunState& state, u64 max_pairs);
void Block1408Exact(Vu& unit, VuRunState& state, u64 max_pairs);
void Block1408Fast(Vu& unit, VuRunState& state, u64 max_pairs);
void Entry16D0Exact(Vu& unit, VuRunState& state, u64 max_pairs);
void Entry16D0Fast(Vu& unit, VuRunState& state, u64 max_pairs);
void Entry1740Exact(Vu& unit, VuRunState& state, u64 max_pairs);
void Entry1740Fast(Vu& unit, VuRunState& state, u64 max_pairs);
void Block1740Exact(Vu& unit, VuRunState& state, u64 max_pairs);
void Block1740Fast(Vu& unit, VuRunState& state, u64 max_pairs);
void Block1740LoopExact(Vu& unit, VuRunState& state, u64 max_pairs);
void Block1740LoopFast(Vu& unit, VuRunState& state, u64 max_pairs);
void Entry1898Exact(Vu& unit, VuRunState& state, u64 max_pairs);
void Entry1898Fast(Vu& unit, VuRunState& state, u64 max_pairs);
void Entry1898ExactSecond(Vu& unit, VuRunState& state, u64 max_pairs);
void Entry1898FastSecond(Vu& unit, VuRunState& state, u64 max_pairs);
void Entry1910Exact(Vu& unit, VuRunState& state, u64 max_pairs);
void Entry1910Fast(Vu& unit, VuRunState& state, u64 max_pairs);
void Entry1910ExactSecond(Vu& unit, VuRunState& state, u64 max_pairs);
void Entry1910FastSecond(Vu& unit, VuRunState& state, u64 max_pairs);
void Block1910Exact(Vu& unit, VuRunState& state, u64 max_pairs);
void Block1910Fast(Vu& unit, VuRunState& state, u64 max_pairs);
void Entry1990(Vu& unit, VuRunState& state, u64 max_pairs);
void Block1990(Vu& unit, VuRunState& state, u64 max_pairs);
void Entry19F8(Vu& unit, VuRunState& state, u64 max_pairs);
void Block19F8(Vu& unit, VuRunState& state, u64 max_pairs);
void Entry1A30(Vu& unit, VuRunState& state, u64 max_pairs);
void Entry1A40(Vu& unit, VuRunState& state, u64 max_pairs);
}  // namespace VuProgram1A50

// VU1 at 0x1000: the object program's set-up, and its block at 0x12B8, where the branch past the
// point lights lands. From 0x1350 on it is the lit strip program, whose natives go on.
void Native4At1000(Vu& unit, VuRunState& state, u64 max_pairs);
void Native4At1000Fast(Vu& unit, VuRunState& state, u64 max_pairs);
void Row4Native12B8Exact(Vu& unit, VuRunState& state, u64 max_pairs);
void Row4Native12B8Fast(Vu& unit, VuRunState& state, u64 max_pairs);
void Row4Native12B8Second(Vu& unit, VuRunState& state, u64 max_pairs);
void Row4Native12B8SecondFast(Vu& unit, VuRunState& state, u64 max_pairs);

// The rows, in the order in which they are registered.
std::span<const NativeMicroprogram> NativeMicroprogramTable();

// Hands every row to the registry. Called when the vector units start; later calls do nothing.
void RegisterNativeMicroprograms();

}  // namespace ps2host
