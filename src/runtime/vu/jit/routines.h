// What generated code calls for work that is long, rare or shared with the interpreter. They run on
// the unit's thread, and none throws: one that can fail returns false and leaves the exception in
// the stage.
#pragma once

#include "base/types.h"

namespace ps2host {

class Vu;
struct JitStage;

// Generated code keeps the cycle in a register, and so passes it in.
void JitApplyPending(Vu* unit, u64 cycle) noexcept;
void JitDrainFlagRing(Vu* unit, u64 cycle) noexcept;
void JitDivIssue(Vu* unit, u32 lower_word, u64 cycle) noexcept;
void JitEfuIssue(Vu* unit, u32 lower_word, u64 cycle) noexcept;

bool JitXgKick(Vu* unit, JitStage* stage, u32 quadword) noexcept;
bool JitUpperFallback(Vu* unit, JitStage* stage, u32 upper_word) noexcept;

// The lower instruction's results wait in the stage until the upper instruction has run.
bool JitStagedFallback(Vu* unit, JitStage* stage, u32 lower_word) noexcept;
// `upper_write` is (register << 4) | lanes.
void JitCommitStaged(Vu* unit, JitStage* stage, u32 upper_write, u64 cycle) noexcept;

}  // namespace ps2host
