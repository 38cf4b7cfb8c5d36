// The mission on the made-up disc, entered the way the main function's mission case enters it:
// the start-up's systems brought up, the state that the menus leave (the match record, the
// mission number, the first player's profile and machine assembly), the match set up, then the
// mission's set-up and its frame loop, with the software GS.
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "boot/mission/mission_run.h"
#include "lifted/effects/pool/records.h"
#include "lifted/hud/markers/records.h"
#include "lifted/hud/message_box/records.h"
#include "lifted/hud/radar/records.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/machine/weapons/records.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/object.h"
#include "lifted/records/task.h"
#include "support/boot_disc/drawing.h"

namespace lifted {
namespace {

using testing::StartsWith;

constexpr u64 kFirstFrames = 120, kLastFrame = 2000;
constexpr i32 kMissionFrames = 1800;
constexpr u32 kSky = 0x4060A0;
// The HUD in the profile's green: its plates and gauges at half strength, its figures at full.
constexpr u32 kHudOverSky = 0x107820, kHudFigure = 0x20F040;
constexpr i32 kTasks = 512;  // in the task pool
// What a round's hit takes from a machine's armour: two thirds of its power.
constexpr i32 kDamage = 2 * test::boot_disc::kShotPower / 3;

using test::boot_disc::kComputerMachineColour;
using test::boot_disc::kMachineHalfWidth;
using test::boot_disc::kMachineHeight;
using test::boot_disc::kPlayerMachineColour;

// What the tests know of a frame's view: the camera's matrix of the frame, world to screen
// before the divide, and where each machine stands.
struct View {
  float matrix[4][4];
  float machines[2][3];

  static View Now() {
    View view;
    for (u32 row = 0; row < 4; ++row) {
      for (u32 lane = 0; lane < 4; ++lane)
        view.matrix[row][lane] = HostFloat(CameraMatrixOfFrame->rows[row]->lanes[lane]);
    }
    for (u32 m = 0; m < 2; ++m) {
      const Ptr<Vec4> position = MachineObjects[m]->position;
      for (u32 lane = 0; lane < 3; ++lane)
        view.machines[m][lane] = HostFloat(position->lanes[lane]);
    }
    return view;
  }

  // The picture's pixel of a point of the world: the GS's window begins at 1728, 1936, and each
  // line of a field is two of the picture's.
  std::pair<i32, i32> Pixel(float x, float y, float z) const {
    float out[4];
    for (u32 lane = 0; lane < 4; ++lane) {
      out[lane] = x * matrix[0][lane] + y * matrix[1][lane] + z * matrix[2][lane] + matrix[3][lane];
    }
    return {static_cast<i32>(std::lround(out[0] / out[3] - 1728)),
            static_cast<i32>(std::lround(2 * (out[1] / out[3] - 1936)))};
  }

  // The top corners of machine m's plate, which faces along z as both machines do, and its top
  // centre.
  std::array<std::pair<i32, i32>, 3> PlateTop(u32 m) const {
    const float* at = machines[m];
    const float top = at[1] - kMachineHeight;
    return {Pixel(at[0] - kMachineHalfWidth, top, at[2]),
            Pixel(at[0] + kMachineHalfWidth, top, at[2]), Pixel(at[0], top, at[2])};
  }
};

// Machine m's plate is drawn in `colour` just within its projected top corners and top edge, and
// not just outside them.
void ExpectPlate(const Picture& screen, const View& view, u32 m, u32 colour) {
  constexpr i32 kIn = 3;
  const auto [left, right, top] = view.PlateTop(m);
  const auto at = [&](i32 x, i32 y) { return screen.At(static_cast<u32>(x), static_cast<u32>(y)); };
  EXPECT_EQ(at(left.first + kIn, left.second + kIn), colour) << m << " left";
  EXPECT_EQ(at(right.first - kIn, right.second + kIn), colour) << m << " right";
  EXPECT_EQ(at(top.first, top.second + kIn), colour) << m << " top";
  EXPECT_NE(at(left.first - kIn, left.second + kIn), colour) << m << " left of it";
  EXPECT_NE(at(right.first + kIn, right.second + kIn), colour) << m << " right of it";
  EXPECT_NE(at(top.first, top.second - kIn), colour) << m << " above it";
}

// How many pixels of `colour` the row y holds.
u32 CountInRow(const Picture& screen, u32 y, u32 colour) {
  u32 count = 0;
  for (u32 x = 0; x < screen.width; ++x) count += screen.At(x, y) == colour ? 1 : 0;
  return count;
}

// The set-up completes and the first frames show the mission's sky.
TEST_F(MissionRun, TheFirstFramesAfterTheSetUpShowTheSky) {
  options.until_frame = kFirstFrames;
  EXPECT_THAT(PlayToTheLastFrame(), StartsWith(kFrameLimitStop));
  EXPECT_GT(GameModeFlags->frame_count, 0);
  RecordProperty("mission_frames", GameModeFlags->frame_count.Load());
  const Picture screen = Screen();
  EXPECT_EQ(screen.At(320, 200), kSky);
  // The AP widget's figure, a quarter of the machine's 4,000: four digits of 36 x 28 at a pitch
  // of 38 from x 21, each a block in its cell over the widget's plate.
  for (u32 digit = 0; digit < 4; ++digit) {
    EXPECT_EQ(screen.At(39 + 38 * digit, 40), kHudFigure) << digit;
    EXPECT_EQ(screen.At(57 + 38 * digit, 40), kHudOverSky) << digit;
  }
  EXPECT_EQ(screen.At(39, 20), kHudOverSky);  // above the figure
}

// The opening script puts up a marker of its own where the computer's machine starts, 20 units
// up, and each frame draws it: its callout, a line in its kind's orange from where it projects,
// straight ahead of the chase view, up to the right, and its label at the line's end, whose
// glyphs are blocks of the orange at half strength.
TEST_F(MissionRun, TheOpeningScriptsMarkerIsDrawnInTheWorld) {
  options.until_frame = kFirstFrames;
  EXPECT_THAT(PlayToTheLastFrame(), StartsWith(kFrameLimitStop));
  ASSERT_EQ(WorldMarkerCount, 1);
  const Ptr<WorldMarker> marker = &WorldMarkerTable[0];
  EXPECT_EQ(marker->object, nullptr);
  EXPECT_EQ(marker->kind, 0);
  EXPECT_EQ(marker->visible, 1);
  EXPECT_EQ(HostFloat(marker->position->x), 100.0f);
  EXPECT_EQ(HostFloat(marker->position->y), -20.0f);
  EXPECT_EQ(HostFloat(marker->position->z), 600.0f);
  EXPECT_EQ(HostFloat(marker->position->w), 1.0f);
  EXPECT_STREQ(HostString(MapMarkerLabels[0]).c_str(), "GOAL");
  constexpr u32 kOrange = 0xFFA000;
  const Picture screen = Screen();
  for (const auto [x, y] : {std::pair{320u, 205u}, {336u, 188u}, {347u, 178u}})
    EXPECT_EQ(screen.At(x, y), kOrange) << x << ", " << y;
  EXPECT_EQ(screen.At(375, 168), kOrange >> 1 & 0x7F7F7F);
  for (const auto [x, y] : {std::pair{336u, 180u}, {336u, 196u}, {305u, 210u}, {375u, 160u}})
    EXPECT_EQ(screen.At(x, y), kSky) << x << ", " << y;
  // Below it the computer's machine, which has not gone far yet.
  EXPECT_EQ(screen.At(320, 215), kComputerMachineColour);
}

// Both machines are drawn through the chase view, each a plate in its own colour: the player's
// close in front of the view, whose foot lies below the screen, and the computer's far ahead, on
// the line to the marker, where it walks towards the player's. Frames later the computer's plate
// has come nearer: its position has moved, it is drawn where that projects, and it is wider.
TEST_F(MissionRun, BothMachinesAreDrawnWhereTheyStandAndTheComputerComesNearer) {
  constexpr i32 kEarlier = 10;  // of the mission's own frames
  options.until_frame = 200;
  std::optional<View> earlier_view;
  Picture earlier;
  // The made-up mission's draw routine of each frame is the empty routine; this one takes the
  // picture and the view once the earlier frame has come.
  const Fn<void()> take = NewRoutine<void()>([&] {
    if (earlier_view || GameModeFlags->frame_count < kEarlier) return;
    earlier = Screen();
    earlier_view = View::Now();
  });
  EXPECT_THAT(Play([&] {
                EnterTheMission();
                MissionDrawTable[test::boot_disc::kMadeUpMission] = take;
                MissionLoop(0);
              }),
              StartsWith(kFrameLimitStop));
  ASSERT_TRUE(earlier_view);
  const View later_view = View::Now();
  const Picture later = Screen();
  for (const auto& [screen, view] :
       {std::pair<const Picture*, const View*>{&earlier, &*earlier_view}, {&later, &later_view}}) {
    ExpectPlate(*screen, *view, 0, kPlayerMachineColour);
    ExpectPlate(*screen, *view, 1, kComputerMachineColour);
  }
  // The computer's machine walks along -z towards the player's, which stands.
  EXPECT_LT(later_view.machines[1][2], earlier_view->machines[1][2] - 50);
  EXPECT_EQ(later_view.machines[0][2], earlier_view->machines[0][2]);
  const auto middle_row = [](const View& view) {
    const float* at = view.machines[1];
    return static_cast<u32>(view.Pixel(at[0], at[1] - kMachineHeight / 2, at[2]).second);
  };
  const u32 earlier_width = CountInRow(earlier, middle_row(*earlier_view), kComputerMachineColour);
  const u32 later_width = CountInRow(later, middle_row(later_view), kComputerMachineColour);
  EXPECT_GT(earlier_width, 6u);
  EXPECT_GT(later_width, earlier_width + 2);
  RecordProperty("computer_plate_widths",
                 std::to_string(earlier_width) + " " + std::to_string(later_width));
}

// Set up from the made-up disc's mission file: the player's machine at its start point, the
// computer's machine loaded at its own, and 1,800 frames and more that show the mission's sky and
// the HUD while the mission goes on and the computer's machine charges and fires at the player's.
TEST_F(MissionRun, TheMachineStandsAtItsStartPointWhileTheFramesShowTheSky) {
  options.until_frame = kLastFrame;
  EXPECT_THAT(PlayToTheLastFrame(), StartsWith(kFrameLimitStop));
  EXPECT_EQ(Frame(), kLastFrame);
  EXPECT_GE(GameModeFlags->frame_count, kMissionFrames);
  RecordProperty("mission_frames", GameModeFlags->frame_count.Load());
  EXPECT_EQ(GameModeFlags->match_state, 0);
  EXPECT_EQ(PlayerRecords[0]->area_class, 0);
  // Four times the four main parts' armour, less the computer's rounds, which have all hit.
  EXPECT_EQ(PlayerRecords[1]->spec->weapon_items[0]->ammunition, 0);
  EXPECT_EQ(PlayerRecords[0]->ap, 4 * 4 * kArmour - test::boot_disc::kWeaponRounds * kDamage);
  EXPECT_EQ(HostFloat(PlayerRecords[0]->position->x), 100.0f);
  // Pushed back a little by the computer's machine, which presses against it.
  EXPECT_NEAR(HostFloat(PlayerRecords[0]->position->z), 200.0, 1e-2);
  // The computer's machine from its file, loaded at its start point 400 units ahead: its pilot
  // has charged at the player's machine and stands against it. It keeps pressing on, climbs the
  // player's machine, falls from it and lands, again and again: in the last frame it walks on the
  // ground again, after a landing.
  EXPECT_EQ(MachineCount, 2);
  const Ptr<MachineRecord> computer = PlayerRecords[1];
  EXPECT_GT(HostFloat(computer->position->z), 200.0f);
  EXPECT_LT(HostFloat(computer->position->z), 250.0f);
  EXPECT_EQ(computer->ap, 4 * 4 * kArmour);
  EXPECT_EQ(computer->state, 1);
  EXPECT_NEAR(HostFloat(computer->position->y), 0.0, 1e-3);
  const Picture screen = Screen();
  ASSERT_EQ(screen.width, 640u);
  for (const auto [x, y] : {std::pair{0u, 0u}, {320u, 200u}, {500u, 300u}})
    EXPECT_EQ(screen.At(x, y), kSky) << x << ", " << y;
  // The player's machine stands in front of the computer's, which shows above it: the lower half
  // of the computer's plate is hidden by the player's.
  const View view = View::Now();
  ExpectPlate(screen, view, 1, kComputerMachineColour);
  const float* computer_at = view.machines[1];
  const auto [middle_x, middle_y] =
      view.Pixel(computer_at[0], computer_at[1] - kMachineHeight / 2, computer_at[2]);
  EXPECT_EQ(screen.At(static_cast<u32>(middle_x), static_cast<u32>(middle_y)),
            kPlayerMachineColour);
  // The opening script has shown the HUD, in the profile's colour over the sky: the AP widget's
  // plate at the top left, the energy widget's gauge down the left edge and the radar's plate at
  // the top right.
  for (const auto [x, y] : {std::pair{100u, 20u}, {25u, 200u}, {600u, 110u}})
    EXPECT_EQ(screen.At(x, y), kHudOverSky) << x << ", " << y;
  // The AP widget's figure is the quarter of what is left, 400: three digits over its plate.
  for (const u32 x : {39u, 77u, 115u}) EXPECT_EQ(screen.At(x, 40), kHudFigure) << x;
  EXPECT_EQ(screen.At(153, 40), kHudOverSky);
  EXPECT_EQ(GameModeFlags->hud_hidden, 0);
  // The computer's machine lies within the body's sense of what is near, which fills the gauge
  // that lets the radar show its blips.
  EXPECT_GT(HostFloat(PlayerRecords[0]->proximity_gauge), 0.0f);
}

// Down held walks the machine back, along -z for its heading of a half turn, over the ground of
// the made-up mission away from the computer's machine, which stands against it by then; when down
// is let go it comes to a stop on the ground. The computer's machine, which has climbed the
// player's, falls from it through the air, lands, and walks after it again.
TEST_F(MissionRun, DownHeldWalksTheMachineBackOverTheGround) {
  options.until_frame = 700;
  options.presses.push_back({.button = "down", .from = 400, .to = 460});
  EXPECT_THAT(PlayToTheLastFrame(), StartsWith(kFrameLimitStop));
  const Ptr<MachineRecord> machine = PlayerRecords[0];
  EXPECT_NEAR(HostFloat(machine->position->x), 100.0, 1e-3);
  // At up to 3 a frame from 200.
  EXPECT_LT(HostFloat(machine->position->z), 100.0f);
  EXPECT_GT(HostFloat(machine->position->z), -50.0f);
  EXPECT_EQ(HostFloat(machine->position->y), 0.0f);
  EXPECT_EQ(HostFloat(machine->velocity->z), 0.0f);
  EXPECT_EQ(machine->state, 1);  // walking, with no direction held
  const Ptr<ObjectRecord> ground = machine->object.Load()->ground;
  EXPECT_EQ(ground, ObjectPools[0].Load() + 1);  // the square at x from 0 to 2,000

  const Ptr<MachineRecord> computer = PlayerRecords[1];
  EXPECT_EQ(HostFloat(computer->position->x), 100.0f);
  EXPECT_GT(HostFloat(computer->position->z), HostFloat(machine->position->z));
  EXPECT_LT(HostFloat(computer->position->z), HostFloat(machine->position->z) + 20.0f);

  // The computer's machine is within the body's reach, so the radar's range has eased to half of
  // it, 1,000 units, and the radar lists the machine as its one blip, some 14 units ahead.
  EXPECT_NEAR(HostFloat(machine->proximity_gauge), 1000.0, 0.1);
  ASSERT_EQ(RadarBlipCounts[0], 1);
  const Ptr<RadarBlipEntry> blip = RadarBlipLists[0]->entries[0];
  EXPECT_NEAR(HostFloat(blip->offset->z), -14.0, 2.0);
  // Over the radar's plate, centred at 568, 72, the blip list draws the machine's 8 x 8 sprite
  // within a pixel of the centre, red over the plate's green; the area box draws the outline of
  // the mission's area, whose far edge lies 973 units ahead.
  const Picture screen = Screen();
  const u32 blip_pixel = screen.At(568, 72);
  EXPECT_NE(blip_pixel, kHudOverSky);
  EXPECT_GT(blip_pixel >> 16, blip_pixel >> 8 & 0xFF);  // more red than green
  EXPECT_EQ(screen.At(568, 64), kHudOverSky);           // above the sprite
  EXPECT_NE(screen.At(569, 28), kHudOverSky);
  EXPECT_EQ(screen.At(569, 32), kHudOverSky);
}

// The live tasks that a machine's rounds made.
std::vector<Ptr<TaskRecord>> ShotsOf(i32 machine) {
  std::vector<Ptr<TaskRecord>> shots;
  for (i32 i = 0; i < kTasks; ++i) {
    const Ptr<TaskRecord> task = &TaskPool[i];
    if (task->slot_number != 0 && task->owner == machine) shots.push_back(task);
  }
  return shots;
}

// Square, the fire button of the profile's bindings, held fires the arm's weapon once the opening
// script has given the machine its controls. Its round spawns the shot's effect, whose burst is one
// projectile task that flies from the machine's feet towards its aim point 1,000 units ahead, over
// the ground it starts on, towards the computer's machine.
TEST_F(MissionRun, SquareHeldFiresAProjectileAlongTheMachinesHeading) {
  options.until_frame = 162;
  options.presses.push_back({.button = "square", .from = 150, .to = 210});
  EXPECT_THAT(PlayToTheLastFrame(), StartsWith(kFrameLimitStop));
  const Ptr<MachineRecord> machine = PlayerRecords[0];
  ASSERT_EQ(machine->spec->weapon_slot_count, 1);
  EXPECT_EQ(machine->weapon_slot_suspended, 0);
  const Ptr<WeaponItem> item = &machine->spec->weapon_items[0];
  EXPECT_EQ(item->part_id, test::boot_disc::kWeaponPart);
  EXPECT_EQ(item->effect, test::boot_disc::kShotEffect);
  EXPECT_EQ(item->ammunition, test::boot_disc::kWeaponRounds - 1);
  const std::vector<Ptr<TaskRecord>> shots = ShotsOf(0);
  ASSERT_EQ(shots.size(), 1u);
  const Ptr<TaskRecord> shot = shots[0];
  EXPECT_EQ(shot->type, test::boot_disc::kProjectileTaskType);
  // The shot's effect spawned it with the weapon's hit record and the aim point that the effect
  // keeps in its record.
  EXPECT_EQ(shot->damage_record.Load().address, Ptr<void>(&item->shot_parameters).address);
  const u32 aimed_from = shot->spawn_target.Load().address - Ptr<void>(&EffectPool[0]).address;
  EXPECT_LT(aimed_from, kEffectTags * SizeOf<EffectRecord>());
  EXPECT_EQ(aimed_from % SizeOf<EffectRecord>(), 0x70u);
  EXPECT_EQ(shot->segment_hit, 0);  // its path meets nothing of the world
  EXPECT_NEAR(HostFloat(shot->velocity->z), 20.0, 1e-2);
  EXPECT_LT(HostFloat(shot->velocity->y), 0.0f);  // rising to the aim point, half a machine up
  EXPECT_EQ(HostFloat(shot->position->x), 100.0f);
  EXPECT_GT(HostFloat(shot->position->z), 200.0f);
  EXPECT_LT(HostFloat(shot->position->z), 600.0f);
  EXPECT_EQ(PlayerRecords[1]->ap, 4 * 4 * kArmour);  // not reached yet
}

// Held for 61 frames, the fire button fires a round at each lock-out of 10 frames, 7 in all; each
// projectile hits the computer's machine, which is charging at the player's, and the machine loses
// two thirds of the round's power from its armour. The computer's pilot, whose rule fires whenever
// it can, presses square from when the script gives it its controls: its rounds fly the other way,
// each that has ended has hit the player's machine, and the HUD's alert of a hit shows in the
// sub-weapon widget's rows over the sky.
TEST_F(MissionRun, TheMachinesRoundsHitEachOtherAndTheirArmourFalls) {
  options.until_frame = 260;
  options.presses.push_back({.button = "square", .from = 150, .to = 210});
  EXPECT_THAT(PlayToTheLastFrame(), StartsWith(kFrameLimitStop));
  constexpr i32 kRounds = 7;
  EXPECT_EQ(PlayerRecords[0]->spec->weapon_items[0]->ammunition,
            test::boot_disc::kWeaponRounds - kRounds);
  EXPECT_TRUE(ShotsOf(0).empty());
  EXPECT_EQ(PlayerRecords[1]->ap, 4 * 4 * kArmour - kRounds * kDamage);

  const i32 fired =
      test::boot_disc::kWeaponRounds - PlayerRecords[1]->spec->weapon_items[0]->ammunition;
  EXPECT_GE(fired, kRounds);
  i32 flying = 0;
  for (const Ptr<TaskRecord> shot : ShotsOf(1)) {
    if (HostFloat(shot->velocity->z) == 0.0f) continue;  // it has hit, and ends in this frame
    EXPECT_LT(HostFloat(shot->velocity->z), 0.0f);
    ++flying;
  }
  EXPECT_EQ(PlayerRecords[0]->ap, 4 * 4 * kArmour - (fired - flying) * kDamage);
  constexpr i32 kHitAlert = 1;
  EXPECT_GT(AlertTimers[0]->slots[kHitAlert], 0);
  // The sub-weapon widget, placed at 520, 352, draws a row for each running alert.
  EXPECT_NE(Screen().At(575, 356), kSky);
}

// With 100 of armour on each part in place of 250, the computer's rounds take all of the player's
// machine's: it is destroyed, the mission ends as failed, the screen closes and the frame loop
// returns to the main function with the result on which it marks the mission failed and goes back
// to the menus (which read no payout for a failed mission).
TEST_F(MissionRun, ThePlayersMachineDestroyedEndsTheMissionAsFailed) {
  constexpr u16 kLessArmour = 100;
  constexpr i32 kRoundsToDestroy = 4 * 4 * kLessArmour / kDamage;
  options.until_frame = kLastFrame;
  bool returned = false;
  const std::string stop = Play([&] {
    StartUp();
    ChooseTheMission();
    for (const u32 slot : std::span(AssemblyRecord::kSlotOffsets).first(4)) {
      Assemblies[0].As<MainPartBlock>(static_cast<i32>(slot))->armour = kLessArmour;
    }
    ASSERT_NE(SetUpTheMatch(), -1);
    MissionLoop(0);
    returned = true;
  });
  ASSERT_TRUE(returned) << stop;
  EXPECT_LT(Frame(), kLastFrame);
  EXPECT_EQ(PlayerRecords[0]->ap, 0);
  const i32 fired =
      test::boot_disc::kWeaponRounds - PlayerRecords[1]->spec->weapon_items[0]->ammunition;
  EXPECT_GE(fired, kRoundsToDestroy);
  constexpr i8 kBattleEnded = 4, kFailed = 2;
  constexpr u8 kMissionEndedResult = 2;
  EXPECT_EQ(GameModeFlags->match_state, kBattleEnded);
  EXPECT_EQ(GameModeFlags->mission_outcome, kFailed);
  EXPECT_EQ(GameModeFlags->result_code, kMissionEndedResult);
  EXPECT_EQ(PlayerRecords[1]->ap, 4 * 4 * kArmour);
}

}  // namespace
}  // namespace lifted
