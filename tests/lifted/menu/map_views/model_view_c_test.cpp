// Model view C: numbered views in slots 30 to 54, each a model on a spot that fades in the spot's
// colour and a tint, found again by its slot, and drawn twice.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

// Each test creates views through CreateModelViewC, drives the update, draw and final routines by
// slot number, and checks the records, the slot tables and the recorded calls. The colour's level
// lives in the spot itself, in the w of point 2, so creating a view zeroes it there and a later
// creation from the same spot starts from the changed value; the tint's level lives in the view.
// Updates move both levels and at the end of a leave set the finished byte, which the final
// routine acts on to empty the slot.
class ModelViewC : public GameTest {
 protected:
  ModelViewC() {
    MenuHeapData3105 = Ptr<void>(0x1500000);
    // With these steps the limits are reached in two updates: the tint goes 0, 64, 128, and a
    // scale of 0.5 goes to 0.75 and then 1.
    ModelViewCTintStep = 64.0f;
    ModelViewCScaleStep = 0.25f;
    // Answers the pack's address plus the entry number, so a mesh pointer shows which entry was
    // asked for: 0x1500000 + 21 means entry 21.
    Stub(PackEntryAddress, [](Ptr<DataPack> pack, i32 entry) { return pack.As<void>(entry); });
    spot = &SpotTable[2]->spots[3];
    spot->points[0]->Set(1.0f, 2.0f, 3.0f, 4.0f);
    spot->points[2]->Set(10.0f, 20.0f, 30.0f, 60.0f);
  }
  static Ptr<ModelViewCRecord> View(i32 n) { return &ModelViewCTable[n]; }
  float Level() const { return HostFloat(spot->points[2]->w); }
  Ptr<Spot> spot;
};

TEST_F(ModelViewC, ViewNTakesSlotNPlus30AndStartsItsSpotsColourFromNothing) {
  // Filling both words with ones beforehand shows which bytes creation writes and which it leaves
  // alone.
  View(24)->alpha = ~u64{0};
  View(24)->tint_alpha = ~u64{0};
  spot->draw_kind = 2;
  CreateModelViewC(24, spot, 0x101, 0.5f);
  EXPECT_EQ(MenuSlotTables->updates[54].Load().pc, 0x21E550u);
  EXPECT_EQ(MenuSlotTables->draws[54].Load().pc, 0x21E748u);
  EXPECT_EQ(MenuSlotTables->finals[54].Load().pc, 0x21EAB0u);
  const Ptr<ModelViewCRecord> view = View(24);
  EXPECT_EQ(view->slot, 54);
  EXPECT_EQ(view->number, 24);
  EXPECT_EQ(view->spot.Load(), spot);
  EXPECT_EQ(view->second_tint, 1);  // the low byte alone
  EXPECT_EQ(view->mesh.Load().address, 0x1500000u + 21);
  EXPECT_EQ(Level(), 0);
  // The old level of 60 is kept as the limit before the spot's own is zeroed, and the step is a
  // thirtieth of it: 60 / 30 = 2.
  EXPECT_EQ(HostFloat(view->colour_limit), 60);
  EXPECT_EQ(HostFloat(view->colour_step), 2);
  EXPECT_EQ(HostFloat(view->tint_step), 64);
  EXPECT_THAT(HostFloats(view->tint), ElementsAre(144, 112, 80, 0));
  // Two bytes changed: the lowest took 0x42 for draw kind 2, and the lowest byte of the upper half
  // became 0. The other six still hold the ones put there above.
  EXPECT_EQ(view->alpha, 0xFFFFFF00FFFFFF42u);
  EXPECT_EQ(view->tint_alpha, 0xFFFFFF00FFFFFF48u);
  EXPECT_THAT(HostFloats(view->direction.As<void>(), 16),
              ElementsAre(0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0));

  // Another kind keeps the blend word; the flag picks a bright tint by the caller's choice.
  spot->draw_kind = 3;
  // With the flag clear, view 24 got 144, 112, 80 although its second_tint was 1, so the caller's
  // choice counts only once the flag is set.
  SpotNav->model_view_flag = 1;
  MenuSlotTables->draws[31] = nullptr;
  CreateModelViewC(1, spot, 0, 1.0f);
  EXPECT_EQ(View(1)->alpha, 0u);
  EXPECT_THAT(HostFloats(View(1)->tint, 3), ElementsAre(40, 250, 100));
  CreateModelViewC(2, spot, 1, 1.0f);
  EXPECT_THAT(HostFloats(View(2)->tint, 3), ElementsAre(100, 40, 250));
}

TEST_F(ModelViewC, ATakenSlotOrANumberBeyondTheTableCreatesNothing) {
  MenuSlotTables->draws[30] = MenuSlotRoutine(0x123450);
  CreateModelViewC(0, spot, 0, 1.0f);
  // This is the word just before the update table, where a refused registration would write if its
  // answer of -1 were used as an index.
  EXPECT_EQ((&MenuSlotTables->updates[0]).As<u32>()[-1], 0u);
  EXPECT_FALSE(MenuSlotTables->updates[30].Load());
  EXPECT_EQ(View(0)->slot, 0);
  // A record is 224 bytes long, so this is the first byte after the last one. Creating view 25
  // unchecked would write from here on.
  const Ptr<u8> past = (&ModelViewCTable[kModelViewsC - 1]).As<u8>() + 224;
  *past = 0x5A;
  CreateModelViewC(25, spot, 0, 1.0f);
  EXPECT_EQ(*past, 0x5A);
  EXPECT_FALSE(MenuSlotTables->updates[55].Load());
  // The spot's level is still 60, so both refusals came before the step that zeroes it.
  EXPECT_EQ(Level(), 60);
}

TEST_F(ModelViewC, WhileShowingTheColourAndTintClimbToTheirLimitsAndTheScaleToOne) {
  CreateModelViewC(3, spot, 0, 0.5f);
  std::vector<float> levels;
  std::vector<float> tints;
  std::vector<float> scales;
  // The three values climb at their own rates: the tint and the scale are at their limits by the
  // second update, while the colour needs thirty to reach 60.
  for (i32 frame = 0; frame < 3; ++frame) {
    UpdateModelViewC(33);
    levels.push_back(Level());
    tints.push_back(HostFloat(View(3)->tint->w));
    scales.push_back(HostFloat(View(3)->scale));
  }
  EXPECT_EQ(levels, (std::vector<float>{2, 4, 6}));
  EXPECT_EQ(tints, (std::vector<float>{64, 128, 128}));
  EXPECT_EQ(scales, (std::vector<float>{0.75f, 1, 1}));
  // 59 + 2 would be 61, so this shows the level being cut to its limit and not merely arriving on
  // it.
  spot->points[2]->w = 59.0f;
  UpdateModelViewC(33);
  EXPECT_EQ(Level(), 60);
  SpotNav->model_view_flag = 1;
  UpdateModelViewC(33);
  EXPECT_THAT(HostFloats(View(3)->tint, 3), ElementsAre(40, 250, 100));
  // The frame count stops at 100000: the first update reaches it and the second leaves it there.
  View(3)->frames = 99999;
  UpdateModelViewC(33);
  UpdateModelViewC(33);
  EXPECT_EQ(View(3)->frames, 100000);
}

TEST_F(ModelViewC, LeavingFadesBothToNothingAndThe31stFrameLetsTheFinalPassEmptyTheSlot) {
  CreateModelViewC(0, spot, 0, 1.0f);
  // Forty updates are more than the thirty the colour needs, so the leave starts from the full 60
  // and 128.
  for (i32 frame = 0; frame < 40; ++frame) UpdateModelViewC(30);
  MenuLeaveRequest = 1;
  UpdateModelViewC(30);
  EXPECT_EQ(Level(), 58);
  EXPECT_EQ(HostFloat(View(0)->tint->w), 64);
  MenuLeaveRequest = 0;  // held: nothing fades, the tint is not refreshed
  SpotNav->model_view_flag = 1;
  for (i32 frame = 0; frame < 40; ++frame) UpdateModelViewC(30);
  EXPECT_EQ(Level(), 58);
  EXPECT_THAT(HostFloats(View(0)->tint, 3), ElementsAre(144, 112, 80));
  EXPECT_EQ(View(0)->finished, 0);
  MenuLeaveRequest = 1;
  // The count starts at 2 because the update before the hold was leaving frame 1; the forty held
  // updates do not count. The level falls from 60 by 2 and is 0 on frame 30, and frame 31 then
  // sets the finished byte.
  for (i32 frame = 2; frame <= 31; ++frame) {
    SCOPED_TRACE(frame);
    UpdateModelViewC(30);
    // The final routine runs after every update, as the loop must show that it leaves the slot
    // alone until finished is set.
    ReleaseModelViewCSlot(30);
    EXPECT_EQ(View(0)->finished, frame == 31 ? 1 : 0);
    EXPECT_EQ(static_cast<bool>(MenuSlotTables->draws[30].Load()), frame < 31);
  }
  EXPECT_EQ(Level(), 0);
  EXPECT_EQ(HostFloat(View(0)->tint->w), 0);
  EXPECT_FALSE(MenuSlotTables->updates[30].Load());
  EXPECT_FALSE(MenuSlotTables->finals[30].Load());
}

TEST_F(ModelViewC, ADrawSendsTheModelTwiceTheSecondAtTheTintsDepth) {
  ModelViewCTintZ = 7.0f;
  ModelViewCNearDepth = 0.75f;
  spot->draw_kind = 1;
  CreateModelViewC(5, spot, 0, 0.5f);
  StubAllBut(DrawModelViewC);
  const auto& sevens = Stub(Vu1UploadAt7);
  const auto& projections = Stub(Menu3DProjection);
  std::vector<std::vector<float>> moves;
  // Copies the offset's values at the moment of the call. A recorded pointer would show only what
  // that memory holds afterwards, not what each of the two passes used.
  Stub(Vu0MatrixTranslate,
       [&](Ptr<Matrix4>, Ptr<Matrix4>, Ptr<Vec4> offset) { moves.push_back(HostFloats(offset)); });
  const auto& scales = Stub(VectorScale);
  const auto& meshes = Stub(DrawMenuModelMeshDirect);
  ForgetStubCalls();
  DrawModelViewC(35);
  // The passes differ in order: the first translates and then scales three times, the second
  // scales first and translates last. The register packet and the upload at 8 are sent once,
  // before both.
  EXPECT_EQ(StubCallNames(),
            (std::vector<std::string>{"Vu1UploadAt7",       "EmitGsRegisterPacket",
                                      "Vu1UploadAt8",       "Menu3DProjection",
                                      "MatrixMultiply",     "Vu0MatrixIdentity",
                                      "Vu0MatrixRotateZyx", "Vu0MatrixTranslate",
                                      "VectorScale",        "VectorScale",
                                      "VectorScale",        "MatrixMultiply",
                                      "MatrixMultiply",     "Vu1UploadAt0",
                                      "Vu1UploadAt4",       "DrawMenuModelMeshDirect",
                                      "Vu1UploadAt7",       "Menu3DProjection",
                                      "MatrixMultiply",     "Vu0MatrixIdentity",
                                      "Vu0MatrixRotateZyx", "VectorScale",
                                      "VectorScale",        "VectorScale",
                                      "Vu0MatrixTranslate", "MatrixMultiply",
                                      "MatrixMultiply",     "Vu1UploadAt0",
                                      "Vu1UploadAt4",       "DrawMenuModelMeshDirect"}));
  EXPECT_EQ(std::get<0>(sevens[0]), (&spot->points[2]).As<void>());
  EXPECT_EQ(std::get<0>(sevens[1]), (&View(5)->tint).As<void>());
  EXPECT_EQ(moves, (std::vector<std::vector<float>>{{1, 2, 3, 4}, {1, 2, 7, 4}}));
  EXPECT_EQ(std::get<7>(projections[1]), GuestFloat(0.75));
  // Index 5 is the last of the second pass's three scalings, and it takes the scale of 0.5 given
  // at creation.
  EXPECT_EQ(std::get<2>(scales[5]), GuestFloat(0.5));
  ASSERT_EQ(meshes.size(), 2u);
  EXPECT_EQ(std::get<1>(meshes[0]), 0x48u);
  EXPECT_EQ(std::get<1>(meshes[1]), 0x48u);
}

TEST_F(ModelViewC, ASlotThatNoViewHoldsFindsNoRecordEvenWhereTheNextTableHoldsItsNumber) {
  CreateModelViewC(5, spot, 0, 1.0f);
  // What lies after the table, read as one more record, would answer to slot 77.
  const Ptr<ModelViewCRecord> beyond =
      (&ModelViewCTable[kModelViewsC - 1]).As<u8>(224).As<ModelViewCRecord>();
  // The slot, the finished byte and the spot are all filled in so that a search running one record
  // too far would find something to draw, update and release.
  beyond->slot = 77;
  beyond->finished = 1;
  beyond->spot = spot;
  MenuSlotTables->draws[77] = MenuSlotRoutine(0x123450);
  const auto& sevens = Stub(Vu1UploadAt7);
  DrawModelViewC(77);
  UpdateModelViewC(77);
  ReleaseModelViewCSlot(77);
  EXPECT_TRUE(sevens.empty());
  EXPECT_EQ(beyond->frames, 0);
  EXPECT_EQ(MenuSlotTables->draws[77].Load().pc, 0x123450u);
}

}  // namespace
}  // namespace lifted
