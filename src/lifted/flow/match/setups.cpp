// The set-ups of a mission and of a versus battle: the counts of machines, the mission's file and
// work memory, its resources, each machine built, and the words that the match's loop reads.
#include "lifted/camera/views/routines.h"
#include "lifted/flow/boot/main_data.h"
#include "lifted/flow/boot/routines.h"
#include "lifted/flow/match/channel_wait.h"
#include "lifted/flow/match/input_log.h"
#include "lifted/flow/match/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/flow/memory/work_areas.h"
#include "lifted/kit/hardware.h"
#include "lifted/library/format/routines.h"
#include "lifted/menu/card_pages/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/pilot/steps/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/pad.h"
#include "lifted/records/profile.h"
#include "lifted/render/chains/routines.h"
#include "lifted/render/scene/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/machine_assets/routines.h"
#include "lifted/system/saves/routines.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

// Takes a mission or a versus battle from its mission number to the point where its frame loop can
// start. Both set-ups reset the counts, read the head of the mission's file, lay out the work
// memory and load the resources, and they repeat that stretch until the load returns an address.
// Then they build the machines: the pads' players from their assemblies, each computer's from a
// disc file that goes through the staging area into its assembly and pilot parameters. The steps
// share the machine counts, the work pool and ModelChainCursor, so each relies on what the ones
// before it left there.
GLOBAL(0x2FCD00, CameraList, Ptr<CameraRecord>[5]);

// The machine files, read whole, and where the game takes them apart.
GLOBAL(0x432200, MachineFileStaging, u8[0x3290]);
GLOBAL(0x4C9828, MachineFileFormat, char[]);

// A machine's file number is an offset from this base: file 12 is disc file 4512.
constexpr i32 kMachineFileBase = 4500;
constexpr i32 kWaitForLoad = 1;
constexpr u32 kOneSector = 1;
constexpr u32 kReplayBufferWords = 0x40000;
constexpr u32 kSeed = 100;
constexpr i32 kBattleTimerThreshold = 7200;

struct MissionFileHead : Record {
  FIELD(0x1C, computer_machines, u16);
};

bool IsLinkMode(GameMode mode) {
  return mode == GameMode::kLinkVersus || mode == GameMode::kNetworkVersus;
}

// The mission's file head, and the work memory laid out for its machines.
void ReadMissionHead(u32 read, u32 sound, u32 layout) {
  const Ptr<u8> head = LargeLoadBuffer;
  LoadDiscFilePart.From(read, MissionFileEntries[MissionNumber] + kMissionFileBase, head, 0,
                        kWaitForLoad, kOneSector);
  // Adds to the count of players set earlier in the same pass, so that count must be set afresh
  // before each retry or the computers would be counted twice. With one player and 3 in the file,
  // the count becomes 4: machine 0 is the player's, 1 to 3 are computers.
  MachineCount += LargeLoadBuffer.Load().As<MissionFileHead>()->computer_machines;
  LoadGameSoundData.From(sound, LargeLoadBuffer);
  LayoutMissionWorkAreas.From(layout, static_cast<i8>(Match->kind.Load()));
}

// False when the resources did not load and the set-up is to start over.
bool LoadResources(u32 return_address) {
  const Ptr<u8> loaded =
      LoadMissionResources.From(return_address, MissionNumber, WorkPool.Load()->region_start);
  // The result is stored even when it is zero, so after a false answer the region start is no
  // longer usable and the caller has to begin again.
  WorkPool.Load()->region_start = loaded;
  return loaded.address != 0;
}

void ResetComputersAssignments(u32 loop_head, u32 return_address) {
  // Computers take the indices from PadPlayerCount up to MachineCount - 1; when the two are equal,
  // nothing is reset.
  for (i32 i = PadPlayerCount; i < MachineCount; ++i) {
    LoopHead(loop_head);
    ResetAssignmentTable.From(return_address, PlayerProfiles[i]->options);
  }
}

struct MachineCalls {
  u32 loop_head, player, computer;
};

// The players' machines from their assemblies, the computers' from their files; the camera list
// gets one record for each machine when `cameras` is set.
i32 BuildMachines(const MachineCalls& at, bool cameras) {
  // Counts the computers on their own, because the mission's table starts at 0 with the first of
  // them: with one player, machine 2 uses entry 1.
  i32 computer = 0;
  i32 machine = 0;
  if (MachineCount > 0) {
    do {
      LoopHead(at.loop_head);
      if (cameras) CameraList[machine] = CameraRecords[machine];
      if (machine < PadPlayerCount) {
        LoadPlayerMachine.From(at.player, PlayerAreas[machine], machine);
      } else {
        const u8 file = WorkPool.Load()->mission.Load()->computer_machines[computer]->file;
        LoadMissionData.From(at.computer, machine, computer, file);
        computer += 1;
      }
      machine += 1;
    } while (machine < MachineCount);
  }
  // Equals the number of machines built, which is also the index of the first free place in the
  // camera list.
  return machine;
}

Ptr<u8> RoundUpTo128(Ptr<u8> address) {
  // 0x1234 has low bits 0x34 and becomes 0x1200 + 0x80 = 0x1280; 0x1280 itself is returned
  // unchanged.
  const u32 low = address.address & 0x7F;
  return low != 0 ? Ptr<u8>((address.address & ~0x7Fu) + 0x80) : address;
}

// ---- The mission

void SetMachineCounts() {
  const GameMode mode = GameModeFlags->mode;
  if (IsLinkMode(mode)) {
    const i32 local = GameModeFlags->local_player;
    // Both machines belong to players here, so they add no computer; the local player's number was
    // set beforehand and is kept, while the other modes force it to 0.
    PadPlayerCount = 2;
    MachineCount = 2;
    GameModeFlags->view = local;
    RestoreGsHighByteImage.From(0x107AF4, local);
    CurrentPlayer = GameModeFlags->local_player;
  } else if (mode == GameMode::kComputerDuel) {
    GameModeFlags->local_player = 0;
    // One machine more than there are pad players, so machine 1 counts as a computer's even before
    // the file adds its own.
    MachineCount = 2;
    PadPlayerCount = 1;
    CurrentPlayer = 0;
    RestoreGsHighByteImage.From(0x107B1C, 0);
  } else {
    GameModeFlags->local_player = 0;
    PadPlayerCount = 1;
    CurrentPlayer = 0;
    MachineCount = 1;
  }
}

// One pass up to the resources' load; false when they did not load.
bool PrepareMission() {
  ClearWords.From(0x107A84, &ItemAwardList[0], 4);
  ItemAwardCount = 0;
  ClearWords.From(0x107A9C, CameraMatrix, 16);
  ClearWords.From(0x107AA8, CameraMatrixOfFrame, 16);
  GameModeFlags->view = 0;
  // The clears above left both matrices all zero; the translation row needs w = 1 to act as a
  // position.
  CameraMatrixOfFrame->translation->w = 1.0f;
  CameraMatrix->translation->w = 1.0f;
  SetMissionProjection.From(0x107AC0);
  // Must come before ReadMissionHead, which adds the file's computers to the count set here.
  SetMachineCounts();
  BlankDisplay.From(0x107B38);
  ReadMissionHead(0x107B64, 0x107B7C, 0x107B88);
  ClearWords.From(0x107B94, CameraRecords, 0x100);
  GameModeFlags->match_state = 0;
  GameModeFlags->fade_timer = 0;
  return LoadResources(0x107BB0);
}

void ClearStartFlags() {
  const GameMode mode = GameModeFlags->mode;
  GameModeFlags->input_locked = 1;
  GameModeFlags->replay_cut = 0;
  GameModeFlags->unk428 = 0;
  GameModeFlags->connection_failed = 0;
  GameModeFlags->pause_stage = 0;
  if (IsLinkMode(mode)) GameModeFlags->world_steps = 0;
  BattleFrameCounter = 0;
  // The battle loop stores the complement of the held buttons in up_before, so zero means that no
  // button was up before, and one already down at the start is not taken for a new press.
  PadEdgeWords[0]->up_before = 0;
  PadEdgeWords[0]->held = 0;
  PadEdgeWords[1]->up_before = 0;
  PadEdgeWords[1]->held = 0;
}

// The mission's voice messages, chosen by the player's machine and profile.
void LoadMissionMessages() {
  if (GameModeFlags->mode != GameMode::kMission) return;
  const Ptr<u8> entry = PlayerRecords[0]->spec->mission_entry;
  const i8 profile_set = static_cast<i8>(PlayerProfiles[0]->options->sound_variant.Load());
  const u32 bits = entry.As<u32>(0x8C)[0];
  const u8 low = entry[0x8C];
  ModelChainCursor = RoundUpTo128(ModelChainCursor);
  // The bank number is six per profile set, plus two per step of the low nibble, plus bit 4. Set 1
  // with a byte of 0x12 gives 6 + 1 + 2 * 2 = 11.
  LoadMessageSoundBank.From(0x107D68, ModelChainCursor,
                            6 * profile_set + static_cast<i32>(bits >> 4 & 1) + 2 * (low & 0xF));
}

// A replay reads the log back from the end that the last match saved.
void PrepareInputLog(i32 replay) {
  const i32 machines = MachineCount;
  if (replay != 0) {
    InputLogLength = InputLogSavedLength;
    // Negative because a replay counts the length down towards zero: with 3 machines the step is
    // -6, against +6 when recording. Returning here also keeps the recorded log from being cleared
    // below.
    InputLogStep = -2 * machines;
    return;
  }
  InputLogLength = 0;
  InputLogStep = 2 * machines;
  // A network battle keeps the log pointer it already has; the clear below goes to whichever
  // buffer the pointer names.
  if (GameModeFlags->mode != GameMode::kNetworkVersus) {
    WorkPool.Load()->input_log = LoadBuffer.Load().As<u16>();
  }
  ClearWords.From(0x107DD4, WorkPool.Load()->input_log, kReplayBufferWords);
}

// Sends back the GS memory that the first computer's machine saved.
void RestoreSavedGsMemory() {
  // Equal counts mean that no computer's machine was built, so no GS memory was saved and there is
  // no chain to send.
  if (PadPlayerCount == MachineCount) return;
  KickVif1Chain.From(0x107E10, TextureRestoreChains[PadPlayerCount]);
  WaitForChannel(hw::Vif1Channel, 0x107E18);
  WaitForChannel(hw::GifChannel, 0x107E40);
  sceGsSyncPath.From(0x107E68, 0, 0);
}

// ---- A computer's machine

constexpr u32 kSavedGsBytes = 0x64000;
// 3236 words are 0x3290 bytes, exactly the size of the staging area.
constexpr u32 kMachineFileWords = 3236;
constexpr u32 kPilotParameterWords = 2048;
constexpr u32 kPathsActive = 0xC00;

struct SavedRectangle {
  i32 block, height;
  u32 offset;
  u32 build, flush, run, sync;
};
// Each rectangle is 64 pixels wide at 4 bytes a pixel, so 1024 lines take 0x40000 bytes, 512 take
// 0x20000 and 64 take 0x4000. The offsets are the running sums, and the total is kSavedGsBytes;
// change a height and both must follow.
constexpr SavedRectangle kSavedRectangles[] = {
    {0x2040, 1024, 0x00000, 0x1075F0, 0x1075F8, 0x107604, 0x107650},
    {0x2440, 512, 0x40000, 0x107674, 0x10767C, 0x107690, 0x1076D8},
    {0x3D80, 64, 0x60000, 0x1076FC, 0x107704, 0x107718, 0x107760},
};
constexpr u32 kRectangleWaits[] = {0x107618, 0x1076A0, 0x107728};

struct MachineDataFrame : Record {
  SIZE(0x40F0);
  FIELD(0x0000, text, char[0x80]);
  FIELD(0x0080, file, u8[0x4000]);
  FIELD(0x4080, readback, ImageReadbackPacket);
};

// The staging area as the machine file lays it out.
struct MachineFile : Record {
  FIELD(0x0000, part_ids, u16[14]);
  FIELD(0x0060, level, u8);
  FIELD(0x0064, option_flags, u32);
  FIELD(0x0080, pilot, u8[0x2000]);
  FIELD(0x2080, parts, u8[0x1200]);
  FIELD(0x3280, tail, u64[2]);
};

// Three rectangles of GS memory that the computers' textures will overwrite.
void SaveGsMemory(Ptr<MachineDataFrame> frame) {
  ModelChainCursor = RoundUpTo128(ModelChainCursor);
  const Ptr<u8> copy = ModelChainCursor;
  // Moves the cursor past the copy, so that the chains and models built later do not overwrite it.
  ModelChainCursor = copy + kSavedGsBytes;
  SavedGsMemory = copy;
  for (i32 r = 0; r < 3; ++r) {
    const SavedRectangle& rectangle = kSavedRectangles[r];
    BuildImageReadbackPacket.From(rectangle.build, frame->readback, rectangle.block, 1,
                                  gs::Psm::kCt32, 0, 0, 64, rectangle.height);
    // The CPU has just written the packet, and DMA reads main memory, so the data cache must be
    // written back first.
    FlushCache.From(rectangle.flush, 0);
    RunImageReadback.From(rectangle.run, frame->readback, SavedGsMemory.Load() + rectangle.offset);
    // The same packet buffer is rebuilt for the next rectangle, so this transfer has to be
    // finished before the loop goes round.
    do {
      LoopHead(kRectangleWaits[r]);
    } while (hw::GifChannel->Busy() || (hw::GifStatus & kPathsActive) != 0);
    sceGsSyncPath.From(rectangle.sync, 0, 0);
  }
}

// The assembly's part ids, in the order in which the game stores them.
constexpr i32 kPartIdOrder[] = {1, 2, 3, 9, 10, 11, 0, 4, 5, 6, 7, 8, 12, 13};

void FillAssembly(i32 machine, i32 file) {
  const Ptr<MachineFile> staged = MachineFileStaging.As<MachineFile>();
  const Ptr<AssemblyRecord> assembly = Assemblies[machine];
  for (const i32 slot : kPartIdOrder) assembly->part_ids[slot] = staged->part_ids[slot];
  assembly->option_flags = staged->option_flags;
  // Reads part ids 1 to 3 from the assembly, so it must follow the loop that stores them.
  assembly->animation_set = SelectAnimationSet.From(0x107870, assembly->part_ids[1],
                                                    assembly->part_ids[2], assembly->part_ids[3]);
  // In 32-byte steps, as four pairs of doublewords.
  const Ptr<u64> from = staged->parts.As<u64>();
  const Ptr<u64> to = assembly.As<u64>(0x80);
  // 144 steps of 32 bytes fill the assembly from 0x80 up to 0x1280, where the two tail doublewords
  // continue the copy.
  for (i32 step = 0; step < 0x1200 / 32; ++step) {
    LoopHead(0x107900);
    const u64 a = from[4 * step], b = from[4 * step + 1], c = from[4 * step + 2],
              d = from[4 * step + 3];
    to[4 * step] = a, to[4 * step + 1] = b, to[4 * step + 2] = c, to[4 * step + 3] = d;
  }
  const u8 level = staged->level;
  const u64 tail0 = staged->tail[0], tail1 = staged->tail[1];
  assembly.As<u64>(0x1280)[0] = tail0;
  assembly.As<u64>(0x1288)[0] = tail1;
  PlayerProfiles[machine]->unk006 = level;
  LoadPlayerMachineWithTextures.From(0x10799C, PlayerAreas[machine], machine, file);
}

}  // namespace

i32 MissionSetup::Body(i32 replay) {
  do {
    LoopHead(0x107A70);
  } while (!PrepareMission());
  // Needs the final MachineCount, which is known only once a pass has read the mission's file.
  ResetComputersAssignments(0x107BE0, 0x107BEC);
  ClearStartFlags();
  // Seeded with the same value for live play and replay, before the machines are built, so both
  // start from the same random state.
  RandomSeed.From(0x107C58, kSeed);
  const i32 machines = BuildMachines({0x107C80, 0x107CCC, 0x107CB8}, true);
  // The closing entry takes a place of its own, so the five places hold at most four machines.
  CameraList[machines] = CameraRecords[kReplayCamera];  // closes the list
  LoadMissionMessages();
  UploadMissionSoundBank.From(0x107D70);
  LoadSoundBank.From(0x107D78, -1);
  PrepareInputLog(replay);
  // On failure the set-up ends at once: the saved GS memory is not sent back and the display steps
  // below do not run.
  if (SetUpMissionScene.From(0x107DDC, MissionNumber) == -1) return -1;
  RestoreSavedGsMemory();
  if (GameModeFlags->mode != GameMode::kMission) {
    GameModeFlags->hud_hidden = 0;
    GameModeFlags->input_locked = 1;
  } else {
    GameModeFlags->input_locked = 1;
    GameModeFlags->hud_hidden = 1;
  }
  CollectObjectLists.From(0x107E94);
  MissionSetupCommon.From(0x107E9C);
  // Set again after the two calls above, so that outside a mission the input is locked whatever
  // they did to the flag.
  if (GameModeFlags->mode != GameMode::kMission) GameModeFlags->input_locked = 1;
  InitViewMidpoint.From(0x107EB4);
  if (IsLinkMode(GameModeFlags->mode)) GsInitDisplayMode.From(0x107EE0, 0, 1, 2, 1);
  GsWaitVerticalBlank.From(0x107EE8, 0);
  GsWaitVerticalBlank.From(0x107EF0, 0);
  return 0;
}

void LoadMissionData::Body(i32 machine, i32 computer, i32 file) {
  Local<MachineDataFrame> frame;
  // Runs once, for the first computer, before its textures are loaded. It relies on the machines
  // being built in ascending order, since the later computers' chains read the same saved copy.
  if (machine == PadPlayerCount) SaveGsMemory(frame);
  ModelChainCursor = BuildTextureUploadChain.From(0x107784, ModelChainCursor,
                                                  &TextureRestoreChains[machine], SavedGsMemory);
  FormatString.From(0x10779C, frame->text, MachineFileFormat, {file});
  LoadDiscFile.From(0x1077B4, kMachineFileBase + file, frame->file, 0, 0);
  LoadingScreenLoop.From(0x1077BC);
  // The staging area is shared and holds one file at a time; everything needed from it must be
  // copied out before the next machine is loaded.
  CopyWords.From(0x1077CC, MachineFileStaging.As<u32>(), frame->file.As<u32>(), kMachineFileWords);
  FlushCache.From(0x1077D4, 0);
  FillAssembly(machine, file);
  const Ptr<MissionMachineEntry> entry =
      WorkPool.Load()->mission.Load()->computer_machines[computer];
  VectorCopy.From(0x1079C4, PlayerRecords[machine]->position, entry->position);
  const Ptr<MissionMachineEntry> again =
      WorkPool.Load()->mission.Load()->computer_machines[computer];
  VectorCopy.From(0x1079E0, PlayerRecords[machine]->rotation, again->rotation);
  // Indexed by computer, not by machine: with one player, machine 1 fills slot 0.
  CopyWords.From(0x1079F8, PilotParameters[computer].As<u32>(),
                 MachineFileStaging.As<MachineFile>()->pilot.As<u32>(), kPilotParameterWords);
}

void VersusSetup::Body(i32 replay) {
  for (;;) {
    LoopHead(0x1090BC);
    ClearWords.From(0x1090C8, &ItemAwardList[0], 4);
    const i32 timer = Assemblies[0]->battle_timer;
    // Set inside the loop because ReadMissionHead adds to MachineCount on each pass.
    PadPlayerCount = 2;
    ItemAwardCount = 0;
    MachineCount = 2;
    BattleTimer = timer;
    // 7199 becomes -1, while 7200 and above are kept as they are.
    if (timer < kBattleTimerThreshold) BattleTimer = -1;
    const i32 saved = InputLogSavedLength;
    // A replay takes over the saved length and leaves the log alone; a live battle starts from
    // zero with a cleared buffer.
    if (replay != 0) {
      InputLogLength = saved;
    } else {
      const Ptr<void> log = LoadBuffer;
      InputLogLength = 0;
      ClearWords.From(0x109114, log, kReplayBufferWords);
    }
    BlankDisplay.From(0x10911C);
    ReadMissionHead(0x109148, 0x109160, 0x10916C);
    GameModeFlags->match_state = 0;
    if (LoadResources(0x109180)) break;
  }
  GameModeFlags->input_locked = 1;
  ResetComputersAssignments(0x1091B8, 0x1091C4);
  BuildMachines({0x1091F0, 0x109238, 0x109228}, false);
  UploadMissionSoundBank.From(0x109254);
  SetUpVersusScene.From(0x109260, MissionNumber);
  GameModeFlags->input_locked = 1;
  FlushCache.From(0x10926C, 0);
  // Seeded after the machines and the scene are built, unlike in the mission's set-up, so random
  // draws made while building them do not shift the battle's sequence.
  RandomSeed.From(0x109274, kSeed);
  CollectObjectLists.From(0x10927C);
  MissionSetupCommon.From(0x109284);
  GameModeFlags->input_locked = 1;
  GameModeFlags->pause_stage = 0;
  GameModeFlags->match_state = 0;
  GameModeFlags->replay_cut = 0;
  GameModeFlags->unk428 = 0;
  GameModeFlags->connection_failed = 0;
  GameModeFlags->fade_timer = 0;
  BattleFrameCounter = 0;
  PadEdgeWords[0]->up_before = 0;
  PadEdgeWords[0]->held = 0;
  GsWaitVerticalBlank.From(0x1092B4, 0);
  PadEdgeWords[1]->up_before = 0;
  PadEdgeWords[1]->held = 0;
}

}  // namespace lifted
