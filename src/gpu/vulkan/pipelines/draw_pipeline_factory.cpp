/*
 * Translates a pipeline key into Vulkan state: the GS blend equation into blend factors, depth and
 * stencil modes into Vulkan operations, the vertex kind into shaders and vertex streams.
 * CreatePipeline splits the baked key; depth and stencil states found in it are fixed in the
 * pipeline, otherwise they are left to the command buffer. After construction only the atomic
 * sample count changes, which lets several threads create pipelines at once.
 */
#include "gpu/vulkan/pipelines/draw_pipeline_factory.h"

#include "gpu/vulkan/draw/shader_inputs.h"

namespace ps2gpu::vulkan {
namespace {

// Location, binding, format, offset. Binding 0 holds the vertices, binding 1 the clamp rectangle.
// The depth stays an integer because a 32-bit float cannot hold every 32-bit value exactly.
constexpr std::array<VkVertexInputAttributeDescription, 6> kAttributes = {{
    {0, 0, VK_FORMAT_R32G32_SFLOAT, offsetof(GpuVertex, x)},
    {1, 0, VK_FORMAT_R8G8B8A8_UNORM, offsetof(GpuVertex, rgba)},
    {2, 0, VK_FORMAT_R32G32B32_SFLOAT, offsetof(GpuVertex, s)},
    {3, 0, VK_FORMAT_R32_UINT, offsetof(GpuVertex, z)},
    {4, 0, VK_FORMAT_R8_UNORM, offsetof(GpuVertex, fog)},
    {5, 1, VK_FORMAT_R32G32B32A32_SFLOAT, 0},
}};

// What one colour contributes to (A - B) * C + D.
struct BlendTerm {
  VkBlendFactor factor;
  bool subtracted = false;
};

// A colour that is both A and B cancels out, leaving only D. For (source - destination) * source
// alpha + destination, the source gets alpha and the destination, being B and D, gets one minus
// alpha.
BlendTerm TermOf(BlendColour colour, PipelineKey key, bool dual_source) {
  VkBlendFactor alpha = dual_source ? VK_BLEND_FACTOR_SRC1_ALPHA : VK_BLEND_FACTOR_SRC_ALPHA;
  VkBlendFactor rest =
      dual_source ? VK_BLEND_FACTOR_ONE_MINUS_SRC1_ALPHA : VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
  if (BlendFactor{key.blend_c} == BlendFactor::kDestinationAlpha) {
    alpha = VK_BLEND_FACTOR_DST_ALPHA;
    rest = VK_BLEND_FACTOR_ONE_MINUS_DST_ALPHA;
  }
  const bool is_a = BlendColour{key.blend_a} == colour;
  const bool is_b = BlendColour{key.blend_b} == colour;
  const bool is_d = BlendColour{key.blend_d} == colour;
  if (is_a == is_b) return {is_d ? VK_BLEND_FACTOR_ONE : VK_BLEND_FACTOR_ZERO};
  if (is_a) return {is_d ? VK_BLEND_FACTOR_ONE : alpha};  // No factor exceeds 1.
  return is_d ? BlendTerm{rest} : BlendTerm{alpha, true};
}

VkPipelineColorBlendAttachmentState ColourState(PipelineKey key, bool dual_source) {
  VkPipelineColorBlendAttachmentState state{.colorWriteMask =
                                                ~u32{key.channels_off} & kAllChannels};
  // Vulkan does not blend under a logic operation, and a feedback key has a fragment shader of its
  // own, so blending stays off for both.
  if (!key.blend || key.logic != 0 || key.feedback) return state;

  const BlendTerm source = TermOf(BlendColour::kSource, key, dual_source);
  const BlendTerm destination = TermOf(BlendColour::kDestination, key, dual_source);
  state.blendEnable = VK_TRUE;
  state.srcColorBlendFactor = source.factor;
  state.dstColorBlendFactor = destination.factor;
  // Factors cannot be negative, so the sign goes into the operation: SUBTRACT is source minus
  // destination, REVERSE_SUBTRACT the opposite. B names one colour, so at most one term is
  // subtracted.
  state.colorBlendOp = source.subtracted        ? VK_BLEND_OP_REVERSE_SUBTRACT
                       : destination.subtracted ? VK_BLEND_OP_SUBTRACT
                                                : VK_BLEND_OP_ADD;
  state.srcAlphaBlendFactor = VK_BLEND_FACTOR_ONE;  // The GS never blends alpha.
  return state;
}

void BakeStates(PipelineStates states, GraphicsPipeline& pipeline) {
  pipeline.depth_test = states.depth_test;
  pipeline.depth_write = states.depth_write;
  pipeline.depth_compare = DepthCompareOp(states);
  if (StencilMode{states.stencil} != StencilMode::kOff) pipeline.stencil = StencilOps(states);
}

void LeaveStatesDynamic(GraphicsPipeline& pipeline) {
  pipeline.more_dynamic_states = {
      VK_DYNAMIC_STATE_DEPTH_TEST_ENABLE,  VK_DYNAMIC_STATE_DEPTH_WRITE_ENABLE,
      VK_DYNAMIC_STATE_DEPTH_COMPARE_OP,   VK_DYNAMIC_STATE_STENCIL_TEST_ENABLE,
      VK_DYNAMIC_STATE_STENCIL_OP,         VK_DYNAMIC_STATE_STENCIL_COMPARE_MASK,
      VK_DYNAMIC_STATE_STENCIL_WRITE_MASK, VK_DYNAMIC_STATE_STENCIL_REFERENCE};
  // Mesh pipelines have no vertex streams and so no stride to set.
  if (!pipeline.streams.empty()) {
    pipeline.more_dynamic_states.push_back(VK_DYNAMIC_STATE_VERTEX_INPUT_BINDING_STRIDE);
  }
}

}  // namespace

VkCompareOp DepthCompareOp(PipelineStates states) {
  // Indexed by depth_compare: 2 gives greater or equal. On the GS a larger z is nearer.
  static constexpr std::array kOps = {VK_COMPARE_OP_NEVER, VK_COMPARE_OP_ALWAYS,
                                      VK_COMPARE_OP_GREATER_OR_EQUAL, VK_COMPARE_OP_GREATER};
  return kOps[states.depth_compare];
}

// kTestAlpha passes where the alpha bit is set and writes nothing, its write mask being 0. The
// modes after it pass everywhere and touch the mark bit alone: kMark sets it, anything else clears
// it.
VkStencilOpState StencilOps(PipelineStates states) {
  const StencilMode mode{states.stencil};
  if (mode == StencilMode::kOff) return {.compareOp = VK_COMPARE_OP_ALWAYS};
  if (mode == StencilMode::kTestAlpha) {
    return {.compareOp = VK_COMPARE_OP_EQUAL,
            .compareMask = kStencilAlphaBit,
            .reference = kStencilAlphaBit};
  }
  return {.passOp = VK_STENCIL_OP_REPLACE,
          .compareOp = VK_COMPARE_OP_ALWAYS,
          .writeMask = kStencilMarkBit,
          .reference = mode == StencilMode::kMark ? kStencilMarkBit : 0};
}

// GS and mesh pipelines share this layout. The order of the sets must match the constants
// kTextureSet to kMeshSet, 0 to 3.
DrawPipelineFactory::DrawPipelineFactory(const Context& context)
    : maker_(context.maker),
      support_(context.support),
      shaders_(context),
      layout_(maker_.Layout({context.bindings.texture.layout(), context.bindings.clut.layout(),
                             context.bindings.texture.layout(), context.bindings.mesh.layout()},
                            {kVertexParamsRange, kFragmentParamsRange})) {}

OwnedPipeline DrawPipelineFactory::CreatePipeline(BakedPipelineKey baked) const {
  const PipelineKey key = KeyOf(baked);
  const std::optional<PipelineStates> states = StatesOf(baked);
  const VertexKind kind{key.vertex_kind};
  GraphicsPipeline pipeline{.layout = layout_,
                            .vertex = shaders_.Vertex(kind),
                            .fragment = shaders_.Fragment(kind, key.feedback),
                            .fragment_constants = {ShaderFeatures(key)},
                            .samples = key.multisampled ? samples_.load() : 1,
                            .colour = ColourState(key, support_.dual_source)};
  if (!pipeline.vertex || !pipeline.fragment) return {};
  if (key.multisampled && pipeline.samples < 2) return {};
  if (key.logic != 0) {
    if (!support_.logic_ops) return {};
    pipeline.logic = LogicPass{key.logic} == LogicPass::kAnd ? VK_LOGIC_OP_AND : VK_LOGIC_OP_OR;
  }

  // With stride 0 every vertex reads the same rectangle. Without baked states the stride is
  // dynamic and this value is ignored.
  const u32 range_stride = !states || states->range_per_vertex ? sizeof(ClampRect) : 0;
  const std::array<VkVertexInputBindingDescription, 2> streams = {
      {{0, sizeof(GpuVertex)}, {1, range_stride}}};
  if (kind == VertexKind::kGs) {
    pipeline.streams = streams;
    pipeline.attributes = kAttributes;
  }
  // This has to follow the streams, because LeaveStatesDynamic looks at them to decide on the
  // dynamic stride.
  if (states) {
    BakeStates(*states, pipeline);
  } else {
    LeaveStatesDynamic(pipeline);
  }
  return maker_.TryGraphics(pipeline);
}

}  // namespace ps2gpu::vulkan
