/*
 * Loads the shader modules for draw pipelines and picks, from the device's abilities and the
 * options, which forms of the mesh programs to use. The GS shaders come first and are required,
 * while a failure among the mesh shaders is logged and ends their loading. Callers recognise an
 * unavailable vertex kind by its null module.
 */
#include "gpu/vulkan/pipelines/draw_shaders.h"

#include "embedded/GsDrawDualFrag.h"
#include "embedded/GsDrawFeedbackFrag.h"
#include "embedded/GsDrawFrag.h"
#include "embedded/GsDrawVert.h"
#include "embedded/MeshCharsLitVert.h"
#include "embedded/MeshCharsNofmaVert.h"
#include "embedded/MeshCharsVert.h"
#include "embedded/MeshDualFrag.h"
#include "embedded/MeshFeedbackFrag.h"
#include "embedded/MeshFrag.h"
#include "embedded/MeshKind2NofmaVert.h"
#include "embedded/MeshKind2Vert.h"
#include "embedded/MeshQuadVert.h"
#include "embedded/MeshRoomCullVert.h"
#include "embedded/MeshRoomLitVert.h"
#include "embedded/MeshRoomNofmaVert.h"
#include "embedded/MeshRoomVert.h"
#include "gpu/vulkan/failure.h"

namespace ps2gpu::vulkan {
namespace {

using ps2host::Log;

// The forms of the three programs that mirror VU1's arithmetic.
struct MeshForms {
  Spirv room;
  Spirv characters;
  Spirv world;
  // When true, the two lit vertex shaders and the mesh fragment shaders are loaded too.
  bool enhanced = false;
};

std::optional<MeshForms> ChooseMeshForms(const VulkanCapabilities& device,
                                         const RendererOptions& options) {
  // Clipping is used when the device has nothing else or the option asks for it. It wins over
  // mesh_no_fma, which is tested further down.
  if (device.clip_distance && (!device.cull_distance || options.mesh_guard_by_clipping)) {
    Log("[gpu] native meshes: the guard band by clip distances (%s)",
        device.cull_distance ? "PS2HOST_MESH_GUARD" : "no cull distances");
    return {{embedded::MeshRoomVert(), embedded::MeshCharsVert(), embedded::MeshKind2NofmaVert(),
             true}};
  }
  // Clip distances alone were handled above, so this device has neither kind.
  if (!device.cull_distance) return std::nullopt;
  if (options.mesh_no_fma) {
    Log("[gpu] native meshes: the rounding without fused multiply-adds (PS2HOST_MESH_NO_FMA)");
    return {{embedded::MeshRoomNofmaVert(), embedded::MeshCharsNofmaVert(),
             embedded::MeshKind2NofmaVert(), false}};
  }
  // Culling is the default guard. The enhanced forms also depend on clip distances, so a device
  // with cull distances alone gets the plain ones.
  return {{embedded::MeshRoomCullVert(), embedded::MeshCharsVert(), embedded::MeshKind2Vert(),
           device.clip_distance}};
}

bool IsEnhanced(VertexKind kind) {
  return kind == VertexKind::kEnhancedRoom || kind == VertexKind::kEnhancedCharacters;
}

}  // namespace

DrawShaders::DrawShaders(const Context& context) {
  Essential("the GS shaders did not load", [&] {
    const PipelineMaker& maker = context.maker;
    const bool dual = context.support.dual_source;
    vertex_[static_cast<u32>(VertexKind::kGs)] = maker.Shader(embedded::GsDrawVert());
    // This choice has to agree with TermOf, which takes the blend factor from the second colour
    // output when dual_source is set.
    gs_fragment_ = {maker.Shader(dual ? embedded::GsDrawDualFrag() : embedded::GsDrawFrag()),
                    maker.Shader(embedded::GsDrawFeedbackFrag())};
  });
  try {
    LoadMeshShaders(context);
  } catch (const SetupError& cause) {
    Log("[ps2gpu] going on without some native meshes: %s", cause.what());
  }
}

void DrawShaders::LoadMeshShaders(const Context& context) {
  const PipelineMaker& maker = context.maker;
  const auto load = [&](VertexKind kind, Spirv code) {
    vertex_[static_cast<u32>(kind)] = maker.Shader(code);
  };
  // Loaded before the forms are chosen, so a device with neither clip nor cull distances still
  // gets it.
  load(VertexKind::kGeneric, embedded::MeshQuadVert());

  const auto forms = ChooseMeshForms(context.gpu.capabilities(), context.options);
  if (!forms) return;
  if (context.options.mesh_generated) {
    Log("[gpu] native meshes: PS2HOST_MESH_GENERATED is ignored, there are no generated functions");
  }
  load(VertexKind::kRoom, forms->room);
  load(VertexKind::kCharacters, forms->characters);
  load(VertexKind::kWorld, forms->world);

  if (!forms->enhanced) return;
  const bool dual = context.support.dual_source;
  // These come before the enhanced vertex shaders: HasEnhancedMeshes checks only the latter, so a
  // failure here has to leave them unloaded.
  mesh_fragment_ = {maker.Shader(dual ? embedded::MeshDualFrag() : embedded::MeshFrag()),
                    maker.Shader(embedded::MeshFeedbackFrag())};
  load(VertexKind::kEnhancedRoom, embedded::MeshRoomLitVert());
  load(VertexKind::kEnhancedCharacters, embedded::MeshCharsLitVert());
}

VkShaderModule DrawShaders::Fragment(VertexKind kind, bool feedback) const {
  // Index 0 is without feedback, 1 with it. Plain mesh kinds use the GS fragment shaders.
  return (IsEnhanced(kind) ? mesh_fragment_ : gs_fragment_)[feedback];
}

bool DrawShaders::HasEnhancedMeshes() const {
  return Vertex(VertexKind::kEnhancedRoom) && Vertex(VertexKind::kEnhancedCharacters);
}

}  // namespace ps2gpu::vulkan
