// Turns command records back into calls of a renderer. For the GPU command thread.
#pragma once

#include <atomic>
#include <vector>

#include "base/types.h"
#include "gpu/display/threaded/gpu_command.h"
#include "gpu/gs_renderer.h"

namespace ps2gpu {

class CommandExecutor {
 public:
  explicit CommandExecutor(GsRenderer& renderer) : renderer_(renderer) {}

  void Execute(const CommandBuffer& buffer);

  // How many write-backs turned out otherwise than predicted since the previous call. Any thread.
  u32 TakeWrongAnswers() { return wrong_answers_.exchange(0); }

 private:
  void ExecuteOne(GpuCommand::Id id, CommandReader& in);

  // For an operation whose fields are just its arguments.
  template <typename... Arguments>
  void Forward(void (GsRenderer::*operation)(Arguments...), CommandReader& in);

  void Draw(CommandReader& in);
  void DrawRun(CommandReader& in);
  void DrawMesh(CommandReader& in);
  void DrawMeshParams(CommandReader& in);
  void UploadMesh(CommandReader& in);
  void UploadTexture(CommandReader& in);
  void UploadReplacement(CommandReader& in);
  void DecodeTexture(CommandReader& in);
  void UploadClut(CommandReader& in);
  void WriteDepth(CommandReader& in);
  void WriteTarget(CommandReader& in);
  void MemoryWrite(CommandReader& in);
  void PatchMemory(CommandReader& in);
  void TargetToMemory(CommandReader& in);
  void DepthToMemory(CommandReader& in);
  void CheckPrediction(u32 predicted, bool answer);

  GsRenderer& renderer_;
  DrawState state_;
  std::atomic<u32> wrong_answers_{0};

  // Aligned copies of arrays; kept between records for their capacity.
  std::vector<DrawVertex> vertices_;
  std::vector<MeshVertex> mesh_vertices_;
  std::vector<MemoryPatch> patches_;
  std::vector<float> floats_;
  std::vector<u32> words_;
};

}  // namespace ps2gpu
