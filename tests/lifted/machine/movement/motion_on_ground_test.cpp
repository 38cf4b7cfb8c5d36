// A machine's move of one frame over a made-up floor, through the real collision queries and
// triangle tests: it falls onto the floor and lands, and standing on it, it stays.

#include "lifted/collision/pass/routines.h"
#include "lifted/collision/queries/mesh_fixture.h"
#include "lifted/collision/queries/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/movement/tuning.h"
#include "lifted/records/machine.h"
#include "lifted/script/interpreter/routines.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;
using V = std::vector<float>;

constexpr double kFloorY = 50;
constexpr i16 kLandingScript = 7;
constexpr u16 kStanding = 0, kFalling = 8, kLanded = 9, kLandedHard = 10;

class MotionOnGround : public MeshTest {
 public:
  MotionOnGround() {
    StubPending();
    Stub(PlayMachineSoundFwd);

    // A square floor 20 wide at y = 50, as one strip of two triangles: the first covers
    // x + z <= 0, the second x + z >= 0. Its list of objects near it names itself first.
    floor =
        NewObject({{-10, kFloorY, -10}, {10, kFloorY, -10}, {-10, kFloorY, 10}, {10, kFloorY, 10}},
                  {{.vertices = {0, 1, 2, 3}}});
    const Ptr<CollisionMesh> mesh = floor->mesh;
    mesh->probe_enable = 1;
    mesh->move_enable = 1;
    floor->lowest_y = GuestFloat(kFloorY);
    floor->highest_y = GuestFloat(kFloorY);
    PlantFloats(floor->draw_record.Load()->position, {0, kFloorY, 0, 1});
    floor->draw_record.Load()->radius = GuestFloat(15);
    floor->info = New<u8>(0x80).As<ObjectInfoRecord>();
    floor->info.Load()->landing_script = kLandingScript;
    const Ptr<ReceiverNode> node = New<ReceiverNode>();
    node->object = floor;
    floor->receivers = node;

    // The one machine, 8 high with a radius of 2, in the area.
    MachineCount = 1;
    CurrentMission = New<u8>(0x10).As<MissionHeader>();
    machine->player = 0;
    machine->object = &MachineObjects[0];
    machine->object.Load()->ground = floor;
    machine->height = GuestFloat(8);
    machine->radius = GuestFloat(2);
    machine->support_probe_lift = GuestFloat(1);
    machine->state_table = table;
    table[kFalling]->flags = 1;  // airborne
    CurrentMachine = machine;
    machine->spec->hard_landing_speed = GuestFloat(10);
    machine->spec->fall_speed = GuestFloat(30);

    MoveQueryLift = GuestFloat(0.5);
    LostDistanceBraking = GuestFloat(0.25);
    FitAllowance = GuestFloat(0.125);
    NoFitStandingDrop = GuestFloat(3);
    NoFitGroundDrop = GuestFloat(5);
    DropQueryLift = GuestFloat(2);
    GroundQueryHeight = GuestFloat(10);
    NoGroundDrop = GuestFloat(100);
    StandingRadiusMargin = GuestFloat(0.5);
    StandingQueryHeight = GuestFloat(100);
    MachineTopMargin = GuestFloat(0.5);
    MoveRadiusMargin = GuestFloat(0.5);
    MoveQueryHeight = GuestFloat(20);
    MoveMachineQueryHeight = GuestFloat(20);
    PlantFloats(Ptr<F32>(0x4D729C), {0.25});  // how far beyond its reach the ceiling probe starts
    LightLandingTolerance = GuestFloat(1);
    HardLandingDamping = GuestFloat(0.5);
    // The column tests take a plane only from this far beyond the query point on, so that the
    // floor a machine stands on is not taken for its ceiling.
    PlantFloats(Ptr<F32>(0x4D9520), {0.01, 0.01});
  }

  void Place(u16 state, const V& position, const V& velocity) {
    machine->state = state;
    machine->state_descriptor = table + state;
    machine->state_flags = table[state]->flags;
    PlantFloats(machine->position, {position[0], position[1], position[2], 1});
    PlantFloats(machine->previous_position, {position[0], position[1], position[2], 1});
    PlantFloats(machine->velocity, {velocity[0], velocity[1], velocity[2], 0});
  }

  Ptr<MachineRecord> machine = PlayerRecords[0];
  Ptr<MachineStateDescriptor> table = New<MachineStateDescriptor>(20);
  Ptr<ObjectRecord> floor;
};

// Three units a frame from 10 above the floor: 43, 46, then 49, which is within 3 of the floor
// and so no fall, but not yet on it; the next frame's 52 is set onto the floor at 50.
TEST_F(MotionOnGround, AFallingMachineDropsOntoTheFloorAndLands) {
  const auto& scripts = Stub(StartScriptThread);
  Place(kFalling, {4, 40, 5}, {1, 3, -1});
  std::vector<V> positions;
  std::vector<u16> states;
  std::vector<size_t> landing_scripts;
  for (i32 frame = 0; frame < 4; ++frame) {
    StepMachineMotion(machine);
    positions.push_back(HostFloats(machine->position));
    states.push_back(machine->state);
    landing_scripts.push_back(scripts.size());
  }
  EXPECT_THAT(positions,
              ElementsAre(V{5, 43, 4, 1}, V{6, 46, 3, 1}, V{7, 49, 2, 1}, V{8, 50, 1, 1}));
  EXPECT_THAT(states, ElementsAre(kFalling, kFalling, kFalling, kLanded));
  EXPECT_THAT(landing_scripts, ElementsAre(0, 0, 0, 1));
  // Only the landing stops the fall; a slow one keeps the horizontal speed.
  EXPECT_THAT(HostFloats(machine->velocity), ElementsAre(1, 0, -1, 0));
  EXPECT_EQ(machine->action_events & 0x180, 0x180);
  EXPECT_EQ(HostFloat(machine->support_y), kFloorY);
  EXPECT_EQ(machine->object.Load()->ground, floor);
  EXPECT_THAT(scripts, ElementsAre(FieldsAre(kLandingScript, floor)));
}

TEST_F(MotionOnGround, AFallFasterThanTheThresholdLandsHard) {
  Place(kFalling, {3, 44, 3}, {1, 12, -1});
  StepMachineMotion(machine);
  EXPECT_THAT(HostFloats(machine->position), ElementsAre(4, 50, 2, 1));
  EXPECT_EQ(machine->state, kLandedHard);
  EXPECT_THAT(HostFloats(machine->velocity), ElementsAre(0.5, 0, -0.5, 0));
}

TEST_F(MotionOnGround, AMachineOnTheFloorStaysOnIt) {
  struct Case {
    V position, velocity, end;
  };
  const Case cases[] = {
      {{-4, 50, -5}, {0, 0, 0}, {-4, 50, -5, 1}},  // over the first triangle
      {{4, 50, 5}, {1, 0, -1}, {6, 50, 3, 1}},     // walking over the second
      {{4, 49.5, 5}, {0, 0, 0}, {4, 50, 5, 1}},    // within 1 above it: set onto it
  };
  for (const Case& c : cases) {
    Place(kStanding, c.position, c.velocity);
    for (i32 frame = 0; frame < 2; ++frame) StepMachineMotion(machine);
    EXPECT_THAT(HostFloats(machine->position), ElementsAreArray(c.end)) << c.position[0];
    EXPECT_EQ(machine->state, kStanding);
    EXPECT_EQ(HostFloat(machine->velocity->y), 0.0f);
    EXPECT_EQ(HostFloat(machine->support_y), kFloorY);
    // Nothing overhead: the ceiling is the machine query's full reach above its feet.
    EXPECT_EQ(HostFloat(machine->carried_y_offset), 20.0f);
    EXPECT_EQ(machine->object.Load()->ground, floor);
  }
}

}  // namespace
}  // namespace lifted
