// What the native mesh draws keep between records: the draw being tried, the counters, the lists
// of vertices made on the CPU and those of the packet a record stands for. GS consumer thread.
#pragma once

#include <span>
#include <vector>

#include "base/types.h"
#include "runtime/gs/vertex.h"

namespace ps2host::gpu_frontend {

// A native record while its draw goes through the translation.
struct NativeCandidate {
  std::span<const u32> words;
  u32 ofx = 0;
  u32 ofy = 0;
  bool drawn = false;
  bool texture_inside_other_target = false;
};

// Room records checked against the packets they replace.
struct NativeVerification {
  std::vector<gs::Vertex> made;
  std::vector<gs::Vertex> held;
  u64 batches = 0;
  u64 differing_batches = 0;
  u64 triangles = 0;
  bool armed = false;  // a made list waits for its packet
};

struct NativeDraws {
  NativeCandidate* candidate = nullptr;
  bool has_native_meshes = false;  // the renderer's answer at start
  u64 synthetic_draws = 0;
  u64 drawn = 0;
  u64 left_to_packets = 0;
  u64 declined_standalone = 0;
  i32 declines_reported = 0;
  NativeVerification verification;
  // Scratch for the CPU's drawing of standalone records; reused, never shrunk.
  std::vector<gs::Vertex> run_vertices;
  std::vector<gs::Vertex> fallback_vertices;
  std::vector<float> parameters;
};

}  // namespace ps2host::gpu_frontend
