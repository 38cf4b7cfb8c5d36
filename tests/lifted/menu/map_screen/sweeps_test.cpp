// Screen F's sweep and burst models frame by frame: the sweep's delay, slide and fades and the
// burst it starts once; the burst's fades, colour steps and the glow it starts once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/library/support/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/map_screen/records.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Runs sweep and burst models one update at a time and records their position, colour and scale by
// age. The fixture supplies the work record and the model buffers that creation fills, so no
// lay-out has to run first. Sweeps use slots from 30 and bursts slots from 60, each plus the
// model's index. The routine that starts the next model in the chain, burst or glow, is stubbed in
// the tests that count its calls.
class Sweeps : public GameTest {
 protected:
  Sweeps() {
    SpotScreenWorkPointer = New<SpotScreenWork>();
    for (i32 i = 0; i < kScreenFBuffersB; ++i) {
      SweepModels[i] = New<SweepModel>();
      BurstModels[i] = New<BurstModel>();
    }
    offset->Set(0.0f, 0.0f, 0.0f);
    Stub(PackEntryAddress, [](Ptr<DataPack> pack, i32 n) { return Ptr<void>(pack.address + n); });
    MenuHeapData3105 = Ptr<void>(0x600000);
    StubAllBut(CreateSweepModel, UpdateSweepModel, CreateBurstModel, UpdateBurstModel,
               FindFreeMenuSlot, MemoryFill, CopyMatrix);
  }
  Ptr<SpotScreenObject> Element(i32 e) { return &SpotScreenWorkPointer->objects[e]; }
  Ptr<Vec4> offset = New<Vec4>();
};

// Direction 1 starts 400 left of the target, and y is 100 + 10 - 90 = 20. With no delay the sweep
// stands still at age 0, then moves 40 an update, reaching x = 0 at age 10 and going on past it.
// Alpha gains 10 an update up to 80, then falls from age 11 to reach 0 at age 18.
TEST_F(Sweeps, ASweepWaitsSlidesStartsItsBurstOnceAndFadesOut) {
  const auto& bursts = Stub(CreateBurstModel);
  SweepDirections[0] = 1;
  SweepDelays[0] = 0;
  SweepTargetX = 0.0f;
  Element(3)->position->Set(0.0f, 100.0f, 7.0f);
  offset->Set(0.0f, 10.0f, 0.0f);
  CreateSweepModel(3, Element(3), 0, offset);
  const Ptr<SweepModel> r = SweepModels[0];
  EXPECT_EQ(MenuSlotTables->updates[30].Load().pc, 0x224118u);
  EXPECT_EQ(r->slot, 30);
  EXPECT_EQ(HostFloats(r->position), (std::vector<float>{-400.0f, 20.0f, 7.0f, 1.0f}));
  EXPECT_EQ(HostFloats(r->colour), (std::vector<float>{32.0f, 80.0f, 72.0f, 0.0f}));
  EXPECT_EQ(r->blend_selectors, 0x48);
  EXPECT_EQ(r->model.Load().address, 0x600000u + 22);

  std::vector<float> xs, alphas;
  for (i32 age = 0; age <= 18; ++age) {
    UpdateSweepModel(30);
    xs.push_back(HostFloat(r->position->x));
    alphas.push_back(HostFloat(r->colour->w));
  }
  EXPECT_EQ(xs[0], -400.0f);
  EXPECT_EQ(xs[10], 0.0f);
  EXPECT_EQ(xs[11], 40.0f);
  EXPECT_EQ(std::vector<float>(alphas.begin(), alphas.begin() + 12),
            (std::vector<float>{0, 10, 20, 30, 40, 50, 60, 70, 80, 80, 80, 70}));
  EXPECT_EQ(alphas[18], 0.0f);
  EXPECT_EQ(r->finished, 1);
  EXPECT_THAT(bursts, ElementsAre(FieldsAre(3, Element(3), 0, r->offset.As<Vec4>())));
}

// The delay is the byte times 4, cut to 8 bits: 63 gives 252, 64 gives 256 and wraps to 0, and -1
// gives -4, which reads as 252. Movement starts one age after that. Direction 1 starts on the
// left, and the other values tried start on the right.
TEST_F(Sweeps, TheDelayIsFourFramesAByteKeptToEightBits) {
  struct Case {
    i8 delay, direction;
    i32 first_moving_age;
    float start_x;
  };
  for (const Case& c : {Case{2, 1, 9, -400.0f}, Case{63, 0, 253, 400.0f}, Case{64, -1, 1, 400.0f},
                        Case{-1, 2, 253, 400.0f}}) {
    SweepDelays[1] = c.delay;
    SweepDirections[1] = c.direction;
    MenuSlotTables->draws[31] = nullptr;
    CreateSweepModel(0, Element(0), 1, offset);
    const Ptr<SweepModel> r = SweepModels[1];
    EXPECT_EQ(HostFloat(r->position->x), c.start_x) << int(c.delay);
    // Jumping to the last waiting age lets two updates show both sides of the limit: the first
    // must not move the sweep, the second must.
    r->age = c.first_moving_age - 1;
    UpdateSweepModel(31);
    EXPECT_EQ(HostFloat(r->position->x), c.start_x) << int(c.delay);
    UpdateSweepModel(31);
    EXPECT_NE(HostFloat(r->position->x), c.start_x) << int(c.delay);
  }
}

// Index 19 is one past the tables and would use slot 49. For the taken slot 32, the word before
// the update table must stay 0, as a store at index -1 would change it.
TEST_F(Sweeps, ASweepPastTheTablesOrOnATakenSlotIsNotCreated) {
  CreateSweepModel(0, Element(0), 19, offset);
  EXPECT_FALSE(MenuSlotTables->updates[49].Load());
  MenuSlotTables->draws[32] = MenuSlotRoutine(0x100000);
  Ptr<u32>(0x493EA0 - 4)[0] = 0;
  CreateSweepModel(0, Element(0), 2, offset);
  EXPECT_FALSE(Ptr<u32>(0x493EA0 - 4)[0]);
}

// Alpha gains 10 from age 0, holds at 80 through age 30 and reaches 0 at age 38. Red starts at 96
// and gets to 32 after eight steps of -8, then stays there. The scale grows in each of the 39
// updates, whatever the age.
TEST_F(Sweeps, ABurstFadesInStartsItsGlowOnceAndFinishesAtAge38) {
  const auto& glows = Stub(CreateGlowModel);
  BurstColourSteps[0] = -8.0f;
  BurstColourSteps[1] = 1.0f;
  BurstColourSteps[2] = 2.0f;
  BurstStartScale = 0.5f;
  BurstScaleStep = 0.25f;
  CreateBurstModel(4, Element(4), 2, offset);
  const Ptr<BurstModel> r = BurstModels[2];
  EXPECT_EQ(r->slot, 62);
  std::vector<float> alphas, reds;
  for (i32 age = 0; age <= 38; ++age) {
    EXPECT_EQ(r->finished, 0) << age;
    UpdateBurstModel(62);
    alphas.push_back(HostFloat(r->colour->w));
    reds.push_back(HostFloat(r->colour->x));
  }
  EXPECT_EQ(alphas[0], 10.0f);
  EXPECT_EQ(alphas[7], 80.0f);
  EXPECT_EQ(alphas[30], 80.0f);
  EXPECT_EQ(alphas[31], 70.0f);
  EXPECT_EQ(alphas[38], 0.0f);
  EXPECT_EQ(r->finished, 1);
  EXPECT_EQ(std::vector<float>(reds.begin(), reds.begin() + 9),
            (std::vector<float>{88, 80, 72, 64, 56, 48, 40, 32, 32}));
  EXPECT_EQ(HostFloat(r->colour->y), 80.0f);  // the targets came together at age 7
  EXPECT_EQ(HostFloat(r->scale), 0.5f + 39 * 0.25f);
  EXPECT_THAT(glows, ElementsAre(FieldsAre(4, Element(4), 2, r->offset.As<Vec4>())));
}

// Red goes from 96 to 32.5, which truncates to the target 32, so the second update takes no step.
// Green stops with it after a single step, at 73, and red keeps its fraction instead of being set
// to 32.
TEST_F(Sweeps, ABurstWhoseRedTruncatesToItsTargetStopsStepping) {
  BurstColourSteps[0] = -63.5f;
  BurstColourSteps[1] = 1.0f;
  CreateBurstModel(0, Element(0), 0, offset);
  const Ptr<BurstModel> r = BurstModels[0];
  UpdateBurstModel(60);
  UpdateBurstModel(60);
  EXPECT_EQ(HostFloat(r->colour->x), 32.5f);
  EXPECT_EQ(HostFloat(r->colour->y), 73.0f);
}

}  // namespace
}  // namespace lifted
