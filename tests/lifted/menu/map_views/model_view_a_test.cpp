// Model view A: the twelve models picked from the screen's objects by kind, placed at the current
// spot, growing entry by entry, following the states of their entries, fading as the screen
// leaves, and drawn band by band.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "lifted/library/support/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/map_views/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;

constexpr u32 kPack = 0x1500000;

// The guest's single-precision result, which rounds toward zero.
float TowardZero(double value) {
  const float nearest = static_cast<float>(value);
  return static_cast<double>(nearest) > value ? std::nextafter(nearest, 0.0f) : nearest;
}

class ModelViewATest : public GameTest {
 protected:
  ModelViewATest() {
    SpotScreenWorkPointer = New<SpotScreenWork>();
    MenuHeapData3105 = Ptr<void>(kPack);
    const u32 handlers[] = {0x21C60C, 0x21C644, 0x21C67C, 0x21C6B4, 0x21C6EC, 0x21C73C};
    for (i32 k = 0; k < 6; ++k) ModelViewAKindHandlers[k] = handlers[k];
    ModelViewAAxisScale = 2.0f;
    ModelViewADepthScale = 3.0f;
    ModelViewAShiftX = 5.0f;
    ModelViewAGrowthStep = 0.25f;
    Stub(PackEntryAddress, [](Ptr<DataPack> pack, i32 entry) { return pack.As<void>(entry); });
  }
  // The objects in the order given, object n at (n, 10n, 100n).
  static void PlantObjects(const std::vector<i32>& kinds) {
    const Ptr<SpotScreenWork> work = SpotScreenWorkPointer;
    work->object_count = static_cast<i32>(kinds.size());
    for (u32 n = 0; n < kinds.size(); ++n) {
      work->objects[n]->kind = static_cast<i8>(kinds[n]);
      work->objects[n]->position->Set(ToFloat(static_cast<i32>(n)),
                                      ToFloat(static_cast<i32>(10 * n)),
                                      ToFloat(static_cast<i32>(100 * n)));
    }
  }
  // One of each single kind, then four of band 1's kind and four of band 2's.
  static void PlantTwelve() { PlantObjects({15, 16, 17, 18, 19, 19, 19, 19, 20, 20, 20, 20}); }
  static i32 ObjectOfRow(i32 row) {
    const u32 address = ModelViewA->rows[row]->object.Load().address;
    return static_cast<i32>((address - (&SpotScreenWorkPointer->objects[0]).address) / 64);
  }
  static float W(i32 row) { return HostFloat(ModelViewA->rows[row]->object->colour->w); }
};

TEST_F(ModelViewATest, TheCreatorTakesSlot100AndPicksTheRowsByKind) {
  PlantObjects({14, 15, 16, 17, 18, 19, 19, 19, 19, 20, 20, 20, 20, 21});
  CreateModelViewA(1.0f);
  EXPECT_EQ(MenuSlotTables->updates[100].Load().pc, 0x21CBD0u);
  EXPECT_EQ(MenuSlotTables->draws[100].Load().pc, 0x21D1A0u);
  EXPECT_EQ(MenuSlotTables->finals[100].Load().pc, 0x21D698u);
  EXPECT_EQ(ModelViewA->slot, 100);
  std::vector<i32> objects;
  for (i32 row = 0; row < kModelViewARows; ++row) objects.push_back(ObjectOfRow(row));
  // A band fills from its last row: the first of its kind takes row 7 (or 11).
  EXPECT_THAT(objects, ElementsAre(1, 2, 3, 4, 8, 7, 6, 5, 12, 11, 10, 9));
  EXPECT_EQ(ModelViewA->rows[0]->mesh.Load().address, kPack + 15);
  EXPECT_EQ(ModelViewA->rows[11]->mesh.Load().address, kPack + 20);
  EXPECT_THAT(HostFloats(ModelViewA->scales), ElementsAre(1, 1, 1, 1));
  EXPECT_EQ(ModelViewA->start_frames[0], 9u);
  EXPECT_EQ(ModelViewA->start_frames[3], 0u);
  EXPECT_THAT(HostFloats(&ModelViewA->first, 16),
              ElementsAre(2, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_THAT(HostFloats(ModelViewA->presets[6]), ElementsAre(160, 120, 64, 128));
  // Band 2's steps are its presets' w over 30, the same for every entry.
  const float a = TowardZero(128 / 30.0);
  const float b = TowardZero(100 / 30.0);
  const float c = TowardZero(50 / 30.0);
  EXPECT_THAT(HostFloats(&ModelViewA->steps[24], 12),
              ElementsAre(a, a, a, a, b, b, b, b, c, c, c, c));
}

TEST_F(ModelViewATest, TheModelsMoveByTheSpotsOffsetAndTheirPlacesBecomeTheTargets) {
  SpotTable[0]->spots[0]->position->Set(10.0f, 20.0f, 30.0f);
  SpotTable[1]->spots[2]->position->Set(100.0f, 200.0f, 300.0f);
  SpotNav->group = 1;
  SpotNav->spot = 2;
  PlantTwelve();
  CreateModelViewA(0.0f);
  // Object 4 is row 7 and object 8 row 11: by (90 + 5, 180 - 90, 270).
  EXPECT_THAT(HostFloats(&ModelViewA->rows[7]->object->position, 3), ElementsAre(99, 130, 670));
  EXPECT_THAT(HostFloats(&ModelViewA->rows[0]->object->position, 3), ElementsAre(95, 90, 270));
  EXPECT_THAT(HostFloats(ModelViewA->targets[0], 3), ElementsAre(95, 90, 270));
  EXPECT_THAT(HostFloats(ModelViewA->targets[4], 3),
              ElementsAreArray(HostFloats(&ModelViewA->rows[8]->object->position, 3)));
  EXPECT_THAT(HostFloats(ModelViewA->targets[11], 3),
              ElementsAreArray(HostFloats(&ModelViewA->rows[7]->object->position, 3)));
  EXPECT_THAT(HostFloats(ModelViewA->scales), ElementsAre(0, 0, 0, 0));
  // The scale passes a float move: a NaN becomes 0 and an infinity the largest finite value.
  CreateModelViewA(F32::FromBits(0x7FC00000));
  EXPECT_EQ(ModelViewA->scales[0].Load().bits, 0u);
  CreateModelViewA(F32::FromBits(0xFF800000));
  EXPECT_EQ(ModelViewA->scales[3].Load().bits, 0xFF7FFFFFu);
}

TEST_F(ModelViewATest, TheBlendByteSetsOnlyTheLowAndFixBytesOfTheGsWord) {
  PlantTwelve();
  const i8 blends[] = {0, 1, 2, 3, -1};
  const u64 expected[] = {0xFFFFFF00FFFFFF44, 0xFFFFFF00FFFFFF48, 0xFFFFFF00FFFFFF42,
                          0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF};
  for (i32 row = 0; row < 5; ++row) ModelViewA->rows[row]->alpha = ~u64{0};
  for (i32 n = 0; n < 4; ++n) SpotScreenWorkPointer->objects[n]->blend = blends[n];
  SpotScreenWorkPointer->objects[7]->blend = blends[4];  // row 4
  CreateModelViewA(1.0f);
  for (i32 row = 0; row < 5; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(ModelViewA->rows[row]->alpha, expected[row]);
  }
}

TEST_F(ModelViewATest, TheGradualFlagStartsEveryModelsColourFromNothing) {
  PlantTwelve();
  for (i32 n = 0; n < 12; ++n) SpotScreenWorkPointer->objects[n]->colour->w = 77.0f;
  CreateModelViewA(1.0f);
  EXPECT_EQ(W(0), 77);
  SpotScreenWorkPointer->counting = 1;
  for (i32 n = 0; n < 12; ++n) SpotScreenWorkPointer->objects[n]->colour->w = 77.0f;
  CreateModelViewA(1.0f);
  for (i32 row = 0; row < kModelViewARows; ++row) EXPECT_EQ(W(row), 0) << row;
}

TEST_F(ModelViewATest, ABandTakesFourModelsAndTheRestOfItsKindArePassedOver) {
  // Nine of band 1's kind: the fifth to eighth would overwrite band 0, the ninth the word before
  // the record.
  PlantObjects({15, 16, 17, 18, 19, 19, 19, 19, 19, 19, 19, 19, 19, 20, 20, 20, 20});
  const Ptr<u32> before = ModelViewA.As<u32>() - 1;
  *before = 0x5A5A5A5A;
  CreateModelViewA(1.0f);
  EXPECT_THAT(std::vector<i32>({ObjectOfRow(0), ObjectOfRow(3), ObjectOfRow(4), ObjectOfRow(7)}),
              ElementsAre(0, 3, 7, 4));
  EXPECT_EQ(*before, 0x5A5A5A5Au);
}

TEST_F(ModelViewATest, WithSlot100TakenNothingIsRegisteredAndNothingReleased) {
  PlantTwelve();
  MenuSlotTables->draws[100] = MenuSlotRoutine(0x123450);
  CreateModelViewA(1.0f);
  EXPECT_EQ(ModelViewA->slot, -1);
  EXPECT_FALSE(MenuSlotTables->updates[100].Load());
  EXPECT_EQ((&MenuSlotTables->updates[0]).As<u32>()[-1], 0u);
  ModelViewA->finished = 1;
  ReleaseModelViewASlot(100);
  EXPECT_EQ((&MenuSlotTables->updates[0]).As<u32>()[-1], 0u);
  EXPECT_EQ(MenuSlotTables->draws[100].Load().pc, 0x123450u);
}

TEST_F(ModelViewATest, AHandlerWordOfNoKnownCaseStopsTheRun) {
  PlantObjects({17});
  ModelViewAKindHandlers[2] = 0x21C700;
  EXPECT_THAT(StopTextOf([] { CreateModelViewA(1.0f); }),
              testing::HasSubstr("a jump-table word that is no known case"));
}

TEST_F(ModelViewATest, EntriesGrowFromTheirStartFramesUpToExactlyOne) {
  PlantTwelve();
  ModelViewAGrowthStep = 0.375f;
  CreateModelViewA(0.0f);
  ModelViewA->start_frames[0] = 100001;  // never reached: the counter stops at 100,000
  std::vector<std::vector<float>> scales;
  for (i32 frame = 0; frame < 8; ++frame) {
    UpdateModelViewA(100);
    scales.push_back(HostFloats(ModelViewA->scales));
  }
  // Entry 3 from frame 0, entry 1 from frame 3, entry 2 from frame 6.
  EXPECT_EQ(scales[0], (std::vector<float>{0, 0, 0, 0.375f}));
  EXPECT_EQ(scales[2], (std::vector<float>{0, 0, 0, 1}));
  EXPECT_EQ(scales[3], (std::vector<float>{0, 0.375f, 0, 1}));
  EXPECT_EQ(scales[7], (std::vector<float>{0, 1, 0.75f, 1}));
  ModelViewA->frames = 99999;
  UpdateModelViewA(100);
  EXPECT_EQ(ModelViewA->frames, 100000u);
  UpdateModelViewA(100);
  EXPECT_EQ(ModelViewA->frames, 100000u);
  EXPECT_EQ(HostFloat(ModelViewA->scales[0]), 0);
}

TEST_F(ModelViewATest, ShowingColoursFollowTheStateOfEachEntry) {
  PlantTwelve();
  CreateModelViewA(1.0f);
  MenuUnk4685CC = 1;
  UpdateModelViewA(100);
  // Without the gradual flag w is the preset's at once: entry 1 highlighted, the rest not.
  EXPECT_THAT(HostFloats(&ModelViewA->rows[1]->object->colour), ElementsAre(211, 140, 44, 128));
  EXPECT_THAT(HostFloats(&ModelViewA->rows[0]->object->colour), ElementsAre(60, 140, 192, 128));
  EXPECT_THAT(HostFloats(&ModelViewA->rows[9]->object->colour), ElementsAre(160, 120, 64, 128));
  EXPECT_EQ(W(8), 100);
  SpotNav->model_view_flag = 1;
  UpdateModelViewA(100);
  EXPECT_THAT(HostFloats(&ModelViewA->rows[9]->object->colour), ElementsAre(64, 104, 128, 50));

  // With it, w climbs by its step and stops at the preset, and drops to a lower one at once.
  SpotNav->model_view_flag = 0;
  SpotScreenWorkPointer->counting = 1;
  MenuUnk4685CC = 7;  // no entry: all in state 1
  ModelViewA->rows[9]->object->colour->w = 90.0f;
  ModelViewA->rows[8]->object->colour->w = 150.0f;
  UpdateModelViewA(100);
  EXPECT_EQ(W(9), TowardZero(90 + static_cast<double>(TowardZero(100 / 30.0))));
  EXPECT_EQ(W(8), 100);
  ModelViewA->rows[9]->object->colour->w = 99.0f;
  ModelViewA->steps[4 * 7 + 1] = 5.0f;  // band 2, state 1, entry 1
  UpdateModelViewA(100);
  EXPECT_EQ(W(9), 100);
}

TEST_F(ModelViewATest, LeavingFadesStateTwoToNothingAndTheOthersBelowIt) {
  PlantTwelve();
  CreateModelViewA(1.0f);
  MenuUnk4685CC = 0;
  UpdateModelViewA(100);  // every colour at its level
  MenuLeaveRequest = 1;
  for (i32 frame = 1; frame <= 31; ++frame) {
    SCOPED_TRACE(frame);
    UpdateModelViewA(100);
    ReleaseModelViewASlot(100);
    EXPECT_EQ(ModelViewA->finished, frame == 31 ? 1 : 0);
    EXPECT_EQ(static_cast<bool>(MenuSlotTables->draws[100].Load()), frame < 31);
  }
  EXPECT_FALSE(MenuSlotTables->updates[100].Load());
  EXPECT_FALSE(MenuSlotTables->finals[100].Load());
  EXPECT_LT(W(0), 0);  // 31 steps of a thirtieth
  EXPECT_LT(W(1), 0);

  CreateModelViewA(1.0f);
  UpdateModelViewA(100);
  SpotNav->model_view_flag = 1;
  for (i32 frame = 1; frame <= 31; ++frame) UpdateModelViewA(100);
  EXPECT_EQ(W(0), 0);
  EXPECT_EQ(W(8), 0);
  // Leaving, then the request withdrawn: the view holds its colours and does not finish.
  CreateModelViewA(1.0f);
  SpotNav->model_view_flag = 0;
  MenuLeaveRequest = 1;
  UpdateModelViewA(100);
  const float held = W(4);
  MenuLeaveRequest = 0;
  for (i32 frame = 0; frame < 40; ++frame) UpdateModelViewA(100);
  EXPECT_EQ(W(4), held);
  EXPECT_EQ(ModelViewA->finished, 0);
}

TEST_F(ModelViewATest, ADrawQueuesTheTwelveModelsBand2FirstEachScaledByItsEntry) {
  PlantTwelve();
  CreateModelViewA(1.0f);
  ModelViewA->scales[2] = 0.5f;
  PlantFloats(ModelViewANearDepths, {0.25, 0.5, 0.75});
  StubAllBut(DrawModelViewA);
  const auto& projections = Stub(Menu3DProjection);
  const auto& tests = Stub(EmitGsRegisterPacket);
  const auto& scales = Stub(VectorScale);
  const auto& fours = Stub(Vu1UploadAt4);
  const auto& meshes = Stub(DrawMenuModelMeshDirect);
  ForgetStubCalls();
  DrawModelViewA(100);
  const std::vector<std::string> model = {
      "Vu1UploadAt7",   "EmitGsRegisterPacket", "Vu1UploadAt8",       "Menu3DProjection",
      "MatrixMultiply", "Vu0MatrixIdentity",    "Vu0MatrixRotateZyx", "Vu0MatrixTranslate",
      "VectorScale",    "VectorScale",          "VectorScale",        "MatrixMultiply",
      "MatrixMultiply", "Vu1UploadAt0",         "Vu1UploadAt4",       "DrawMenuModelMeshDirect"};
  const std::vector<std::string> names = StubCallNames();
  ASSERT_EQ(names.size(), 12 * model.size());
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 16), model);
  std::vector<u32> order;
  for (const auto& [mesh, alpha] : meshes) order.push_back(mesh.address);
  std::vector<u32> rows;
  for (const i32 row : {8, 9, 10, 11, 0, 1, 2, 3, 4, 5, 6, 7}) {
    rows.push_back(ModelViewA->rows[row]->mesh.Load().address);
  }
  EXPECT_EQ(order, rows);
  EXPECT_THAT(tests[3], FieldsAre(0x47u, 0x30000u, 1u, 0u));
  EXPECT_THAT(tests[4], FieldsAre(0x47u, 0x50000u, 1u, 0u));
  EXPECT_EQ(std::get<7>(projections[0]), GuestFloat(0.25));
  EXPECT_EQ(std::get<7>(projections[4]), GuestFloat(0.5));
  EXPECT_EQ(std::get<7>(projections[11]), GuestFloat(0.75));
  EXPECT_EQ(std::get<9>(projections[11]), GuestFloat(65536));
  // Entry 2 of band 2 is the third model: its three axes scaled by a half.
  EXPECT_EQ(std::get<2>(scales[3 * 2]), GuestFloat(0.5));
  EXPECT_EQ(std::get<2>(scales[3 * 2 + 2]), GuestFloat(0.5));
  EXPECT_EQ(std::get<2>(scales[3 * 3]), GuestFloat(1));
  EXPECT_THAT(fours[0], FieldsAre(testing::_, 5u, 1));
}

}  // namespace
}  // namespace lifted
