/*
 * Decodes an upper-pipeline instruction word into the operation, operands and destination that the
 * evaluators take. Words of both encoding tables go through FormOf: the function field is the code
 * for the first, SecondIndex for the second, whose results go to ACC.
 */
#include "runtime/core/vu_upper.h"

#include <optional>

#include "base/switches.h"

namespace ps2host {

bool Cop2RoundNearest = SwitchPresent(kRoundNearestSwitch);

namespace {

using enum VuOperation;
using enum VuSource;

struct Form {
  VuOperation operation;
  VuSource source;
};

// Codes below 0x1C come in fours, one for each broadcast lane.
constexpr u32 kFirstOtherCode = 0x1C;
constexpr VuOperation kBroadcastOperations[] = {kAdd, kSub, kMadd, kMsub, kMax, kMini, kMul};
// clang-format off
constexpr std::optional<Form> kOtherForms[] = {
    Form{kMul, kQ},      Form{kMax, kI},       Form{kMul, kI},      Form{kMini, kI},
    Form{kAdd, kQ},      Form{kMadd, kQ},      Form{kAdd, kI},      Form{kMadd, kI},
    Form{kSub, kQ},      Form{kMsub, kQ},      Form{kSub, kI},      Form{kMsub, kI},
    Form{kAdd, kVector}, Form{kMadd, kVector}, Form{kMul, kVector}, Form{kMax, kVector},
    Form{kSub, kVector}, Form{kMsub, kVector}, std::nullopt,        Form{kMini, kVector},
};
// clang-format on

std::optional<Form> FormOf(u32 code) {
  // Code 0x0A, for example, gives 10 / 4 = 2, kMadd, and 10 % 4 = 2, kZ.
  if (code < kFirstOtherCode) return Form{kBroadcastOperations[code / 4], VuSource{code % 4}};
  // The table covers 0x1C to 0x2F, with a hole at 0x2E; codes past its end are no operation here.
  if (code - kFirstOtherCode < std::size(kOtherForms)) return kOtherForms[code - kFirstOtherCode];
  return std::nullopt;
}

}  // namespace

bool DecodeVuUpperOp(u32 word, VuUpperOp& out) {
  const Cop2Word fields{word};
  const bool accumulator = fields.UsesSecondTable();
  const std::optional<Form> form = FormOf(accumulator ? fields.SecondIndex() : fields.Function());
  if (!form) return false;
  // The second table mirrors the first, except that other instructions take MAX's and MINI's
  // places.
  if (accumulator && (form->operation == kMax || form->operation == kMini)) return false;
  // Reached only for a valid form, so `out` keeps its old value whenever the result is false.
  out = {form->operation, form->source, accumulator,  fields.D(),
         fields.S(),      fields.T(),   fields.Dest()};
  return true;
}

}  // namespace ps2host
