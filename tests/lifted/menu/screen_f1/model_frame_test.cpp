// A frame of the spot screen's model widget B through the software GS: its colour, matrices and
// mesh sent by DMA through VIF1 to VU1, where a small program turns the mesh's three points into
// a triangle for the GS, whose pixels are then looked at.
#include <string>
#include <vector>

#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/menu/screen_f1/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/render/chains/routines.h"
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
    mesh->meshes[0]->batch_count = 1;
    mesh->meshes[0]->batches_offset = 0x200;
    mesh->meshes[0]->positions_offset = 0x100;
    mesh->meshes[0]->vectors_offset = 0x180;
    const Ptr<MenuMeshBatch> batch = mesh.As<MenuMeshBatch>(0x200);
    batch->vertex_count = 3;
    batch->prim = 0x14;
    for (u16 k = 0; k < 3; ++k) batch->vertices[k]->position = k;
    PlantFloats(mesh.As<void>(0x100), {0, 0, 0, 1, 40, 0, 0, 1, 0, 40, 0, 1});
  }

  // The start of the chain: the program and the triangle's tag for VU1, with its double buffer
  // from 0x100.
  void Prologue() {
    const std::vector<u32> code = test::VifPacket().Upload(menu_data::kTriangleProgram).words;
    std::vector<u32> words = {VifCode::Stcycl(4, 4), VifCode::Base(0x100), VifCode::Offset(0x100)};
    words.insert(words.end(), code.begin(), code.end());
    while (words.size() % 4 != 3) words.push_back(VifCode::Nop());
    words.push_back(VifCode::Unpack(UnpackFormat::kV4_32, 0x200, 1));
    PacketWriter head(chain);
    head.Dma({.id = DmaTagId::kCnt, .quadwords = static_cast<u32>(words.size() / 4 + 1)});
    for (const u32 word : words) head.Word(word);
    head.Gif(PackedTag(3, {gs::GifReg::kRgbaq, gs::GifReg::kXyz2},
                       gs::Prim{.type = gs::PrimType::kTriangle}));
    MenuChain2Ptr = head.cursor();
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
    PacketWriter end(MenuChain2Ptr);
    end.Dma({.id = DmaTagId::kEnd, .quadwords = 0});
    KickVif1Chain(chain);
    hw::Vif1Channel->WaitUntilIdle();
    sceGsSyncPath(0, 0);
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
