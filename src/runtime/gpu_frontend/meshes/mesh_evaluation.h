// Native meshes evaluated on the CPU: the mathematics of the mesh shaders, from a record's
// parameters and the CPU's copy of its mesh, into screen-space GS vertices. The room, characters
// and rw kinds run under `RoundTowardZero`, which their callers set; the generic kind runs under
// the ordinary rounding. Any thread; the callers hold the lists.
#pragma once

#include <array>
#include <bit>
#include <span>
#include <vector>

#include "base/types.h"
#include "runtime/gpu_frontend/meshes/mesh_store.h"
#include "runtime/gs/vertex.h"

namespace ps2host::gpu_frontend {

// A record's words from some word on; what lies past the record's end reads as 0.
class RecordWords {
 public:
  RecordWords(std::span<const u32> words, size_t first)
      : words_(first < words.size() ? words.subspan(first) : std::span<const u32>{}) {}
  u32 Word(size_t i) const { return i < words_.size() ? words_[i] : 0; }
  float Float(size_t i) const { return std::bit_cast<float>(Word(i)); }
  size_t size() const { return words_.size(); }

 private:
  std::span<const u32> words_;
};

// A vertex in 12.4 fixed point as a microprogram writes it into its packet: S, T and Q, four
// colour words whose low bytes count, and X, Y, Z and F words.
struct PacketVertex {
  std::array<float, 3> stq{};
  std::array<u32, 4> rgba{};
  std::array<u32, 4> xyzf{};
};

// Into a GS vertex relative to the drawing offset (12.4): X and Y keep 16 bits, Z 24 and F 8.
gs::Vertex ToScreen(const PacketVertex& v, u32 ofx, u32 ofy);

// Record words 7 on as the parameters, a store vertex of 16 words. False when it is culled.
bool TransformGenericVertex(const RecordWords& parameters, std::span<const u32> vertex, u32 ofx,
                            u32 ofy, gs::Vertex& out);

// How the point light's distance is normalised in a room transform.
enum class RoomRsqrt : u8 {
  kVu,
  kShader,  // the shaders' value, counted and compared with the VU's
};

// The room mesh of the record's key into a triangle list; `armed` says whether the store held it.
void TransformRoomMesh(std::span<const u32> words, u32 ofx, u32 ofy, MeshStore& store,
                       std::vector<gs::Vertex>& out, bool& armed, RoomRsqrt rsqrt);

// A column-major 4x4 matrix of floats.
using Matrix = std::array<float, 16>;

// One characters vertex (20 words) with its position and normal matrices.
void TransformCharacterVertex(const RecordWords& parameters, std::span<const u32> vertex,
                              const Matrix& position, const Matrix& normal, bool skinned, u32 ofx,
                              u32 ofy, gs::Vertex& out);
// Every triangle of a characters record's index list, from the store's copy of its mesh.
void TransformCharacterMesh(std::span<const u32> words, std::span<const u32> mesh, u32 ofx, u32 ofy,
                            std::vector<gs::Vertex>& out);

// The rw kind, by the parameters' mode word: A draws strips, B instanced strips, C the rest.
void TransformStripVertexA(const RecordWords& parameters, std::span<const u32> mesh, u32 vertex,
                           u32 ofx, u32 ofy, gs::Vertex& out);
void TransformStripVertexB(const RecordWords& parameters, std::span<const u32> mesh, u32 vertex,
                           u32 ofx, u32 ofy, gs::Vertex& out);
void TransformStripVertexC(const RecordWords& parameters, std::span<const u32> mesh, u32 vertex,
                           u32 ofx, u32 ofy, gs::Vertex& out);
// Every triangle of an rw record's index list that survives its culling.
void TransformStripMesh(std::span<const u32> words, std::span<const u32> mesh, u32 ofx, u32 ofy,
                        std::vector<gs::Vertex>& out);

}  // namespace ps2host::gpu_frontend
