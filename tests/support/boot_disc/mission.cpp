// The mission's part of the made-up disc: the executable's tables that the mission's code reads,
// the player's machine as the mission loads it, and the mission's files.
#include "support/boot_disc/mission.h"

#include <bit>
#include <cmath>
#include <numbers>

#include "support/boot_disc/contents.h"
#include "support/boot_disc/drawing.h"

namespace test::boot_disc {
namespace {

void PutFloats(DataImage& data, u32 address, std::span<const float> values) {
  std::vector<u32> words(values.size());
  for (size_t i = 0; i < values.size(); ++i) words[i] = std::bit_cast<u32>(values[i]);
  data.PutWords(address, words);
}

// ---- Tables of numbers

// The sine of each 4096th of a turn, and a quarter turn more behind the whole turn.
constexpr u32 kSineTable = 0x2E4780;
constexpr u32 kSineSteps = 4096, kSineEntries = kSineSteps + kSineSteps / 4;
// 256 values from 0 to 1 for choices that look random, each step of 97 apart from the last.
constexpr u32 kRandomFloats = 0x2E9780;
constexpr u32 kIdentityMatrix = 0x2E9B80;
// The whole turn in radians, which the effects' directions divide their angles by to step through
// the sine table.
constexpr u32 kEffectSineTurn = 0x4D8798;
constexpr float kWholeTurn = 2 * std::numbers::pi_v<float>;

// The vector unit's sine polynomial, from the highest power down, fitted to the sine from -pi/2
// to pi/2.
constexpr u32 kSineCoefficients = 0x4C5030;
constexpr float kSinePolynomial[] = {2.601887e-6f, -1.980741e-4f, 8.333026e-3f, -0.16666657f};

void AddNumberTables(DataImage& data) {
  PutFloats(data, kSineCoefficients, kSinePolynomial);
  std::vector<float> sines(kSineEntries);
  for (u32 i = 0; i < kSineEntries; ++i) {
    sines[i] = static_cast<float>(std::sin(2 * std::numbers::pi * i / kSineSteps));
  }
  PutFloats(data, kSineTable, sines);
  std::vector<float> randoms(256);
  for (u32 i = 0; i < 256; ++i) randoms[i] = static_cast<float>(i * 97 % 256) / 255.0f;
  PutFloats(data, kRandomFloats, randoms);
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  PutFloats(data, kIdentityMatrix, identity);
  PutFloats(data, kEffectSineTurn, std::span(&kWholeTurn, 1));
}

// Each mission's archive entry, less the base of the mission files.
constexpr u32 kMissionFileEntries = 0x43F478;
constexpr i32 kMissionFileBase = 4000;
constexpr i32 kMissionFile = kMissionFileBase + 100;
constexpr i32 kFirstMission = 0;

// ---- The script's commands and operands

// The handler of each queued opcode: the made-up script uses four, which show or hide the HUD,
// give the player's machine its controls or take them, do the same for a machine by its
// player's number, and put up a marker in the world.
constexpr u32 kScriptHandlers = 0x45DA30;
constexpr u32 kSetHudVisible = 0x1BCE90, kSetPlayerControl = 0x1BECD8,
              kSetIndexedPlayerControl = 0x1BF510, kAddWorldMarker = 0x1BDC88;
// The body of each operand kind: kind 0 is a constant; 1, 2 and 3 read the base table's, the
// thread's and the shared variables; 17, 18 and 19 are references to them, copied as they stand;
// every other kind is an error.
constexpr u32 kOperandKinds = 0x4CB770;
constexpr u32 kBaseVariable = 0x1BB8E4, kThreadVariable = 0x1BB8F4, kSharedVariable = 0x1BB904,
              kConstant = 0x1BB914, kCopy = 0x1BB920, kError = 0x1BB92C;

void AddScriptTables(DataImage& data) {
  const u32 handlers[] = {0, kSetHudVisible, kSetPlayerControl, kSetIndexedPlayerControl,
                          kAddWorldMarker};
  data.PutWords(kScriptHandlers, handlers);
  std::vector<u32> kinds(20, kError);
  kinds[0] = kConstant;
  kinds[1] = kBaseVariable, kinds[2] = kThreadVariable, kinds[3] = kSharedVariable;
  kinds[17] = kinds[18] = kinds[19] = kCopy;
  data.PutWords(kOperandKinds, kinds);
}

// ---- The HUD's elements

// Each element's record: its enable byte and switch, its draw routine, a parameter, its place in
// screen pixels and frame lines, and its colour (128 full strength). The banners other than the
// start's (23 to 26 and 28 to 32) are left out: the mission does not show them.
constexpr u32 kHudElements = 0x43E820, kHudElementBytes = 0x40;
constexpr u32 kHudDraw = 0x08, kHudX = 0x10, kHudY = 0x14, kHudColour = 0x20;
constexpr struct {
  u32 element, draw;
  i32 x, y;
} kHudElementRows[] = {
    {0, 0x1173F8, 560, 80},    // radar
    {1, 0x117830, 40, 40},     // AP
    {2, 0x117C30, 40, 72},     // the enemy's AP
    {3, 0x118058, 40, 392},    // energy
    {4, 0x118588, 520, 392},   // weapon
    {5, 0x1189C0, 300, 400},   // boost indicator
    {6, 0x118B48, 520, 352},   // sub weapon
    {7, 0x119598, 300, 24},    // timer
    {8, 0x119868, 40, 352},    // heat
    {9, 0x119AF8, 300, 372},   // overboost
    {10, 0x119D80, 300, 56},   // arena bar
    {11, 0x11AC60, 40, 112},   // status
    {12, 0x11AFA8, 40, 24},    // versus: player 1
    {13, 0x11B1B8, 520, 24},   // and player 2
    {14, 0x11B3D0, 120, 352},  // heat in figures
    {15, 0x11B9A0, 120, 300},  // speed
    {16, 0x11BD08, 600, 224},  // altitude
    {17, 0x11C388, 300, 88},   // the target's AP
    {18, 0x11C9F0, 40, 300},   // BL gauge
    {19, 0x11CE50, 40, 272},   // BL information
    {20, 0x119348, 520, 312},  // extension
    {21, 0x118D30, 320, 160},  // area warning
    {22, 0x119130, 320, 200},  // warning box
    {27, 0x11F078, 320, 224},  // the start banner
    {33, 0x11D060, 600, 260},  // pitch
};
constexpr u32 kHudElementCount = 34;

// The HUD's seven text drawers, one for each glyph style, in the order of their code: the large
// digits of the AP, the timer's, then the smaller styles.
constexpr u32 kHudTextDrawers = 0x43E6E8;
constexpr u32 kTextDrawers[] = {0x114438, 0x114548, 0x114680, 0x114860,
                                0x1149B0, 0x114B18, 0x114C08};
// The handlers of the 12 x 14 style's punctuation are the jump-table list's (jump_tables.cpp).

// The HUD's colours that a profile chooses from: the first, which a profile starts with, green.
constexpr u32 kHudColours = 0x43E7A0;
constexpr u32 kHudColourWords[] = {0x20, 0xF0, 0x40, 0x80};

// The radar's template, which each frame copies before its blips: the first tuning value, and the
// height component of a blip's offset at which it takes its full up or down colour. A blip is red
// at a component of 0, turns orange as it rises to +50 and violet as it falls to -50, each colour
// half covering.
constexpr u32 kRadarTemplate = 0x43E780;
constexpr float kRadarTemplateWords[8] = {100, 0, 50, 0, 0, 0, 0, 0};
constexpr u32 kRadarBlipColours = 0x43F400;
constexpr float kRadarBlipColourWords[] = {160, 64, 255, 128, 255, 160, 64, 128, 255, 64, 64, 128};

// The handler of each of the HUD's six alerts, each the one that sets its own timer.
constexpr u32 kAlertHandlers = 0x4C9980;
constexpr u32 kAlertHandlerWords[] = {0x1170C0, 0x1170F0, 0x1170F8, 0x1171A4, 0x117228, 0x11723C};

// The world markers' label and colour of each kind: the made-up disc has one kind, whose text lies
// in the few bytes behind the notice box, where the game's code reads nothing else; its marker is
// drawn in orange.
constexpr u32 kMarkerLabels = 0x45A040, kMarkerColours = 0x45A0C0, kMarkerKind = 0;
constexpr u32 kMarkerLabelText = 0x45A034;
constexpr char kMarkerLabel[] = "GOAL";
constexpr u32 kMarkerColour[] = {255, 160, 0, 128};

void AddWorldMarkerKinds(DataImage& data) {
  data.PutText(kMarkerLabelText, kMarkerLabel);
  data.PutWords(kMarkerLabels + 4 * kMarkerKind, std::span(&kMarkerLabelText, 1));
  data.PutWords(kMarkerColours + 16 * kMarkerKind, kMarkerColour);
}

void AddHudElements(DataImage& data) {
  AddWorldMarkerKinds(data);
  data.PutWords(kAlertHandlers, kAlertHandlerWords);
  PutFloats(data, kRadarTemplate, kRadarTemplateWords);
  PutFloats(data, kRadarBlipColours, kRadarBlipColourWords);
  data.PutWords(kHudColours, kHudColourWords);
  data.PutWords(kHudTextDrawers, kTextDrawers);
  std::vector<u8> table(kHudElementCount * kHudElementBytes);
  for (const auto& row : kHudElementRows) {
    const u32 at = row.element * kHudElementBytes;
    PutWord(table, at + kHudDraw, row.draw);
    PutWord(table, at + kHudX, static_cast<u32>(row.x));
    PutWord(table, at + kHudY, static_cast<u32>(row.y));
    for (u32 c = 0; c < 4; ++c) PutWord(table, at + kHudColour + 4 * c, 128);
  }
  data.Put(kHudElements, table);
}

// ---- The mission's own routines: the made-up mission has none, so each is the empty routine.
constexpr u32 kMissionSetUps = 0x44B280, kMissionUpdates = 0x44B5A0, kMissionDraws = 0x44B8C0;
constexpr u32 kEmptyRoutine = 0x103828;

// ---- The machines' routines by state

// The charged action's step of each of its states: rest, start, charge, active and end.
constexpr u32 kActionSteps = 0x448090;
constexpr u32 kActionStepRoutines[] = {0x148008, 0x148010, 0x1480A0, 0x148498, 0x1484A8};

// The state descriptors of movement class 0: a machine stands in state 0, walks in state 1 and
// is in the air in state 8, where it turns, steers, thrusts upward while the thrust is held and
// otherwise sinks towards its fall speed; the air state's flag keeps it there until it lands.
// A descriptor is ten words: its flags, its frame routine, what it runs on leaving, and its
// handlers of a move, a turn, a thrust with free and with locked energy, the special action, the
// guard's word and its handler with nothing held.
constexpr u32 kClass0States = 0x448410, kStateWords = 10, kAirState = 8;
constexpr u32 kStandStateStep = 0x14A038, kWalkStateStep = 0x14A100, kEnterWalking = 0x14B070;
constexpr u32 kRunAirMoveState = 0x141E60, kThrustUpward = 0x141FD8,
              kApproachVerticalSpeed = 0x1420D0;
constexpr u32 kAirborneFlag = 1;
constexpr u32 kClass0StateWords[] = {
    0, kStandStateStep,
    0, kEnterWalking,
    0, 0,
    0, 0,
    0, 0,  // standing
    0, kWalkStateStep,
    0, 0,
    0, 0,
    0, 0,
    0, 0,  // walking
};
constexpr u32 kAirStateWords[kStateWords] = {
    kAirborneFlag,
    kRunAirMoveState,
    0,
    kApproachVerticalSpeed,  // a move: it keeps sinking while it steers
    kApproachVerticalSpeed,  // a turn
    kThrustUpward,
    0,
    0,
    0,
    kApproachVerticalSpeed,  // nothing held
};
// A machine that lands, softly (state 9) or hard (state 10), plays its landing animation and
// stands again when it has ended.
constexpr u32 kLandingStates[] = {9, 10};
constexpr u32 kRunAnimation38State = 0x1430D0;
constexpr u32 kLandingStateWords[kStateWords] = {0, kRunAnimation38State};

// The pad's buttons, by their bits in the pad word that the game reads.
constexpr u16 kL3 = 0x0002, kR3 = 0x0004, kUp = 0x0010, kRight = 0x0020, kDown = 0x0040,
              kLeft = 0x0080, kL2 = 0x0100, kR2 = 0x0200, kL1 = 0x0400, kR1 = 0x0800,
              kTriangle = 0x1000, kCircle = 0x2000, kCross = 0x4000, kSquare = 0x8000;
// The pad button of each of the profile's button positions: the directions first, then the
// shoulders, then the face buttons and the sticks' presses. With the default assignments up and
// down move the machine, left and right turn it, and square fires, as the computer pilot presses.
constexpr u32 kControlBindings = 0x448BF0;
constexpr u16 kPositionButtons[] = {kUp, kDown,     kLeft,  kRight,  kL1,     kR1, kL2,
                                    kR2, kTriangle, kCross, kCircle, kSquare, kL3, kR3};

void AddControlBindings(DataImage& data) {
  std::vector<u32> rows;
  for (u32 position = 0; position < std::size(kPositionButtons); ++position) {
    rows.push_back(position | u32{kPositionButtons[position]} << 16);
  }
  data.PutWords(kControlBindings, rows);
}

// The tuning of the machines' figures, one block of words: each response curve flat at 1 (no
// slope, between 0 and 2), each divisor 1, and the scales that make a machine that walks at up
// to 3 units a frame and turns at up to 0.05 of a radian.
constexpr u32 kStatTuning = 0x499970, kStatTuningWords = 161;
constexpr u32 kResponseCurves[] = {0x010, 0x048, 0x054, 0x080, 0x0AC,
                                   0x160, 0x16C, 0x17C, 0x194, 0x248};
constexpr u32 kRatioCurves[] = {0x020, 0x08C, 0x09C, 0x118, 0x128, 0x138};
constexpr u32 kDivisors[] = {0x004, 0x044, 0x078, 0x148, 0x158};
constexpr struct {
  u32 at;
  float value;
} kTuningValues[] = {
    {0x000, 1},                     // the total's numerator
    {0x008, 1e6f},                  // a load that no machine reaches
    {0x01C, 0.05f},                 // the turn rate's limit
    {0x0E4, 0.05f},                 // and the second one
    {0x060, 0.2f},                  // in the air: push and limit
    {0x064, 3},     {0x068, 0.3f},  // thrust: push and limit
    {0x06C, 5},     {0x070, 0.2f},  // on the ground: push and limit
    {0x074, 3},     {0x07C, 0.3f},  // braking
    {0x178, 1},                     // slot 2's numerator
    {0x18C, 1},                     // slot 13's
    {0x1A0, 1},                     // the damage of a hit: on a machine of a profile's player,
    {0x1A4, 1},                     // from a machine's shot,
    {0x218, 1},                     // and on any other machine
};

void AddStatTuning(DataImage& data) {
  std::vector<float> words(kStatTuningWords);
  const auto put = [&](u32 at, float value) { words[at / 4] = value; };
  const auto curve = [&](u32 at) { put(at + 4, 0), put(at + 8, 2); };
  for (const u32 at : kResponseCurves) curve(at);
  for (const u32 at : kRatioCurves) put(at, 1), curve(at + 4);
  for (const u32 at : kDivisors) put(at, 1);
  for (const auto& value : kTuningValues) put(value.at, value.value);
  PutFloats(data, kStatTuning, words);
}

// Constants of the build: the lowest load response 0.5, and a machine in the air sinks faster by
// half a unit a frame up to 5 units a frame.
constexpr u32 kBuildConstants = 0x4D7218;
constexpr u32 kLoadLowBound = 0x2C, kFallAcceleration = 0x1C, kFallSpeed = 0x20;

void AddBuildConstants(DataImage& data) {
  std::vector<float> words(0x38 / 4);
  words[kLoadLowBound / 4] = 0.5f;
  words[kFallAcceleration / 4] = 0.5f;
  words[kFallSpeed / 4] = 5;
  PutFloats(data, kBuildConstants, words);
}

// The push of each direction code, x and z in the machine's own frame: ahead, ahead and to
// either side, to either side, back, back and to either side, and none. A machine of heading 0
// faces -z, as the computer pilot's angles take it.
constexpr u32 kPushDirections = 0x448030;
constexpr float kDiagonal = 0.70710678f;
constexpr float kPushes[] = {0, -1, -kDiagonal, -kDiagonal, kDiagonal, -kDiagonal, -1, 0, 1, 0,
                             0, 1,  -kDiagonal, kDiagonal,  kDiagonal, kDiagonal,  0,  0, 0, 0};

// The base height of each machine type code, by the code's whole byte: every type stands 20 units
// tall. The table runs up to the control bindings: a computer's assembly shares the byte of the
// type code with its animation set's number, which makes the made-up computer's type code 34.
constexpr u32 kTypeHeights = 0x448AC8;
constexpr u32 kMachineTypes = (kControlBindings - kTypeHeights) / 4;
constexpr float kTypeHeight = 20;

// The machines' sense of what is near: with something within the body's reach the gauge, which is
// the radar's range, heads for half that reach, by a tenth of the way in each look.
constexpr u32 kProximityTuning = 0x4D70C4;
constexpr float kProximityValues[] = {0.5f, 0.1f};

// The reach of the machines' queries of the world, from the query lift of the horizontal move to
// the rise of the other machines' query: the queries start 2 units up, reach 50 down for the
// ground and 20 for what the machine stands on, look 50 and 100 up, and a point without ground
// below it takes the ground 100 down.
constexpr u32 kMotionTuning = 0x4D70CC;
constexpr float kMotionValues[] = {
    2,     // the horizontal move's query lift
    0.5f,  // braking for each unit of distance lost
    1,     // the fit's allowance
    0,     // where a machine that fits nowhere stands, and its ground
    0,
    2,    // the drop's query lift
    50,   // the ground's query height
    100,  // the drop where no ground answers
    0,    // the standing query's radius margin
    20,   // its height
    0,    // above another machine
    0,    // the moves' radius margin
    50,   // their height
    100,  // and that of the query of the other machines
};

// The starting values of the objects' boxes: minima from far above, maxima from far below, and
// no distance.
constexpr u32 kBoxStarts = 0x4D72EC;
constexpr float kBoxStartValues[] = {1e30f, -1e30f, 0};

// Where a machine aims when it has no target: 1,000 units ahead, as far as its weapon reaches.
constexpr u32 kAimOffset = 0x448F90;
constexpr float kAimAhead[4] = {0, 0, -1000, 1};

// The least distance at which the sweep of a task's path counts a hit: a shot that leaves from a
// machine's feet on the ground does not hit the ground it starts on.
constexpr u32 kTaskSweepLowerBound = 0x4D9500;
constexpr float kLeastHit = 1e-3f;

// The machines' angles are kept within half a turn either way, a whole turn at a step.
constexpr u32 kMachineAngleBounds = 0x4D6AE8;
constexpr float kHalfTurn = std::numbers::pi_v<float>, kTurn = 2 * std::numbers::pi_v<float>;
constexpr float kAngleBounds[] = {kHalfTurn,  kTurn, -kHalfTurn, kTurn, kHalfTurn,  kTurn,
                                  -kHalfTurn, kTurn, kHalfTurn,  kTurn, -kHalfTurn, kTurn};

void AddMachineStates(DataImage& data) {
  PutFloats(data, kMachineAngleBounds, kAngleBounds);
  PutFloats(data, kTypeHeights, std::vector<float>(kMachineTypes, kTypeHeight));
  PutFloats(data, kProximityTuning, kProximityValues);
  PutFloats(data, kMotionTuning, kMotionValues);
  PutFloats(data, kBoxStarts, kBoxStartValues);
  PutFloats(data, kTaskSweepLowerBound, std::span(&kLeastHit, 1));
  PutFloats(data, kAimOffset, kAimAhead);
  PutFloats(data, kPushDirections, kPushes);
  AddControlBindings(data);
  AddStatTuning(data);
  AddBuildConstants(data);
  data.PutWords(kActionSteps, kActionStepRoutines);
  data.PutWords(kClass0States, kClass0StateWords);
  data.PutWords(kClass0States + 4 * kStateWords * kAirState, kAirStateWords);
  for (const u32 state : kLandingStates) {
    data.PutWords(kClass0States + 4 * kStateWords * state, kLandingStateWords);
  }
}

// ---- The mission's file

// The file as the mission's load takes it: a few words of its own, the mission's header from
// 0x10, the placements of its objects, and from 0x80290 the models' data, which the mission's
// script follows; the texture block lies behind that.
constexpr u32 kFileHeader = 0x10;
constexpr u32 kTailBytesAt = 0x04, kTextureOffsetAt = 0x08;
constexpr u32 kPlacements = 0x290, kModelData = 0x80290, kTextures = 0x81000, kTailBytes = 0x100;
// The header's fields.
constexpr u32 kClearColour = 0x80, kAreaBoxes = 0x170, kStartPoints = 0x1B0, kStartHeadings = 0x1D0,
              kComputerMachines = 0x74510;
// The file's first sector tells the set-up how many computers' machines the mission has.
constexpr u32 kComputerCountAt = 0x1C;
// The computer's machine: where it starts, facing the player's (heading 0 faces -z), and its
// machine file.
constexpr float kComputerStart[4] = {100, 0, 600, 1};
constexpr float kComputerRotation[4] = {0, 0, 0, 0};
constexpr u32 kMachineEntryFile = 0x20;
constexpr u32 kComputerMachine = 1;

// A blue-grey sky, and the player's start a little off the world's origin, facing along +z.
constexpr float kSky[3] = {64, 96, 160};
constexpr float kStartPoint[4] = {100, 0, 200, 1};
constexpr float kStartHeading = std::numbers::pi_v<float>;
// Where the machines may go, both boxes alike: each its upper corner, then its lower one.
constexpr float kAreaBox[8] = {1000, 1000, 1000, 1, -1000, -1000, -1000, 1};

// The script: its opening label, and the end of the thread.
constexpr u32 kLabelCommand = 400, kEndCommand = 403;
constexpr u32 kOpeningLabel = 0x7FFF;
// A queued command's word is its opcode and its count of operands, each of two words: a
// descriptor, whose low byte is the operand's kind, and a value. The opening script shows the HUD,
// gives both machines their controls and ends.
constexpr u32 kShowHudCommand = 1, kPlayerControlCommand = 2, kIndexedControlCommand = 3,
              kWorldMarkerCommand = 4;
constexpr u32 kConstantOperand = 0;
constexpr u32 kComputerPlayer = 1;  // the computer's machine follows the player's
// It also puts up a marker of kind 0 that stands on its own, where the computer's machine starts
// and 20 units up, seen from any distance.
constexpr u32 kNoObject = 255;
constexpr float kMarkerPlace[3] = {100, -20, 600};
constexpr float kAnyDistance = 0;
constexpr u32 kScript[] = {kLabelCommand << 16 | kOpeningLabel,
                           kWorldMarkerCommand << 16 | 7,
                           kConstantOperand,
                           kNoObject,
                           kConstantOperand,
                           0,
                           kConstantOperand,
                           std::bit_cast<u32>(kMarkerPlace[0]),
                           kConstantOperand,
                           std::bit_cast<u32>(kMarkerPlace[1]),
                           kConstantOperand,
                           std::bit_cast<u32>(kMarkerPlace[2]),
                           kConstantOperand,
                           kMarkerKind,
                           kConstantOperand,
                           std::bit_cast<u32>(kAnyDistance),
                           kShowHudCommand << 16 | 1,
                           kConstantOperand,
                           1,
                           kPlayerControlCommand << 16 | 1,
                           kConstantOperand,
                           1,
                           kIndexedControlCommand << 16 | 2,
                           kConstantOperand,
                           1,
                           kConstantOperand,
                           kComputerPlayer,
                           kEndCommand << 16};

void PutFileFloats(std::vector<u8>& file, u32 at, std::span<const float> values) {
  for (const float value : values) {
    PutWord(file, at, std::bit_cast<u32>(value));
    at += 4;
  }
}

// The ground: two objects of the first pool side by side, each a square of 2,000 units on a side
// at height 0 (the y axis points down), together from x -2,000 to 2,000. The queries of the
// world go from an object to its neighbours, so the ground has two, each the other's. Their model
// has no parts to draw; what it has is its collision mesh, one strip of two triangles over the
// square's four corners.
constexpr u32 kObjectCounts = 0x00;
constexpr u32 kPlacementBytes = 0x80, kPlacementPosition = 0x00, kPlacementScale = 0x20,
              kPlacementModel = 0x30;
constexpr float kGroundPlaces[][4] = {{-1000, 0, 0, 1}, {1000, 0, 0, 1}};
constexpr u32 kGroundModel = 1;
constexpr float kGroundHalfWidth = 1000;
constexpr float kGroundCorners[4][4] = {{-kGroundHalfWidth, 0, -kGroundHalfWidth, 1},
                                        {kGroundHalfWidth, 0, -kGroundHalfWidth, 1},
                                        {-kGroundHalfWidth, 0, kGroundHalfWidth, 1},
                                        {kGroundHalfWidth, 0, kGroundHalfWidth, 1}};
// A model block without parts: its part count and its length.
constexpr u32 kEmptyModelBlock = 0x10;
// The collision mesh's head: its strips, their vertices, whether the ground, move and probe
// queries take it, and its reach about the object's place.
constexpr u32 kMeshStrips = 0x00, kMeshVertices = 0x0C, kMeshGround = 0x16, kMeshReach = 0x18,
              kMeshMoves = 0x1C, kMeshProbes = 0x1E, kMeshHead = 0x20;
// A strip: a 32-byte head whose first halfword counts its entries, then 16 bytes for each entry,
// a vertex index first; the first entry's halfword +0xA marks the strip as one the queries take.
// Each entry's halfword +0xC is the surface of the triangle that begins there, whose low byte is
// its ground type: the ground is of type 2, which the queries of ceilings leave alone.
constexpr u32 kStripHead = 0x20, kStripEntry = 0x10, kStripTaken = 0x0A, kStripSurface = 0x0C;
constexpr u16 kTakenMarker = 255, kGroundSurface = 2;

void PutHalf(std::vector<u8>& file, u32 at, u16 value) { std::memcpy(&file[at], &value, 2); }

// The ground's model blocks at `at`; gives where they end.
u32 PutGroundModel(std::vector<u8>& file, u32 at) {
  for (int block = 0; block < 2; ++block, at += kEmptyModelBlock) {
    PutWord(file, at + 4, kEmptyModelBlock);
  }
  const u32 mesh = at;
  PutWord(file, mesh + kMeshStrips, 1);
  PutWord(file, mesh + kMeshVertices, static_cast<u32>(std::size(kGroundCorners)));
  PutHalf(file, mesh + kMeshGround, 1);
  PutFileFloats(file, mesh + kMeshReach, std::span(&kGroundHalfWidth, 1));
  PutHalf(file, mesh + kMeshMoves, 1);
  PutHalf(file, mesh + kMeshProbes, 1);
  const u32 strip = mesh + kMeshHead;
  PutHalf(file, strip, static_cast<u16>(std::size(kGroundCorners)));
  for (u32 k = 0; k < std::size(kGroundCorners); ++k) {
    PutWord(file, strip + kStripHead + k * kStripEntry, k);
    PutHalf(file, strip + kStripHead + k * kStripEntry + kStripSurface, kGroundSurface);
  }
  PutHalf(file, strip + kStripHead + kStripTaken, kTakenMarker);
  at = strip + kStripHead + static_cast<u32>(std::size(kGroundCorners)) * kStripEntry;
  for (const auto& corner : kGroundCorners) {
    PutFileFloats(file, at, corner);
    at += 16;
  }
  return at + 0x10;  // the part lists: none
}

}  // namespace

void PutStartPoint(std::vector<u8>& file, u32 player, std::span<const float, 4> point,
                   float heading) {
  PutFileFloats(file, kFileHeader + kStartPoints + 16 * player, point);
  PutFileFloats(file, kFileHeader + kStartHeadings + 4 * player, std::span(&heading, 1));
}

void LeaveOutTheComputers(std::vector<u8>& file) { PutHalf(file, kComputerCountAt, 0); }

std::vector<u8> MissionFile() {
  std::vector<u8> file(kTextures + 0x10);  // the texture block: an archive of no images
  PutWord(file, kTailBytesAt, kTailBytes);
  PutWord(file, kTextureOffsetAt, kTextures);
  PutFileFloats(file, kFileHeader + kClearColour, kSky);
  PutFileFloats(file, kFileHeader + kAreaBoxes, kAreaBox);
  PutFileFloats(file, kFileHeader + kAreaBoxes + sizeof kAreaBox, kAreaBox);
  PutStartPoint(file, 0, kStartPoint, kStartHeading);
  PutHalf(file, kComputerCountAt, 1);
  PutFileFloats(file, kFileHeader + kComputerMachines, kComputerStart);
  PutFileFloats(file, kFileHeader + kComputerMachines + 0x10, kComputerRotation);
  file[kFileHeader + kComputerMachines + kMachineEntryFile] = kComputerMachine;
  PutHalf(file, kFileHeader + kObjectCounts, static_cast<u16>(std::size(kGroundPlaces)));
  for (u32 i = 0; i < std::size(kGroundPlaces); ++i) {
    const u32 placement = kPlacements + i * kPlacementBytes;
    const float unit_scale[4] = {1, 1, 1, 1};
    PutFileFloats(file, placement + kPlacementPosition, kGroundPlaces[i]);
    PutFileFloats(file, placement + kPlacementScale, unit_scale);
    PutWord(file, placement + kPlacementModel, kGroundModel);
  }
  const u32 script = PutGroundModel(file, kModelData);
  for (u32 i = 0; i < std::size(kScript); ++i) PutWord(file, script + 4 * i, kScript[i]);
  return file;
}

namespace {

// ---- The player's machine

// The machine's files for parts of id 0, which the assembly that the profiles' reset leaves names
// everywhere: the base part, the two paired parts and the fourth to sixth, for one player, then
// the same of the second set; and the body's animation set.
constexpr i32 kBasePartFile = 300;
constexpr i32 kOtherPartFiles[] = {310, 311, 330, 350, 380};
constexpr i32 kSecondBasePartFile = 900;
constexpr i32 kSecondOtherPartFiles[] = {910, 911, 930, 950, 980};
constexpr i32 kBodyAnimationSets = 420;
// The same files of the first set as a computer's machine loads them, from the entries of two
// players; the second set is the one above.
constexpr i32 kComputerBasePartFile = 1210;
constexpr i32 kComputerOtherPartFiles[] = {1220, 1221, 1240, 1260, 1290};

// A part file: the count of parts and the file's length, the parts' 16-byte headers (whose first
// two words are offsets into the file) and 80-byte records, then their packet data, which ends in
// one quadword that the next file appended goes over.
constexpr u32 kPartFileHead = 0x10, kPartHeaderBytes = 16, kPartRecordBytes = 80;
std::vector<u8> PartFile(u32 parts) {
  std::vector<u8> file(kPartFileHead + parts * (kPartHeaderBytes + kPartRecordBytes) + 16);
  PutWord(file, 0, parts);
  PutWord(file, 4, static_cast<u32>(file.size()));
  const u32 data = kPartFileHead + parts * (kPartHeaderBytes + kPartRecordBytes);
  for (u32 i = 0; i < parts; ++i) {
    PutWord(file, kPartFileHead + i * kPartHeaderBytes, data);
    PutWord(file, kPartFileHead + i * kPartHeaderBytes + 4, data);
  }
  return file;
}

// The body has as many parts as the machine's part switches name, 23.
constexpr u32 kBodyParts = 24;

// An animation set of no animations.
std::vector<u8> NoAnimations() { return std::vector<u8>(0x20); }

// The bodies are drawn (drawing.cpp): the first set's body files hold the plates, and the body's
// animation sets its pose. The second set, which the scene does not draw, keeps no shapes.
void AddPlayerMachine(ArchiveFiles& files) {
  files.Put(kBasePartFile, MachineBodyFile(kBodyParts, kPlayerMachineColour));
  files.Put(kSecondBasePartFile, PartFile(kBodyParts));
  for (const i32 file : kOtherPartFiles) files.Put(file, PartFile(0));
  for (const i32 file : kSecondOtherPartFiles) files.Put(file, PartFile(0));
  files.Put(kBodyAnimationSets, MachineAnimationSet(kBodyParts));
  files.Put(kComputerBasePartFile, MachineBodyFile(kBodyParts, kComputerMachineColour));
  for (const i32 file : kComputerOtherPartFiles) files.Put(file, PartFile(0));
}

// The machine that the profiles' reset and the garage leave the first player when the menus
// start the mission: its part ids, as the assembly holds them.
constexpr i32 kFittedFourth = 1, kFittedBase = 2, kFittedFifth = 2, kFittedSixth = 1,
              kFittedPaired = 1, kFittedSubModels[] = {1, 1, 1, 30}, kFittedAnimations = 34;
// The files that it loads in the first set, in its order: the base part, the two paired parts
// (of twice their id), the fourth to sixth parts; the part textures; the first four sub-models,
// each a model and its animations; the body's animations. Then the second set: its parts (the
// paired ones of their id) and the same four sub-models, without animations.
constexpr i32 kFittedPartTextures = kFittedPaired + 1700;
constexpr i32 kSubModelFiles[] = {500, 560, 600, 700},
              kSubModelAnimationFiles[] = {530, 580, 650, 750};
constexpr i32 kSecondSubModelFiles[] = {1020, 1050, 1070, 1120};

// A sub-model of no parts.
std::vector<u8> NoParts() { return PartFile(0); }

void AddFittedMachine(ArchiveFiles& files) {
  files.Put(kBasePartFile + kFittedBase, MachineBodyFile(kBodyParts, kPlayerMachineColour));
  files.Put(kOtherPartFiles[0] + 2 * kFittedPaired, PartFile(0));
  files.Put(kOtherPartFiles[1] + 2 * kFittedPaired, PartFile(0));
  files.Put(kOtherPartFiles[2] + kFittedFourth, PartFile(0));
  files.Put(kOtherPartFiles[3] + kFittedFifth, PartFile(0));
  files.Put(kOtherPartFiles[4] + kFittedSixth, PartFile(0));
  files.Put(kFittedPartTextures, std::vector<u8>(0x10));  // an empty texture archive
  for (u32 i = 0; i < std::size(kSubModelFiles); ++i) {
    files.Put(kSubModelFiles[i] + kFittedSubModels[i], NoParts());
    files.Put(kSubModelAnimationFiles[i] + kFittedSubModels[i], NoAnimations());
  }
  // The computer's machine has the same set (its type code is the set's number too).
  files.Put(kBodyAnimationSets + kFittedAnimations, MachineAnimationSet(kBodyParts));
  files.Put(kSecondBasePartFile + kFittedBase, PartFile(kBodyParts));
  // The first paired part of id 1 is the second of id 0, which the disc already holds.
  files.Put(kSecondOtherPartFiles[1] + kFittedPaired, PartFile(0));
  files.Put(kSecondOtherPartFiles[2] + kFittedFourth, PartFile(0));
  files.Put(kSecondOtherPartFiles[3] + kFittedFifth, PartFile(0));
  files.Put(kSecondOtherPartFiles[4] + kFittedSixth, PartFile(0));
  for (u32 i = 0; i < std::size(kSecondSubModelFiles); ++i) {
    files.Put(kSecondSubModelFiles[i] + kFittedSubModels[i], NoParts());
  }
}

// The same machine's first set as a match of two players loads it, for either player: the files
// of the parts and sub-models from the two-player entries; the textures and animations are those
// above.
constexpr i32 kTwoPlayerBasePartFile = 1210;
constexpr i32 kTwoPlayerOtherPartFiles[] = {1220, 1221, 1240, 1260, 1290};
constexpr i32 kTwoPlayerSubModelFiles[] = {1330, 1370, 1380, 1430};

}  // namespace

void AddTwoPlayerFittedMachine(ArchiveFiles& files) {
  files.Put(kTwoPlayerBasePartFile + kFittedBase, PartFile(kBodyParts));
  files.Put(kTwoPlayerOtherPartFiles[0] + 2 * kFittedPaired, PartFile(0));
  files.Put(kTwoPlayerOtherPartFiles[1] + 2 * kFittedPaired, PartFile(0));
  files.Put(kTwoPlayerOtherPartFiles[2] + kFittedFourth, PartFile(0));
  files.Put(kTwoPlayerOtherPartFiles[3] + kFittedFifth, PartFile(0));
  files.Put(kTwoPlayerOtherPartFiles[4] + kFittedSixth, PartFile(0));
  for (u32 i = 0; i < std::size(kTwoPlayerSubModelFiles); ++i) {
    files.Put(kTwoPlayerSubModelFiles[i] + kFittedSubModels[i], NoParts());
  }
}

namespace {

// ---- The computer's machine

// A computer's machine file, read whole into a staging area: the assembly's part ids, its level
// and options, the pilot's parameters and the assembly's part data. The made-up computer is
// built like the player's machine, with the same armour and legs.
constexpr i32 kComputerMachineFiles = 4500, kComputerTextureSets = 4550;
constexpr u32 kMachineFileBytes = 0x3290, kMachineFileParts = 0x2080;
constexpr u32 kSlotOffsets[] = {0x080, 0x120, 0x1D0, 0x290};  // of the main parts' data
constexpr u32 kArmourAt = 0x80;
constexpr u16 kComputerArmour = 250;
constexpr u32 kLegsAt = 0x290, kTurnPercent = 0x9C, kTurnFigure = 0x9E, kBraking = 0x8E,
              kPace = 0x98;
constexpr u32 kArmAt = 0x1D0, kArmKind = 0x88, kArmWeapon = 0x9C;
constexpr u8 kArmHasWeapon = 1;
// The pilot's rules: its first set of weapon rules, which the arm's weapon takes, fires whenever
// the weapon can, and its first behaviour descriptor, enabled, names the first behaviour template,
// whose kind is the charge at the target.
constexpr u32 kMachineFilePilot = 0x80, kFirstWeaponRules = 0x800, kFirePercent = 0x408;
constexpr u8 kAlwaysFires = 100;
constexpr u32 kDescriptorEnabled = 0x03, kTemplateKind = 0x00;
constexpr u8 kEnabled = 100;

std::vector<u8> ComputerMachineFile() {
  std::vector<u8> file(kMachineFileBytes);
  // The staging area's part data is the assembly's from its +0x80 on.
  const auto put_part_half = [&](u32 assembly_offset, u16 value) {
    PutHalf(file, kMachineFileParts + assembly_offset - 0x80, value);
  };
  for (const u32 slot : kSlotOffsets) put_part_half(slot + kArmourAt, kComputerArmour);
  put_part_half(kLegsAt + kTurnPercent, 50);
  put_part_half(kLegsAt + kTurnFigure, 1);
  put_part_half(kLegsAt + kBraking, 1);
  put_part_half(kLegsAt + kPace, 1);
  // The arm carries the weapon of its own.
  file[kMachineFileParts + kArmAt + kArmKind - 0x80] = kArmHasWeapon;
  put_part_half(kArmAt + kArmWeapon, kWeaponPart);
  file[kMachineFilePilot + kFirstWeaponRules + kFirePercent] = kAlwaysFires;
  file[kMachineFilePilot + kFirstWeaponRules + kDescriptorEnabled] = kEnabled;
  file[kMachineFilePilot + kTemplateKind] = kChargeBehaviour;
  return file;
}

void AddComputerMachine(ArchiveFiles& files) {
  files.Put(kComputerMachineFiles + kComputerMachine, ComputerMachineFile());
  files.Put(kComputerTextureSets + kComputerMachine, std::vector<u8>(0x10));  // no images
}

// ---- The weapon

// The weapon's row in the part catalogue: a direct-fire weapon (type 0) whose rounds spawn the shot
// effect, one round to a burst and ten frames between bursts.
constexpr u32 kCatalogueRowBytes = 0x80;
constexpr u32 kItemType = 0x00, kDefinitionId = 0x01, kRoundCount = 0x04, kShotsPerBurst = 0x0C,
              kLockOutFrames = 0x10, kHitPower = 0x1A;
constexpr u8 kDirectFire = 0, kShots = 1, kLockOut = 10;

// The shot's effect definition: a burst of one projectile task, whose flight is the definition's
// task parameters: the frames it flies when it has no speed, its speed and its reach (which the
// weapon item takes too).
constexpr u32 kDefinitionBytes = 0x100, kDefinitions = 385;
constexpr u32 kEffectType = 0x00, kTaskKind = 0x02, kTaskCount = 0x04, kFlightFrames = 0x20,
              kShotSpeed = 0x24, kShotRange = 0x28;
constexpr u16 kBurstEffectType = 1, kFlightFramesValue = 50;
constexpr float kShotSpeedValue = 20, kShotRangeValue = 1000;

// The effect type of each definition's type code: the burst of tasks aimed at the effect's point.
constexpr u32 kEffectTypes = 0x45D420;
constexpr u32 kPlainBurstEffectStart = 0x1B2FE8;

// The descriptor of the projectile's task kind: its task type, spawned plainly.
constexpr u32 kDescriptorBytes = 0x100, kDescriptorType = 0x01;
// The task types, each a name of 32 bytes and its launcher: the projectile's type flies from its
// spawn towards the point it is aimed at.
constexpr u32 kTaskTypes = 0x44F4A0, kTaskTypeBytes = 0x28, kTaskTypeInit = 0x20;
constexpr u32 kLaunchProjectileA = 0x192630;
constexpr char kProjectileTypeName[] = "projectile";

void AddShotTypes(DataImage& data) {
  std::vector<u32> effect_types(kBurstEffectType + 1);
  effect_types[kBurstEffectType] = kPlainBurstEffectStart;
  data.PutWords(kEffectTypes, effect_types);
  std::vector<u8> task_types((kProjectileTaskType + 1) * kTaskTypeBytes);
  const u32 row = kProjectileTaskType * kTaskTypeBytes;
  std::memcpy(&task_types[row], kProjectileTypeName, sizeof kProjectileTypeName);
  PutWord(task_types, row + kTaskTypeInit, kLaunchProjectileA);
  data.Put(kTaskTypes, task_types);
}

// The bytes of each slot's part record, and the body's sense of what is near: its trait block's
// rest value, radius and period.
constexpr u32 kSlotRecordBytes[] = {160, 176, 192, 208, 144, 208, 144,
                                    144, 144, 160, 160, 160, 144, 176};
constexpr u32 kBodySlot = 0, kArmSlot = 2, kLegsSlot = 3, kMainSlots = 4;
constexpr u32 kProximityRest = 0x90, kProximityRadius = 0x94, kProximityPeriod = 0x98;
constexpr float kProximityRestValue = 1, kProximityRadiusValue = 2000;

}  // namespace

std::vector<u8> PartRecord(u32 slot) {
  std::vector<u8> record(kSlotRecordBytes[slot]);
  if (slot < kMainSlots) PutHalf(record, kArmourAt, kPartArmour);
  if (slot == kBodySlot) {
    PutFileFloats(record, kProximityRest, std::span(&kProximityRestValue, 1));
    PutFileFloats(record, kProximityRadius, std::span(&kProximityRadiusValue, 1));
    PutHalf(record, kProximityPeriod, 1);
  }
  if (slot == kArmSlot) {
    record[kArmKind] = kArmHasWeapon;
    PutHalf(record, kArmWeapon, kWeaponPart);
  }
  if (slot == kLegsSlot) {
    PutHalf(record, kTurnPercent, 50);
    PutHalf(record, kTurnFigure, 1);
    PutHalf(record, kBraking, 1);
    PutHalf(record, kPace, 1);
  }
  return record;
}

std::vector<u8> PartCatalogue() {
  std::vector<u8> table((kWeaponPart + 1) * kCatalogueRowBytes);
  const u32 row = kWeaponPart * kCatalogueRowBytes;
  table[row + kItemType] = kDirectFire;
  table[row + kDefinitionId] = kShotEffect;
  PutHalf(table, row + kRoundCount, kWeaponRounds);
  table[row + kShotsPerBurst] = kShots;
  table[row + kLockOutFrames] = kLockOut;
  PutHalf(table, row + kHitPower, kShotPower);
  return table;
}

std::vector<u8> EffectDefinitions() {
  std::vector<u8> table(kDefinitions * kDefinitionBytes);
  const u32 shot = kShotEffect * kDefinitionBytes;
  PutHalf(table, shot + kEffectType, kBurstEffectType);
  PutHalf(table, shot + kTaskKind, kShotTaskKind);
  PutHalf(table, shot + kTaskCount, 1);
  PutHalf(table, shot + kFlightFrames, kFlightFramesValue);
  PutFileFloats(table, shot + kShotSpeed, std::span(&kShotSpeedValue, 1));
  PutFileFloats(table, shot + kShotRange, std::span(&kShotRangeValue, 1));
  return table;
}

std::vector<u8> TaskDescriptors() {
  std::vector<u8> table((kShotTaskKind + 1) * kDescriptorBytes);
  table[kShotTaskKind * kDescriptorBytes + kDescriptorType] = kProjectileTaskType;
  return table;
}

namespace {

// ---- The executable's jump tables: each word one of the case addresses in its routine's code

// The movement class of each machine type code, by its low three bits: the made-up machines all
// move as class 0, whose states the disc gives, the computer's (type code 34) too.
constexpr u32 kClassTable = 0x4C9E90;
constexpr u32 kClass0 = 0x14C598;
constexpr u32 kClassCases[] = {kClass0, kClass0, kClass0, kClass0,
                               kClass0, kClass0, kClass0, kClass0};

// Which pad each game mode reads for a player: the mission and the duel against the computer the
// first player's alone, the linked modes the local player's, the split modes each player's own.
constexpr u32 kPadPortTable = 0x4C9D60;
constexpr u32 kFirstPlayerOnly = 0x1415B0, kLocalPlayerOnly = 0x1415BC, kPortPerPlayer = 0x1415D4;
constexpr u32 kPadPortCases[] = {kFirstPlayerOnly, kLocalPlayerOnly, kFirstPlayerOnly,
                                 kPortPerPlayer,   kPortPerPlayer,   kLocalPlayerOnly};

// What an extension part of each kind does, kind by kind in the order of the cases: merge its
// traits, add to the first raise percentage, add to or set both, append its weapon with the flag,
// append its weapon.
constexpr u32 kExtensionTable = 0x4C9EB0;
constexpr u32 kExtensionCases[] = {0x14D9DC, 0x14D9F0, 0x14DA08, 0x14DA3C, 0x14DA68};

// The slots of the machines' silhouettes, each of the six in its own case.
constexpr u32 kShadowSlotTable = 0x4C9C20;
constexpr u32 kShadowSlotCases[] = {0x135FD0, 0x135FEC, 0x136008, 0x136024, 0x136040, 0x13605C};

// The weapon model, whether it drives models and the computer pilot's set of weapon rules of each
// weapon item kind are the jump-table list's (jump_tables.cpp).
// The computer pilot's angles in radians, with a heading of 0 along -z: the quadrant turns of a
// heading from its components, the headings straight along +x and -x, and the range of an angle's
// difference with the whole turn that brings it back.
constexpr u32 kPilotAngles = 0x4D6E7C;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kPilotAngleWords[] = {kPi, kPi, kPi / 2, -kPi / 2, kPi, 2 * kPi, -kPi, 2 * kPi};

// The upper bound of each of the eight sectors of a heading relative to the machine's, from behind
// it on one side round to behind it on the other, each an eighth of a turn, the one ahead about 0.
constexpr u32 kMoveSectorBounds = 0x4D6EA0;
constexpr float kMoveSectorBoundWords[] = {-7 * kPi / 8, -5 * kPi / 8, -3 * kPi / 8, -kPi / 8,
                                           kPi / 8,      3 * kPi / 8,  5 * kPi / 8,  7 * kPi / 8};

// The routines of each of the pilot's behaviour kinds, six words a row: its set-up, its scores when
// it is not the current one and when it is, its acceptance, its action and its check of progress.
// The made-up pilot has one kind, which only acts: it charges at its target.
constexpr u32 kBehaviourKinds = 0x447900, kBehaviourKindWords = 6, kBehaviourAction = 4;
constexpr u32 kChargeAction = 0x13B898;

// The installer of each of the pilot's weapon handler kinds: a direct-fire weapon (kind 1) fires
// by chance.
constexpr u32 kHandlerInstallers = 0x447A40;
constexpr u32 kDirectFireHandlerKind = 1, kInstallChanceFire = 0x13DEC8;

void AddJumpTables(DataImage& data) {
  std::vector<u32> behaviour_kinds((kChargeBehaviour + 1) * kBehaviourKindWords);
  behaviour_kinds[kChargeBehaviour * kBehaviourKindWords + kBehaviourAction] = kChargeAction;
  data.PutWords(kBehaviourKinds, behaviour_kinds);
  PutFloats(data, kPilotAngles, kPilotAngleWords);
  PutFloats(data, kMoveSectorBounds, kMoveSectorBoundWords);
  std::vector<u32> installers(kDirectFireHandlerKind + 1);
  installers[kDirectFireHandlerKind] = kInstallChanceFire;
  data.PutWords(kHandlerInstallers, installers);
  data.PutWords(kShadowSlotTable, kShadowSlotCases);
  data.PutWords(kClassTable, kClassCases);
  data.PutWords(kPadPortTable, kPadPortCases);
  data.PutWords(kExtensionTable, kExtensionCases);
}

}  // namespace

void AddMissionEntry(DataImage& data, i32 mission, i32 file) {
  const u32 entry = static_cast<u32>(file - kMissionFileBase);
  data.PutWords(kMissionFileEntries + 4 * static_cast<u32>(mission), std::span(&entry, 1));
  for (const u32 table : {kMissionSetUps, kMissionUpdates, kMissionDraws}) {
    data.PutWords(table + 4 * static_cast<u32>(mission), std::span(&kEmptyRoutine, 1));
  }
}

void AddMission(Contents& disc) {
  DataImage& data = disc.data;
  AddMissionEntry(data, kMadeUpMission, kMissionFile);
  // The first mission, which a new profile starts with, is the made-up one too.
  AddMissionEntry(data, kFirstMission, kMissionFile);
  AddNumberTables(data);
  AddJumpTables(data);
  AddShotTypes(data);
  AddScriptTables(data);
  AddHudElements(data);
  AddMachineStates(data);
  AddPlayerMachine(disc.files);
  AddFittedMachine(disc.files);
  AddComputerMachine(disc.files);
  disc.files.Put(kMissionFile, MissionFile());
}

}  // namespace test::boot_disc
