// A made-up VU1 program for the menus' model meshes in frames drawn by the software GS: it stands
// in for the menus' own, which comes with the game. The screen matrix at 0..3 takes each of a
// batch's three points (its position at TOPS + 6 + 3k) to the GS's coordinates, and the colour at
// 7 becomes integers; the triangle's packet is built at 0x200, behind a tag that the chain that
// uploads the program puts there, and kicked, so a mesh shows as one flat triangle. With it, the
// start of that chain and a mesh of one such triangle.
#pragma once

#include <string_view>
#include <vector>

#include "lifted/kit/packet.h"
#include "lifted/menu/widgets/records.h"
#include "support/kit/guest_test.h"
#include "support/vu/vu_fixture.h"

namespace lifted::menu_data {

inline constexpr std::string_view kTriangleProgram = R"(
  XTOP vi1
  IADDIU vi2, vi0, 0x200
  LQ vf1, 0(vi0)
  LQ vf2, 1(vi0)
  LQ vf3, 2(vi0)
  LQ vf4, 3(vi0)
  LQ vf5, 7(vi0)
  FTOI0 vf5, vf5
  SQ vf5, 1(vi2)
  SQ vf5, 3(vi2)
  SQ vf5, 5(vi2)
  LQ vf10, 6(vi1)
  MULAx ACC, vf1, vf10
  MADDAy ACC, vf2, vf10
  MADDAz ACC, vf3, vf10
  MADDw vf20, vf4, vf10
  FTOI4 vf20, vf20
  SQ vf20, 2(vi2)
  LQ vf10, 9(vi1)
  MULAx ACC, vf1, vf10
  MADDAy ACC, vf2, vf10
  MADDAz ACC, vf3, vf10
  MADDw vf20, vf4, vf10
  FTOI4 vf20, vf20
  SQ vf20, 4(vi2)
  LQ vf10, 12(vi1)
  MULAx ACC, vf1, vf10
  MADDAy ACC, vf2, vf10
  MADDAz ACC, vf3, vf10
  MADDw vf20, vf4, vf10
  FTOI4 vf20, vf20
  SQ vf20, 6(vi2)
  XGKICK vi2
  NOP[E]
  NOP
)";

// Where the triangle's packet is built.
inline constexpr unsigned kTrianglePacket = 0x200;

// The start of a chain for VU1 at `to`: one DMA tag whose data upload the program at address 0,
// set the double buffer from 0x100 with `offset` to its other half and unpack the triangle's tag,
// which follows, to the triangle's packet. Gives the writer after the tag, where the chain goes on.
inline PacketWriter StartTriangleChain(Ptr<void> to, u32 offset) {
  const std::vector<u32> code = test::VifPacket().Upload(kTriangleProgram).words;
  std::vector<u32> words = {VifCode::Stcycl(4, 4), VifCode::Base(0x100), VifCode::Offset(offset)};
  words.insert(words.end(), code.begin(), code.end());
  while (words.size() % 4 != 3) words.push_back(VifCode::Nop());
  words.push_back(VifCode::Unpack(UnpackFormat::kV4_32, kTrianglePacket, 1));
  PacketWriter chain(to);
  chain.Dma({.id = DmaTagId::kCnt, .quadwords = static_cast<u32>(words.size() / 4 + 1)});
  for (const u32 word : words) chain.Word(word);
  chain.Gif(PackedTag(3, {gs::GifReg::kRgbaq, gs::GifReg::kXyz2},
                      gs::Prim{.type = gs::PrimType::kTriangle}));
  return chain;
}

// Mesh 0 of `model` as one textured batch of three points, which the program draws as the triangle
// (0, 0), (40, 0), (0, 40): the batch at 0x200, the positions at 0x100 and the vectors at 0x180.
inline void PlantTriangleMesh(Ptr<MenuModel> model) {
  model->meshes[0]->batch_count = 1;
  model->meshes[0]->batches_offset = 0x200;
  model->meshes[0]->positions_offset = 0x100;
  model->meshes[0]->vectors_offset = 0x180;
  const Ptr<MenuMeshBatch> batch = model.As<MenuMeshBatch>(0x200);
  batch->vertex_count = 3;
  batch->prim = 0x14;
  for (u16 k = 0; k < 3; ++k) batch->vertices[k]->position = k;
  GuestTest::PlantFloats(model.As<void>(0x100), {0, 0, 0, 1, 40, 0, 0, 1, 0, 40, 0, 1});
}

}  // namespace lifted::menu_data
