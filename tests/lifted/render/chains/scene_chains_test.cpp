// The scene's static model chains, built at set-up from a small model, refreshed and linked for a
// frame, and walked by the DMA controller and VIF1 into VU1's data memory.

#include "lifted/records/camera.h"
#include "lifted/records/object.h"
#include "lifted/render/chains/routines.h"
#include "lifted/render/scene/routines.h"
#include "support/runtime/render_fixture.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;

const Ptr<u32> kVu1Data(0x1100C000);

std::vector<u32> Vu1Words(u32 quadword, u32 count = 1) {
  std::vector<u32> words;
  for (u32 i = 0; i < 4 * count; ++i) words.push_back(kVu1Data[4 * quadword + i]);
  return words;
}

std::vector<u32> Bits(const std::vector<double>& values) {
  std::vector<u32> words;
  for (const double value : values) words.push_back(GuestFloat(value).bits);
  return words;
}

constexpr u32 kShapeWords[] = {0x100, 0x140};
constexpr u32 kShapeTarget = 40;  // each shape packet leaves one quadword at 40 + its index

class SceneChains : public GsFixture {
 protected:
  SceneChains() {
    const Ptr<MissionHeader> mission = NewBytes(64).As<MissionHeader>();
    CurrentMission = mission;
    ModelChainCursor = NewBytes(0x2000).As<u8>();
    DepthSortObjects = New<Ptr<ObjectRecord>>(8);
    DepthSortEntries = New<DepthSortEntry>(8);
    PlantFloats(SceneMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  }

  // A model of two parts and two shapes, laid out as the model set-up lays out its data: the shape
  // table 16 bytes in, the packets after 96 bytes per shape.
  Ptr<ObjectRecord> NewObject(double depth, double tag) {
    const Ptr<ObjectRecord> object = New<ObjectRecord>();
    const Ptr<u8> data = NewBytes(0x200).As<u8>();
    const Ptr<ShapeEntry> shapes = data.As<ShapeEntry>(16);
    for (u32 k = 0; k < 2; ++k) {
      shapes[k]->packet_word = kShapeWords[k];
      PacketWriter packet(data + kShapeWords[k]);
      packet.Dma({DmaTagId::kCnt, 2});
      packet.Words(0, 0, 0, VifCode::Unpack(UnpackFormat::kV4_32, kShapeTarget + k, 1));
      packet.Floats(GuestFloat(tag), GuestFloat(k), 0.0f, 0.0f);
      packet.Dma({DmaTagId::kRet});
    }
    object->part_count = 2;
    object->shape_count = 2;
    object->shapes = shapes;
    object->packet_base = data + 16 + 96 * 2;
    object->parts = New<ModelPart>(2);
    for (i32 i = 0; i < 2; ++i) {
      std::vector<double> node;
      for (i32 v = 0; v < 16; ++v) node.push_back(tag + 100 * i + v);
      PlantFloats(object->parts[i]->node_matrix, node);
    }
    object->kind = 1;
    object->scale->Set(2.0f, 4.0f, 0.5f);
    object->draw_record = New<ObjectDrawRecord>();
    PlantFloats(object->draw_record->position, {0, 0, depth, 1});
    object->draw_record->matrices = New<Matrix4>(2);
    PlantFloats(object->draw_record->matrices,
                {1,  2,  4,  7,  2,  4,  8,  7,  4,  8,  16, 7,  3,  5,  9,  1,
                 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, tag});
    // The fog record need not be aligned.
    const Ptr<FogRecord> fog = NewBytes(64).As<FogRecord>(4);
    object->draw_record->fog = fog;
    fog->red = 0x11, fog->green = 0x22, fog->blue = 0x33;
    for (i32 i = 0; i < 16; ++i) fog->microprogram_fog[i] = static_cast<u8>(0xA0 + i);
    object->info = NewBytes(0x80).As<ObjectInfoRecord>();
    object->phase = 3.0f;
    object->unk144 = 5.0f;
    object->unk15C = 1.0f;
    object->area_effect_count = 1;
    object->area_effects[1] = 3;
    return object;
  }

  // The chains send no write cycle of their own: the frame's VIF set-up has given one.
  void SetWriteCycle() {
    PacketWriter chain(NewBytes(64));
    chain.Dma({DmaTagId::kCnt, 1});
    chain.Words(VifCode::Stcycl(4, 4), 0, 0, 0);
    chain.Dma({DmaTagId::kEnd});
    KickVif1Chain(chain.start());
  }

  void Draw() {
    BuildScene3dPackets(0, 0);
    KickVif1Chain(ObjectChainLinkA);
    hw::Vif1Channel->WaitUntilIdle();
  }
};

TEST_F(SceneChains, AnObjectsChainPutsItsConstantsPartsAndShapesIntoVu1) {
  const Ptr<ObjectRecord> object = NewObject(50, 1000);
  ObjectPools[0] = object;
  CurrentMission->object_counts[0] = 1;
  PlantFloats(AreaEffectSlots[3], {7, 8, 9, 1, 70, 80, 90, 10});
  DepthSortObjects[0] = object;
  DepthSortCount = 1;
  Run([&] {
    Boot();
    SetWriteCycle();
    BuildObjectChainsA();
    Draw();
  });
  // Matrix A: the first of the pair, its axes divided by the scale; matrix B: the second as it is.
  EXPECT_THAT(Vu1Words(12, 4),
              ElementsAreArray(Bits({0.5, 1, 2, 7, 0.5, 1, 2, 7, 8, 16, 32, 7, 3, 5, 9, 1})));
  EXPECT_THAT(
      Vu1Words(16, 4),
      ElementsAreArray(Bits({10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 1000})));
  EXPECT_THAT(Vu1Words(20), ElementsAre(0xA3A2A1A0, 0xA7A6A5A4, 0xABAAA9A8, 0xAFAEADAC));
  EXPECT_THAT(Vu1Words(21), ElementsAre(0x00008003, 0x10004000, 0xE, 0));
  EXPECT_THAT(Vu1Words(22, 3),
              ElementsAre(0x332211, 0, 0x3D, 0, 0x0A, 0, 0x42, 0, 0x7000F, 0, 0x47, 0));
  EXPECT_THAT(Vu1Words(64),
              ElementsAre(GuestFloat(3).bits, GuestFloat(5).bits, GuestFloat(1).bits, 1));
  // The second reference is area effect 3, the others the empty entry 0.
  EXPECT_THAT(Vu1Words(66), ElementsAreArray(Bits({7, 8, 9, 1})));
  EXPECT_THAT(Vu1Words(70), ElementsAreArray(Bits({70, 80, 90, 10})));
  EXPECT_THAT(Vu1Words(65), ElementsAre(0, 0, 0, 0));
  // Each part sends its node matrix, the last one staying; both shapes ran and came back.
  std::vector<double> last;
  for (i32 v = 0; v < 16; ++v) last.push_back(1100 + v);
  EXPECT_THAT(Vu1Words(4, 4), ElementsAreArray(Bits(last)));
  EXPECT_THAT(Vu1Words(kShapeTarget, 2), ElementsAreArray(Bits({1000, 0, 0, 0, 1000, 1, 0, 0})));
  EXPECT_FALSE(hw::Vif1Channel->Busy());
}

TEST_F(SceneChains, TheSortedObjectsAreDrawnFarthestFirst) {
  // Pool 0 in storage order: near, far, middle. The nearest is drawn last, so its values stay.
  const Ptr<ObjectRecord> pool = New<ObjectRecord>(3);
  const double depths[] = {10, 300, 90};
  for (i32 j = 0; j < 3; ++j) {
    const Ptr<ObjectRecord> made = NewObject(depths[j], 1000 * (j + 1));
    MoveRecord<ObjectRecord>(pool + j, made);
  }
  ObjectPools[0] = pool;
  CurrentMission->object_counts[0] = 3;
  Run([&] {
    Boot();
    SetWriteCycle();
    BuildObjectChainsA();
    SortDynamicObjects();
    Draw();
  });
  EXPECT_EQ(DepthSortObjects[0], pool + 1);
  EXPECT_EQ(DepthSortObjects[1], pool + 2);
  EXPECT_EQ(DepthSortObjects[2], pool + 0);
  EXPECT_EQ(Vu1Words(19)[3], GuestFloat(1000).bits);
  EXPECT_EQ(Vu1Words(kShapeTarget)[0], GuestFloat(1000).bits);
  // The chain ends at the nearest object's tail.
  EXPECT_EQ(pool->chain_tail->head, 0x70000000u);
  EXPECT_EQ((pool + 1)->chain_tail->address, (pool + 2)->chain_start);
}

TEST_F(SceneChains, TheCameraAndProjectionChainsLoadTheirMatrices) {
  std::vector<double> frame, view;
  for (i32 v = 0; v < 16; ++v) frame.push_back(v + 0.5), view.push_back(-v);
  PlantFloats(CameraMatrixOfFrame, frame);
  PlantFloats(SceneMatrixOfPass, view);
  const Ptr<u8> cursor = ModelChainCursor;
  // The off-screen view's own chain, called by the projection chain.
  const Ptr<void> sub_chain = NewBytes(64);
  PacketWriter sub(sub_chain);
  sub.Dma({DmaTagId::kRet, 1});
  sub.Words(0, 0, 0, 0);
  Ptr<Ptr<void>>(0x33E82C)[0] = sub_chain;
  PlantFloats(Ptr<void>(0x4D6E3C), {65535});
  PlantFloats(Ptr<void>(0x2E9B80), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  std::vector<u32> camera, view_words;
  Run([&] {
    Boot();
    SetWriteCycle();
    BuildCameraUploadChain();
    BuildProjectionUploadChain();
    KickVif1Chain(CameraUploadChain);
    hw::Vif1Channel->WaitUntilIdle();
    camera = Vu1Words(0, 4), view_words = Vu1Words(0x1C, 4);
    KickVif1Chain(ProjectionChain);
    hw::Vif1Channel->WaitUntilIdle();
  });
  EXPECT_EQ(CameraUploadChain.Load(), Ptr<void>(cursor + 0x10));
  EXPECT_EQ(ProjectionChain.Load(), (cursor + 0x90).As<DmaTagRecord>());
  EXPECT_EQ(ModelChainCursor.Load(), cursor + 0x110);
  EXPECT_THAT(camera, ElementsAreArray(Bits(frame)));
  EXPECT_THAT(view_words, ElementsAreArray(Bits(view)));
  // x and y scale by 640 and are centred on 2048 after the divide by z; the depth runs from
  // 65535 at z = 1 to 0 at z = 65536: cz = (0 - 65535) / 65535, az = 65536 x 65535 / 65535.
  EXPECT_THAT(
      Vu1Words(0, 4),
      ElementsAreArray(Bits({640, 0, 0, 0, 0, 640, 0, 0, 2048, 2048, -1, 1, 0, 0, 65536, 0})));
  EXPECT_THAT(Vu1Words(4, 4),
              ElementsAreArray(Bits({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})));
  EXPECT_FALSE(hw::Vif1Channel->Busy());
}

}  // namespace
}  // namespace lifted
