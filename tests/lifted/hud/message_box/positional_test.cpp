/*
 * Checks two pieces of spatial arithmetic: whether a point lies in an object's proximity zone, and
 * the volume, pan and pitch of a sound heard from a listener's place. The zone test works on
 * planted records. The sound test replaces the distance and heading routines with stubs that
 * return the fixture's fields, so each case sets its geometry directly and Compute returns the
 * four results as one list.
 */
#include "lifted/hud/message_box/routines.h"
#include "lifted/hud/positional_sound/routines.h"
#include "lifted/hud/proximity/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/render/objects/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// ---- The proximity zone: about a record at x 100, z 200 of radius 5, between heights 0 and 50.

class ProximityTest : public GameTest {
 protected:
  ProximityTest() {
    object->draw_record = record;
    // The record's own height is 999, far outside the zone, so the cases pass only if the heights
    // come from the object's limits of 0 and 50.
    PlantFloats(record->position, {100, 999, 200, 1});
    PlantFloats(&record->radius, {5});
    PlantFloats(&object->lowest_y, {0, 50});
  }

  i32 Test(double x, double y, double z) {
    PlantFloats(point, {x, y, z, 0});
    return TestObjectProximityZone(object, point);
  }

  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  const Ptr<ObjectDrawRecord> record = New<ObjectDrawRecord>();
  const Ptr<Vec4> point = New<Vec4>();
};

TEST_F(ProximityTest, TheZoneReachesTenBeyondTheHeightsAndThirtyBeyondTheRadius) {
  struct Case {
    double x, y, z;
    i32 expected;
  };
  // The result is 0 inside and 1 outside, and the limits themselves are outside: 50 + 10 = 60 in
  // height and 5 + 30 = 35 across. The zone is round: offsets of 25 and 25 are 35.4 away and
  // outside, while 24 and 24 are 33.9 away and inside.
  for (const Case c : {Case{100, 25, 200, 0}, Case{100, 59.9, 200, 0}, Case{100, 60, 200, 1},
                       Case{100, -9.9, 200, 0}, Case{100, -10, 200, 1}, Case{135, 25, 200, 1},
                       Case{134.9, 25, 200, 0}, Case{100, 25, 165, 1}, Case{125, 25, 225, 1},
                       Case{124, 25, 224, 0}}) {
    EXPECT_EQ(Test(c.x, c.y, c.z), c.expected) << c.x << " " << c.y << " " << c.z;
  }
}

// ---- The positioned sound

class PositionalSoundTest : public GameTest {
 protected:
  PositionalSoundTest() {
    // With a factor of 1 the stubbed headings are already degrees. The two cameras get different
    // yaws, so the pan shows which one was used.
    PlantFloats(&HeadingToDegrees, {1});
    CurrentPlayer = 1;
    PlantFloats(&CameraRecords[1]->yaw, {10});
    PlantFloats(&CameraRecords[4]->yaw, {100});
    Stub(Distance3, [this](Ptr<Vec4>, Ptr<Vec4>) { return distance; });
    Stub(HeadingTo, [this](Ptr<Vec4>, Ptr<Vec4>) { return heading; });
  }

  // The record carries the last distance, in thousandths, from one call to the next; before plants
  // it because the pitch depends on the change.
  std::vector<i32> Compute(i32 volume, double range, i32 before) {
    out->distance_milli = before;
    Local<F32> audible;
    PlantFloats(audible, {range});
    const i32 result = ComputePositionalSound(listener, source, volume, out, *audible);
    EXPECT_EQ(result, out->volume);
    return {out->volume, out->pan, out->pitch, out->distance_milli};
  }

  F32 distance = 0.0f, heading = 0.0f;
  const Ptr<Vec4> listener = New<Vec4>(), source = New<Vec4>();
  const Ptr<PositionalSoundRecord> out = New<PositionalSoundRecord>();
};

TEST_F(PositionalSoundTest, TheVolumeFadesFromTenUnitsToTheRange) {
  heading = 190.0f;  // 180 from the player's camera: straight ahead
  struct Case {
    float distance;
    double range;
    i32 volume;
  };
  // The fade runs over the 90 units from 10 to 100: at 55 half is left, 63.5, which gives 64. A
  // range of 10 leaves nothing to fade over, and the volume stays full even at 500.
  for (const Case c : {Case{5, 100, 127}, Case{55, 100, 64}, Case{100, 100, 0}, Case{500, 10, 127},
                       Case{9.5f, 100, 127}}) {
    Local<F32> d;
    PlantFloats(d, {c.distance});
    distance = *d;
    // Planting the present distance as the last one means no movement, hence the pitch of 0.
    const i32 milli = static_cast<i32>(c.distance * 1000);
    EXPECT_EQ(Compute(127, c.range, milli), std::vector<i32>({c.volume, 63, 0, milli}))
        << c.distance;
  }
}

TEST_F(PositionalSoundTest, ThePanFollowsTheAngleFromTheCameraAndThePitchTheChangeOfDistance) {
  distance = 20.0f;
  struct Case {
    float heading;
    i32 pan;
  };
  // The angle from the camera at 10: 90 is far left, 270 far right (126, held at 108).
  for (const Case c : {Case{100, 20}, Case{280, 108}, Case{190, 63}, Case{-80, 108}, Case{460, 20},
                       Case{235, 94}}) {
    Local<F32> h;
    PlantFloats(h, {c.heading});
    heading = *h;
    // The pan fits (angle - 90) * 0.7, held between 20 and 108: heading 235 is angle 225 and gives
    // 94. Headings of -80 and 460 wrap round to 270 and 90.
    EXPECT_EQ(Compute(100, 100, 20000)[1], c.pan) << c.heading;
  }
  struct Pitch {
    i32 before, pitch;
  };
  // The distance is now 20000. Coming from 18500 the sound recedes by 1500 and drops by two thirds
  // of that, 1000; coming from 21500 it nears by 1500 and rises by only two ninths, 333. Both
  // directions are held at 8191.
  for (const Pitch p : {Pitch{20000, 0}, Pitch{18500, -1000}, Pitch{21500, 333}, Pitch{60000, 8191},
                        Pitch{0, -8191}, Pitch{8000, -8000}}) {
    EXPECT_EQ(Compute(100, 100, p.before)[2], p.pitch) << p.before;
  }
  GameModeFlags->view = 2;  // the replay's camera
  Local<F32> h;
  PlantFloats(h, {280});
  heading = *h;
  // Camera record 4 with its yaw of 100 now counts: 280 - 100 = 180 is straight ahead, where the
  // player's camera gave 108.
  EXPECT_EQ(Compute(100, 100, 20000)[1], 63);
}

}  // namespace
}  // namespace lifted
