// Native meshes: their vertices and indices stay on the GPU, and a draw brings only its parameters.
//
// Meshes are packed one after another into large buffers. Space is never used twice; a buffer goes
// when the last mesh in it has.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "gpu/mesh_records.h"
#include "gpu/vulkan/draw/batch.h"
#include "gpu/vulkan/pipelines/draw_shaders.h"

namespace ps2gpu::vulkan {

class MeshStore {
 public:
  MeshStore(Context& context, const DrawShaders& shaders) : context_(context), shaders_(shaders) {}

  // Any thread. A mesh's triangles overlap, so it cannot read its target or be drawn in shares.
  bool CanDrawMesh(const DrawState& state) const;

  void UploadMesh(u64 key, std::span<const MeshVertex> vertices, std::span<const u32> indices);
  void DropMesh(u64 key);

  // Uploads the parameters of a draw that is recorded next. Nothing when there is nothing to draw.
  std::optional<MeshDraw> PrepareDraw(u64 key, const MeshParams& params);

 private:
  // A set shows the mesh together with one size of parameter block in one chunk of the ring.
  struct MeshSet {
    VkBuffer ring_buffer;
    u64 block_bytes;
    DescriptorSet set;
  };

  struct Mesh {
    std::shared_ptr<GpuBuffer> buffer;
    u64 vertex_offset, vertex_bytes, index_offset;
    u32 index_count;
    std::vector<MeshSet> sets;
  };

  // Once the GPU has finished what was recorded so far, the mesh's sets go back to their pool and
  // its buffer goes when no other mesh is in it.
  void RetireMesh(Mesh mesh) { context_.Retire(std::move(mesh)); }
  bool MakeRoom(u64 bytes);
  std::optional<VertexKind> VertexKindFor(const MeshParams& params) const;
  VkDescriptorSet SetFor(Mesh& mesh, VkBuffer ring_buffer, u64 block_bytes);

  Context& context_;
  const DrawShaders& shaders_;
  std::shared_ptr<GpuBuffer> buffer_;  // The one being filled.
  u64 used_ = 0;
  std::unordered_map<u64, Mesh> meshes_;
};

}  // namespace ps2gpu::vulkan
