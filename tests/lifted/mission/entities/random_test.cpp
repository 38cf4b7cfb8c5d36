// Random values: the draws each routine takes and what it makes of their low bits.
#include "entity_fixture.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/tables.h"
#include "lifted/script/interpreter/routines.h"

namespace lifted {
namespace {

// Each test puts the draws it wants into queued, and the stub hands them out front first. An empty
// queue yields 0 instead of failing, so a surplus draw shows in the size of draws.
struct Random : EntityFixture {
  Random() {
    draws = &Stub(RandomNext, [this] {
      const i32 next = queued.empty() ? 0 : queued.front();
      if (!queued.empty()) queued.erase(queued.begin());
      return next;
    });
  }
  std::vector<i32> queued;
  const Calls<>* draws;
};

TEST_F(Random, IntegersUseTheLow16BitsAndTheProductWrapsBeforeTheDivision) {
  // The result is lowest plus span times the low 16 bits, divided by 0xFFFF and cut toward zero.
  // For 20, 10 and 0x8000, -10 * 32768 / 65535 cuts to -5, which gives 15.
  struct Case {
    i32 lowest, highest, draw, result;
  } cases[] = {
      {10, 20, 0x7FFF0000, 10},
      {10, 20, 0x1234FFFF, 20},
      {5, 5, 0xFFFF, 5},
      {20, 10, 0xFFFF, 10},
      {20, 10, 0x8000, 15},
      {-7, 7, 0x8000, 0},
      // 0x10000 * 0xFFFF wraps to -0x10000; divided by 0xFFFF that is -1.
      {0, 0x10000, 0xFFFF, -1},
  };
  for (const Case& c : cases) {
    queued = {c.draw};
    EXPECT_EQ(RandomIntInRange(c.lowest, c.highest), c.result) << c.lowest << " " << c.highest;
  }
  EXPECT_EQ(draws->size(), std::size(cases));
}

TEST_F(Random, FloatsPointsAndDirectionsDrawInTheirOrder) {
  RandomFloatScale = GuestFloat(4.0);
  // The low 16 bits are 2, so the result is 10 + (2 - 10) * 2 / 4 = 6.
  queued = {0x10002};
  EXPECT_EQ(EntityRandomFloatInRange(GuestFloat(10.0), GuestFloat(2.0)), GuestFloat(6.0));

  RandomPointScale = GuestFloat(4.0);
  const Ptr<Vec4> point = NewVector(9, 9, 9, 9);
  // One draw per axis, in the order x, y, z: y is 8 * 2 / 4 = 4. w comes out as 1 although both
  // corners hold 5.
  queued = {1, 2, 4};
  RandomPointInBox(point, NewVector(0, 0, 0, 5), NewVector(8, 8, 8, 5));
  EXPECT_THAT(HostFloats(point), ElementsAre(2, 4, 8, 1));

  SineTable[0x123] = GuestFloat(0.5);          // sine of the pitch step
  SineTable[0x123 + 1024] = GuestFloat(0.25);  // its cosine
  SineTable[0x456] = GuestFloat(0.75);         // sine of the heading step
  SineTable[0x456 + 1024] = GuestFloat(-1.0);  // its cosine
  // Pitch is drawn before heading: x = 8 * 0.25 * 0.75, y = -8 * 0.5, z = 8 * 0.25 * -1.
  queued = {0x7000F123, 0x456};
  const Ptr<Vec4> direction = NewVector(0, 0, 0, 0);
  RandomDirection(direction, GuestFloat(8.0));
  EXPECT_THAT(HostFloats(direction), ElementsAre(1.5, -4, -2, 1));
  EXPECT_EQ(draws->size(), 6u);
}

TEST_F(Random, TheScriptLinksAnEntityToAnObjectAndAMissingEntityStillResolves) {
  const auto& resolves = Stub(ResolveObjectRef, [this](i32, i32) { return Object(2); });
  EXPECT_EQ(LinkMissionEntityObject(1, 3, 4), Object(2));
  EXPECT_EQ(Entity(1)->assigned_target, Object(2));
  // Row kRows is past the table, so there is no entity to link, yet the reference is resolved and
  // its object returned.
  EXPECT_EQ(LinkMissionEntityObject(kRows, 1, 2), Object(2));
  EXPECT_THAT(resolves, ElementsAre(FieldsAre(3, 4), FieldsAre(1, 2)));
}

}  // namespace
}  // namespace lifted
