#include "lifted/library/math/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "support/game/menu_windows.h"

namespace lifted {
namespace {

class ModelViewTest : public WindowTest {
 protected:
  ModelViewTest() {
    Stub(RoundUpMultiple, [](u32 value, u32 multiple) {
      return value % multiple == 0 ? value : value + multiple - value % multiple;
    });
    EXPECT_EQ(InitMenuModelWork(area_.As<void>(8)), 416);
    work_ = MenuModelWorkPointer;
    EXPECT_EQ(work_.address, area_.address + 16);
    // The view's steps, as the game's data would give them.
    const std::vector<double> steps = {
        0.75,                        // the vertical factor
        0.5,  0.5,      0.5,   0.5,  // spins
        3.0,  6.0,      -3.0,        // the angle's bounds and period
        0.25, -0.25,                 // the direction's drift
        30,   20,       0.125,       // growing, shrinking, flattening
        1,    2,        3,     4,    // brightening and darkening, of models 0 and 1 and of 2 and 3
        0.7,  16777215, 65535};
    PlantFloats(ModelViewSteps, steps);
    PlantFloats(MenuModelViewConstants, {1, 2, 3, 4});
  }

  const Ptr<void> area_ = NewBytes(0x200);
  Ptr<MenuModelWork> work_;
};

TEST_F(ModelViewTest, AQueuedViewTakesSlotZeroAndStartsUnlitAndFlat) {
  work_->blends[0] = ~u64{0};
  QueueMenuModel();
  EXPECT_EQ(MenuSlotTables->updates[0].Load().pc, UpdateMenuModelView.pc);
  EXPECT_EQ(MenuSlotTables->draws[0].Load().pc, DrawMenuModelView.pc);
  EXPECT_EQ(MenuSlotTables->finals[0].Load().pc, FinishMenuModelView.pc);
  EXPECT_EQ(work_->registered, 1);
  EXPECT_EQ(work_->distance, GuestFloat(0));
  EXPECT_EQ(work_->vertical, GuestFloat(0.75));
  EXPECT_EQ(work_->blends[0], ~u64{0} & ~u64{0xFF00000000} & ~u64{0xBB});  // low byte 0x44
  EXPECT_THAT(std::vector<u64>({work_->blends[1], work_->blends[2], work_->blends[3]}),
              ElementsAre(0x42u, 0x48u, 0x48u));
  EXPECT_EQ(HostFloats(work_->direction, 16),
            std::vector<float>({0, 1, -1, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(HostFloats(work_->constants, 4), std::vector<float>({1, 2, 3, 4}));
  EXPECT_EQ(HostFloats(work_->positions[3], 3), std::vector<float>({0, 0, 300}));
  EXPECT_EQ(HostFloats(work_->colours[2], 4), std::vector<float>({0, 0, 0, 128}));
  EXPECT_EQ(MenuUnk4685EC, 1);

  // With slot 0 taken nothing is queued: the game stored at -1.
  ReleaseMenuModelViewSlot();
  EXPECT_FALSE(MenuSlotTables->draws[0].Load());
  ReleaseMenuModelViewSlot();  // a second time: nothing
  MenuSlotTables->draws[0] = Menu3SliceWindow;
  work_->distance = 5.0f;
  QueueMenuModel();
  EXPECT_EQ(work_->distance, GuestFloat(5));
  EXPECT_FALSE(MenuSlotTables->updates[0].Load());
}

TEST_F(ModelViewTest, AShowingViewGrowsBrightensFor65FramesAndSpins) {
  QueueMenuModel();
  for (i32 i = 0; i < 65; ++i) UpdateMenuModelView(0);
  EXPECT_EQ(work_->colours[0]->x, GuestFloat(65));   // +1 a frame for models 0 and 1
  EXPECT_EQ(work_->colours[3]->z, GuestFloat(130));  // +2 for models 2 and 3
  EXPECT_EQ(work_->distance, GuestFloat(290));
  UpdateMenuModelView(0);  // the 66th sees frame 65 and settles the colours
  EXPECT_EQ(HostFloats(work_->colours[1], 4), std::vector<float>({50, 50, 50, 128}));
  EXPECT_EQ(HostFloats(work_->colours[2], 3), std::vector<float>({100, 100, 100}));
  UpdateMenuModelView(0);
  EXPECT_EQ(work_->colours[2]->x, GuestFloat(100));
  EXPECT_EQ(work_->frames, 67);
  // 67 half turns: past 3 the angle comes round by 6, and exactly 3 stays.
  EXPECT_EQ(work_->angles[0]->y, GuestFloat(-2.5));
  // The direction's two drifting words start at 1 and -1.
  EXPECT_EQ(work_->direction_01, GuestFloat(1 + 67 * 0.25));
  EXPECT_EQ(work_->direction_02, GuestFloat(-1 - 67 * 0.25));
}

TEST_F(ModelViewTest, AClosingViewShrinksDarkensFadesWhenAskedAndIsRemovedOnceDark) {
  QueueMenuModel();
  for (i32 i = 0; i < 3; ++i) UpdateMenuModelView(0);  // distance 90, colours 3 and 6
  MenuModelViewClosing = 1;
  RequestMenuModelFade();
  UpdateMenuModelView(0);
  EXPECT_EQ(work_->distance, GuestFloat(70));
  EXPECT_EQ(work_->vertical, GuestFloat(0.625));
  EXPECT_EQ(HostFloats(work_->colours[0], 4), std::vector<float>({0, 0, 0, 121}));  // 3 - 3
  EXPECT_EQ(work_->colours[2]->x, GuestFloat(2));  // 6 - 4: model 2 is still lit
  EXPECT_EQ(work_->finished, 0);
  UpdateMenuModelView(0);
  EXPECT_EQ(work_->finished, 1);
  EXPECT_EQ(work_->distance, GuestFloat(50));  // 70 - 20 reaches the floor: the factor stays
  EXPECT_EQ(work_->vertical, GuestFloat(0.625));
  FinishMenuModelView(0);
  EXPECT_FALSE(MenuSlotTables->updates[0].Load());
  EXPECT_EQ(work_->registered, 0);
}

TEST_F(ModelViewTest, TheViewDrawsFourModelsOfThePackUnderItsProjectionAndRestoresTheMenus) {
  QueueMenuModel();
  const Ptr<void> chain = NewBytes(0x800), calls = NewBytes(0x100);
  MenuChain1Ptr = chain;
  MenuSubChain1Ptr = calls;
  const Ptr<DataPack> pack = NewBytes(0x100).As<DataPack>();
  for (i32 i = 0; i < 4; ++i) pack->entries[i]->offset = 0x80 + 0x10 * i;
  MenuDataPack = pack;
  Stub(FloatTangent, [](F32) { return GuestFloat(1e30); });
  const auto& batches = Stub(EmitModelMeshBatches);
  const auto& projections = Stub(
      Menu3DProjection, [](Ptr<Matrix4> m, F32 d, F32 h, F32 v, F32 x, F32 y, F32 lo, F32 hi, F32 n,
                           F32 f) { Menu3DProjection::Body(m, d, h, v, x, y, lo, hi, n, f); });
  DrawMenuModelView(0);

  EXPECT_EQ(BytesBetween(chain, MenuChain1Ptr), 1376);
  ASSERT_EQ(batches.size(), 4u);
  for (i32 i = 0; i < 4; ++i) {
    EXPECT_THAT(batches[i],
                FieldsAre(pack.As<MenuModel>(0x80 + 0x10 * i), work_->blends[i].Load()));
  }
  ASSERT_EQ(projections.size(), 2u);
  EXPECT_THAT(projections[0],
              FieldsAre(Ptr<Matrix4>(0x45FFB0), GuestFloat(0), GuestFloat(1), GuestFloat(0.75),
                        GuestFloat(2048), GuestFloat(2048), GuestFloat(1), GuestFloat(16777215),
                        GuestFloat(1), GuestFloat(65536)));
  EXPECT_EQ(std::get<1>(projections[1]), GuestFloat(512));
  EXPECT_EQ(std::get<7>(projections[1]), GuestFloat(65535));
  // The menu's projection is back: 512 across, 256 down.
  EXPECT_EQ(MenuProjectionMatrix->rows[1]->y, GuestFloat(256));
  // The first model's matrix went up under the view's, whose distance is still 0.
  const Ptr<F32> model0 = chain.As<F32>(64 + 64 + 96 + 64 + 48 + 32);
  EXPECT_EQ(model0[0], GuestFloat(0));
  EXPECT_EQ(chain.As<u32>(64 + 64 + 96 + 64 + 48 + 96)[0], 0x50000004u);  // the call
  EXPECT_EQ(chain.As<u32>(64 + 64 + 96 + 64 + 48 + 96)[1], calls.address);
}

TEST_F(ModelViewTest, TheFirstChainsPacketsCarryRegistersConstantsAndBatches) {
  const Ptr<void> chain = NewBytes(0x200), calls = NewBytes(0x200);
  MenuChain1Ptr = chain;
  MenuSubChain1Ptr = calls;
  ModelGsRegisterPacket(0x47, 0x1234567890, 1, u64{1} << 40);  // a link in the high half
  EXPECT_EQ(std::vector<u32>({chain.As<u32>()[0], chain.As<u32>()[1], chain.As<u32>()[7]}),
            std::vector<u32>({0x10000003u, calls.address, 0x51000002u}));
  EXPECT_EQ(chain.As<u64>(48)[0], 0x1234567890u);
  EXPECT_EQ(chain.As<u64>(48)[1], 0x47u);
  ModelVu1UploadAt7(area_, 9, 0);  // an ID of 8 or more reaches the interrupt bit
  EXPECT_EQ(chain.As<u32>(64)[0], 0x90000002u);
  ModelVu1UploadAt12(area_);
  EXPECT_EQ(chain.As<u32>(112)[7], 0x6C02000Cu);
  EXPECT_EQ(BytesBetween(chain, MenuChain1Ptr), 64 + 48 + 64);

  const Ptr<MenuModel> model = NewBytes(0x200).As<MenuModel>();
  model->mesh_count = 1;
  model->meshes[0]->batch_count = 1;
  model->meshes[0]->batches_offset = 0x100;
  model.As<MenuMeshBatch>(0x100)->prim = 0x0814;  // bit 11 is dropped
  EmitModelMeshBatches(model, u64{0x80} << 32 | 0x44);
  EXPECT_EQ(BytesBetween(calls, MenuSubChain1Ptr), 144 + 16);
  EXPECT_EQ(calls.As<u64>(32)[0], 0x1020400000000004u | u64{0x14} << 47);
  EXPECT_EQ(calls.As<u64>(80)[0], 0xC4u);
  EXPECT_EQ(calls.As<u32>(144)[0], 0x60000000u);
}

}  // namespace
}  // namespace lifted
