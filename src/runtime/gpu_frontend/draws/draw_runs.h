// Runs of primitives that share one state: the first visible one is translated in full, and the
// rest go to the renderer as one `DrawRun` when that state holds for them all. The picture never
// differs from translating them one by one. GS thread.
#pragma once

#include "runtime/gpu_frontend/draws/register_key.h"
#include "runtime/gpu_frontend/front_end_state.h"

namespace ps2host {

// The draw-call hook.
void DrawCallHook(const gs::DrawCall& draw);
// The draw-run hook.
void TranslateDrawRun(const gs::DrawRunCall& run);

void TranslateDrawRun(GpuFrontEndState& fe, const gs::DrawRunCall& run);

// Whether the cached state of the last translated draw serves a run whose rows end at `rows`.
bool CanReuseRunState(GpuFrontEndState& fe, const gs::DrawRunCall& run, u32 rows,
                      const gpu_frontend::RegisterKey& key, bool same_writes);

}  // namespace ps2host
