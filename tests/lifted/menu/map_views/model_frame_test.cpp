// A frame of the spot screen's model widget B through the software GS: its colour, matrices and
// mesh sent by DMA through VIF1 to VU1, where a small program turns the mesh's three points into
// a triangle for the GS, whose pixels are then looked at.
#include <string>
#include <vector>

#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/menu/map_views/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/render/chains/routines.h"
#include "support/game/menu_frames.h"
#include "support/menu_data/triangle_program.h"
#include "support/runtime/gs_path3.h"
#include "support/runtime/runtime_test.h"
#include "support/vu/vu_fixture.h"

namespace lifted {
namespace {

constexpr u32 kBackground = 0x203040;

class ModelFrame : public RuntimeTest {
 protected:
  ModelFrame() {
    MenuHeapData3105 = Ptr<void>(0x1500000);
    SpotScreenWorkPointer = New<SpotScreenWork>();
    Stub(PackEntryAddress, [this](Ptr<DataPack>, i32) { return mesh.As<void>(); });
    // The projection is the identity, so that the view matrix alone places the model: screen
    // coordinates are the GS's, from the offset of the 2D frame.
    Stub(Menu3DProjection, [](Ptr<Matrix4> matrix, F32, F32, F32, F32, F32, F32, F32, F32, F32) {
      PlantFloats(matrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    });
    PlantFloats(&MenuViewMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1728, 1936, 0, 1});
    // One mesh of one batch of three points.
    mesh->mesh_count = 1;
    menu_data::PlantTriangleMesh(mesh);
  }

  // The start of the chain: the program and the triangle's tag for VU1, with its double buffer
  // from 0x100.
  void Prologue() {
    MenuChain2Ptr = menu_data::StartTriangleChain(chain, 0x100).cursor();
    MenuSubChain2Ptr = sub_chain;
  }

  const Ptr<MenuModel> mesh = New<u8>(0x800).As<MenuModel>();
  const Ptr<void> chain = NewBytes(0x4000);
  const Ptr<void> sub_chain = NewBytes(0x4000);
};

TEST_F(ModelFrame, AWidgetsModelIsDrawnInItsColourWhereItsObjectStands) {
  const Ptr<SpotScreenObject> object = &SpotScreenWorkPointer->objects[0];
  object->kind = 4;
  object->position->Set(300.0f, 100.0f, 0.0f);
  object->colour->Set(200.0f, 40.0f, 40.0f, 128.0f);
  Run([&] {
    path3::Boot();
    path3::Clear2dFrame(NewBytes(512), 0x20, 0x30, 0x40);
    CreateMenuModelWidgetB(0, object);
    // Thirty updates bring its alpha to the object's.
    for (i32 frame = 0; frame < 30; ++frame) UpdateMenuModelWidgetB(20);
    Prologue();
    DrawMenuModelWidgetB(20);
    SendMenuChain2(chain);
  });
  const Picture frame = GsPixels(0, 640, 224);
  frame.SavePng(testing::TempDir() + "spot_model_widget.png");
  // The triangle from (300, 100) to (340, 100) and (300, 140).
  EXPECT_EQ(frame.At(305, 105), 0xC82828u);
  EXPECT_EQ(frame.At(335, 102), 0xC82828u);
  EXPECT_EQ(frame.At(302, 135), 0xC82828u);
  EXPECT_EQ(frame.At(335, 135), kBackground);
  EXPECT_EQ(frame.At(298, 120), kBackground);
  EXPECT_EQ(frame.At(310, 98), kBackground);
}

}  // namespace
}  // namespace lifted
