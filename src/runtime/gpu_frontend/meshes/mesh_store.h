// Native meshes as the front end keeps them: every mesh sent to the renderer stays here with its
// words, so that a renderer made again after a device loss gets them all back and a capture can
// record them. A key with the top bit set holds only vertices, four words each; any other holds
// {vertex count, index count, the vertices, the indices}. GS consumer thread.
#pragma once

#include <cstdio>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/types.h"

namespace ps2gpu {
class GsRenderer;
}

namespace ps2host::gpu_frontend {

inline constexpr u64 kVertexOnlyMesh = u64{1} << 63;

class MeshStore {
 public:
  // Keeps a mesh not seen before and sends it; false when the key is known or the words are too
  // few for their own counts.
  bool UploadOnce(ps2gpu::GsRenderer& renderer, u64 key, std::span<const u32> words);
  // Replaces the CPU's copy of a mesh without sending it.
  void Keep(u64 key, std::span<const u32> words);
  // Drops every mesh of one class (the key's top bit), from the renderer and from here.
  void DropClass(ps2gpu::GsRenderer& renderer, bool vertex_only);
  // Drops the CPU's copies of one class only.
  void ForgetClass(bool vertex_only);
  // The CPU's copy, or null.
  const std::vector<u32>* Find(u64 key) const;
  bool IsUploaded(u64 key) const { return uploaded_.contains(key); }

  // Sends every kept mesh to a new renderer; returns how many went.
  size_t SendAllAgain(ps2gpu::GsRenderer& renderer);
  // The mesh records of a capture: 'M', the key, the word count and the words, by key.
  void WriteCaptureRecords(std::FILE* file) const;

  size_t uploaded() const { return uploaded_.size(); }

 private:
  static bool Send(ps2gpu::GsRenderer& renderer, u64 key, std::span<const u32> words);

  std::unordered_map<u64, std::vector<u32>> meshes_;
  std::unordered_set<u64> uploaded_;
};

}  // namespace ps2host::gpu_frontend
