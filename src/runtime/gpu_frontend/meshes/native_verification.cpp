/*
 * Compares the vertices made on the CPU for a room record with those of the packet behind it. The
 * steps share fe.native.verification and depend on their order: DrawNativeCall clears the held
 * list, fills the made one and arms it, CollectPacketVertices appends while armed, and
 * CompareNativeBatch disarms, compares and prints. When it is not armed, the last two return
 * without doing anything.
 */
#include "runtime/gpu_frontend/meshes/native_verification.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/switches.h"
namespace ps2host {
namespace {

bool SameVertex(const gs::Vertex& a, const gs::Vertex& b) {
  // As floats, so that a NaN matches nothing; U and V are the packet's own business.
  return a.x == b.x && a.y == b.y && a.s == b.s && a.t == b.t && a.q == b.q && a.z == b.z &&
         a.rgba == b.rgba && a.fog == b.fog;
}

void PrintVertex(const char* label, const gs::Vertex& v) {
  std::fprintf(stderr, "; %s %08X %08X z %X rgba %02X%02X%02X%02X stq %08X %08X %08X f %u", label,
               std::bit_cast<u32>(v.x), std::bit_cast<u32>(v.y), v.z, v.rgba & 0xFF,
               v.rgba >> 8 & 0xFF, v.rgba >> 16 & 0xFF, v.rgba >> 24, std::bit_cast<u32>(v.s),
               std::bit_cast<u32>(v.t), std::bit_cast<u32>(v.q), v.fog);
}

}  // namespace

bool NativeVerifyOn() {
  // Read once and kept for the life of the process, so a later change of the switch has no effect.
  static const bool on = SwitchPresent("PS2HOST_NATIVE_VERIFY");
  return on;
}

bool NativeVerifyWantsShader() {
  static const bool shader = SwitchText("PS2HOST_NATIVE_VERIFY") == "shader";
  return shader;
}

void CollectPacketVertices(GpuFrontEndState& fe, const gs::DrawCall& draw) {
  gpu_frontend::NativeVerification& v = fe.native.verification;
  if (!v.armed || draw.vertices.empty()) return;
  // At most three vertices are taken from a draw, so that the held list stays in groups of three
  // when each draw is a triangle.
  const auto vertices = draw.vertices.first(std::min<size_t>(draw.vertices.size(), 3));
  v.held.insert(v.held.end(), vertices.begin(), vertices.end());
}

void CollectPacketVertices(const gs::DrawCall& draw) {
  if (GpuFrontEndState* fe = FrontEnd()) CollectPacketVertices(*fe, draw);
}

void CompareNativeBatch(GpuFrontEndState& fe) {
  gpu_frontend::NativeVerification& v = fe.native.verification;
  if (!v.armed) return;
  // Disarmed before comparing, so a second call without a new record does not count the same batch
  // again.
  v.armed = false;
  const u64 batch = ++v.batches;
  v.triangles += v.held.size() / 3;

  const bool same_count = v.made.size() == v.held.size();
  size_t unmatched = v.made.size();
  if (same_count) {
    for (size_t n = 0; n < v.made.size(); ++n) {
      // Triangles must come in the same order, but the vertices within one may be rotated or
      // swapped: made vertex 7 is looked for among held vertices 6, 7 and 8.
      const size_t first = n / 3 * 3;
      bool found = false;
      for (size_t k = first; k < first + 3 && k < v.held.size() && !found; ++k)
        found = SameVertex(v.made[n], v.held[k]);
      if (!found) {
        unmatched = n;
        break;
      }
    }
  }
  if (!same_count || unmatched < v.made.size()) {
    // Only the first eight differing batches are printed, while the count goes on for the summary.
    if (++v.differing_batches <= 8) {
      std::fprintf(stderr, "[gpu] native verify: batch %llu differs - %zu vertices made, %zu held",
                   static_cast<unsigned long long>(batch), v.made.size(), v.held.size());
      if (same_count) {
        PrintVertex("made", v.made[unmatched]);
        const size_t first = unmatched / 3 * 3;
        for (size_t k = first; k < first + 3 && k < v.held.size(); ++k)
          PrintVertex("held", v.held[k]);
      }
      std::fputc('\n', stderr);
    }
  }
  if (batch % 50000 == 0)
    std::fprintf(
        stderr, "[gpu] native verify: %llu batches, %llu triangles, %llu batches different\n",
        static_cast<unsigned long long>(batch), static_cast<unsigned long long>(v.triangles),
        static_cast<unsigned long long>(v.differing_batches));
}

void CompareNativeBatch() {
  if (GpuFrontEndState* fe = FrontEnd()) CompareNativeBatch(*fe);
}

}  // namespace ps2host
