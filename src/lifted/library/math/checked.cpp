// The entry points that report a domain error. A single is cleaned whenever the game moves it
// between registers, so none of them ever sees a NaN.
#include "lifted/library/math/common.h"
#include "lifted/library/support/routines.h"

namespace lifted {

using namespace math;

namespace {

constexpr i32 kDomainErrorType = 1;
constexpr i32 kDomainErrno = 33;

bool ReportsErrors() { return MathLibraryVersion != ErrorMode::kSilent; }

// Returns the function's result, which the hook may have changed.
F64 ReportDomainError(Ptr<char> name, F64 first, F64 second, F64 result) {
  const ErrorMode mode = MathLibraryVersion;
  const Local<MathErrorRecord> error;
  error->type = kDomainErrorType;
  error->name = name;
  error->first_argument = first;
  error->second_argument = second;
  error->result = mode == ErrorMode::kZeroResult ? F64(0.0) : result;

  if (mode == ErrorMode::kErrnoOnly || !MathErrorHook(error)) *ErrnoLocation() = kDomainErrno;
  if (const i32 code = error->error_code) *ErrnoLocation() = code;
  return error->result;
}

F32 ReportDomainError(Ptr<char> name, F32 first, F32 second, F64 result) {
  return DoubleToFloat(
      ReportDomainError(name, FloatToDouble(first), FloatToDouble(second), result));
}

}  // namespace

F32 FloatSquareRoot::Body(F32 x) {
  const F32 root = Cleaned(FloatSquareRootKernel(x));
  x = Cleaned(x);
  if (!ReportsErrors() || FloatIsNaN(x) || x >= 0.0f) return root;
  return ReportDomainError(FloatSquareRootName, x, x, FloatSquareRootErrorResult);
}

F32 FloatArcSine::Body(F32 x) {
  const F32 angle = Cleaned(FloatArcSineKernel(x));
  x = Cleaned(x);
  if (!ReportsErrors() || FloatIsNaN(x) || FloatAbsoluteValue(x) <= 1.0f) return angle;
  return ReportDomainError(FloatArcSineName, x, x, 0.0);
}

F32 FloatArcTangent2::Body(F32 y, F32 x) {
  const F32 angle = Cleaned(FloatArcTangent2Kernel(y, x));
  x = Cleaned(x);
  y = Cleaned(y);
  if (!ReportsErrors() || FloatIsNaN(x) || FloatIsNaN(y) || x != 0.0f || y != 0.0f) return angle;
  return ReportDomainError(FloatArcTangent2Name, y, x, 0.0);
}

F64 DoubleSquareRoot::Body(F64 x) {
  const F64 root = DoubleSquareRootKernel(x);
  if (!ReportsErrors() || DoubleIsNaN(x) || x >= 0.0) return root;
  return ReportDomainError(DoubleSquareRootName, x, x, DoubleSquareRootErrorResult);
}

// The library's default, which handles nothing.
bool MathErrorHook::Body(Ptr<MathErrorRecord> error) {
  DoubleCompare(error->first_argument, error->first_argument);
  return false;
}

}  // namespace lifted
