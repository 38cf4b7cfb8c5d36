// A one-part model of the machine view whose projection and lighting are worked out by hand: an
// identity base matrix scaled by 2 and moved 128 deep, a projection of 512 across and 256 down,
// three lights along the axes and one textured triangle.
#pragma once

#include "lifted/menu/machine_view/routines.h"
#include "lifted/render/primitives/records.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "support/game/game_test.h"

namespace lifted::view_model {

struct Model {
  Ptr<MachineViewRecord> record;
  Ptr<MachineViewModelSet> set;
  Ptr<MachineViewPart> part;
  Ptr<MachineViewPartArrays> arrays;
  Ptr<MachineViewPrimGroup> group;
};

constexpr i32 kSlot = 3;
constexpr u32 kVertices = 4;

// Plants the model and the view's data, and stubs the matrix routines around the stages.
inline Model Plant(GameTest& test, u64 tex0) {
  Model m;
  m.record = test.NewBytes(0x580).As<MachineViewRecord>();
  m.set = test.NewBytes(0x30).As<MachineViewModelSet>();
  m.part = test.NewBytes(0x60).As<MachineViewPart>();
  m.arrays = test.NewBytes(0x20).As<MachineViewPartArrays>();
  m.record->slots[kSlot]->models = m.set;
  m.set->instance_counts[0] = 1;
  m.set->parts[0] = m.part;
  m.set->arrays[0] = m.arrays;
  GameTest::PlantFloats(m.record->translation, {0, 0, 128, 1});
  GameTest::PlantFloats(m.record->angles, {0.1, 0.2, 0.3, 0});
  GameTest::PlantFloats(m.record->scale, {2, 2, 2, 9});
  GameTest::PlantFloats(m.record->base_colour, {128, 128, 128, 128});

  m.part->header->vertex_count = kVertices;
  m.part->header->normal_count = 4;
  m.part->header->group_count = 2;
  m.arrays->vertices = test.New<Vec4>(kVertices);
  GameTest::PlantFloats(m.arrays->vertices,
                        {8, 16, 0, 1, -8, 0, 0, 1, 0, -16, 0, 1, -600, 0, 0, 1});
  m.arrays->normals = test.New<Vec4>(4);
  GameTest::PlantFloats(m.arrays->normals, {0, 0, -1, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 1, 0, 0});
  m.arrays->screen = test.New<IntVec4>(kVertices);
  m.arrays->colours = test.New<IntVec4>(4);
  m.arrays->q = test.New<Vec4>(kVertices);

  // A textured triangle in the colour of normal 1, then an untextured group that is skipped.
  m.arrays->first_group = test.NewBytes(0x20 + 3 * 32 + 0x20 + 32).As<MachineViewPrimGroup>();
  m.group = m.arrays->first_group;
  m.group->vertex_count = 3;
  m.group->prim = 0x13;
  m.group->tex0 = tex0;
  m.group->tex1 = 0;
  for (u16 v = 0; v < 3; ++v) {
    const Ptr<MachineViewVertexEntry> entry = m.group->vertices + v;
    entry->position = v;
    entry->colour = 1;
    entry->s = GuestFloat(0.5);
    entry->t = GuestFloat(0.5);
  }
  const Ptr<MachineViewPrimGroup> skipped = (m.group->vertices + 3).As<MachineViewPrimGroup>();
  skipped->vertex_count = 1;
  skipped->prim = 0x03;

  GameTest::PlantFloats(MachineViewBaseMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  GameTest::PlantFloats(MachineViewLightDirections, {0, 0, -4, 0, 2, 0, 0, 0, 0, 1, 0, 0});
  GameTest::PlantFloats(MachineViewLightColours, {0.25, 0.25, 0.25, 0, 0.5, 0, 0, 0,  //
                                                  0, 0.5, 0, 0, 0.125, 0.125, 0.125, 0});
  GameTest::PlantFloats(MachineViewColourLimit, {120, 255, 255, 128});
  MachineViewVerticalScale = GuestFloat(0.5);
  MachineViewNearDepth = GuestFloat(4096);
  return m;
}

// Rotations by the angles given are left out (each copies its matrix), the angle fold multiplies
// by 10 so that its use shows, and the view-to-screen matrix is the one the hand values use.
inline void StubMatrices(GameTest& test) {
  test.Stub(MenuWrapAngle, [](F32 angle) { return angle * GuestFloat(10); });
  const auto copy = [](Ptr<Matrix4> result, Ptr<Matrix4> matrix, F32) {
    MoveQuads(result, matrix, 4);
  };
  test.Stub(Vu0MatrixRotateZ, copy);
  test.Stub(Vu0MatrixRotateX, copy);
  test.Stub(Vu0MatrixRotateY, copy);
  test.Stub(BuildViewScreenMatrix, [](Ptr<Matrix4> result, F32, F32, F32, F32, F32, F32, F32, F32,
                                      F32) {
    GameTest::PlantFloats(result, {512, 0, 0, 0, 0, 256, 0, 0, 2048, 2048, 0, 1, 0, 0, 4096, 0});
  });
  test.Stub(MachinePartMatrix, [](Ptr<MachineViewRecord>, i32, i32, i32, Ptr<Matrix4> output) {
    GameTest::PlantFloats(output, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    return 0;
  });
}

}  // namespace lifted::view_model
