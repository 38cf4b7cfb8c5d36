// Made-up objects with collision meshes, laid out as the mission's loader leaves them: strip
// entries hold the addresses of their vertices' copies in the work area.
#pragma once

#include <vector>

#include "lifted/collision/pass/routines.h"
#include "lifted/records/collision.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "support/game/game_test.h"

namespace lifted {

struct MadeStrip {
  std::vector<u32> vertices;  // One per entry.
  i16 marker_a = 0, marker_b = 255;
  std::vector<u16> surfaces = {};  // Per entry, 0 where missing.
};

class MeshTest : public GameTest {
 public:
  // The collision pass's tests that the queries call, answering 0 as the pending stubs did: every
  // object in range and near, and every triangle left to the query's own walk.
  void StubPassTests() {
    Stub(OutsideRadiusXZ);
    Stub(OutsideSegmentRadius);
    Stub(TestCylinderOverlap);
    Stub(OutsideTriangleBox);
    Stub(OutsideTriangleBoxByHeight);
    Stub(TestColumnAgainstTriangle);
    Stub(TestColumnAboveTriangle);
    Stub(TestUpwardSegmentAgainstTriangle);
    Stub(TestCylinderAgainstTriangle);
  }

  Ptr<ObjectRecord> NewObject(const std::vector<std::vector<double>>& vertices,
                              const std::vector<MadeStrip>& strips) {
    const Ptr<ObjectRecord> object = New<ObjectRecord>();
    object->mesh = NewMesh(vertices, strips);
    object->draw_record = New<ObjectDrawRecord>();
    for (i32 row = 0; row < 4; ++row) object->matrix->rows[row]->lanes[row] = 1.0f;
    object->lowest_y = -100.0f;
    object->highest_y = 100.0f;
    return object;
  }

  Ptr<CollisionMesh> NewMesh(const std::vector<std::vector<double>>& vertices,
                             const std::vector<MadeStrip>& strips) {
    u32 bytes = 0;
    for (const MadeStrip& strip : strips)
      bytes += 32 + 16 * static_cast<u32>(strip.vertices.size());
    const Ptr<CollisionMesh> mesh = New<u8>(32).As<CollisionMesh>();
    mesh->strip_count = static_cast<u32>(strips.size());
    mesh->strips = NewBytes(bytes + 16).As<MeshPacket>();
    Ptr<MeshPacket> strip = mesh->strips;
    for (const MadeStrip& made : strips) {
      strip->entry_count = static_cast<u16>(made.vertices.size());
      const Ptr<StripRecord> entries = strip->entries;
      for (u32 i = 0; i < made.vertices.size(); ++i) {
        entries[static_cast<i32>(i)]->corner =
            &QueryWork()->vertices[static_cast<i32>(made.vertices[i])];
        if (i < made.surfaces.size()) entries[static_cast<i32>(i)]->surface = made.surfaces[i];
      }
      entries->marker_a = made.marker_a;
      entries->marker_b = made.marker_b;
      strip = (entries + static_cast<i32>(made.vertices.size())).As<MeshPacket>();
    }
    mesh->vertex_count = static_cast<u32>(vertices.size());
    mesh->vertices = New<Vec4>(static_cast<u32>(vertices.size()));
    for (u32 i = 0; i < vertices.size(); ++i) {
      std::vector<double> v = vertices[i];
      v.resize(4, 1.0);
      PlantFloats(mesh->vertices + static_cast<i32>(i), v);
    }
    return mesh;
  }

  // A square in the plane x = at, from -1 to 1 in y and z, as one strip of two triangles.
  Ptr<ObjectRecord> NewWall(double at, u16 first_surface, u16 second_surface) {
    return NewObject({{at, -1, -1}, {at, -1, 1}, {at, 1, -1}, {at, 1, 1}},
                     {{.vertices = {0, 1, 2, 3}, .surfaces = {first_surface, second_surface}}});
  }

  void List(i32 list, const std::vector<Ptr<ObjectRecord>>& objects) {
    const Ptr<Ptr<ObjectRecord>> entries =
        New<Ptr<ObjectRecord>>(static_cast<u32>(objects.size()) + 1);
    for (u32 i = 0; i < objects.size(); ++i) entries[static_cast<i32>(i)] = objects[i];
    CollisionLists[list]->entries = entries;
    CollisionLists[list]->count = static_cast<i32>(objects.size());
  }

  static std::vector<float> Floats(Ptr<Vec4> v) { return HostFloats(v, 4); }
  static float Host(F32 value) { return HostFloat(value); }
};

}  // namespace lifted
