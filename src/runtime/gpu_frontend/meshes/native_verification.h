// Native verification: each room record drawn natively is evaluated on the CPU as the shaders
// should evaluate it, and held against the triangles of the packet it replaced, vertex by vertex.
// It reports and changes no picture. GS consumer thread.
#pragma once

#include "runtime/gpu_frontend/front_end_state.h"

namespace ps2host {

// PS2HOST_NATIVE_VERIFY present.
bool NativeVerifyOn();
// PS2HOST_NATIVE_VERIFY=shader: the room transform normalises with the shaders' value.
bool NativeVerifyWantsShader();

// The verify-draw hook: a primitive of the packet behind a natively drawn record.
void CollectPacketVertices(const gs::DrawCall& draw);
void CollectPacketVertices(GpuFrontEndState& fe, const gs::DrawCall& draw);
// The verify-end hook, once after that packet.
void CompareNativeBatch();
void CompareNativeBatch(GpuFrontEndState& fe);

}  // namespace ps2host
