// The library's constants that come with the disc. The rest are in its code.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted::math {

// ---- Errors

enum class ErrorMode : i32 { kSilent = -1, kZeroResult = 0, kErrnoOnly = 2 };
GLOBAL(0x4D5B78, MathLibraryVersion, ErrorMode);

GLOBAL(0x4D52A0, DoubleSquareRootName, char[]);
GLOBAL(0x4D52A8, DoubleSquareRootErrorResult, F64);
GLOBAL(0x4D52B0, FloatArcSineName, char[]);
GLOBAL(0x4D52B8, FloatArcTangent2Name, char[]);
GLOBAL(0x4D52C0, FloatSquareRootName, char[]);
GLOBAL(0x4D52C8, FloatSquareRootErrorResult, F64);

// ---- Polynomials

// The arc tangents of 0.5, 1, 1.5 and infinity.
GLOBAL(0x4D5248, ArcTangentHighParts, F32[4]);
GLOBAL(0x4D5258, ArcTangentLowParts, F32[4]);
GLOBAL(0x4D5268, ArcTangentCoefficients, F32[11]);
GLOBAL(0x4D5584, NegativeZeroAngle, F32);
GLOBAL(0x4D5B30, TangentCoefficients, F32[13]);

// From the highest power down.
GLOBAL(0x4D5988, DoubleCosineCoefficients, F64[6]);
GLOBAL(0x4D5A60, DoubleSineCoefficients, F64[6]);
GLOBAL(0x4D5A90, DoubleSineTailCoefficient, F64);  // A second copy of the last of those.

// ---- Reduction by pi/2

// Some leading bits of what is left of pi/2, and all that is left after them.
struct HalfPiStage : Record {
  SIZE(16);
  FIELD(0, part, F64);
  FIELD(8, tail, F64);
};
GLOBAL(0x4D54A8, PositiveStepStages, HalfPiStage[2]);
GLOBAL(0x4D54C8, NegativeStepStages, HalfPiStage[2]);
GLOBAL(0x4D54E8, DoubleTwoOverPi, F64);
GLOBAL(0x4D54F0, MediumStages, HalfPiStage[3]);

// The leading bits of pi/2, pi, 3pi/2 and so on.
GLOBAL(0x4D53D8, DoubleHalfPiMultiples, u32[32]);
GLOBAL(0x4D58A0, FloatHalfPiMultiples, u32[32]);

// 2/pi and pi/2 in chunks of 24 bits for doubles and 8 for singles, and how many terms each of the
// four precisions starts with.
GLOBAL(0x4D52D0, DoubleTwoOverPiChunks, i32[]);
GLOBAL(0x4D59B8, DoubleTermCounts, i32[4]);
GLOBAL(0x4D59C8, DoubleHalfPiChunks, F64[]);
GLOBAL(0x4D5588, FloatTwoOverPiChunks, i32[]);
GLOBAL(0x4D5AB8, FloatTermCounts, i32[4]);
GLOBAL(0x4D5AC8, FloatHalfPiChunks, F32[]);

// ---- Values whose products and sums overflow, underflow or are inexact

GLOBAL(0x4D5B70, FloorHuge, F64);
GLOBAL(0x4D5BA0, ScalingTiny, F64);
GLOBAL(0x4D5BA8, ScalingHuge, F64);

}  // namespace lifted::math
