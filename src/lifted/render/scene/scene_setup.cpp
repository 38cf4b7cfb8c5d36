// The set-up that follows a mission's or battle's loading: the scene's data made usable and
// published, the scripts started, the scene's chains built, and in a link battle the check that
// the other console loaded the same.
#include "lifted/flow/boot/routines.h"
#include "lifted/flow/match/routines.h"
#include "lifted/hud/loading_screens/routines.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/library/strings/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/network/comm/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/object.h"
#include "lifted/render/fills/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/scene/routines.h"
#include "lifted/script/interpreter/routines.h"
#include "lifted/sdk/gs/routines.h"

namespace lifted {

namespace {

// Set by PublishScene and read by FixUpScenery, so only pools 0 and 1 have a place here; the third
// auxiliary pool goes to EntityAuxRecords.
GLOBAL(0x4D92D4, SceneryAuxRecords, Ptr<ModelRecord>[2]);
GLOBAL(0x4C9BC0, LinkCheckText, u8[19]);

constexpr u32 kLinkBlockBytes = 128;
// Each of the two waits in CheckLink counts down from this by itself. Zero is tested before the
// decrement, so a wait gives up on its 1201st pass.
constexpr i32 kLinkWaitFrames = 1200;
constexpr i32 kNoticeFrames = 250;
constexpr i32 kLinkUp = 3;
constexpr i32 kLinkFailedNotice = 2;
constexpr i32 kLoadingDesign = 1;

// Turns the draw records' offsets into addresses and links each object to them and to its
// auxiliary record.
void FixUpScenery(i32 pool, Ptr<MissionHeader> mission, u32 count) {
  // Pool must be 0 or 1, and PublishScene must have run, since the object and auxiliary tables are
  // read through the globals it sets.
  if (count == 0) return;
  for (u32 i = 0; i < count; ++i) {
    LoopHead();
    const Ptr<ObjectRecord> object = ObjectPools[pool] + static_cast<i32>(i);
    object->aux = SceneryAuxRecords[pool] + static_cast<i32>(i);
    const Ptr<ObjectDrawRecord> draw = mission->draw_records[pool] + static_cast<i32>(i);
    object->draw_record = draw;
    const u32 base = mission.address;
    // The sums are stored over the offsets, so this may run only once for each loaded mission.
    // With the header at 0x500000, an offset of 0x100 becomes 0x500100; a second run would make it
    // 0xA00100. An offset of 0 becomes the header's own address, not null.
    draw->fog = Ptr<FogRecord>(draw->fog.Load().address + base);
    draw->matrices = Ptr<Matrix4>(draw->matrices.Load().address + base);
    draw->second_matrices = Ptr<Matrix4>(draw->second_matrices.Load().address + base);
    draw->unk3C = Ptr<void>(draw->unk3C.Load().address + base);
  }
}

// The globals of the set-up; both modes share these steps.
void PublishScene() {
  const Ptr<WorkPoolRecord> work = WorkPool;
  CurrentMission = work->mission;
  for (i32 pool = 0; pool < 3; ++pool) ObjectPools[pool] = work->object_pools[pool];
  SceneryAuxRecords[0] = work->aux_pools[0];
  SceneryAuxRecords[1] = work->aux_pools[1];
  EntityAuxRecords = work->aux_pools[2];
}

void FixUpAll() {
  const Ptr<MissionHeader> mission = CurrentMission;
  FixUpScenery(0, mission, mission->object_counts[0]);
  FixUpScenery(1, mission, mission->object_counts[1]);
}

// The machines take their draw record from scenery object 0.
Ptr<ObjectDrawRecord> ShareFirstDrawRecord() {
  // Valid only after FixUpAll, which gives object 0 its draw record. The pointer is shared, not
  // the data copied, so a change made through one machine shows in the other and in the scenery
  // object.
  const Ptr<ObjectDrawRecord> first = ObjectPools[0]->draw_record;
  MachineObjects[0]->draw_record = first;
  MachineObjects[1]->draw_record = first;
  return first;
}

void DrawWaitFrame() {
  SetFullScreenGsState();
  sceGsSyncPath(0, 0);
  FillScreen(0, 0, 0, 128);
  sceGsSyncPath(0, 0);
  DrawLoadingScreen(kLoadingDesign);
  sceGsSyncPath(0, 0);
}

// Both consoles send the same block and compare what they receive. False on any failure.
bool CheckLink() {
  CommClockStart();
  Local<u8[kLinkBlockBytes]> sent;
  Local<u8[kLinkBlockBytes]> received;
  // The text fills the first 19 bytes and zeros the other 109, so the block holds a terminator by
  // byte 19 at the latest.
  MoveBlock(sent, LinkCheckText, SizeOf(LinkCheckText));
  MemoryFill(sent.As<u8>() + SizeOf(LinkCheckText), 0, kLinkBlockBytes - SizeOf(LinkCheckText));
  FillScreen(0, 0, 0, 128);
  for (i32 wait = kLinkWaitFrames;; --wait) {
    LoopHead();
    FlipFramePaced();
    const i32 state = CommUpdate();
    if (state == kLinkUp) break;
    // The link state is tested first, so a link that comes up on the last pass still counts.
    if (state < 0 || wait == 0) return false;
    DrawWaitFrame();
  }
  CommSend(sent, kLinkBlockBytes);
  FillScreen(0, 0, 0, 128);
  for (i32 wait = kLinkWaitFrames;; --wait) {
    LoopHead();
    FlipFramePaced();
    // Here the failure test comes first: a block that arrives on the last pass is not taken.
    if (CommUpdate() < 0 || wait == 0) return false;
    // The wait ends only when the whole block is in and nothing of this console's own is left to
    // send.
    if (static_cast<u32>(CommReceivedCount()) >= kLinkBlockBytes && CommPendingSendCount() <= 0) {
      CommReceive(received, kLinkBlockBytes);
      break;
    }
    FillScreen(0, 0, 0, 128);
    sceGsSyncPath(0, 0);
    SetFullScreenGsState();
    sceGsSyncPath(0, 0);
    DrawLoadingScreen(kLoadingDesign);
    sceGsSyncPath(0, 0);
  }
  // The comparison ends at the first zero byte, so the padding behind the text takes no part in
  // it.
  if (StringCompare(sent.As<char>(), received.As<char>()) != 0) return false;
  CommSessionInit(2, 2, 60, 0, 2);
  // A refused resync fails the check even though the blocks matched.
  return CommRequestResync() != -1;
}

void ShowLinkFailure() {
  CommFlushPending();
  CommClockStop();
  CommClose(0);
  NoticeBoxReset();
  NoticeBoxOpen(kLinkFailedNotice);
  // The last frame is included, so the notice stays for 251 passes.
  for (i32 frame = 0; frame <= kNoticeFrames; ++frame) {
    LoopHead();
    FlipFramePaced();
    SetFullScreenGsState();
    sceGsSyncPath(0, 0);
    SetPixelTest(0, gs::AlphaTest::kNever, 255, gs::AlphaFail::kKeep, 0, 0, 1,
                 gs::DepthTest::kAlways, 1);
    SetPixelTest(0, gs::AlphaTest::kNever, 255, gs::AlphaFail::kKeep, 0, 0, 1,
                 gs::DepthTest::kAlways, 2);
    sceGsSyncPath(0, 0);
    FillScreen(0, 0, 0, 128);
    sceGsSyncPath(0, 0);
    NoticeBoxUpdate();
    sceGsSyncPath(0, 0);
  }
}

}  // namespace

// The mission's number is not read: the loaded data holds all that the set-up needs.
i32 SetUpMissionScene::Body(i32) {
  BlankDisplay();
  // LoadSceneEnvironment reads the mission through WorkPool, so it can run before PublishScene. It
  // hands the cursor back unmoved.
  WorkPool->cursor = LoadSceneEnvironment(WorkPool->cursor);
  PublishScene();
  InitScriptContext(WorkPool->model_data_end);
  FixUpAll();
  const Ptr<ObjectDrawRecord> first = ShareFirstDrawRecord();
  const i32 entities = CurrentMission->entity_count;
  // FixUpAll covers only the two scenery pools; the entities' objects share the record of scenery
  // object 0, as the machines do.
  for (i32 i = 0; i < entities; ++i) (ObjectPools[2] + i)->draw_record = first;
  BuildCameraUploadChain();
  BuildProjectionUploadChain();
  BuildObjectChainsA();
  BuildEntityModelChains();
  BuildObjectChainsB();
  BuildEntityAuxModelChains();
  BuildMachineShadowChains();
  const GameMode mode = GameModeFlags->mode;
  if (mode != GameMode::kLinkVersus && mode != GameMode::kNetworkVersus) return 0;
  // Reached only in the two linked modes, once all chains are built. A failed check shows its
  // notice to the end before -1 goes back to the caller.
  if (!CheckLink()) {
    ShowLinkFailure();
    BlankDisplay();
    return -1;
  }
  BlankDisplay();
  return 0;
}

i32 SetUpVersusScene::Body(i32) {
  // Unlike the mission's set-up, this one gives no draw records to pool 2, builds no projection,
  // entity auxiliary or machine shadow chains and checks no link, so it always returns 0.
  WorkPool->cursor = LoadSceneEnvironment(WorkPool->cursor);
  PublishScene();
  InitScriptContext(WorkPool->model_data_end);
  BlankDisplay();
  FixUpAll();
  ShareFirstDrawRecord();
  BuildCameraUploadChain();
  BuildObjectChainsA();
  BuildEntityModelChains();
  BuildObjectChainsB();
  return 0;
}

}  // namespace lifted
