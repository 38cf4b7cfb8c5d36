// The garage preview of a made-up machine of one node, whose mesh comes from a made-up part:
// posed with VU0, its matrices and mesh sent by DMA through VIF1 to VU1, where a small program
// turns the mesh's three points into a triangle for the GS, whose pixels are then looked at.
#include <string>
#include <vector>

#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/render/chains/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "preview_fixture.h"
#include "support/game/menu_frames.h"
#include "support/menu_data/triangle_program.h"
#include "support/runtime/gs_path3.h"
#include "support/runtime/runtime_test.h"
#include "support/vu/vu_fixture.h"

namespace lifted {
namespace {

constexpr u32 kBackground = 0x203040, kGrey = 0x808080;
constexpr i32 kClass = 1, kPartSlot = 6, kOwnSlot = 12;

class PreviewPixels : public RuntimeTest {
 protected:
  PreviewPixels() {
    GaragePreviewPointer = preview;
    SharedScreenRecordPointer = player;
    player->unkA378 = machine.address;
    player->model_slot = kOwnSlot;
    player->row_class = kClass;
    Stub(BuildPreviewColourRamps);
    // The machine: one node with a mesh, standing at (20, 10, 100) from its root.
    PlaceNode(machine, 0x10, 1, 0x400, 0, 0);
    PlantFloats((machine + 0x400).As<PreviewKeyBlock>()->position, {20, 10, 100, 0});
    // Its node takes mesh 0 of the part in slot 6.
    for (i32 e = 0; e < 10; ++e) (GarageMachineNodeRanges[kClass]->ranges + e)->first = -1;
    const Ptr<MachineNodeRange> range = GarageMachineNodeRanges[kClass]->ranges;
    range->first = 0, range->last = 0, range->mesh_offset = 0, range->slot = kPartSlot;
    player->class_buffers[kPartSlot][0] = part.As<u8>();
    player->class_buffers_filled[kPartSlot][0] = 1;
    // The part: a mesh of one textured batch of three points.
    menu_data::PlantTriangleMesh(part);
    // Screen coordinates are the GS's, from the offset of the 2D frame.
    PlantFloats(&MenuViewProjectionMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1728, 1936, 0, 1});
    for (i32 i = 0; i < 8; ++i) MenuPaletteSlots[i] = static_cast<u16>(0x3000 + 0x10 * i);
    for (i32 s = 0; s < kPartSlots; ++s) PartSlotTables[1][s] = kEmptySlot;
  }

  // The start of the chain: the program and the triangle's tag for VU1, with its double buffer
  // from 0x100.
  void Prologue() {
    MenuChain2Ptr = menu_data::StartTriangleChain(chain, 0x100).cursor();
    MenuSubChain2Ptr = sub_chain;
  }

  Picture Draw(i32 slot) {
    Run([&] {
      path3::Boot();
      path3::Clear2dFrame(NewBytes(512), 0x20, 0x30, 0x40);
      CreateGaragePreview();
      GarageCursorSlot = 9;
      // The pose, from a root 300 along and 100 down.
      const Local<Matrix4> root;
      const Local<Vec4> place;
      place->Set(GuestFloat(300), GuestFloat(100), GuestFloat(0));
      Vu0MatrixIdentity(root);
      Vu0MatrixTranslate(root, root, place);
      preview->node_counter = 0;
      GaragePreviewPoseParts((machine + 16).As<MenuModelNode>(), root);
      Prologue();
      GaragePreviewDraw(slot);
      SendMenuChain2(chain);
    });
    return GsPixels(0, 640, 224);
  }

  const Ptr<GaragePreviewRecord> preview = New<GaragePreviewRecord>();
  const Ptr<PlayerDataRecord> player = New<PlayerDataRecord>();
  const Ptr<u8> machine = New<u8>(0x1000);
  const Ptr<MenuModel> part = New<u8>(0x800).As<MenuModel>();
  const Ptr<void> chain = NewBytes(0x4000);
  const Ptr<void> sub_chain = NewBytes(0x4000);
};

TEST_F(PreviewPixels, TheMachinesNodeDrawsItsPartsMeshInThePlainColourInTheOwnSlotsPass) {
  const Picture frame = Draw(kOwnSlot);
  frame.SavePng(testing::TempDir() + "garage_preview.png");
  // The triangle from (320, 110) to (360, 110) and (320, 150).
  EXPECT_EQ(frame.At(325, 115), kGrey);
  EXPECT_EQ(frame.At(345, 112), kGrey);
  EXPECT_EQ(frame.At(322, 145), kGrey);
  EXPECT_EQ(frame.At(355, 145), kBackground);
  EXPECT_EQ(frame.At(318, 120), kBackground);
  EXPECT_EQ(frame.At(330, 108), kBackground);
}

TEST_F(PreviewPixels, InTheSecondPassTheUnhighlightedMachineDrawsNothing) {
  const Picture frame = Draw(260);
  EXPECT_EQ(frame.At(325, 115), kBackground);
}

}  // namespace
}  // namespace lifted
