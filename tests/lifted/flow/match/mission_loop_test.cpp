/*
 * Checks the mission loop call by call, and the player updates it makes for each machine. The loop
 * tests cut the recorded calls into passes at each flip and compare names and return addresses
 * with a reference pass, while scripted pause answers decide how long a mission lasts. The player
 * tests run single updates and follow a word from pad, log or pilot into MapPlayerInput and, in
 * live play, on into the log. Recording and replay must advance in the same frames to stay in
 * step.
 */
#include <string>
#include <utility>
#include <vector>

#include "lifted/flow/match/input_log.h"
#include "lifted/flow/match/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/machine/input/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/pilot/steps/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/records/pad.h"
#include "lifted/render/scene/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::Contains;
using testing::ElementsAreArray;
using testing::Not;

using Call = std::pair<std::string, u32>;

// One pass of the loop in a normal live mission with two machines whose world advances, as the
// game's code makes its calls.
const std::vector<Call> kAdvancingFrame = {
    {"FlipFramePaced", 0x108480},
    {"ReadTickCounter", 0x108488},
    {"Vu0MatrixCopy", 0x108498},
    {"RenderPass", 0x1084A0},
    {"SetFullScreenGsState", 0x1084B4},
    {"sceGsSyncPath", 0x1084C0},
    {"Vu0MatrixCopy", 0x1084D4},
    {"KickVif1Chain", 0x1084DC},
    {"BuildScene3dPackets", 0x1084E8},
    {"SortDynamicObjects", 0x108504},
    {"PadPoll", 0x108530},
    {"UpdatePads", 0x108538},
    {"PauseCheck", 0x108638},
    {"UpdateAreaEffects", 0x108728},
    {"MissionPlayerUpdate", 0x108758},
    {"MissionPlayerUpdate", 0x108758},
    {"MissionFrameUpdate", 0x1087D4},
    {"StepMissionEntities", 0x1087DC},
    {"SoundTick", 0x1087E4},
    {"BgmPoll", 0x1087EC},
    {"CopyFirstObjectPosition", 0x1087F4},
    {"UpdateEffects", 0x108808},
    {"RunTasks", 0x108810},
    {"RunCollisionPass", 0x108818},
    {"SceneRender", 0x108820},
    {"RunEntityCallbacks", 0x108834},
    {"RunScripts", 0x108848},
    {"MissionDrawDispatch", 0x108850},
    {"DrawWorldMarkers", 0x108864},
    {"UpdateScreenFade", 0x10886C},
    {"DrawFcsReticles", 0x10889C},
    {"HudDrawMission", 0x1088DC},
    {"MessageBoxUpdate", 0x108920},
    {"sceGsSyncPath", 0x108940},
    {"PollDiscLoad", 0x108948},
};

class MissionLoopTest : public GameTest {
 protected:
  MissionLoopTest() {
    WorkPool = New<u8>(0x80).As<WorkPoolRecord>();
    WorkPool->input_log = log;
    CurrentMission = New<u8>(0x40).As<MissionHeader>();
    CameraUploadChain = NewBytes(16);
    MachineCount = 2;
    PadPlayerCount = 2;
    // Added to InputLogLength in a pass that uses the log: a live mission counts up, and a replay
    // sets it negative to count down.
    InputLogStep = 4;
    // The mission ends in the pause check of the last frame given.
    Stub(PauseCheck, [this](Ptr<u32>, Ptr<u32>) {
      // An answer of 0 lets the pass go on, 2 means the menu took the frame and 3 ends the
      // mission, so the loop makes one pass more than there are answers.
      const size_t frame = pause_checks++;
      return frame < pause_answers.size() ? pause_answers[frame] : 3;
    });
    Stub(SceneRender, [this](i32 world_steps) { scene_arguments.push_back(world_steps); });
    Stub(UpdatePads, [this] {
      const size_t read = pad_reads++;
      PadBuffers[0]->buttons = read < buttons.size() ? buttons[read] : 0;
    });
    StubAllBut(MissionLoop);
  }

  // The calls of each frame, split at the flips.
  std::vector<std::vector<Call>> Frames() const {
    std::vector<std::vector<Call>> frames;
    for (const StubCall& call : stub_calls()) {
      if (call.name == "FlipFramePaced") frames.emplace_back();
      // Calls made before the first flip belong to no pass and are left out; the first test looks
      // at them directly.
      if (!frames.empty()) frames.back().emplace_back(call.name, call.return_address);
    }
    return frames;
  }

  std::vector<i32> pause_answers;
  std::vector<u16> buttons;
  std::vector<i32> scene_arguments;
  size_t pause_checks = 0;
  size_t pad_reads = 0;
  Ptr<u16> log = New<u16>(64);
};

TEST_F(MissionLoopTest, AFrameMakesItsCallsInOrderFromTheirOwnReturnAddresses) {
  pause_answers = {0};
  MissionLoop(0);

  ASSERT_GE(stub_calls().size(), 2u);
  EXPECT_EQ(stub_calls()[0].name, "FillScreen");
  EXPECT_EQ(stub_calls()[0].return_address, 0x10842Cu);
  EXPECT_EQ(stub_calls()[1].name, "SortDynamicObjects");
  EXPECT_EQ(stub_calls()[1].return_address, 0x108434u);

  const auto frames = Frames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_THAT(frames[0], ElementsAreArray(kAdvancingFrame));
  // The second frame's pause check ends the mission: the loop drains the GS and leaves.
  std::vector<Call> last(kAdvancingFrame.begin(), kAdvancingFrame.begin() + 13);
  // The thirteen calls kept run up to and including PauseCheck. The way out drains the GS from its
  // own call site, not from 0x108710 as in a pass that the pause menu takes.
  last.emplace_back("sceGsSyncPath", 0x1086A8);
  EXPECT_THAT(frames[1], ElementsAreArray(last));
  EXPECT_EQ(GameModeFlags->frame_count, 1);
  EXPECT_EQ(MatchFrameShown, 1u);
  EXPECT_EQ(InputLogLength, 4);
  EXPECT_EQ(InputLogSavedLength, 4);
}

TEST_F(MissionLoopTest, TheHoldCounterStopsTheWorldForItsFrames) {
  pause_answers = {0, 0, 0};
  WorldHoldCount = 3;
  MissionLoop(0);

  const auto frames = Frames();
  ASSERT_EQ(frames.size(), 4u);
  const auto world = [](const std::vector<Call>& frame) {
    std::vector<std::string> names;
    for (const auto& [name, _] : frame) {
      if (name == "UpdateAreaEffects" || name == "MissionPlayerUpdate" ||
          name == "MissionFrameUpdate" || name == "StepMissionEntities" ||
          name == "UpdateEffects" || name == "RunTasks" || name == "RunCollisionPass" ||
          name == "RunScripts" || name == "MissionDrawDispatch" || name == "RunEntityCallbacks")
        names.push_back(name);
    }
    return names;
  };
  // Each pass takes one off before anything tests it: 3 holds two passes.
  EXPECT_THAT(world(frames[0]), testing::IsEmpty());
  EXPECT_THAT(world(frames[1]), testing::IsEmpty());
  // The eleven calls come from ten routines, as MissionPlayerUpdate runs once for each of the two
  // machines.
  EXPECT_THAT(world(frames[2]), testing::SizeIs(11));
  EXPECT_THAT(scene_arguments, ElementsAre(0, 0, 1));
  // The rest of the frame still runs, and the frames are counted.
  EXPECT_THAT(frames[0], Contains(Call{"HudDrawMission", 0x1088DC}));
  EXPECT_THAT(frames[0], Contains(Call{"SoundTick", 0x1087E4}));
  EXPECT_EQ(GameModeFlags->frame_count, 3);
  // frame_count takes in the held passes, but this counter and the log move only with the world.
  // Words logged in a held pass would shift a replay against its frames.
  EXPECT_EQ(BattleFrameCounter, 1u);
  EXPECT_EQ(InputLogLength, 4);
}

TEST_F(MissionLoopTest, AFrameTakenByThePauseMenuSkipsTheWorldButKeepsThePadEdges) {
  pause_answers = {2};
  buttons = {kButtonStart};
  MissionLoop(0);

  const auto frames = Frames();
  ASSERT_EQ(frames.size(), 2u);
  std::vector<Call> taken(kAdvancingFrame.begin(), kAdvancingFrame.begin() + 13);
  taken.emplace_back("sceGsSyncPath", 0x108710);
  EXPECT_THAT(frames[0], ElementsAreArray(taken));
  EXPECT_EQ(GameModeFlags->frame_count, 0);
  // The ending pass reads no buttons and leaves before the edges are updated, so this value comes
  // from the taken pass. Without that update a START still held would count as a new press in the
  // next frame.
  EXPECT_EQ(PadEdgeWords[0]->up_before, ~u32{kButtonStart});
}

TEST_F(MissionLoopTest, AReplayEndsItsMissionWhenTheLogRunsOut) {
  pause_answers = {0, 0};
  // 4 - 4 leaves 0 after one pass, and the empty log makes the second pass set match_state to 5.
  // The saved length belongs to recording and must survive a replay.
  InputLogLength = 4;
  InputLogStep = -4;
  InputLogSavedLength = 99;
  const auto& updates = Stub(MissionPlayerUpdate);
  MissionLoop(1);

  // The first frame reads the log; the second finds it empty and neither reads nor advances it.
  ASSERT_EQ(updates.size(), 4u);
  EXPECT_THAT(updates[0], FieldsAre(0, 1, 1, testing::_, testing::_));
  EXPECT_THAT(updates[2], FieldsAre(0, 1, 0, testing::_, testing::_));
  EXPECT_EQ(GameModeFlags->match_state, 5);
  EXPECT_EQ(InputLogLength, 0);
  EXPECT_EQ(InputLogSavedLength, 99);
}

TEST_F(MissionLoopTest, ALiveMissionStopsRecordingWhenTheLogIsFull) {
  pause_answers = {0, 0};
  // One step of 4 fills the log exactly, so the second pass must play on without logging. The
  // fixture's short log is enough, since the stubbed updates write nothing to it.
  InputLogLength = kInputLogCapacity - 4;
  const auto& updates = Stub(MissionPlayerUpdate);
  MissionLoop(0);

  ASSERT_EQ(updates.size(), 4u);
  EXPECT_EQ(std::get<2>(updates[0]), 1);
  EXPECT_EQ(std::get<2>(updates[2]), 0);
  EXPECT_EQ(InputLogLength, kInputLogCapacity);
}

TEST_F(MissionLoopTest, TheLinkModesHandTheWorldToTheLinkStep) {
  GameModeFlags->mode = GameMode::kNetworkVersus;
  i32 frame = 0;
  const auto& steps = Stub(MissionPlayerStep, [&](Ptr<u32>, Ptr<u32>, Ptr<Ptr<u16>>, i32, i32) {
    // A nonzero answer from the link step ends the mission in place of the pause check, which is
    // not asked in this mode. world_steps stays 0, which keeps the loop's own world calls out.
    return ++frame == 1 ? 0 : 1;
  });
  MissionLoop(0);

  ASSERT_EQ(steps.size(), 2u);
  const auto frames = Frames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_THAT(frames[0], Contains(Call{"MissionPlayerStep", 0x108584}));
  EXPECT_THAT(frames[0], Not(Contains(Call{"UpdateAreaEffects", 0x108728})));
  EXPECT_THAT(frames[0], Not(Contains(Call{"MissionFrameUpdate", 0x1087D4})));
  EXPECT_THAT(frames[0], Contains(Call{"SoundTick", 0x1087E4}));
  EXPECT_EQ(GameModeFlags->world_steps, 0);
  EXPECT_EQ(pause_checks, 0u);
}

// ---- The player updates

class PlayerUpdateTest : public GameTest {
 protected:
  PlayerUpdateTest() {
    Stub(MapPlayerInput, [this](i32, u32 pad) {
      inputs.push_back(pad);
      // What the machine's controls leave in the frame's word is what the log keeps.
      pads[0] = 0x00012345;
    });
    StubAllBut(MissionPlayerUpdate, VersusPlayerUpdate);
    MachineCount = 2;
    PadPlayerCount = 2;
    // The slots start one word apart, as the machines' words for a frame lie side by side in the
    // log.
    log_slots[0] = log;
    log_slots[1] = log + 1;
  }

  std::vector<Call> Calls() const {
    std::vector<Call> calls;
    for (const StubCall& call : stub_calls()) calls.emplace_back(call.name, call.return_address);
    return calls;
  }

  std::vector<u32> inputs;
  Ptr<u32> pads = New<u32>(4);
  Ptr<u16> log = New<u16>(16);
  Ptr<Ptr<u16>> log_slots = New<Ptr<u16>>(4);
};

TEST_F(PlayerUpdateTest, ALiveMissionPlayerIsDrivenFromItsPadAndLogged) {
  pads[0] = 0x0000ABCD;
  CurrentPlayer = 0;
  MissionPlayerUpdate(0, 0, 1, pads, log_slots);

  EXPECT_THAT(inputs, ElementsAre(0xABCDu));
  // UpdateAreaVisibility shows 0x108758, the address to which MissionPlayerUpdate itself returns
  // in the loop, because it is reached by a jump at the end and not by a call.
  EXPECT_THAT(Calls(),
              ElementsAre(Call{"MapPlayerInput", 0x109E08}, Call{"FindObjectInFront", 0x109E40},
                          Call{"MarkObjectsAtProbePoint", 0x109E48},
                          Call{"MarkObjectsBeyondCameraRange", 0x109EC0},
                          Call{"UpdateAreaVisibility", 0x108758}));
  // The log keeps the low 16 bits of 0x00012345, taken after the controls were mapped, not the raw
  // 0xABCD. The slot then moves by MachineCount, past the other machine's word.
  EXPECT_EQ(log[0], 0x2345);
  EXPECT_EQ(log_slots[0], log + 2);
}

TEST_F(PlayerUpdateTest, AMissionReplayFeedsTheLoggedWordsAndNeverTheLiveReturnAddress) {
  log[1] = 0x0777;
  CurrentPlayer = 0;
  MissionPlayerUpdate(1, 1, 1, pads, log_slots);
  MissionPlayerUpdate(1, 1, 0, pads, log_slots);

  // With the third argument at 0 the replay feeds 0 from a second call site and leaves the slot
  // alone, so log + 1 moves to log + 3 just once.
  EXPECT_THAT(inputs, ElementsAre(0x0777u, 0u));
  EXPECT_THAT(Calls(),
              ElementsAre(Call{"MapPlayerInput", 0x109DCC}, Call{"MapPlayerInput", 0x109DF0}));
  EXPECT_EQ(log_slots[1], log + 3);
}

TEST_F(PlayerUpdateTest, AComputerMachineTakesItsPilotsWordAndTheInputLockZeroesIt) {
  MachineCount = 3;
  PilotNumbers[2] = 7;
  const auto& pilots = Stub(AiPilotStep, [](i32) { return 0x40u; });
  log_slots[2] = log + 2;
  MissionPlayerUpdate(2, 0, 1, pads, log_slots);
  EXPECT_THAT(pilots, ElementsAre(FieldsAre(7)));
  EXPECT_THAT(inputs, ElementsAre(0x40u));
  // Machine 2 lies past the two pad players, so its pilot drives it. With three machines the slot
  // moves by 3, from log + 2 to log + 5.
  EXPECT_EQ(log_slots[2], log + 5);

  GameModeFlags->input_locked = 1;
  PlayerRecords[2]->withdrawn = 0;
  MissionPlayerUpdate(2, 0, 0, pads, log_slots);
  EXPECT_THAT(inputs, ElementsAre(0x40u, 0u));

  PlayerRecords[2]->withdrawn = 1;
  GameModeFlags->input_locked = 0;
  pads[2] = 0x99;
  MissionPlayerUpdate(2, 0, 0, pads, log_slots);
  // Under the input lock the pilot still runs and its word is dropped; for a withdrawn machine it
  // is not asked at all, so the count stays at 2.
  EXPECT_EQ(pilots.size(), 2u);
  EXPECT_THAT(inputs, ElementsAre(0x40u, 0u, 0u));
}

TEST_F(PlayerUpdateTest, InTheComputerDuelOnlyTheSecondMachineRunsTheViewStep) {
  GameModeFlags->mode = GameMode::kComputerDuel;
  CurrentPlayer = 0;
  const auto& views = Stub(UpdateAreaVisibility);
  MissionPlayerUpdate(0, 0, 0, pads, log_slots);
  EXPECT_THAT(views, testing::IsEmpty());
  // The view is that of machine 0, yet it waits for the update of machine 1, when both machines
  // have had their input.
  MissionPlayerUpdate(1, 0, 0, pads, log_slots);
  EXPECT_THAT(views, ElementsAre(FieldsAre(&MachineObjects[0])));
}

TEST_F(PlayerUpdateTest, AVersusPlayerIsDrivenLiveAndLoggedTwoWordsAFrame) {
  pads[0] = 0x0000ABCD;
  InputLogLength = 10;
  VersusPlayerUpdate(0, 0, 1, pads, log_slots);

  EXPECT_THAT(inputs, ElementsAre(0xABCDu));
  EXPECT_THAT(
      Calls(),
      ElementsAre(Call{"MapPlayerInput", 0x109F90}, Call{"FindObjectInFront", 0x109FCC},
                  Call{"ApplyAreaVisibility", 0x109FE4}, Call{"MarkEntitiesForUpdate", 0x109FEC},
                  Call{"MarkObjectsOutsideViewCircle", 0x109FF4},
                  testing::Field(&Call::first, "MarkObjectsBeyondCameraRange")));
  EXPECT_EQ(log[0], 0x2345);
  EXPECT_EQ(log_slots[0], log + 2);
  // VersusPlayerUpdate changes InputLogLength itself, by 2 for its one word, whereas in a mission
  // the loop does that with InputLogStep.
  EXPECT_EQ(InputLogLength, 12);
}

TEST_F(PlayerUpdateTest, AVersusReplayReadsTheLogAndAComputerMachineSkipsTheViewSteps) {
  log[1] = 0x0555;
  InputLogLength = 10;
  PadPlayerCount = 1;
  // The caller passes this machine's own slot, where MissionPlayerUpdate takes the start of the
  // table and picks the slot by machine number.
  VersusPlayerUpdate(1, 1, 1, pads, log_slots + 1);
  VersusPlayerUpdate(1, 1, 0, pads, log_slots + 1);

  EXPECT_THAT(inputs, ElementsAre(0x0555u, 0u));
  EXPECT_THAT(Calls(),
              ElementsAre(Call{"MapPlayerInput", 0x109F5C}, Call{"MapPlayerInput", 0x109F5C}));
  EXPECT_EQ(log_slots[1], log + 3);
  // Only the call with its third argument at 1 uses up the log: 10 - 2 = 8.
  EXPECT_EQ(InputLogLength, 8);
}

}  // namespace
}  // namespace lifted
