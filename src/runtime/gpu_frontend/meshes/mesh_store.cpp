/*
 * Keeps two records side by side: the CPU's words of each mesh, and the set of keys the renderer
 * has accepted. A new mesh enters both through UploadOnce, while Keep and ForgetClass touch the
 * words alone, so a key may be uploaded without words, or have words without being uploaded.
 * SendAllAgain rebuilds the uploaded set from the words, and the capture writes the keys found in
 * both.
 */
#include "runtime/gpu_frontend/meshes/mesh_store.h"

#include <algorithm>

#include "gpu/gs_renderer.h"
#include "gpu/mesh_records.h"

namespace ps2host::gpu_frontend {

bool MeshStore::Send(ps2gpu::GsRenderer& renderer, u64 key, std::span<const u32> words) {
  static_assert(sizeof(ps2gpu::MeshVertex) == 4 * sizeof(u32));
  if ((key & kVertexOnlyMesh) != 0) {
    renderer.UploadMesh(key, reinterpret_cast<const ps2gpu::MeshVertex*>(words.data()),
                        words.size() / 4, nullptr, 0);
    return true;
  }
  if (words.size() < 2) return false;
  const u64 vertices = words[0], indices = words[1];
  // The counts are widened to 64 bits so that this sum cannot wrap. Three vertices and three
  // indices need 2 + 12 + 3 = 17 words; extra words are ignored.
  if (words.size() < 2 + 4 * vertices + indices) return false;
  renderer.UploadMesh(key, reinterpret_cast<const ps2gpu::MeshVertex*>(words.data() + 2),
                      static_cast<size_t>(vertices), words.data() + 2 + 4 * vertices,
                      static_cast<size_t>(indices));
  return true;
}

bool MeshStore::UploadOnce(ps2gpu::GsRenderer& renderer, u64 key, std::span<const u32> words) {
  if (uploaded_.contains(key) || !Send(renderer, key, words)) return false;
  // Recorded only after Send succeeded, so a mesh refused for too few words can be offered again
  // under its key.
  uploaded_.insert(key);
  meshes_[key].assign(words.begin(), words.end());
  return true;
}

void MeshStore::Keep(u64 key, std::span<const u32> words) {
  meshes_[key].assign(words.begin(), words.end());
}

void MeshStore::DropClass(ps2gpu::GsRenderer& renderer, bool vertex_only) {
  for (auto it = uploaded_.begin(); it != uploaded_.end();) {
    if (((*it & kVertexOnlyMesh) != 0) == vertex_only) {
      renderer.DropMesh(*it);
      it = uploaded_.erase(it);
    } else {
      ++it;
    }
  }
  ForgetClass(vertex_only);
}

void MeshStore::ForgetClass(bool vertex_only) {
  std::erase_if(meshes_, [&](const auto& entry) {
    return ((entry.first & kVertexOnlyMesh) != 0) == vertex_only;
  });
}

const std::vector<u32>* MeshStore::Find(u64 key) const {
  const auto found = meshes_.find(key);
  return found == meshes_.end() ? nullptr : &found->second;
}

size_t MeshStore::SendAllAgain(ps2gpu::GsRenderer& renderer) {
  // Cleared first because the new renderer holds nothing; a key returns only when its words are
  // sent.
  uploaded_.clear();
  for (const auto& [key, words] : meshes_)
    if (Send(renderer, key, words)) uploaded_.insert(key);
  return uploaded_.size();
}

void MeshStore::WriteCaptureRecords(std::FILE* file) const {
  std::vector<u64> keys(uploaded_.begin(), uploaded_.end());
  // The set has no fixed order, so sorting makes equal contents give equal records.
  std::sort(keys.begin(), keys.end());
  for (const u64 key : keys) {
    const auto found = meshes_.find(key);
    if (found == meshes_.end()) continue;
    const std::vector<u32>& words = found->second;
    const u8 tag = 'M';
    const u32 count = static_cast<u32>(words.size());
    // Little-endian, as every host the port runs on.
    std::fwrite(&tag, 1, 1, file);
    std::fwrite(&key, sizeof key, 1, file);
    std::fwrite(&count, sizeof count, 1, file);
    std::fwrite(words.data(), sizeof(u32), words.size(), file);
  }
}

}  // namespace ps2host::gpu_frontend
