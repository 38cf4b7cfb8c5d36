// Screen F's scenery models: their creation from an element and its preset, the marker's place,
// and their update: the animations on their age, the widening and the closing fade.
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

// Builds scenery models in a record array and runs their updates by slot number, then checks the
// records, the elements and the slot tables. The fixture leaves creation, update and three helpers
// real and stubs the rest. Creation fills a record and enters its routines in the slot tables,
// while the update tests skip it and tie a record to a slot by hand. The addresses here go into
// SceneryAnimationCases at the element's kind, which selects the animation an update runs.
constexpr u32 kLateFade = 0x223888, kFlash = 0x223900, kDelayedWalk = 0x223964, kWalk = 0x223A1C;

class Scenery : public GameTest {
 protected:
  Scenery() {
    // The update is handed just a slot and must find its record by this field, so -1 keeps unused
    // records from matching. It also shows that a refused creation left the record alone.
    for (i32 i = 0; i < kMenuModelWidgetsB; ++i) Record(i)->slot = -1;
    PlantFloats(&ModelViewMatrixTemplate, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    SceneryFirstWideningStep = 0.5f;
    SceneryWideningFactor = 1.0f;
    MarkerPlacementX = 7.0f;
    CompanionPlacementZ = 55.0f;
    TrailStartPlacementX = 3.0f;
    Stub(PackEntryAddress, [](Ptr<DataPack> pack, i32 n) { return Ptr<void>(pack.address + n); });
    MenuHeapData3105 = Ptr<void>(0x600000);
    StubAllBut(CreateSceneryModel, UpdateSceneryModel, FindFreeMenuSlot, MemoryFill, CopyMatrix);
  }
  static Ptr<SceneryModel> Record(i32 i) { return (&MenuModelWidgetsB[i]).As<SceneryModel>(); }
  Ptr<SpotScreenObject> Element(i8 kind, i8 blend = 0) {
    const Ptr<SpotScreenObject> e = New<SpotScreenObject>();
    e->kind = kind;
    e->blend = blend;
    return e;
  }
  Ptr<Vec4> offset = New<Vec4>();
};

// The slot is 20 plus the third argument. Each colour step is a hundredth of target minus start:
// green (64 - 128) / 100 = -0.64, alpha (80 - 24) / 100 = 0.56. The colour itself starts at alpha
// 0, not at the preset's 24.
TEST_F(Scenery, ACreationTakesItsSlotAndItsColoursFromThePresetAndTheElement) {
  const Ptr<SpotScreenObject> e = Element(2, 1);
  e->colour->Set(128.0f, 64.0f, 32.0f, 80.0f);
  const Ptr<SceneryModel> r = Record(4);
  r->start_colour->Set(128.0f, 128.0f, 128.0f, 24.0f);
  r->alpha = 0x0000001100000044ull;
  r->finished = 1;
  CreateSceneryModel(4, e, 2, offset);
  EXPECT_EQ(MenuSlotTables->updates[22].Load().pc, 0x223800u);
  EXPECT_EQ(MenuSlotTables->draws[22].Load().pc, 0x223B98u);
  EXPECT_EQ(MenuSlotTables->finals[22].Load().pc, 0x223D38u);
  EXPECT_EQ(r->slot, 22);
  EXPECT_EQ(r->finished, 0);
  // Quotients rounded toward zero: within an ulp of the nearest floats.
  EXPECT_THAT(HostFloats(r->colour_step),
              testing::Pointwise(testing::FloatNear(1e-6f), {0.0f, -0.64f, -0.96f, 0.56f}));
  EXPECT_EQ(HostFloats(r->colour), (std::vector<float>{128.0f, 128.0f, 128.0f, 0.0f}));
  EXPECT_EQ(HostFloats(r->target_colour), (std::vector<float>{128.0f, 64.0f, 32.0f, 80.0f}));
  EXPECT_NEAR(HostFloat(r->alpha_step), 80.0f / 30.0f, 1e-5);
  EXPECT_EQ(HostFloat(r->x_scale), 0.0f);
  EXPECT_EQ(HostFloat(r->widening_step), 0.5f);
  EXPECT_EQ(r->mesh.Load().address, 0x600002u);
  EXPECT_EQ(r->alpha, 0x0000000000000048ull);
  EXPECT_EQ(HostFloats(r->direction, 16)[8], -1.0f);
  EXPECT_EQ(HostFloats(r->second, 16)[15], 16.0f);
  EXPECT_EQ(r->element.Load(), e);
}

TEST_F(Scenery, ABlendSelectorOutsideZeroToTwoLeavesTheWord) {
  for (i8 selector : {5, -1}) {
    Record(0)->alpha = 0x0000001100000044ull;
    CreateSceneryModel(0, Element(0, selector), 0, offset);
    EXPECT_EQ(Record(0)->alpha, 0x0000001100000044ull);
    // A filled draw entry marks a slot as taken, so without this the second selector's creation
    // would be refused and its check would prove nothing.
    MenuSlotTables->draws[20] = nullptr;
  }
}

// The marker's element moves by the saved spot's distance from spot 0 of group 0: x is 100 + 10 +
// 7 = 117, y is 200 + 30 - 90 = 140. The first record whose element has kind 1 takes that x and y,
// with z from CompanionPlacementZ; a second such element stays put.
TEST_F(Scenery, TheMarkerStandsAtTheSavedLocationAndItsCompanionFollows) {
  SpotTable[0]->spots[0]->position->Set(1.0f, 2.0f, 3.0f);
  SpotTable[2]->spots[5]->position->Set(11.0f, 32.0f, 43.0f);
  SpotNav->group = 2;
  SpotNav->spot = 5;
  const Ptr<SpotScreenObject> companion = Element(1);
  const Ptr<SpotScreenObject> later = Element(1);
  Record(3)->element = companion;
  Record(6)->element = later;
  const Ptr<SpotScreenObject> marker = Element(3);
  marker->position->Set(100.0f, 200.0f, 300.0f);
  CreateSceneryModel(8, marker, 0, offset);
  // (10, 30, 40) from the origin, 7 more in x and 90 less in y.
  EXPECT_EQ(HostFloats(marker->position, 3), (std::vector<float>{117.0f, 140.0f, 340.0f}));
  EXPECT_EQ(HostFloats(Record(8)->target, 3), (std::vector<float>{117.0f, 140.0f, 340.0f}));
  EXPECT_EQ(HostFloats(companion->position, 3), (std::vector<float>{117.0f, 140.0f, 55.0f}));
  EXPECT_EQ(HostFloat(later->position->x), 0.0f);
}

// No record holds a kind 1 element here, so the search finds nothing. The bytes just past the 50
// records are viewed as an element, whose z would become 55 if the placement were written there.
TEST_F(Scenery, AMarkerWithoutACompanionMovesNoOtherElement) {
  for (i32 i = 0; i < kMenuModelWidgetsB; ++i) Record(i)->element = Element(0);
  const Ptr<SpotScreenObject> beyond = (&MenuModelWidgetsB[0]).As<SpotScreenObject>(0x120 * 50);
  const Ptr<SpotScreenObject> marker = Element(3);
  CreateSceneryModel(1, marker, 0, offset);
  EXPECT_EQ(HostFloat(beyond->position->z), 0.0f);
}

// The shift is stored in the element itself, so it adds up: two creations give x = 2 * (10 + 3) =
// 26 and y = 2 * (20 - 90) = -140.
TEST_F(Scenery, ATrailStartIsShiftedByTheOffsetPairEachTimeItIsCreated) {
  offset->Set(10.0f, 20.0f, 0.0f);
  const Ptr<SpotScreenObject> start = Element(27);
  CreateSceneryModel(0, start, 0, offset);
  MenuSlotTables->draws[20] = nullptr;
  CreateSceneryModel(0, start, 0, offset);
  EXPECT_EQ(HostFloat(start->position->x), 26.0f);
  EXPECT_EQ(HostFloat(start->position->y), -140.0f);
}

// A store at slot index -1 would land in the word just before the update table, so that word must
// stay 0. Index 50 is the first past the records and must leave slot 20 empty.
TEST_F(Scenery, ATakenSlotOrARecordPastTheArrayCreatesNothing) {
  MenuSlotTables->draws[21] = MenuSlotRoutine(0x100000);
  Ptr<u32>(0x493EA0 - 4)[0] = 0;
  CreateSceneryModel(0, Element(0), 1, offset);
  EXPECT_FALSE(Ptr<u32>(0x493EA0 - 4)[0]);
  EXPECT_EQ(Record(0)->slot, -1);
  CreateSceneryModel(50, Element(0), 0, offset);
  EXPECT_FALSE(MenuSlotTables->updates[20].Load());
}

// Ties record 9 to slot 24 without a creation. The element's kind 2 is the index at which the
// tests plant their animation, and the zero widening step holds x_scale still unless a test sets
// one.
class SceneryUpdate : public Scenery {
 protected:
  SceneryUpdate() {
    r->slot = 24;
    r->element = element;
    r->widening_step = 0.0f;
  }
  // The alpha after each update from `age` on.
  std::vector<float> Alphas(i32 age, i32 frames) {
    // Only the age is set anew; the colour carries over from the previous call, so a test can jump
    // to a later age.
    r->frames = age;
    std::vector<float> alphas;
    for (i32 f = 0; f < frames; ++f) {
      UpdateSceneryModel(24);
      alphas.push_back(HostFloat(r->colour->w));
    }
    return alphas;
  }
  Ptr<SpotScreenObject> element = Element(2);
  Ptr<SceneryModel> r = Record(9);
};

// The alpha gains 3 an update from age 101: 26 updates give 78, and the next is held at the target
// 80 instead of 81. From age 250 it loses 5 an update.
TEST_F(SceneryUpdate, TheLateFadeComesInAfterAgeHundredAndGoesAtTwoFifty) {
  SceneryAnimationCases[2] = kLateFade;
  r->target_colour->w = 80.0f;
  EXPECT_EQ(Alphas(100, 1), std::vector<float>{0.0f});
  const std::vector<float> in = Alphas(101, 27);
  EXPECT_EQ(in[0], 3.0f);
  EXPECT_EQ(in[25], 78.0f);
  EXPECT_EQ(in[26], 80.0f);
  EXPECT_EQ(Alphas(249, 1), std::vector<float>{80.0f});
  const std::vector<float> out = Alphas(250, 16);
  EXPECT_EQ(out[0], 75.0f);
  EXPECT_EQ(out[14], 5.0f);
  EXPECT_EQ(out[15], 0.0f);
}

TEST_F(SceneryUpdate, TheFlashRisesToItsStartAlphaAndFallsFromAgeSixteen) {
  SceneryAnimationCases[2] = kFlash;
  r->start_colour->w = 24.0f;
  EXPECT_EQ(Alphas(0, 6), (std::vector<float>{4, 8, 12, 16, 20, 24}));
  EXPECT_EQ(Alphas(6, 10).back(), 24.0f);
  EXPECT_EQ(Alphas(16, 6), (std::vector<float>{20, 16, 12, 8, 4, 0}));
  r->colour->w = 50.0f;
  EXPECT_EQ(Alphas(3, 1), std::vector<float>{24.0f});  // a cap below takes the alpha at once
}

// Red alone ends the walk. After 99 steps green has run to 10 + 99 * 2 = 208, well past its target
// of 50; when red reaches 100 all four components take their targets at once.
TEST_F(SceneryUpdate, TheColourWalksByItsStepsUntilRedReachesTheTarget) {
  SceneryAnimationCases[2] = kWalk;
  r->colour->Set(0.0f, 10.0f, 20.0f, 30.0f);
  r->colour_step->Set(1.0f, 2.0f, 0.0f, -1.0f);
  r->target_colour->Set(100.0f, 50.0f, 60.0f, 70.0f);
  Alphas(281, 99);
  EXPECT_EQ(HostFloats(r->colour), (std::vector<float>{99.0f, 208.0f, 20.0f, -69.0f}));
  Alphas(400, 1);
  EXPECT_EQ(HostFloats(r->colour), (std::vector<float>{100.0f, 50.0f, 60.0f, 70.0f}));

  SceneryAnimationCases[2] = kDelayedWalk;
  r->colour->Set(0.0f, 0.0f, 0.0f, 0.0f);
  r->start_colour->w = 40.0f;
  EXPECT_EQ(Alphas(14, 1), std::vector<float>{0.0f});
  EXPECT_EQ(Alphas(15, 1), std::vector<float>{4.0f});
}

// Thirty steps of 80 / 30 use up the alpha, with the 0.001 bound leaving room for rounding, and
// the finished flag comes one frame later.
TEST_F(SceneryUpdate, WhileClosingTheModelFadesAndFinishesInThe31stFrame) {
  SceneryAnimationCases[2] = kFlash;
  MenuLeaveRequest = 1;
  r->colour->w = 80.0f;
  r->alpha_step = 80.0f / 30.0f;
  for (i32 f = 1; f <= 30; ++f) {
    UpdateSceneryModel(24);
    EXPECT_EQ(r->finished, 0) << f;
  }
  EXPECT_LT(HostFloat(r->colour->w), 0.001f);
  UpdateSceneryModel(24);
  EXPECT_EQ(r->finished, 1);
  EXPECT_EQ(r->exit_frames, 31);
}

// The first update would give 0.95 + 0.06 = 1.01 and is held at 1. In the second the factor scales
// the step before it is added: 0.5 + 0.2 * 0.5 = 0.6.
TEST_F(SceneryUpdate, TheModelWidensToFullAndItsAgeStopsAt100000) {
  SceneryAnimationCases[2] = 0x223AF4;
  r->x_scale = 0.95f;
  r->widening_step = 0.06f;
  r->frames = 100000;
  UpdateSceneryModel(24);
  EXPECT_EQ(HostFloat(r->x_scale), 1.0f);
  EXPECT_EQ(r->frames, 100000);
  r->x_scale = 0.5f;
  SceneryWideningFactor = 0.5f;
  r->widening_step = 0.2f;
  r->frames = 99999;
  UpdateSceneryModel(24);
  EXPECT_NEAR(HostFloat(r->x_scale), 0.6f, 1e-6f);
  EXPECT_EQ(r->frames, 100000);
}

TEST_F(SceneryUpdate, ATypeOutsideTheTableRunsNoAnimation) {
  element->kind = 30;
  r->colour->w = 10.0f;
  Alphas(0, 1);
  EXPECT_EQ(HostFloat(r->colour->w), 10.0f);
  EXPECT_EQ(r->frames, 1);
}

}  // namespace
}  // namespace lifted
