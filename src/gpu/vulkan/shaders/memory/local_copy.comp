#version 450
// A local-to-local transfer in two passes through the linear buffer, so that it may overlap itself.

#include "memory.glsl"

layout(local_size_x = 8, local_size_y = 8) in;
layout(push_constant) uniform Copy {
  uint sbp, sbw, spsm, sx, sy;
  uint dbp, dbw, dpsm, dx, dy;
  uint w, h;
  uint pass;
};

void main() {
  uvec2 p = gl_GlobalInvocationID.xy;
  if (p.x >= w || p.y >= h) return;
  if (pass == 0u) {
    linear[p.y * w + p.x] = ReadPixel(sbp, sbw, spsm, (uvec2(sx, sy) + p) & 2047u);
  } else {
    WritePixel(dbp, dbw, dpsm, (uvec2(dx, dy) + p) & 2047u, linear[p.y * w + p.x]);
  }
}
