// A segment against a triangle, a sphere against a segment, the segment's broad-phase test and
// the upright cylinder tests, each answering through the work area in the scratchpad.

#include "lifted/collision/pass/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;

struct Segments : GameTest {
  Segments() {
    PlantFloats(Ptr<void>(0x4D7318), {-0.001, 0.001});  // the parallel band
    PlantFloats(Ptr<void>(0x4D9514), {0});              // the lower bound
    PlantFloats(work->contact, {-1, -1, -1, -1});
  }

  void Place(Ptr<Vec4> at, std::vector<double> values) { PlantFloats(at, values); }

  const Ptr<CollisionWork> work = QueryWork();
  // Flat at y = 0: corner 1 at the origin, the others 2 along z and along x.
  const Ptr<Vec4> corner0 = NewVector(0, 0, 2), corner1 = NewVector(0, 0, 0),
                  corner2 = NewVector(2, 0, 0);
  const Ptr<Vec4> start = NewVector(0, 0, 0, 7), direction = NewVector(0, 0, 0, 0);
};

TEST_F(Segments, ASegmentHitsTheTriangleFromEitherSideWithinItsLengthAndEdges) {
  struct Case {
    std::vector<double> start, direction;
    double length;
    bool hit;
    double parameter;  // -1: left as it was
  } cases[] = {
      {{0.5, 5, 0.5}, {0, -1, 0}, 10, true, 5},     // from above
      {{0.5, -5, 0.5}, {0, 1, 0}, 10, true, 5},     // from below: no side is tested
      {{0.5, 5, 0.5}, {0, -1, 0}, 5, true, 5},      // the plane at the segment's very end
      {{0.5, 5, 0.5}, {0, -1, 0}, 4.9, false, -1},  // short of the plane
      {{0.5, -1, 0.5}, {0, -1, 0}, 10, false, -1},  // the plane behind the start
      {{0.5, 0, 0.5}, {0, -1, 0}, 10, true, 0},     // t on the lower bound
      {{1, 5, 1}, {0, -1, 0}, 10, true, 5},         // on the edge from corner 0 to corner 2
      {{1.5, 5, 1.5}, {0, -1, 0}, 10, false, 5},    // beyond it: the crossing is kept
      {{-0.5, 5, 0.5}, {0, -1, 0}, 10, false, 5},   // on the far side of corner 1's edge
      {{0.5, 5, 0.5}, {1, 0, 0}, 10, false, -1},    // parallel to the plane
  };
  for (const Case& c : cases) {
    Place(start, c.start);
    Place(direction, c.direction);
    work->distance = GuestFloat(-1);
    work->hit = 5;
    TestSegmentAgainstTriangle(corner0, corner1, corner2, start, direction, GuestFloat(c.length));
    const std::string at = testing::PrintToString(c.start) + testing::PrintToString(c.direction);
    EXPECT_EQ(work->hit, c.hit ? 1 : 0) << at;
    EXPECT_EQ(HostFloat(work->distance), c.parameter) << at;
    if (c.hit) {
      const float t = static_cast<float>(c.parameter);
      EXPECT_THAT(HostFloats(work->contact, 3),
                  ElementsAre(c.start[0] + c.direction[0] * t, c.start[1] + c.direction[1] * t,
                              c.start[2] + c.direction[2] * t))
          << at;
    }
  }
}

TEST_F(Segments, TheParallelBandIsOpenAndScalesWithTheTrianglesArea) {
  // The unnormalised normal is (0, 4, 0): a direction of y 0.00025 gives 0.001, the band's edge.
  Place(start, {0.5, -0.001, 0.5});
  Place(direction, {0, 0.00025, 0});
  TestSegmentAgainstTriangle(corner0, corner1, corner2, start, direction, GuestFloat(10));
  EXPECT_EQ(work->hit, 1);
  EXPECT_EQ(HostFloat(work->distance), 4);
  Place(direction, {0, 0.0002, 0});
  TestSegmentAgainstTriangle(corner0, corner1, corner2, start, direction, GuestFloat(10));
  EXPECT_EQ(work->hit, 0);
  EXPECT_EQ(HostFloat(work->distance), 4);
}

TEST_F(Segments, VerticalSegmentsHitTheTriangleInTheHorizontalPlaneFromEitherWinding) {
  PlantFloats(Ptr<void>(0x4D7320), {-0.001, 0.001, -0.001, 0.001});  // both parallel bands
  PlantFloats(Ptr<void>(0x4D9518), {0, 0});                          // both lower bounds
  struct Case {
    bool upward, reversed;
    std::vector<double> start;
    double length;
    bool hit;
    double parameter;  // -1: left as it was
  } cases[] = {
      {true, false, {0.5, -5, 0.5}, 10, true, 5},   {true, true, {0.5, -5, 0.5}, 5, true, 5},
      {true, false, {0.5, -5, 0.5}, 4, false, -1},  {true, false, {0.5, 5, 0.5}, 10, false, -1},
      {true, false, {1, -5, 1}, 10, true, 5},       {true, false, {1.5, -5, 1.5}, 10, false, 5},
      {false, false, {0.5, 5, 0.5}, 10, true, 5},   {false, true, {0.5, 5, 0.5}, 10, true, 5},
      {false, false, {0.5, 0, 0.5}, 10, true, 0},   {false, false, {0.5, -1, 0.5}, 10, false, -1},
      {false, false, {0.5, 5, -0.1}, 10, false, 5},
  };
  for (const Case& c : cases) {
    Place(start, c.start);
    PlantFloats(work->contact, {-1, -1, -1, -1});
    work->distance = GuestFloat(-1);
    work->height = GuestFloat(c.length);
    const Ptr<Vec4> first = c.reversed ? corner2 : corner0, last = c.reversed ? corner0 : corner2;
    if (c.upward) {
      TestUpwardSegmentAgainstTriangle(first, corner1, last, start);
    } else {
      TestDownwardSegmentAgainstTriangle(first, corner1, last, start);
    }
    const std::string at = testing::PrintToString(c.start) + (c.upward ? " up" : " down");
    EXPECT_EQ(work->hit, c.hit ? 1 : 0) << at;
    EXPECT_EQ(HostFloat(work->distance), c.parameter) << at;
    // Up, only the height of the hit is left; down, the whole point.
    const std::vector<double> expected = !c.hit ? std::vector<double>{-1, -1, -1}
                                         : c.upward
                                             ? std::vector<double>{-1, 0, -1}
                                             : std::vector<double>{c.start[0], 0, c.start[2]};
    EXPECT_THAT(HostFloats(work->contact, 3), ElementsAreArray(expected)) << at;
  }
}

TEST_F(Segments, ASphereMeetsASegmentAtItsStartItsEndOrAlongItsLine) {
  Place(start, {0, 0, 0, 7});
  Place(direction, {1, 0, 0, 0});
  struct Case {
    std::vector<double> centre, contact;  // empty: no contact
  } cases[] = {
      {{-0.5, 0, 0}, {0, 0, 0, 7}},   // behind the start, within reach of it
      {{10.5, 0, 0}, {10, 0, 0, 7}},  // beyond the end: the end keeps the start's w
      {{5, 0.5, 0}, {5, 0, 0, 7}},    // beside the line
      {{5, 1, 0}, {}},                // exactly at the radius
      {{-2, 0.5, 0}, {-2, 0, 0, 7}},  // the line's point before the start counts
      {{12, 0.5, 0}, {12, 0, 0, 7}},  // and the one beyond the end
      {{5, 3, 0}, {}},
  };
  for (const Case& c : cases) {
    PlantFloats(work->contact, {-1, -1, -1, -1});
    const Ptr<Vec4> centre = NewVector(c.centre[0], c.centre[1], c.centre[2]);
    EXPECT_EQ(TestSphereAgainstSegment(centre, start, direction, GuestFloat(1), GuestFloat(10)), 1);
    EXPECT_EQ(work->hit, c.contact.empty() ? 0 : 1) << testing::PrintToString(c.centre);
    const std::vector<double> expected =
        c.contact.empty() ? std::vector<double>{-1, -1, -1, -1} : c.contact;
    EXPECT_THAT(HostFloats(work->contact), ElementsAreArray(expected))
        << testing::PrintToString(c.centre);
  }
}

TEST_F(Segments, TheBroadPhaseAnswersNearForTheLineAndRecordsOnlyAnEndWithinReach) {
  Place(start, {0, 0, 0, 7});
  Place(direction, {1, 0, 0, 0});
  struct Case {
    std::vector<double> centre;
    i32 outside;
    std::vector<double> contact;  // empty: left as it was
  } cases[] = {
      {{-0.5, 0, 0}, 0, {0, 0, 0, 7}},
      {{10.5, 0, 0}, 0, {10, 0, 0, 7}},
      {{5, 0.5, 0}, 0, {}},
      {{5, 1, 0}, 1, {}},     // at the radius from the line
      {{-2, 0.5, 0}, 0, {}},  // the line behind the start still counts
      {{-1, 0, 0}, 0, {}},    // exactly the radius behind the start: the line decides
      {{12, 0.5, 0}, 0, {}},
      {{5, 3, 0}, 1, {}},
  };
  for (const Case& c : cases) {
    PlantFloats(work->contact, {-1, -1, -1, -1});
    const Ptr<Vec4> centre = NewVector(c.centre[0], c.centre[1], c.centre[2]);
    EXPECT_EQ(OutsideSegmentRadius(centre, start, direction, GuestFloat(1), GuestFloat(10)),
              c.outside)
        << testing::PrintToString(c.centre);
    const std::vector<double> expected =
        c.contact.empty() ? std::vector<double>{-1, -1, -1, -1} : c.contact;
    EXPECT_THAT(HostFloats(work->contact), ElementsAreArray(expected))
        << testing::PrintToString(c.centre);
  }
}

TEST_F(Segments, UprightCylindersTouchWhereTheirSpansAndCirclesOverlap) {
  const Ptr<Vec4> first = NewVector(0, 10, 0);  // radius 1, from y 5 to 10
  struct Case {
    std::vector<double> second;  // radius 1, height 4
    i32 result;
    std::vector<double> contact;  // x, y, z; empty: not written
  } cases[] = {
      {{1, 8, 0}, 1, {0, 10, 0}},    // the second's wall, at the first one's top
      {{1, 4, 0}, 0, {0, 5, 0}},     // below: the first one's bottom
      {{1, 5, 0}, 1, {0, 10, 0}},    // the spans touch
      {{0, 18, -1}, 0, {0, 14, 0}},  // above: the second one's bottom
      {{-1, 14, 0}, 1, {0, 10, 0}},  // the other span touches
      {{0, 8, 0}, 1, {0, 10, 0}},    // on one axis
      {{2, 8, 0}, 0, {}},            // the circles only touch
  };
  for (const Case& c : cases) {
    PlantFloats(work->contact, {-1, -1, -1, -1});
    work->hit = 1;
    const Ptr<Vec4> second = NewVector(c.second[0], c.second[1], c.second[2]);
    TestCylinderOverlap(first, second, GuestFloat(1), GuestFloat(5), GuestFloat(1), GuestFloat(4));
    EXPECT_EQ(work->hit, c.result) << testing::PrintToString(c.second);
    const std::vector<double> expected =
        c.contact.empty() ? std::vector<double>{-1, -1, -1} : c.contact;
    EXPECT_THAT(HostFloats(work->contact, 3), ElementsAreArray(expected))
        << testing::PrintToString(c.second);
  }
}

TEST_F(Segments, APointInsideACylinderSetsTheResultAndAMissLeavesIt) {
  const Ptr<Vec4> reference = NewVector(0, 10, 0);
  struct Case {
    std::vector<double> point;
    i32 before, after;
  } cases[] = {
      {{0.5, 8, 0.5}, 0, 1},  {{0.5, 10, 0}, 0, 1},  {{0.5, 5, 0}, 0, 1},
      {{0.5, 10.5, 0}, 1, 1}, {{0.5, 4.5, 0}, 0, 0}, {{1, 8, 0}, 0, 0},  // 1 is the squared radius
  };
  for (const Case& c : cases) {
    work->hit = c.before;
    const Ptr<Vec4> point = NewVector(c.point[0], c.point[1], c.point[2]);
    TestPointInCylinder(point, reference, GuestFloat(1), GuestFloat(5));
    EXPECT_EQ(work->hit, c.after) << testing::PrintToString(c.point);
  }
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

TEST_F(Segments, AColumnOutsideATrianglesWidenedBoxPassesItBy) {
  // The box of these corners is (0, 0, 0) to (4, 4, 4); the radius 1 widens it in x and z.
  const Ptr<Vec4> a = NewVector(0, 0, 0), b = NewVector(4, 2, 0), c = NewVector(0, 4, 4);
  work->radius = GuestFloat(1);
  struct Case {
    bool by_height;
    std::vector<double> query;
    double top_or_height;  // the column's end above, or its height below
    i32 outside;
  } cases[] = {
      {false, {2, 1, 2}, 3, 0},   {false, {-1, 1, 2}, 3, 0},    {false, {-1.5, 1, 2}, 3, 1},
      {false, {2, 1, 5.5}, 3, 1}, {false, {5.5, 1, 2}, 3, 1},   {false, {2, 1, -1.5}, 3, 1},
      {false, {2, 5, 2}, 6, 1},   {false, {2, -3, 2}, -0.5, 1}, {false, {2, -3, 2}, 0, 0},
      {true, {2, 1, 2}, 2, 0},    {true, {2, -0.5, 2}, 2, 1},   {true, {2, 6, 2}, 2, 0},
      {true, {2, 6, 2}, 1.5, 1},  {true, {5, 1, 2}, 2, 0},      {true, {5.5, 1, 2}, 2, 1},
      {true, {-1.5, 1, 2}, 2, 1}, {true, {2, 1, -1.5}, 2, 1},   {true, {2, 1, 5.5}, 2, 1},
  };
  for (const Case& k : cases) {
    Place(work->position, k.query);
    work->limit = GuestFloat(k.top_or_height);
    work->height = GuestFloat(k.top_or_height);
    const i32 outside =
        k.by_height ? OutsideTriangleBoxByHeight(a, b, c) : OutsideTriangleBox(a, b, c);
    EXPECT_EQ(outside, k.outside) << testing::PrintToString(k.query) << k.by_height;
    EXPECT_THAT(HostFloats(work->box_min, 3), ElementsAre(-1, 0, -1));
    EXPECT_THAT(HostFloats(work->box_max, 3), ElementsAre(5, 4, 5));
  }
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

TEST_F(Segments, ASphereTouchesATriangleInsideOrThroughTheEdgesBeyondTheFarOne) {
  PlantFloats(Ptr<void>(0x4D950C), {0});  // the least weight inside
  struct Case {
    std::vector<double> centre;
    std::vector<double> contact;  // empty: none
  } cases[] = {
      {{0.5, 0.5, 0.5, 3}, {0.5, 0, 0.5, 3}},  // over the inside: the centre dropped on the plane
      {{0.5, -1, 0.5, 3}, {0.5, 0, 0.5, 3}},   // exactly the radius from the plane
      {{0.5, 1.5, 0.5, 3}, {}},                // too far from the plane
      {{1.5, 0.5, 1.5, 3}, {1, 0, 1, 1}},      // beyond the far edge and near it: w of its start
      {{2.5, 0.5, 2.5, 3}, {}},                // beyond it, and far
      {{-0.5, 0.5, 0.5, 3}, {}},               // beyond another edge, though within reach of it
  };
  for (const Case& c : cases) {
    PlantFloats(work->contact, {-1, -1, -1, -1});
    PlantFloats(work->normal, {-1, -1, -1, -1});
    work->distance = GuestFloat(-7);
    const Ptr<Vec4> centre = NewVector(c.centre[0], c.centre[1], c.centre[2], c.centre[3]);
    TestSphereAgainstTriangle(corner0, corner1, corner2, centre, GuestFloat(1));
    const std::string at = testing::PrintToString(c.centre);
    EXPECT_EQ(work->hit, c.contact.empty() ? 0 : 1) << at;
    EXPECT_THAT(HostFloats(work->normal, 3), ElementsAre(0, 1, 0)) << at;
    if (c.contact.empty()) {
      if (c.centre[1] == 1.5) EXPECT_EQ(HostFloat(work->distance), -7);
      continue;
    }
    const std::vector<float> contact = HostFloats(work->contact);
    for (u32 i = 0; i < 4; ++i) EXPECT_NEAR(contact[i], c.contact[i], 1e-5) << at << i;
  }
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

TEST_F(Segments, ACylindersSideMeetsATriangleByALevelRayOrByTheNearestEdge) {
  PlantFloats(Ptr<void>(0x4D7308), {-0.1, 0.1, -0.01, 0.01});  // steep faces, upright edges
  PlantFloats(Ptr<void>(0x4D9510), {0});
  const Ptr<Vec4> wall[] = {NewVector(2, -10, -10), NewVector(2, 10, -10), NewVector(2, -10, 10)};
  const Ptr<Vec4> floor[] = {NewVector(-10, 0, -10), NewVector(10, 0, -10), NewVector(-10, 0, 10)};
  // Upright at x 2, from z 1 to 3 and y 0 to 10, with an upright edge at z 1.
  const Ptr<Vec4> post[] = {NewVector(2, 0, 1), NewVector(2, 10, 1), NewVector(2, 0, 3)};
  struct Case {
    const Ptr<Vec4>* triangle;
    std::vector<double> top;
    double radius, height;
    std::vector<double> contact;  // empty: none
  } cases[] = {
      {wall, {1, -2, -3}, 1.5, 4, {2, -2, -3}},  // the ray from the top reaches the wall
      {wall, {0, -2, -3}, 1.5, 4, {}},           // the wall lies beyond the radius
      {floor, {0, 10, -3}, 1.5, 4, {}},          // all of it below the bottom
      {post, {1, 8, 0}, 1.5, 6, {2, 8, 1}},      // the rays pass by; the edge at the top's height
      {post, {1, 8, 0}, 1.2, 6, {}},
  };
  for (const Case& c : cases) {
    PlantFloats(work->contact, {-1, -1, -1, -1});
    work->hit = 5;
    const Ptr<Vec4> top = NewVector(c.top[0], c.top[1], c.top[2]);
    TestCylinderAgainstTriangle(c.triangle[0], c.triangle[1], c.triangle[2], top,
                                GuestFloat(c.radius), GuestFloat(c.height));
    const std::string at = testing::PrintToString(c.top) + testing::PrintToString(c.radius);
    EXPECT_EQ(work->hit, c.contact.empty() ? 0 : 1) << at;
    EXPECT_THAT(HostFloats(work->contact, 3),
                ElementsAreArray(c.contact.empty() ? std::vector<double>{-1, -1, -1} : c.contact))
        << at;
  }
  // The quick reciprocal root leaves the normal a little short.
  EXPECT_THAT(HostFloats(work->normal, 3), ElementsAre(testing::FloatNear(-1, 1e-6), 0, 0));
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

TEST_F(Segments, AColumnStandsOnATriangleOverItsInsideItsEdgeOrASlope) {
  PlantFloats(Ptr<void>(0x4D7330), {0.0001, -10, 10, 0.1, 0.9});  // normal y, slopes
  PlantFloats(Ptr<void>(0x4D7344), {0.01, -0.01, 0.01, -0.01, 10, 100, 0.01, -0.01});
  PlantFloats(Ptr<void>(0x4D9520), {0});
  work->radius = GuestFloat(1);
  work->radius_squared = GuestFloat(1);
  work->height = GuestFloat(4);
  // Level at y 2 over x + z <= 0 within the square of 5; and a ramp of y = x over the same.
  const Ptr<Vec4> level[] = {NewVector(-5, 2, -5), NewVector(5, 2, -5), NewVector(-5, 2, 5)};
  const Ptr<Vec4> ramp[] = {NewVector(-5, -5, -5), NewVector(5, 5, -5), NewVector(-5, -5, 5)};
  const Ptr<Vec4> upright[] = {NewVector(0, 0, 0), NewVector(0, 5, 0), NewVector(0, 0, 5)};
  struct Case {
    const Ptr<Vec4>* triangle;
    std::vector<double> position;
    i32 result;
    double height;     // the contact's y; NAN: left as it was
    double parameter;  // the plane's height over the position; NAN: left as it was
  } cases[] = {
      {level, {-1, 0, -1}, 1, 2, 2},      // over the inside
      {level, {0.5, 0, 0.5}, 1, 2, 2},    // beyond the long edge, within the radius of it
      {level, {2, 0, 2}, 0, NAN, 2},      // beyond it, and far
      {level, {-5.5, 0, -5.5}, 1, 2, 2},  // near a corner only
      {level, {-1, 3, -1}, 0, NAN, -1},   // over the plane
      {upright, {0, 0, 0}, 0, NAN, NAN},  // an upright triangle is never stood on
      {ramp, {-2, -3, -1}, 1, -3, 1},     // the cast toward the slope
  };
  for (const Case& c : cases) {
    PlantFloats(work->contact, {-7, -7, -7, -7});
    work->distance = GuestFloat(-7);
    Place(work->position, c.position);
    TestColumnAgainstTriangle(c.triangle[0], c.triangle[1], c.triangle[2], work->position);
    const std::string at = testing::PrintToString(c.position);
    EXPECT_EQ(work->hit, c.result) << at;
    EXPECT_NEAR(HostFloat(work->contact->y), std::isnan(c.height) ? -7 : c.height, 1e-5) << at;
    EXPECT_NEAR(HostFloat(work->distance), std::isnan(c.parameter) ? -7 : c.parameter, 1e-5) << at;
  }
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

TEST_F(Segments, AHangingColumnFindsTheFloorUnderItOrTheHighestPointOfASlope) {
  PlantFloats(Ptr<void>(0x4D7364),
              {0.0001, 0.5, -10, 0.1, 0.9, 0.01, -0.01, 0.01, -0.01, 10, -100, 0.01, -0.01});
  PlantFloats(Ptr<void>(0x4D9524), {0});
  work->radius = GuestFloat(1);
  work->radius_squared = GuestFloat(1);
  work->height = GuestFloat(4);
  const Ptr<Vec4> level[] = {NewVector(-5, 2, -5), NewVector(5, 2, -5), NewVector(-5, 2, 5)};
  const Ptr<Vec4> ramp[] = {NewVector(-5, -5, -5), NewVector(5, 5, -5), NewVector(-5, -5, 5)};
  struct Case {
    const Ptr<Vec4>* triangle;
    std::vector<double> position;
    i32 result;
    double height;  // NAN: left as it was
    double parameter;
  } cases[] = {
      {level, {-1, 5, -1}, 1, 2, 3},     // over the inside, within the column's height
      {level, {0.5, 5, 0.5}, 1, 2, 3},   // within the radius of the long edge
      {level, {2, 5, 2}, 0, NAN, 3},     // beyond it
      {level, {-1, 10, -1}, 0, NAN, 8},  // below the column's bottom, and too flat there
      {level, {-1, 1, -1}, 0, NAN, -1},  // under the plane
      {ramp, {-2, 0, -1}, 1, -1, 1},     // the slope's highest point within the radius
  };
  for (const Case& c : cases) {
    PlantFloats(work->contact, {-7, -7, -7, -7});
    Place(work->position, c.position);
    TestColumnAboveTriangle(c.triangle[0], c.triangle[1], c.triangle[2], work->position);
    const std::string at = testing::PrintToString(c.position);
    EXPECT_EQ(work->hit, c.result) << at;
    EXPECT_NEAR(HostFloat(work->contact->y), std::isnan(c.height) ? -7 : c.height, 1e-5) << at;
    EXPECT_NEAR(HostFloat(work->distance), c.parameter, 1e-5) << at;
  }
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

TEST_F(Segments, ASegmentMeetsAnObjectsCylinderByItsPathItsEndOrAsAPoint) {
  PlantFloats(Ptr<void>(0x4D7398), {-0.001, 0.001});  // short segments
  PlantFloats(Ptr<void>(0x4D9528), {0});
  const Ptr<Vec4> top = NewVector(0, 10, 0);  // radius 2, down to y 0
  struct Case {
    std::vector<double> start, direction;
    i32 result;
    std::vector<double> contact;  // empty: left as it was
    double distance;              // NAN: left as it was
  } cases[] = {
      {{-5, 11, 0}, {1, 0, 0}, 0, {}, NAN},              // above the top
      {{-5, -1, 0}, {1, 0, 0}, 0, {}, NAN},              // below the bottom
      {{-5, 5, 0}, {1, 0, 0}, 1, {0, 5, 0}, 3},          // through it: its wall, from the start
      {{-5, 5, 3}, {1, 0, 0}, 0, {}, NAN},               // past it
      {{0.5, 5, 0}, {1, 0, 0}, 1, {0, 5, 0}, 8.5},       // from inside, away from the axis
      {{0.5, 15, 0}, {0, -1, 0}, 1, {0.5, 10, 0}, NAN},  // upright: its point at the top
      {{2.5, 15, 0}, {0, -1, 0}, 0, {}, NAN},
  };
  for (const Case& c : cases) {
    PlantFloats(work->contact, {-7, -7, -7, -7});
    work->distance = GuestFloat(-7);
    Place(start, c.start);
    Place(direction, c.direction);
    TestSegmentAgainstObject(top, start, direction, GuestFloat(2), GuestFloat(10), GuestFloat(10));
    const std::string at = testing::PrintToString(c.start);
    EXPECT_EQ(work->hit, c.result) << at;
    const std::vector<double> contact =
        c.contact.empty() ? std::vector<double>{-7, -7, -7} : c.contact;
    const std::vector<float> got = HostFloats(work->contact, 3);
    for (u32 i = 0; i < 3; ++i) EXPECT_NEAR(got[i], contact[i], 1e-4) << at << i;
    EXPECT_NEAR(HostFloat(work->distance), std::isnan(c.distance) ? -7 : c.distance, 1e-4) << at;
  }
}

TEST_F(Segments, ASphereTouchesACylinderByItsSideOrAcrossAnEnd) {
  PlantFloats(Ptr<void>(0x4D952C), {0});      // below the base's height, the base end's case
  const Ptr<Vec4> base = NewVector(0, 0, 0);  // radius 5, down to y -10; the sphere's radius 2
  struct Case {
    std::vector<double> centre;
    i32 result;
  } cases[] = {
      {{6, -11, 0}, 0},  // beyond the far end, outside: only the rim away from it is tried
      {{4, -11, 0}, 1},  // beyond the far end, over its face
      {{6, -5, 0}, 1},   // beside the side
      {{7, -5, 0}, 0},   // exactly the two radii away
      {{4, 1, 0}, 1},    // over the base
      {{6, 1, 0}, 0},    // over the base's height and beside it: the side is not tried
      {{0, 2, 0}, 1},    // exactly the sphere's radius above the base
      {{0, 2.5, 0}, 0},
  };
  for (const Case& c : cases) {
    work->hit = 5;
    const Ptr<Vec4> centre = NewVector(c.centre[0], c.centre[1], c.centre[2]);
    TestSphereAgainstCylinder(base, centre, GuestFloat(5), GuestFloat(10), GuestFloat(2));
    EXPECT_EQ(work->hit, c.result) << testing::PrintToString(c.centre);
    const double dx = c.centre[0], dy = c.centre[1], dz = c.centre[2];
    EXPECT_EQ(HostFloat(work->distance), dx * dx + dy * dy + dz * dz);
  }
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

TEST_F(Segments, BesideASlopeTheColumnsTakeTheExtremeHeightOfTheEdgeWithinTheirCircle) {
  PlantFloats(Ptr<void>(0x4D7330), {0.0001, -10, 10, 0.1, 0.9});
  PlantFloats(Ptr<void>(0x4D7344), {0.01, -0.01, 0.01, -0.01, 10, 100, 0.01, -0.01});
  PlantFloats(Ptr<void>(0x4D7364),
              {0.0001, 10, -10, 0.1, 0.9, 0.01, -0.01, 0.01, -0.01, 10, -100, 0.01, -0.01});
  PlantFloats(Ptr<void>(0x4D9520), {0, 0});
  work->radius = GuestFloat(1);
  work->radius_squared = GuestFloat(1);
  work->height = GuestFloat(4);
  // The ramp y = x over x + z <= 0; the column's axis lies 0.85 beyond its long edge, where the
  // cast toward the slope passes it by. That edge runs down to the far corner at x -5.
  const Ptr<Vec4> ramp[] = {NewVector(-5, -5, -5), NewVector(5, 5, -5), NewVector(-5, -5, 5)};
  const double root = std::sqrt(1.44 - 0.88);  // where the edge's line crosses the circle
  const double near_x = -2 + (-1.2 - root) / 2, far_x = -2 + (-1.2 + root) / 2;

  Place(work->position, {-2, -3, 3.2});  // standing 1 under the slope's plane
  TestColumnAgainstTriangle(ramp[0], ramp[1], ramp[2], work->position);
  EXPECT_EQ(work->hit, 1);
  EXPECT_NEAR(HostFloat(work->contact->y), near_x, 1e-4);  // the edge's lowest point within

  Place(work->position, {-2, 0, 3.2});  // hanging 2 over it
  TestColumnAboveTriangle(ramp[0], ramp[1], ramp[2], work->position);
  EXPECT_EQ(work->hit, 1);
  EXPECT_NEAR(HostFloat(work->contact->y), far_x, 1e-4);  // and its highest

  // Farther out no edge reaches the circle: the start values stand, and nothing is touched.
  Place(work->position, {-2, -3, 4.5});
  TestColumnAgainstTriangle(ramp[0], ramp[1], ramp[2], work->position);
  EXPECT_EQ(work->hit, 0);
  EXPECT_EQ(HostFloat(work->contact->y), 100);
  Place(work->position, {-2, 0, 4.5});
  TestColumnAboveTriangle(ramp[0], ramp[1], ramp[2], work->position);
  EXPECT_EQ(work->hit, 0);
  EXPECT_EQ(HostFloat(work->contact->y), -100);
}

}  // namespace
}  // namespace lifted
