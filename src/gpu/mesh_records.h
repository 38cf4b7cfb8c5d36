// The records of native mesh draws: models that stay on the GPU and are transformed there, from a
// parameter block that mirrors VU1's data memory. Any thread may use them.
#pragma once

#include <array>
#include <cstddef>

#include "base/types.h"

namespace ps2gpu {

// One VU quadword of a mesh, floats or integers. A vertex takes several: see MeshKind.
struct MeshVertex {
  std::array<u32, 4> words{};
};
static_assert(sizeof(MeshVertex) == 16);

// The transform program of a mesh draw. The layouts are described in the mesh shaders.
enum class MeshKind : i32 {
  kRoom,        // four quadwords a vertex
  kCharacters,  // five
  kWorld,       // three: world, instanced strip and vehicle meshes
  kGeneric,     // four, in ordinary float arithmetic
};

// The two sizes of a parameter block, in floats. Characters always take the large block, world
// meshes when they bring more floats than the small one holds.
inline constexpr size_t kSmallMeshBlockFloats = 200;
inline constexpr size_t kLargeMeshBlockFloats = 4272;

struct MeshParams {
  MeshKind kind = MeshKind::kRoom;
  const float* floats = nullptr;
  size_t float_count = 0;
  const u32* indices = nullptr;  // null: the mesh's own indices
  size_t index_count = 0;
};

}  // namespace ps2gpu
