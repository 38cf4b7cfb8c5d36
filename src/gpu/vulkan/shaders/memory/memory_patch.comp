#version 450
// Up to eight masked writes, each to a different word of GS memory.

#include "memory.glsl"

layout(local_size_x = 8) in;
layout(push_constant) uniform Patch { uvec4 records[8]; };  // address, value, mask

void main() {
  // Push constants may only be indexed alike in all invocations.
  for (uint i = 0u; i < 8u; ++i) {
    uvec4 record = records[i];
    if (i == gl_LocalInvocationID.x && record.z != 0u) {
      memory[record.x] = (memory[record.x] & ~record.z) | (record.y & record.z);
    }
  }
}
