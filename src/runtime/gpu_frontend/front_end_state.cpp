/*
 * Keeps a plain, unowned pointer to the current front end state for the hooks.
 */
#include "runtime/gpu_frontend/front_end_state.h"

namespace ps2host {
namespace {

GpuFrontEndState* front_end = nullptr;

}  // namespace

GpuFrontEndState* FrontEnd() { return front_end; }

void SetFrontEnd(GpuFrontEndState* state) { front_end = state; }

}  // namespace ps2host
