// Screen F's model objects as the menu frame calls them: the release routines, which find their
// object by slot and free it once it has finished, and the draws, which send each kind's matrices,
// colour and meshes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/map_screen/records.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks the destroy and draw routines of six kinds of model object against records planted in the
// tables that they search. Scenery, sweep, burst and glow routines look for their record by the
// slot number passed in, while the intro and the trail each have a single record. A destroy
// empties the slot's three table entries once the record's finished byte is set. A draw uploads
// colours and matrices and then sends its meshes, which the fixture logs in order with their blend
// words.
class ModelObjects : public GameTest {
 protected:
  ModelObjects() {
    for (i32 i = 0; i < kScreenFBuffersB; ++i) {
      SweepModels[i] = New<SweepModel>();
      BurstModels[i] = New<BurstModel>();
      // No slot has the number -1, so a search can find only the records to which a test gives a
      // slot.
      SweepModels[i].Load()->slot = -1;
      BurstModels[i].Load()->slot = -1;
    }
    for (i32 i = 0; i < kScreenFBuffersD; ++i) {
      GlowModels[i] = New<GlowModel>();
      GlowModels[i].Load()->slot = -1;
    }
    for (i32 i = 0; i < kMenuModelWidgetsB; ++i) Scenery(i)->slot = -1;
    IntroModelWork = New<IntroModel>();
    TrailModelWork = New<TrailModel>();
    Stub(DrawMenuModelMeshDirect,
         [this](Ptr<MenuModel> mesh, u64 blend) { meshes.emplace_back(mesh.address, blend); });
    StubAllBut(DrawSceneryModel, DestroySceneryModel, DrawSweepModel, DestroySweepModel,
               DrawBurstModel, DestroyBurstModel, DrawIntroModel, DestroyIntroModel, DrawGlowModel,
               DestroyGlowModel, DrawTrailModel, DestroyTrailModel);
  }
  // The scenery records occupy the storage declared as MenuModelWidgetsB, hence the cast.
  static Ptr<SceneryModel> Scenery(i32 i) { return (&MenuModelWidgetsB[i]).As<SceneryModel>(); }
  static void Register(i32 slot) {
    // The addresses stand for no real routine; they only have to be non-zero and different.
    MenuSlotTables->updates[slot] = MenuSlotRoutine(0x100000);
    MenuSlotTables->draws[slot] = MenuSlotRoutine(0x100004);
    MenuSlotTables->finals[slot] = MenuSlotRoutine(0x100008);
  }
  static bool Registered(i32 slot) {
    // One remaining entry is enough to count as registered, so a false result proves that all
    // three were emptied.
    return MenuSlotTables->updates[slot].Load() || MenuSlotTables->draws[slot].Load() ||
           MenuSlotTables->finals[slot].Load();
  }
  std::vector<std::pair<u32, u64>> meshes;
};

TEST_F(ModelObjects, AReleaseWaitsForTheFinishedFlagAndThenFreesTheSlot) {
  const Ptr<SweepModel> sweep = SweepModels[4];
  sweep->slot = 34;
  Register(34);
  DestroySweepModel(34);
  EXPECT_TRUE(Registered(34));
  // As a signed byte 0x80 is negative, so a test for greater than zero would miss it.
  sweep->finished = static_cast<i8>(0x80);  // any non-zero byte
  DestroySweepModel(34);
  EXPECT_FALSE(Registered(34));
  // The release changes the slot tables and leaves the record alone, its slot number included.
  EXPECT_EQ(sweep->finished, static_cast<i8>(0x80));
  EXPECT_EQ(sweep->slot, 34);
}

TEST_F(ModelObjects, TheFirstRecordWithTheSlotIsTheObject) {
  Scenery(3)->slot = 23;
  Scenery(7)->slot = 23;
  // Record 7 is finished and has the same slot, but the search stops at record 3. A search that
  // went on to a finished record would free the slot too early.
  Scenery(7)->finished = 1;
  Register(23);
  DestroySceneryModel(23);
  EXPECT_TRUE(Registered(23));  // record 3 has not finished
  Scenery(3)->finished = 1;
  DestroySceneryModel(23);
  EXPECT_FALSE(Registered(23));
}

TEST_F(ModelObjects, TheGlowSearchEndsWithItsNineteenthEntry) {
  const Ptr<GlowModel> beyond = New<GlowModel>();
  beyond->slot = 128;
  beyond->finished = 1;
  // Table entries are 4 bytes, so this plants a finished record with a matching slot directly
  // behind entry 18. A search running one entry too far would free slot 128.
  Ptr<Ptr<GlowModel>>(0x1D08EE0 + 4 * 19)[0] = beyond;
  Register(128);
  DestroyGlowModel(128);
  DrawGlowModel(128);
  EXPECT_TRUE(Registered(128));
  EXPECT_TRUE(StubCallNames().empty());
  // The same slot number in the last valid entry is found, so the search does not stop short
  // either.
  GlowModels[18].Load()->slot = 128;
  GlowModels[18].Load()->finished = 1;
  DestroyGlowModel(128);
  EXPECT_FALSE(Registered(128));
}

TEST_F(ModelObjects, TheIntroAndTrailReleasesTakeTheirOwnSlot) {
  IntroModelWork.Load()->slot = 140;
  IntroModelWork.Load()->finished = 1;
  TrailModelWork.Load()->slot = 141;
  TrailModelWork.Load()->finished = 1;
  Register(140);
  Register(141);
  // The slot numbers passed in are wrong on purpose: the routines free the slot stored in their
  // record, 140 and 141.
  DestroyIntroModel(7);
  DestroyTrailModel(9);
  EXPECT_FALSE(Registered(140));
  EXPECT_FALSE(Registered(141));
}

TEST_F(ModelObjects, ASceneryModelWithAlphaBelowOneSendsNothing) {
  const Ptr<SpotScreenObject> element = New<SpotScreenObject>();
  Scenery(2)->slot = 22;
  Scenery(2)->element = element;
  Scenery(2)->mesh = Ptr<MenuModel>(0x700000);
  Scenery(2)->alpha = 0x44;
  // The outcome matches an alpha cut to a whole number and tested for zero: -0.99 becomes 0 and
  // sends nothing, -1.0 stays non-zero and draws. 3.0e9 does not fit an i32 and must still draw.
  for (const auto& [alpha, draws] :
       {std::pair{0.99, false}, std::pair{-0.99, false}, std::pair{1.0, true},
        std::pair{-1.0, true}, std::pair{3.0e9, true}}) {
    meshes.clear();
    // Without this the calls of an earlier drawn alpha would make a silent draw look busy.
    ForgetStubCalls();
    PlantFloats(&Scenery(2)->colour->w, {alpha});
    DrawSceneryModel(22);
    EXPECT_EQ(meshes.size(), draws ? 1u : 0u) << alpha;
    EXPECT_EQ(StubCallNames().empty(), !draws) << alpha;
  }
  // The field named alpha is the blend word sent with the mesh; the opacity tested above is the w
  // of the colour.
  EXPECT_THAT(meshes, ElementsAre(FieldsAre(0x700000u, 0x44u)));
}

TEST_F(ModelObjects, TheSceneryIsPlacedByItsElementAndProjectedWithItsXScale) {
  const auto& projections = Stub(Menu3DProjection);
  const auto& rotations = Stub(Vu0MatrixRotateZyx);
  const auto& translations = Stub(Vu0MatrixTranslate);
  const Ptr<SpotScreenObject> element = New<SpotScreenObject>();
  Scenery(0)->slot = 20;
  Scenery(0)->element = element;
  Scenery(0)->colour->w = 64.0f;
  Scenery(0)->x_scale = 1.5f;
  SceneryNearDepth = 0.25f;
  DrawSceneryModel(20);
  // The order matters for the result: the rotation comes before the translation, so the model
  // turns about its own origin and is then moved to its place.
  EXPECT_EQ(StubCallNames(),
            (std::vector<std::string>{"Vu1UploadAt7", "EmitGsRegisterPacket", "Vu1UploadAt8",
                                      "Menu3DProjection", "MatrixMultiply", "Vu0MatrixIdentity",
                                      "Vu0MatrixRotateZyx", "Vu0MatrixTranslate", "MatrixMultiply",
                                      "MatrixMultiply", "Vu1UploadAt0", "Vu1UploadAt4",
                                      "DrawMenuModelMeshDirect"}));
  // The scenery's x_scale arrives as the third argument and SceneryNearDepth as the eighth; both
  // are fractions unlike their neighbours, so a swap would show.
  EXPECT_THAT(projections, ElementsAre(FieldsAre(
                               Ptr<Matrix4>(MenuProjectionMatrix), GuestFloat(512), GuestFloat(1.5),
                               GuestFloat(0.5), GuestFloat(2048), GuestFloat(2048), GuestFloat(1),
                               GuestFloat(0.25), GuestFloat(1), GuestFloat(65536))));
  // Index 2 is the source vector. Both vectors belong to the element, so moving the element moves
  // its scenery.
  EXPECT_EQ(std::get<2>(rotations.at(0)), Ptr<Vec4>(element->angles));
  EXPECT_EQ(std::get<2>(translations.at(0)), Ptr<Vec4>(element->position));
}

TEST_F(ModelObjects, BurstAndIntroScaleTheirModelsAxes) {
  std::vector<std::pair<u32, float>> scaled;
  // Each call scales one matrix row in place. Rows are 16 bytes apart, so the differences between
  // addresses tell which axes were scaled.
  Stub(VectorScale, [&scaled](Ptr<Vec4> result, Ptr<Vec4> source, F32 factor) {
    EXPECT_EQ(result, source);
    scaled.emplace_back(result.address, HostFloat(factor));
  });
  const Ptr<BurstModel> burst = BurstModels[2];
  burst->slot = 62;
  burst->scale = 0.0f;
  DrawBurstModel(62);
  ASSERT_EQ(scaled.size(), 3u);
  EXPECT_EQ(scaled[1].first - scaled[0].first, 16u);
  EXPECT_EQ(scaled[2].second, 0.0f);
  EXPECT_EQ(meshes.size(), 1u);  // drawn even at scale 0

  scaled.clear();
  IntroModelWork.Load()->x_scale = 2.0f;
  IntroModelWork.Load()->z_scale = 0.5f;
  DrawIntroModel(140);
  ASSERT_EQ(scaled.size(), 2u);
  // The distance of 32 skips row 1: the intro's y axis keeps its size.
  EXPECT_EQ(scaled[1].first - scaled[0].first, 32u);  // rows 0 and 2
  EXPECT_EQ(scaled[0].second, 2.0f);
  EXPECT_EQ(scaled[1].second, 0.5f);
}

TEST_F(ModelObjects, TheGlowDrawsItsDarkCopyFirst) {
  std::vector<u32> colours;
  Stub(Vu1UploadAt7, [&colours](Ptr<void> source, u32, i32) { colours.push_back(source.address); });
  const Ptr<GlowModel> glow = GlowModels[0];
  glow->slot = 110;
  glow->model = Ptr<MenuModel>(0x710000);
  glow->dark_model = Ptr<MenuModel>(0x720000);
  glow->blend = 0x48;
  glow->dark_blend = 0x42;
  DrawGlowModel(110);
  // The subtracting copy, 0x42, has to come before the adding one, 0x48, so that it darkens the
  // backdrop and not the glow.
  EXPECT_THAT(meshes, ElementsAre(FieldsAre(0x720000u, 0x42u), FieldsAre(0x710000u, 0x48u)));
  // Each mesh needs its own colour uploaded ahead of it, so the uploads follow the same order as
  // the meshes.
  EXPECT_THAT(colours,
              ElementsAre(Ptr<Vec4>(glow->dark_colour).address, Ptr<Vec4>(glow->colour).address));
  EXPECT_EQ(StubCallNames()[0], "EmitGsRegisterPacket");
}

TEST_F(ModelObjects, TheTrailDrawsItsStartedRowsFromTheFarthestThenItsHeads) {
  std::vector<u32> colours;
  Stub(Vu1UploadAt7, [&colours](Ptr<void> source, u32, i32) { colours.push_back(source.address); });
  const Ptr<TrailModel> trail = TrailModelWork;
  trail->model = Ptr<MenuModel>(0x730000);
  trail->blend = 0x48;
  trail->head_blend = 0x44;
  DrawTrailModel(141);
  EXPECT_EQ(meshes.size(), 4u);  // counter 0: the heads alone

  meshes.clear();
  colours.clear();
  trail->frames = 5;
  DrawTrailModel(141);
  // Five started rows of four cells make 20 meshes, and the four heads bring them to 24. Row 5
  // goes first and row 1 last, so the heads start at index 20.
  ASSERT_EQ(meshes.size(), 24u);
  EXPECT_EQ(colours[0], Ptr<Vec4>(trail->rows[5]->cells[0]->colour).address);
  EXPECT_EQ(colours[19], Ptr<Vec4>(trail->rows[1]->cells[3]->colour).address);
  EXPECT_EQ(colours[20], Ptr<Vec4>(trail->head_colours[0]).address);
  EXPECT_EQ(meshes[19].second, 0x48u);
  EXPECT_EQ(meshes[20].second, 0x44u);

  meshes.clear();
  trail->cell_flags[3][1] = 1;  // settled
  trail->frames = 0;
  // Row 0's flag holds the column's start frame, so column 2 has 0 - (-2) = 2 rows started while
  // the other columns have none: 2 + 4 heads = 6.
  trail->cell_flags[0][2] = -2;  // column 2 started two frames early
  DrawTrailModel(141);
  EXPECT_EQ(meshes.size(), 6u);  // rows 2 and 1 of column 2, and the heads
}

}  // namespace
}  // namespace lifted
