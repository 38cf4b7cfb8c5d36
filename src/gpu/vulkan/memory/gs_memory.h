// The GPU's copy of GS local memory and of the CLUT, and the operations that need no image.
//
// Draws never write this copy: the front end asks for a target to be written back when it needs
// that. Every operation on it stands between two full barriers.
#pragma once

#include <memory>
#include <span>

#include "gpu/memory_records.h"
#include "gpu/vulkan/context.h"
#include "gpu/vulkan/pipelines/compute_program.h"

namespace ps2gpu::vulkan {

// The push constants of both texture decode shaders.
struct DecodeParams {
  enum class Mode : u32 { kTexture, kLoadClut, kCopyTables };

  u32 tbp, tbw, psm, tw, th;
  WrapMode wms, wmt;
  u32 minu, maxu, minv, maxv, texa_lo, ta1, csa;
  Mode mode;
  u32 row0;
};

class GsMemory {
 public:
  static constexpr u64 kLinearBytes = u64{8} << 20;

  explicit GsMemory(Context& context);

  VkDescriptorSet set() const { return set_.get(); }
  VkDescriptorSet clut_set() const { return clut_set_.get(); }

  void MemoryWrite(u32 first_block, u32 end_block, const void* data);
  bool MemoryRead(u32 first_block, u32 end_block, void* out);
  void PatchMemory(std::span<const MemoryPatch> patches);

  bool HasLocalCopy() const { return local_copy_ != nullptr; }
  void LocalCopy(const LocalCopyOp& op);

  void LoadClut(const ClutLoad& load);
  void UploadClut(const void* clut, u32 mask);

  // Decodes one level into the linear buffer, and returns that buffer. Barriers are the caller's.
  VkBuffer DecodeToLinear(VkCommandBuffer commands, const DecodeParams& params) const;

 private:
  using PatchGroup = std::array<std::array<u32, 4>, 8>;
  struct CopyParams {
    LocalCopyOp op;
    u32 pass;
  };

  void InitGsMemory();
  // The frame's command buffer, after a full barrier.
  VkCommandBuffer BeginWork();
  void EndWork(VkCommandBuffer commands, GpuZone zone);

  Context& context_;
  GpuBuffer memory_, linear_, clut_, tables_;
  DescriptorSet clut_set_, set_;
  ComputeProgram<PatchGroup> patch_;
  ComputeProgram<DecodeParams> decode_;
  std::unique_ptr<ComputeProgram<CopyParams>> local_copy_;
};

}  // namespace ps2gpu::vulkan
