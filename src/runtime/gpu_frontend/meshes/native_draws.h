// Native mesh draws: records that name a mesh by key, may bring its vertices and indices once, and
// carry the parameters with which the GPU's mesh shaders transform it. A record's draw goes through
// the ordinary translation, so that its targets and texture are found as for any draw; a record
// with no packet behind it that the GPU declines is drawn from the CPU's copy of its mesh. GS
// consumer thread; only `NativeDrawsAllowed` may be read anywhere.
#pragma once

#include <span>
#include <string_view>

#include "runtime/gpu_frontend/front_end_state.h"

namespace ps2host {

// The native-call hook: true when the record was drawn, natively, as a run or on the CPU.
bool DrawNativeCall(const gs::NativeCall& call);
bool DrawNativeCall(GpuFrontEndState& fe, const gs::NativeCall& call);

// The translation's draw of the candidate's mesh, in place of the covering triangle; the offsets
// are those of the frame inside the target that holds it, in pixels. False when it declined.
bool DrawHeldMesh(GpuFrontEndState& fe, const ps2gpu::DrawState& state, u32 column_offset,
                  u32 row_offset);

// The first 24 declines of the run are printed.
void ReportNativeDecline(GpuFrontEndState& fe, std::string_view reason,
                         const ps2gpu::DrawState& state, std::span<const u32> words);

// Decides whether the producers of native records may send them: the renderer has native meshes,
// PS2HOST_NATIVE_DRAW is not "0", the setting "native_renderer" is on and the GS is not split.
void ApplyNativeDrawSetting();
void ApplyNativeDrawSetting(const GpuFrontEndState& fe);
bool NativeDrawsAllowed();

}  // namespace ps2host
