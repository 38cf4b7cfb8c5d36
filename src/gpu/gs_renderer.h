// The interface through which the GPU front end hands the GS model's work to a GPU.
//
// Render targets are named by (FBP, FBW, PSM) and depth buffers by (ZBP, width, height). Local
// memory is addressed in 256-byte blocks, rows and columns are in GS pixels, and ends are
// exclusive. Keys are the caller's own numbers. Pointers are read only during the call.
//
// One thread at a time calls a renderer, except for the operations marked "any thread".
#pragma once

#include <cstddef>
#include <vector>

#include "base/types.h"
#include "gpu/draw_records.h"
#include "gpu/effect_request.h"
#include "gpu/memory_records.h"
#include "gpu/mesh_records.h"

// What a VkImage points to, so that callers need no Vulkan header.
struct VkImage_T;

namespace ps2gpu {

enum class ReplacementFormat : u32 { kRgba8, kBc1, kBc2, kBc3, kBc7 };

class GsRenderer {
 public:
  virtual ~GsRenderer() = default;

  // Internal resolution. A change drops every target and depth buffer. See ScaleRule.

  virtual u32 GetScale() const = 0;
  // The factor is clamped to 1..8.
  virtual void SetScale(u32 factor) = 0;
  // The factor at which a target at this base and of this width in pixels is drawn.
  virtual u32 ScaleFor(u32 base, u32 width) const = 0;
  virtual void SetUpscaledRegion(u32 first_base, u32 end_base, u32 fbw) = 0;

  // Textures and their replacement images.

  virtual void UploadTexture(u64 key, const u32* rgba, u32 width, u32 height) = 0;
  // The data holds up to 8 mip levels, one after another. False when the image is refused.
  virtual bool UploadReplacement(u64 key, ReplacementFormat format, u32 width, u32 height,
                                 u32 levels, const void* data, size_t bytes) = 0;
  // Any thread.
  virtual bool HasReplacement(u64 key) = 0;
  // Draws with the texture sample the replacement instead; 0 ends that.
  virtual void UseReplacement(u64 texture_key, u64 replacement_key) = 0;
  // Meshes drawn with the replacement take the other one as their detail map; 0 ends that.
  virtual void LinkReplacement(u64 key, u64 other_key) = 0;
  virtual bool BlockCompression() = 0;

  // Pixels from the CPU. The target or depth buffer is made if it is missing.

  virtual void WriteDepth(u32 zbp, u32 width, u32 height, const u32* z) = 0;
  virtual void WriteTarget(u32 fbp, u32 fbw, u32 psm, const u32* rgba, u32 width, u32 height) = 0;
  virtual void DropTexture(u64 key) = 0;
  virtual bool HasTarget(u32 fbp, u32 fbw, u32 psm) = 0;

  // Draws.

  virtual void Draw(const DrawState& state, const DrawVertex* vertices, size_t count) = 0;
  // Draw, with the promise that at most `gouraud` differs from the previous draw's state.
  virtual void DrawSameState(const DrawState& state, const DrawVertex* vertices, size_t count) = 0;
  // Separate draws under one state, whose vertices follow one another.
  virtual void DrawRun(const DrawState& state, const DrawVertex* vertices, size_t per_draw,
                       size_t draws) = 0;

  // Capabilities. They never change, and any thread may ask them.

  virtual bool HasNativeMeshes() const = 0;
  virtual bool HasGpuMipmaps() const = 0;
  virtual bool HasGpuUpscaler() const = 0;
  // The bytes of GPU memory that the caller may spend on cached textures.
  virtual u64 TextureBudget() const = 0;
  // The enhanced mesh pipelines exist as well.
  virtual bool HasMeshPipelines() const = 0;
  // A native mesh may stand in for a draw with this state.
  virtual bool CanDrawMesh(const DrawState& state) const = 0;

  // Native meshes.

  virtual void UploadMesh(u64 key, const MeshVertex* vertices, size_t vertex_count,
                          const u32* indices, size_t index_count) = 0;
  virtual void DropMesh(u64 key) = 0;
  // DrawMeshParams for a room mesh with kSmallMeshBlockFloats parameters and its own indices.
  virtual void DrawMesh(const DrawState& state, u64 key, const float* parameters) = 0;
  virtual void DrawMeshParams(const DrawState& state, u64 key, const MeshParams& params) = 0;

  // Records the draws collected so far.
  virtual void Flush() = 0;
  // Submits the frame.
  virtual void EndFrame() = 0;

  // The GPU's copy of GS local memory.

  virtual void MemoryWrite(u32 first_block, u32 end_block, const void* data) = 0;
  // Waits for the GPU. False, with `out` untouched, when the bytes could not be had.
  virtual bool MemoryRead(u32 first_block, u32 end_block, void* out) = 0;
  virtual void PatchMemory(const MemoryPatch* patches, u64 count) = 0;
  // Writes columns [first_column, width) of rows [first_row, height) back. False when there is no
  // such target; a wrapper may predict the answer.
  virtual bool TargetToMemory(u32 fbp, u32 fbw, u32 psm, u32 width, u32 height, u32 first_row,
                              u32 first_column) = 0;
  // Fills the target, made if it is missing, from memory.
  virtual void ReloadTarget(u32 fbp, u32 fbw, u32 psm, u32 width, u32 height) = 0;
  virtual bool DepthToMemory(u32 zbp, u32 width, u32 height, u32 zbw, u32 zpsm, u32 end_column,
                             u32 end_row, u32 first_row, u32 first_column) = 0;
  virtual void ReloadDepth(u32 zbp, u32 width, u32 height, u32 zbw, u32 zpsm) = 0;
  virtual void DecodeTexture(u64 key, const TextureDecode& decode) = 0;
  virtual void LoadClut(const ClutLoad& load) = 0;
  // Bit n of the mask says that the n-th 64 bytes of the kClutBytes changed.
  virtual void UploadClut(const void* clut, u32 mask) = 0;

  // Optional operations, each with its capability (any thread).

  virtual bool HasShuffle() const = 0;
  virtual void Shuffle(const ShuffleOp& op) = 0;
  virtual bool HasLocalCopy() const = 0;
  virtual void LocalCopy(const LocalCopyOp& op) = 0;
  virtual bool HasEffects() const = 0;
  virtual void RunEffect(const EffectRequest& request) = 0;

  // Read-backs wait for the GPU. They answer false, and leave the pixels alone, when the image is
  // missing or the GPU did not finish the work.

  virtual bool ReadDepth(u32 zbp, u32 width, u32 height, std::vector<u32>& z) = 0;
  virtual bool ReadTexture(u64 key, std::vector<u32>& rgba, i32& width, i32& height) = 0;

  // While set, a reload keeps an upscaled target's detail wherever memory still agrees with it.
  virtual void SetReloadMode(bool keep_detail) = 0;
  virtual void ReloadTargetRows(u32 fbp, u32 fbw, u32 psm, u32 width, u32 height, u32 first_row,
                                u32 row_count, u32 first_column, u32 end_column) = 0;
  virtual void ReloadDepthRows(u32 zbp, u32 width, u32 height, u32 zbw, u32 zpsm, u32 first_row,
                               u32 row_count) = 0;

  // Ends the frame and lends the target's image, its VkImageLayout and its size at the internal
  // resolution. The borrower leaves the image in that layout. False when there is no such target.
  virtual bool DisplayTarget(u32 fbp, u32 fbw, u32 psm, VkImage_T*& image, u32& layout, u32& width,
                             u32& height) = 0;
  // At GS resolution.
  virtual bool ReadTarget(u32 fbp, u32 fbw, u32 psm, std::vector<u32>& rgba, i32& width,
                          i32& height) = 0;
  // At the internal resolution.
  virtual bool ReadTargetFull(u32 fbp, u32 fbw, u32 psm, std::vector<u32>& rgba, i32& width,
                              i32& height) = 0;
};

}  // namespace ps2gpu
