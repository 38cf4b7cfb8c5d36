/*
 * Filters state commands by remembering what was last recorded into one command buffer. Each
 * remembered value starts empty, so its first setting is always recorded. Mesh bindings and
 * fragment constants bypass the filter. Where states are baked into pipelines, depth, stencil and
 * stride commands are left out, as their function pointers may be null.
 */
#include "gpu/vulkan/draw/bound_state.h"

#include "gpu/vulkan/pipelines/draw_pipeline_factory.h"

namespace ps2gpu::vulkan {
namespace {

// Stores the new value and compares it with the old one. An empty optional differs from every
// value: setting 5 twice gives true, then false. T is deduced from `known` alone, so the value
// converts to the stored type.
template <class T>
bool Changes(std::optional<T>& known, std::type_identity_t<T> value) {
  return std::exchange(known, value) != value;
}

}  // namespace

void BoundState::BindPipeline(VkPipeline pipeline) {
  if (Changes(pipeline_, pipeline)) {
    vkCmdBindPipeline(commands_, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline);
  }
}

// `index` must be below 3, the size of the cache; the mesh set is bound separately in BindMesh.
void BoundState::BindSet(u32 index, VkDescriptorSet set) {
  if (Changes(sets_[index], set)) {
    vkCmdBindDescriptorSets(commands_, VK_PIPELINE_BIND_POINT_GRAPHICS, layout_, index, 1, &set, 0,
                            nullptr);
  }
}

void BoundState::BindStreams(const VertexStreams& streams) {
  if (!Changes(streams_, streams)) return;
  if (StatesInPipelines) {
    // Strides are part of the pipeline here, so the older command, which takes none, is enough.
    vkCmdBindVertexBuffers(commands_, 0, 2, streams.buffers.data(), streams.offsets.data());
  } else {
    vkCmdBindVertexBuffers2(commands_, 0, 2, streams.buffers.data(), streams.offsets.data(),
                            nullptr, streams.strides.data());
  }
}

void BoundState::BindMesh(const MeshDraw& mesh) {
  // The set has one dynamic offset, which selects this mesh's parameters.
  vkCmdBindDescriptorSets(commands_, VK_PIPELINE_BIND_POINT_GRAPHICS, layout_, kMeshSet, 1,
                          &mesh.set, 1, &mesh.parameters_offset);
  vkCmdBindIndexBuffer(commands_, mesh.index_buffer, mesh.index_offset, VK_INDEX_TYPE_UINT32);
  streams_.reset();  // A mesh pipeline's strides are not dynamic, so it undoes those set before.
}

void BoundState::SetScissorRect(const Rect& scissor) {
  if (Changes(scissor_, scissor)) SetScissor(commands_, scissor);
}

void BoundState::SetDepthAndStencil(PipelineStates states) {
  if (StatesInPipelines) return;
  if (Changes(depth_test_, states.depth_test))
    vkCmdSetDepthTestEnable(commands_, states.depth_test);
  if (Changes(depth_write_, states.depth_write)) {
    vkCmdSetDepthWriteEnable(commands_, states.depth_write);
  }
  if (Changes(depth_compare_, states.depth_compare)) {
    vkCmdSetDepthCompareOp(commands_, DepthCompareOp(states));
  }
  if (Changes(stencil_, states.stencil)) SetStencil(states);
}

// The mode alone determines all of these values, so they are recorded together whenever it
// changes, even to kOff.
void BoundState::SetStencil(PipelineStates states) {
  constexpr VkStencilFaceFlags kFaces = VK_STENCIL_FACE_FRONT_AND_BACK;
  const VkStencilOpState ops = StencilOps(states);
  vkCmdSetStencilTestEnable(commands_, StencilMode{states.stencil} != StencilMode::kOff);
  // The command takes the pass operation before the depth-fail one.
  vkCmdSetStencilOp(commands_, kFaces, ops.failOp, ops.passOp, ops.depthFailOp, ops.compareOp);
  vkCmdSetStencilCompareMask(commands_, kFaces, ops.compareMask);
  vkCmdSetStencilWriteMask(commands_, kFaces, ops.writeMask);
  vkCmdSetStencilReference(commands_, kFaces, ops.reference);
}

void BoundState::Push(const VertexParams& params) {
  if (!Changes(vertex_params_, params)) return;
  const auto [stages, offset, size] = kVertexParamsRange;
  vkCmdPushConstants(commands_, layout_, stages, offset, size, &params);
}

// Not compared with the last push, so each step of a batch records its constants in full.
void BoundState::Push(const FragmentParams& params) {
  const auto [stages, offset, size] = kFragmentParamsRange;
  vkCmdPushConstants(commands_, layout_, stages, offset, size, &params);
}

}  // namespace ps2gpu::vulkan
