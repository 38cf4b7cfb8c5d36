// The decal texture laid straight down onto models near a point: the parts' strips drawn again,
// textured by their world X and Z around it.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/model.h"
#include "lifted/render/chains/records.h"

namespace lifted {

struct ObjectRecord;

// A strip of a part's mesh: its header, then an entry for each vertex, each 16 bytes.
struct MeshStripVertex : Record {
  SIZE(16);
  FIELD(0x0, index, u16);  // into the mesh's vertices
};
struct MeshStrip : Record {
  SIZE(16);
  FIELD(0x00, vertex_count, u16);
  FIELD(0x10, vertices, MeshStripVertex[]);
};

// What the machine decal reads of a model's meshes: each part's strips and vertices.
struct ModelPartMesh : Record {
  SIZE(0x40);
  FIELD(0x30, strip_count, u16);
  FIELD(0x32, vertex_count, u16);
  FIELD(0x34, strips, Ptr<MeshStrip>);
  FIELD(0x38, vertices, Ptr<Vec4>);
};
struct ModelMeshSet : Record {
  FIELD(0xC8, meshes, Ptr<ModelPartMesh>);
};

// The vertices of the current part that lie in the machine decal's box, and for each vertex of
// its mesh the place in them, or kLeftOut.
GLOBAL(0x4D9F1C, DecalVertexCount, u32);
GLOBAL(0x1C02500, DecalVertexBuffer, Vec4[4096]);
GLOBAL(0x1C12500, DecalVertexRemap, u16[4096]);
inline constexpr u16 kLeftOut = 0xFFFF;

// The colour that every decal vertex is sent with, as GIF RGBAQ data.
GLOBAL(0x4C98D0, DecalColour, Quadword);

#include "lifted/render/decals/routines.def"

}  // namespace lifted
