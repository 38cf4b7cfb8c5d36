/*
 * Packs mesh vertices and indices into large mapped buffers behind a rising fill mark, and turns a
 * key with a draw's parameters into the buffers, offsets and descriptor set to bind. A key must be
 * uploaded before it is drawn; the draw then copies its parameter block, and its own indices if it
 * brings them, into the context's ring. Meshes share ownership of the buffer they lie in and keep
 * their descriptor sets for later draws.
 */
#include "gpu/vulkan/meshes/mesh_store.h"

#include <algorithm>
#include <cstring>

#include "base/bits.h"
#include "gpu/gpu.h"
#include "gpu/vulkan/failure.h"

namespace ps2gpu::vulkan {
namespace {

constexpr u64 kBufferBytes = u64{32} << 20;
// Vertex offsets go into descriptors, and 256 is the largest offset alignment Vulkan lets a device
// demand.
constexpr u64 kAlignment = 256;

// Where the word that asks for the enhanced shaders lies among a block's floats.
constexpr size_t kRoomEnhancementWord = 153;
constexpr size_t kCharactersEnhancementWord = 129;

// Character blocks are large whatever their length, world blocks only when they outgrow the small
// size. PrepareDraw cuts or pads the parameters to this size.
size_t BlockFloats(const MeshParams& params) {
  const bool large =
      params.kind == MeshKind::kCharacters ||
      (params.kind == MeshKind::kWorld && params.float_count > kSmallMeshBlockFloats);
  return large ? kLargeMeshBlockFloats : kSmallMeshBlockFloats;
}

}  // namespace

bool MeshStore::CanDrawMesh(const DrawState& state) const {
  return shaders_.HasMeshes() && !SamplesOwnTarget(state) && !NeedsTwoAlphaPasses(state) &&
         !NeedsShaderBlend(state, context_.support) && !state.upscaled_sprite;
}

void MeshStore::UploadMesh(u64 key, std::span<const MeshVertex> vertices,
                           std::span<const u32> indices) {
  if (!shaders_.HasMeshes() || vertices.empty()) return;
  // The old mesh goes first, so when no room is found the key has no mesh and PrepareDraw returns
  // nothing.
  DropMesh(key);
  // With 300 vertex bytes and 100 index bytes, the indices start at 512 and the mesh takes 768,
  // which keeps the next one aligned.
  const u64 vertex_space = ps2host::AlignUp<u64>(vertices.size_bytes(), kAlignment);
  const u64 space = ps2host::AlignUp<u64>(vertex_space + indices.size_bytes(), kAlignment);
  if (!MakeRoom(space)) {
    static LogLimit limit(5);
    if (limit.Take()) {
      ps2host::Log("[ps2gpu] a mesh not uploaded: no mesh memory (%zu meshes)", meshes_.size());
    }
    return;
  }

  const u64 offset = std::exchange(used_, used_ + space);
  auto* out = reinterpret_cast<std::byte*>(buffer_->mapped + offset);
  std::ranges::copy(std::as_bytes(vertices), out);
  std::ranges::copy(std::as_bytes(indices), out + vertex_space);
  meshes_[key] = {buffer_, offset, vertices.size_bytes(), offset + vertex_space,
                  static_cast<u32>(indices.size())};
}

// On success used_ is where the room starts. The unused tail of a full buffer is given up, and the
// meshes in it keep it alive; a mesh above 32 MiB gets a buffer of its own size. On failure the
// current buffer stays, so a smaller mesh may still fit.
bool MeshStore::MakeRoom(u64 bytes) {
  if (buffer_ && used_ + bytes <= buffer_->size) return true;
  auto buffer = CreateUploadBuffer(context_.gpu, std::max(bytes, kBufferBytes));
  if (!buffer) return false;
  buffer_ = std::make_shared<GpuBuffer>(std::move(*buffer));
  used_ = 0;
  return true;
}

void MeshStore::DropMesh(u64 key) {
  // Recorded draws may still read the mesh, so it is retired, not destroyed here. An unknown key
  // does nothing.
  if (auto dropped = meshes_.extract(key)) RetireMesh(std::move(dropped.mapped()));
}

namespace {

// The block's enhancement word, limited to the enhancements that are switched on; 0 for none.
u32 EnhancementWord(const MeshParams& params) {
  const size_t word = params.kind == MeshKind::kRoom         ? kRoomEnhancementWord
                      : params.kind == MeshKind::kCharacters ? kCharactersEnhancementWord
                                                             : ~size_t{0};
  // A block of 153 floats or fewer ends before a room's word at index 153.
  if (word == ~size_t{0} || params.float_count <= word) return 0;
  return ps2host::LoadUnaligned<u32>(params.floats + word) & GetGpuSettings().enhancements;
}

}  // namespace

std::optional<VertexKind> MeshStore::VertexKindFor(const MeshParams& params) const {
  const bool enhanced = shaders_.HasEnhancedMeshes() && EnhancementWord(params) != 0;
  using enum VertexKind;
  switch (params.kind) {
    case MeshKind::kRoom: return enhanced ? kEnhancedRoom : kRoom;
    case MeshKind::kCharacters: return enhanced ? kEnhancedCharacters : kCharacters;
    case MeshKind::kWorld: return kWorld;
    case MeshKind::kGeneric: return kGeneric;
  }
  return std::nullopt;
}

std::optional<MeshDraw> MeshStore::PrepareDraw(u64 key, const MeshParams& params) {
  const auto found = meshes_.find(key);
  if (found == meshes_.end() || !params.floats) return std::nullopt;
  Mesh& mesh = found->second;
  const std::optional<VertexKind> kind = VertexKindFor(params);
  const u32 index_count = params.indices ? static_cast<u32>(params.index_count) : mesh.index_count;
  if (!kind || !shaders_.Vertex(*kind) || index_count == 0) return std::nullopt;

  const u64 block_bytes = BlockFloats(params) * sizeof(float);
  const RingSpace block = context_.ring.RingAlloc(block_bytes, "a mesh draw");
  if (!block) return std::nullopt;
  // What the caller did not give is zeroed, so that the shader reads no leftovers from the ring.
  const u64 given = std::min(params.float_count, BlockFloats(params)) * sizeof(float);
  std::memcpy(block.data, params.floats, given);
  std::memset(block.data + given, 0, block_bytes - given);
  // The copied block still has the word as the caller gave it; the one limited by the settings
  // replaces it.
  if (*kind == VertexKind::kEnhancedRoom || *kind == VertexKind::kEnhancedCharacters) {
    const u32 word = EnhancementWord(params);
    const size_t at =
        params.kind == MeshKind::kRoom ? kRoomEnhancementWord : kCharactersEnhancementWord;
    std::memcpy(block.data + at * sizeof(float), &word, sizeof word);
  }

  MeshDraw draw{.kind = *kind,
                .set = SetFor(mesh, block.buffer, block_bytes),
                .parameters_offset = static_cast<u32>(block.offset),
                .index_buffer = mesh.buffer->buffer,
                .index_offset = mesh.index_offset,
                .index_count = index_count};
  if (!draw.set) return std::nullopt;
  if (params.indices) {
    const std::span list(params.indices, index_count);
    const RingSpace space = context_.ring.Upload(std::as_bytes(list), "a mesh draw");
    if (!space) return std::nullopt;
    draw.index_buffer = space.buffer;
    draw.index_offset = space.offset;
  }
  return draw;
}

// The set covers one block's size from offset 0 of the ring buffer, and the draw's
// parameters_offset tells where its block lies, so draws at different offsets share a set.
VkDescriptorSet MeshStore::SetFor(Mesh& mesh, VkBuffer ring_buffer, u64 block_bytes) {
  for (const MeshSet& known : mesh.sets) {
    if (known.ring_buffer == ring_buffer && known.block_bytes == block_bytes)
      return known.set.get();
  }
  DescriptorSet set = context_.bindings.mesh.Allocate(
      {Descriptor::Buffer(mesh.buffer->buffer, mesh.vertex_offset, mesh.vertex_bytes),
       Descriptor::Buffer(ring_buffer, 0, block_bytes)});
  if (!set) {
    static LogLimit limit(5);
    if (limit.Take()) {
      ps2host::Log("[ps2gpu] a mesh draw dropped: no descriptor set (%zu meshes)", meshes_.size());
    }
    return VK_NULL_HANDLE;
  }
  mesh.sets.push_back({ring_buffer, block_bytes, std::move(set)});
  return mesh.sets.back().set.get();
}

}  // namespace ps2gpu::vulkan
