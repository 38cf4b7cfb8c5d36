/*
 * Turns SPIR-V and plain descriptions into Vulkan shader modules, layouts and pipelines. A
 * graphics description reaches TryGraphics either directly, with the caller's own modules, or
 * through FullScreen, which supplies them; there each helper translates one part of it into a
 * Vulkan struct. Those structs hold pointers into the description and into locals, so all of these
 * must stay in place until the create call returns. Both kinds of pipeline are made through the
 * same cache_.
 */
#include "gpu/vulkan/pipelines/pipeline_maker.h"

#include "embedded/FullscreenVert.h"
#include "gpu/vulkan/failure.h"

namespace ps2gpu::vulkan {
namespace {

// Specialisation constants 0, 1 and so on.
class Specialisation {
 public:
  // Constant `id` is read from byte 4 * id of `values`: with three values, constant 2 lies at
  // offset 8. Only the entries are stored here, the values are not, so `values` must outlive this
  // object's use.
  explicit Specialisation(std::span<const u32> values) {
    for (u32 id = 0; id < values.size(); ++id) entries_.push_back({id, 4 * id, sizeof(u32)});
    // Filled in after the loop, as push_back may move the entries and leave an earlier pointer
    // dangling.
    info_ = {static_cast<u32>(entries_.size()), entries_.data(), values.size_bytes(),
             values.data()};
  }

  // Null tells Vulkan that the stage has no constants, and the shader keeps its own defaults.
  const VkSpecializationInfo* info() const { return entries_.empty() ? nullptr : &info_; }

 private:
  std::vector<VkSpecializationMapEntry> entries_;
  VkSpecializationInfo info_;
};

VkPipelineShaderStageCreateInfo Stage(VkShaderStageFlagBits stage, VkShaderModule module,
                                      const VkSpecializationInfo* constants = nullptr) {
  // Every shader must name its entry point "main". `constants` is kept as a pointer, not copied.
  return {.sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO,
          .stage = stage,
          .module = module,
          .pName = "main",
          .pSpecializationInfo = constants};
}

constexpr VkPipelineInputAssemblyStateCreateInfo kTriangles{
    .sType = VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO,
    .topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST};
// The counts are needed even though no viewport or scissor is given: TryGraphics makes both
// dynamic, and Vulkan then ignores the missing pointers.
constexpr VkPipelineViewportStateCreateInfo kOneViewport{
    .sType = VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO,
    .viewportCount = 1,
    .scissorCount = 1};
// The fields left at zero mean filled polygons and no culling. The line width is not dynamic here,
// so it must hold a valid value, and 1 needs no device feature.
constexpr VkPipelineRasterizationStateCreateInfo kFillBothFaces{
    .sType = VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO, .lineWidth = 1};

// Empty spans give a pipeline that reads no vertex buffer.
VkPipelineVertexInputStateCreateInfo VertexInput(const GraphicsPipeline& d) {
  return {.sType = VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO,
          .vertexBindingDescriptionCount = static_cast<u32>(d.streams.size()),
          .pVertexBindingDescriptions = d.streams.data(),
          .vertexAttributeDescriptionCount = static_cast<u32>(d.attributes.size()),
          .pVertexAttributeDescriptions = d.attributes.data()};
}

VkPipelineDepthStencilStateCreateInfo DepthStencil(const GraphicsPipeline& d) {
  // Without a stencil state the test is off and the zeros go unused. As no face is culled, front
  // and back get the same operations, so the winding of a triangle makes no difference.
  const VkStencilOpState face = d.stencil.value_or(VkStencilOpState{});
  return {.sType = VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO,
          .depthTestEnable = d.depth_test,
          .depthWriteEnable = d.depth_write,
          .depthCompareOp = d.depth_compare,
          .stencilTestEnable = d.stencil.has_value(),
          .front = face,
          .back = face};
}

// Takes the description by reference because the result points at its `colour`; a copy would be
// gone on return. The copy operation is only a filler while logic operations are off.
VkPipelineColorBlendStateCreateInfo ColourBlend(const GraphicsPipeline& d) {
  return {.sType = VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO,
          .logicOpEnable = d.logic.has_value(),
          .logicOp = d.logic.value_or(VK_LOGIC_OP_COPY),
          .attachmentCount = d.colour ? 1u : 0u,
          .pAttachments = d.colour ? &*d.colour : nullptr};
}

// Used only for dynamic rendering, where no render pass states the formats. Depth and stencil
// share one combined format, and it is named even if the description uses neither.
VkPipelineRenderingCreateInfo Formats(const GraphicsPipeline& d) {
  return {.sType = VK_STRUCTURE_TYPE_PIPELINE_RENDERING_CREATE_INFO,
          .colorAttachmentCount = d.colour ? 1u : 0u,
          .pColorAttachmentFormats = &kColourFormat,
          .depthAttachmentFormat = kDepthFormat,
          .stencilAttachmentFormat = kDepthFormat};
}

}  // namespace

OwnedShaderModule PipelineMaker::Shader(Spirv code) const {
  const VkShaderModuleCreateInfo info{.sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO,
                                      .codeSize = code.size_bytes(),
                                      .pCode = code.data()};
  OwnedShaderModule module;
  Require(module.Create(device_, vkCreateShaderModule, info), "vkCreateShaderModule");
  return module;
}

// The lists need to live only for the call, so braces at the call site will do. The order of
// `sets` gives the set numbers that the shaders use.
OwnedPipelineLayout PipelineMaker::Layout(
    std::initializer_list<VkDescriptorSetLayout> sets,
    std::initializer_list<VkPushConstantRange> constants) const {
  const VkPipelineLayoutCreateInfo info{
      .sType = VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO,
      .setLayoutCount = static_cast<u32>(sets.size()),
      .pSetLayouts = sets.begin(),
      .pushConstantRangeCount = static_cast<u32>(constants.size()),
      .pPushConstantRanges = constants.begin()};
  OwnedPipelineLayout layout;
  Require(layout.Create(device_, vkCreatePipelineLayout, info), "vkCreatePipelineLayout");
  return layout;
}

OwnedPipeline PipelineMaker::Compute(VkPipelineLayout layout, Spirv code,
                                     std::span<const u32> constants) const {
  // The module is destroyed on return, which Vulkan allows once the pipeline exists.
  const OwnedShaderModule module = Shader(code);
  const Specialisation specialisation(constants);
  const VkComputePipelineCreateInfo info{
      .sType = VK_STRUCTURE_TYPE_COMPUTE_PIPELINE_CREATE_INFO,
      .stage = Stage(VK_SHADER_STAGE_COMPUTE_BIT, module, specialisation.info()),
      .layout = layout};
  VkPipeline handle = VK_NULL_HANDLE;
  Require(vkCreateComputePipelines(device_, cache_, 1, &info, nullptr, &handle),
          "vkCreateComputePipelines");
  OwnedPipeline pipeline;
  pipeline.Reset(device_, handle);
  return pipeline;
}

// The description comes by value, as its two shader fields are overwritten; whatever the caller
// put there is lost. The modules live only as long as this call.
OwnedPipeline PipelineMaker::FullScreen(GraphicsPipeline description, Spirv fragment) const {
  const OwnedShaderModule vertex_module = Shader(embedded::FullscreenVert());
  const OwnedShaderModule fragment_module = Shader(fragment);
  description.vertex = vertex_module;
  description.fragment = fragment_module;
  OwnedPipeline pipeline = TryGraphics(description);
  // TryGraphics reports failure by an empty pipeline; here that becomes an exception, so a caller
  // never gets a null one.
  if (!pipeline) throw SetupError("vkCreateGraphicsPipelines failed");
  return pipeline;
}

OwnedPipeline PipelineMaker::TryGraphics(const GraphicsPipeline& description) const {
  const Specialisation specialisation(description.fragment_constants);
  // Only the fragment stage is given constants; the vertex shader runs with its defaults.
  const std::array stages = {
      Stage(VK_SHADER_STAGE_VERTEX_BIT, description.vertex),
      Stage(VK_SHADER_STAGE_FRAGMENT_BIT, description.fragment, specialisation.info())};
  const auto vertex_input = VertexInput(description);
  const auto depth_stencil = DepthStencil(description);
  const auto colour_blend = ColourBlend(description);
  const auto formats = Formats(description);
  // The cast works because each Vulkan sample flag has the value of its count: 4 samples are
  // VK_SAMPLE_COUNT_4_BIT, which is 4. Other numbers than powers of two name no flag.
  const VkPipelineMultisampleStateCreateInfo multisample{
      .sType = VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO,
      .rasterizationSamples = static_cast<VkSampleCountFlagBits>(description.samples)};
  // Copied, as the description is const. `more_dynamic_states` must not name viewport or scissor
  // itself, since Vulkan forbids a state to be listed twice.
  std::vector<VkDynamicState> states = description.more_dynamic_states;
  states.insert(states.end(), {VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR});
  const VkPipelineDynamicStateCreateInfo dynamic{
      .sType = VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO,
      .dynamicStateCount = static_cast<u32>(states.size()),
      .pDynamicStates = states.data()};

  // A null render pass selects dynamic rendering, and the formats are chained in its place. The
  // pass depends on whether there is a colour attachment, so the pipeline fits only passes that
  // agree on that.
  const VkRenderPass render_pass = passes_.Compatible(description.colour.has_value());
  const VkGraphicsPipelineCreateInfo info{.sType = VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO,
                                          .pNext = render_pass ? nullptr : &formats,
                                          .stageCount = stages.size(),
                                          .pStages = stages.data(),
                                          .pVertexInputState = &vertex_input,
                                          .pInputAssemblyState = &kTriangles,
                                          .pViewportState = &kOneViewport,
                                          .pRasterizationState = &kFillBothFaces,
                                          .pMultisampleState = &multisample,
                                          .pDepthStencilState = &depth_stencil,
                                          .pColorBlendState = &colour_blend,
                                          .pDynamicState = &dynamic,
                                          .layout = description.layout,
                                          .renderPass = render_pass};
  VkPipeline handle = VK_NULL_HANDLE;
  OwnedPipeline pipeline;
  // On failure `pipeline` stays empty and the error code is dropped.
  if (vkCreateGraphicsPipelines(device_, cache_, 1, &info, nullptr, &handle) == VK_SUCCESS) {
    pipeline.Reset(device_, handle);
  }
  return pipeline;
}

}  // namespace ps2gpu::vulkan
