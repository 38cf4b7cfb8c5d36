/*
 * Lets the game's mission loop make pictures that only draw, in between the pictures that step its
 * logic. At each flip the loop is told whether a step is due; if not, its hold word is set so that
 * the body skips the logic, and calls such as pad polling and sound are dropped. While the rate is
 * high, the camera upload, the sort and the 3D packet build are put off until the scene render has
 * blended guest memory, then replayed. The overrides share one loop state and, apart from the
 * blank wait, act on the loop's own calls, which they know by the return address in ra.
 */
#include "game/high_fps/pacing.h"
#include "game/guest_addresses.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "base/timing.h"
#include "game/high_fps/blend.h"
#include "game/high_fps/driver.h"
#include "game/high_fps/reticles.h"
#include "game/high_fps/snapshots.h"
#include "lifted/camera/fire_control/routines.h"
#include "lifted/flow/match/returns.h"
#include "lifted/flow/match/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/message_box/records.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/kit/addresses.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/machine.h"
#include "lifted/render/chains/routines.h"
#include "lifted/render/scene/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "runtime/core/bus.h"
#include "runtime/core/dispatch.h"
#include "runtime/core/function_table.h"
#include "runtime/kernel/scheduler.h"
#include "ui/settings/pc_menu/hooks.h"

namespace gv2 {

namespace {

using ps2host::ReadGuestWord;

using lifted::Context;
namespace reg = lifted::reg;

// The overridden routines.
constexpr u32 kUpdatePads = lifted::UpdatePads.pc;
constexpr u32 kKickVif1Chain = lifted::KickVif1Chain.pc;
constexpr u32 kSortDynamicObjects = lifted::SortDynamicObjects.pc;
constexpr u32 kDrawWorldMarkers = lifted::DrawWorldMarkers.pc;
constexpr u32 kUpdateScreenFade = lifted::UpdateScreenFade.pc;
constexpr u32 kDrawFcsReticles = lifted::DrawFcsReticles.pc;
constexpr u32 kVblankWait = lifted::GsWaitVerticalBlank.pc;
constexpr u32 kFlipFramePaced = lifted::FlipFramePaced.pc;
constexpr u32 kBuildScene3dPackets = lifted::BuildScene3dPackets.pc;
constexpr u32 kPadPoll = lifted::PadPoll.pc;
constexpr u32 kPauseCheck = lifted::PauseCheck.pc;
constexpr u32 kSoundTick = lifted::SoundTick.pc;
constexpr u32 kBgmPoll = lifted::BgmPoll.pc;
constexpr u32 kSceneRender = lifted::SceneRender.pc;
constexpr u32 kHudDrawMission = lifted::HudDrawMission.pc;
constexpr u32 kMessageBoxUpdate = lifted::MessageBoxUpdate.pc;

// Where the mission loop calls each of them: the return addresses of its calls.
constexpr u32 kFromFlip = lifted::kMissionLoopFromFlip;
constexpr u32 kFromKick = lifted::kMissionLoopFromKick;
constexpr u32 kFromBuild = lifted::kMissionLoopFromBuild;
constexpr u32 kFromSort = lifted::kMissionLoopFromSort;
constexpr u32 kFromPadPoll = lifted::kMissionLoopFromPadPoll;
constexpr u32 kFromUpdatePads = lifted::kMissionLoopFromUpdatePads;
constexpr u32 kFromPauseCheck = lifted::kMissionLoopFromPauseCheck;
constexpr u32 kFromSoundTick = lifted::kMissionLoopFromSoundTick;
constexpr u32 kFromBgmPoll = lifted::kMissionLoopFromBgmPoll;
constexpr u32 kFromSceneRender = lifted::kMissionLoopFromSceneRender;
constexpr u32 kFromMarkers = lifted::kMissionLoopFromMarkers;
constexpr u32 kFromMissionDispatch = lifted::kMissionLoopFromDrawDispatch;
constexpr u32 kFromFade = lifted::kMissionLoopFromFade;
constexpr u32 kFromReticles = lifted::kMissionLoopFromReticles;
constexpr u32 kFromHud = lifted::kMissionLoopFromHud;
constexpr u32 kFromMessageBox = lifted::kMissionLoopFromMessageBox;

// The two polling loops of the game's blank wait.
constexpr u32 kBlankPollLoops[] = {0x002BC6F0, 0x002BC748};

// The game's words that the pacing reads or keeps.
constexpr u32 kHoldWordBelowGp =
    guest::kHoldWordBelowGp;                 // Non-zero: the mission loop skips its logic.
constexpr u32 kBuildChainBelowGp = 0x57F0;   // The 3D packet chain that the loop kicks next.
constexpr u32 kCameraChainBelowGp = 0x57F8;  // The VU1 camera upload chain.
constexpr u32 kPlayerIndexBelowGp = 0x57BC;  // The current player.
constexpr u32 kMissionNumberBelowGp = 0x589C;
// A saved gp below this means that no usable gp has been recorded, so nothing may be written
// relative to it.
constexpr u32 kLowestGp = guest::kUserMemoryStart;
constexpr u32 kLoopCounter = 0x002FD41C;
constexpr u32 kGameMode = guest::kGameMode;
// Values of the game mode byte at which a flip leaves the pacing instead of entering it.
constexpr u8 kLinkModes[] = {1, 5};

// The fade state machine's bytes.
constexpr std::array<u32, 9> kFadeBytes = {0x002FD40D, 0x002FD40E, 0x002FD40F,
                                           0x002FD410, 0x002FD411, 0x002FD412,
                                           0x002FD413, 0x002FD423, 0x002FD424};

// The HUD's element table, whose timers the HUD advances as it draws, and each player's status
// flags.
constexpr u32 kHudElementTable = lifted::AddressOf(lifted::HudElementTable);
// 2176 bytes, copied out and put back as one block around a HUD draw that must not advance the
// timers.
constexpr u32 kHudElementTableBytes = 34 * 64;
constexpr u32 kPlayerStatusFlags = 0x00306F50;
constexpr u32 kPlayerRecordStride = lifted::MachineRecord::kSize;
// The player index is clamped to this before it scales the record stride, so an index of 7 uses
// record 3 and the flags address stays within the first four records.
constexpr u32 kLastPlayerIndex = 3;

// The message box.
constexpr u32 kMessageBoxSuppressed = 0x002FD425;
constexpr u32 kMessageBoxVisible = 0x0031A993;
constexpr u32 kMessageBoxMode = 0x00459EF8;
constexpr u32 kMessageBoxCounter = 0x00459EFC;
constexpr u32 kMessageBoxText = lifted::AddressOf(lifted::MessageBox);
constexpr u32 kMessageBoxFrame = lifted::MessageBoxFrame.pc;
constexpr u32 kMessageBoxTextRoutine = lifted::MessageBoxText.pc;
// Values put in ra for the calls that DrawMessageBoxStill makes. Code that tells its callers apart
// by ra, as the overrides here do, sees these addresses.
constexpr u32 kFrameFromOpening = 0x001A1794;
constexpr u32 kFrameFromOpen = 0x001A1874;
constexpr u32 kTextFromOpen = 0x001A1888;
constexpr u32 kFrameFromClosing = 0x001A18D0;
// Passed to the frame routine in mode 2, where modes 1 and 3 pass the running counter instead.
constexpr i32 kFullyOpen = 999;
constexpr i32 kTextX = 170;
constexpr i32 kTextY = 167;

// The per-mission routines, and the two of them that must also run on pictures that only draw.
constexpr u32 kMissionRoutines = lifted::AddressOf(lifted::MissionDrawTable);
constexpr u32 kLastMissionNumber = 199;
constexpr u32 kRedrawnMissionRoutines[] = {lifted::DrawScreenDistortionB.pc,
                                           lifted::DrawScreenDistortionA.pc};
// Saved before a redrawn mission routine and written back after it, so that the additional run
// leaves both words as the last step left them.
constexpr u32 kMissionRoutineWords[] = {lifted::AddressOf(lifted::MissionScratchB), 0x0044BC84};

// Shared by the overrides without a lock, so they must run on one thread. The flip sets non_step
// and held for the coming picture, and the scene render sets t, which the marker and reticle draws
// then reuse.
HighFpsLoopState loop_state;

ps2host::Bus& Guest() { return ps2host::GetBus(); }
void WriteWord(u32 address, u32 value) { Guest().Write(address, value, 4); }
u32 ReturnAddress(const Context& ctx) { return ctx.Word(reg::ra); }
// The overrides call this with the address of the routine they replace, so it has to run the
// translated body directly. Going through the override again would recurse without end.
void RunGame(Context& ctx, u32 pc) { ps2host::CallTranslatedFunction(ctx, pc); }

// Reads the driver's published outputs afresh, so the answer can change within one picture once
// the driver has run.
bool HighRate() {
  const HighFpsOutputs& driver = HighFpsPublished();
  return driver.rate > 0 || driver.unlocked;
}
// Work may be deferred only when this holds. The replay happens in the scene render override, and
// only while the loop is active, so work deferred outside the loop would not be made up.
bool ActiveAndHigh() { return loop_state.loop_active && HighRate(); }

// The registers v0 to a3 and ra, which the overrides' own guest calls would change.
class SavedRegisters {
 public:
  // Keeps both 64-bit halves, because the EE's general registers are 128 bits wide.
  explicit SavedRegisters(Context& ctx) : ctx_(ctx) {
    for (int i = 0; i < kCount; ++i) {
      low_[i] = ctx.gpr[kRegisters[i]];
      high_[i] = ctx.gpr_hi[kRegisters[i]];
    }
  }
  // Runs at the end of the scope, so v0 and ra also return to their old values. A result of a
  // guest call made inside the scope must be read before then.
  ~SavedRegisters() {
    for (int i = 0; i < kCount; ++i) {
      ctx_.gpr[kRegisters[i]] = low_[i];
      ctx_.gpr_hi[kRegisters[i]] = high_[i];
    }
  }
  // A copy would write the same old values back a second time, over whatever had been set since
  // the first restore.
  SavedRegisters(const SavedRegisters&) = delete;
  SavedRegisters& operator=(const SavedRegisters&) = delete;

 private:
  static constexpr int kCount = 7;
  // Registers outside this list keep what the guest call leaves in them. The length has to agree
  // with kCount, which also sizes the two save arrays.
  static constexpr reg::Gpr kRegisters[kCount] = {reg::v0, reg::v1, reg::a0, reg::a1,
                                                  reg::a2, reg::a3, reg::ra};
  Context& ctx_;
  u64 low_[kCount];
  u64 high_[kCount];
};

// Overwrites ra and does not put it back, so callers hold a SavedRegisters around it.
void CallGame(Context& ctx, u32 pc, u32 return_address) {
  ctx.SetWord(reg::ra, return_address);
  ps2host::CallGuestFunction(ctx, pc);
}

// Puts back the hold counter and the pass counter that a non-step flip replaced.
void RestoreLoopWords() {
  // Each flag is cleared once its word is written, so a second call cannot lay an old value over
  // one that the game has stored since. Both the next flip and LeaveMissionLoopPacing come through
  // here.
  if (loop_state.hold_word_saved && loop_state.gp >= kLowestGp) {
    WriteWord(loop_state.gp - kHoldWordBelowGp, loop_state.saved_hold_word);
    loop_state.hold_word_saved = false;
  }
  if (loop_state.loop_counter_saved) {
    WriteWord(kLoopCounter, loop_state.saved_loop_counter);
    loop_state.loop_counter_saved = false;
  }
}

void ClearDeferrals() {
  // Only forgets the requests. A caller that still wants the work done must copy the flags first,
  // as ReplayDeferredWork does.
  loop_state.camera_upload_deferred = false;
  loop_state.sort_deferred = false;
  loop_state.build_deferred = false;
}

// Passes the mission loop's call at `from` only on pictures that step the game.
void StepOnly(Context& ctx, u32 pc, u32 from) {
  // Calls from other places in the game still run on a non-step picture. A skipped call leaves v0
  // untouched, which is why the pause check, whose answer the loop uses, has its own override.
  if (ReturnAddress(ctx) == from && loop_state.non_step) return;
  RunGame(ctx, pc);
}

// The work that the loop's body was kept from doing until the scene was placed for the picture.
void ReplayDeferredWork(Context& ctx) {
  // The flags are copied and then cleared before any guest code runs, so each request is served
  // once. The order matters: sort, then camera upload, then the packet build and its kick.
  const bool sort = loop_state.sort_deferred;
  const bool camera = loop_state.camera_upload_deferred;
  const bool build = loop_state.build_deferred;
  if (!sort && !camera && !build) return;
  ClearDeferrals();
  SavedRegisters saved(ctx);
  // ra still holds the scene render's return address here, not the loop's sort address, so the
  // sort is not deferred again even if this call passes through its override.
  if (sort) ps2host::CallGuestFunction(ctx, kSortDynamicObjects);
  const u32 gp = ctx.Word(reg::gp);
  // A deferred build alone also uploads the camera first, so that its packets are not kicked ahead
  // of the matrices placed for this picture. A chain word of 0 means there is nothing to kick.
  if (camera || build) {
    if (const u32 chain = ReadGuestWord(gp - kCameraChainBelowGp); chain != 0) {
      ctx.SetWord(reg::a0, chain);
      ps2host::CallGuestFunction(ctx, kKickVif1Chain);
    }
  }
  if (build) {
    // The arguments the loop gave to the build; by now a0 and a1 belong to the scene render call.
    ctx.gpr[reg::a0] = loop_state.build_a0;
    ctx.gpr[reg::a1] = loop_state.build_a1;
    ps2host::CallGuestFunction(ctx, kBuildScene3dPackets);
    // Read only after the build, because the deferral set this word to 0. The loop has already
    // passed its own kick by now, so the chain is kicked here.
    if (const u32 chain = ReadGuestWord(gp - kBuildChainBelowGp); chain != 0) {
      ctx.SetWord(reg::a0, chain);
      ps2host::CallGuestFunction(ctx, kKickVif1Chain);
    }
  }
}

// On a picture that only draws, the mission loop skips its routine dispatch; two of the
// missions' routines draw as well, so they run here.
void RedrawMissionRoutine(Context& ctx) {
  const u32 mission = ReadGuestWord(ctx.Word(reg::gp) - kMissionNumberBelowGp);
  // Keeps the table lookup in range: missions 0 to 199 have an entry of 4 bytes, so mission 5 is
  // read at offset 20.
  if (mission > kLastMissionNumber) return;
  const u32 routine = ReadGuestWord(kMissionRoutines + 4 * mission);
  // An empty entry or any routine not listed ends here, since running it on a draw-only picture
  // would repeat work that belongs to a step.
  if (std::ranges::count(kRedrawnMissionRoutines, routine) == 0) return;
  u32 words[2];
  for (int i = 0; i < 2; ++i) words[i] = ReadGuestWord(kMissionRoutineWords[i]);
  {
    SavedRegisters saved(ctx);
    CallGame(ctx, routine, kFromMissionDispatch);
  }
  for (int i = 0; i < 2; ++i) WriteWord(kMissionRoutineWords[i], words[i]);
}

// Stands in for the game's message box update on non-step pictures. It reads the mode and the
// counter, calls the drawing routines with them and writes neither, so the box looks as it did at
// the last step.
void DrawMessageBoxStill(Context& ctx) {
  if (Guest().Read(kMessageBoxSuppressed, 1) != 0 || Guest().Read(kMessageBoxVisible, 1) == 0) {
    return;
  }
  // The mode is read as 2 bytes, while the counter is a full word.
  const u32 mode = static_cast<u32>(Guest().Read(kMessageBoxMode, 2));
  const u32 counter = ReadGuestWord(kMessageBoxCounter);
  SavedRegisters saved(ctx);
  switch (mode) {
    case 1:
    case 3:
      ctx.SetWord(reg::a0, counter);
      CallGame(ctx, kMessageBoxFrame, mode == 1 ? kFrameFromOpening : kFrameFromClosing);
      break;
    // The open box takes two calls: the frame at its full extent, then the text at (170, 167) with
    // the counter in a3.
    case 2:
      ctx.SetWord(reg::a0, static_cast<u32>(kFullyOpen));
      CallGame(ctx, kMessageBoxFrame, kFrameFromOpen);
      ctx.SetWord(reg::a0, static_cast<u32>(kTextX));
      ctx.SetWord(reg::a1, static_cast<u32>(kTextY));
      ctx.SetWord(reg::a2, kMessageBoxText);
      ctx.SetWord(reg::a3, counter);
      CallGame(ctx, kMessageBoxTextRoutine, kTextFromOpen);
      break;
    // Any other mode draws nothing.
    default: break;
  }
}

// The pacing of the port's high frame rates: steps by the clock, and no ramp.
HighFpsConfig HighFpsPortConfig() {
  // Fields not set here keep the defaults of HighFpsConfig. The rate is given as text, not as a
  // number.
  HighFpsConfig config;
  config.scale = 1.0;
  config.defaultRate = "60";
  config.maxMove = 50.0f;
  config.stallLimit = 8;
  config.downSwitchPictures = 16;
  config.stopBlanks = 30;
  config.adaptive = false;
  config.timePacing = true;
  return config;
}

}  // namespace

HighFpsLoopState& GetHighFpsLoopState() { return loop_state; }

// Drops the saved hold and pass counters without writing them to guest memory, unlike
// LeaveMissionLoopPacing.
void ResetHighFpsLoopStateForTest() {
  loop_state = {};
  ResetBlendForTest();
  ResetSnapshots();
  ClearReticleTable();
  ClearReticleBlocks();
}

// Guest memory is put right first, while the blend records and the saved loop words still exist;
// only then are the flags and snapshots cleared. Deferred work is dropped, not replayed. t goes
// back to 1, the place of the latest step, and step_count is left to run on.
void LeaveMissionLoopPacing(std::string_view reason) {
  RestoreBlendedGuestMemory();
  RestoreLoopWords();
  loop_state.loop_active = false;
  loop_state.non_step = false;
  loop_state.held = false;
  ClearDeferrals();
  ResetSnapshots();
  ClearReticleTable();
  loop_state.step_picture = false;
  loop_state.t = 1.0f;
  ClearReticleBlocks();
  StopHighFps(reason);
}

void UpdatePadsOverride(Context& ctx) { StepOnly(ctx, kUpdatePads, kFromUpdatePads); }
void PadPollOverride(Context& ctx) { StepOnly(ctx, kPadPoll, kFromPadPoll); }
// The loop acts on the check's answer, so a check that did not run answers that nothing happened:
// whatever an earlier call left in v0 could otherwise leave the mission or take a frame.
void PauseCheckOverride(Context& ctx) {
  if (ReturnAddress(ctx) == kFromPauseCheck && loop_state.non_step) {
    ctx.SetWord(reg::v0, 0);
    return;
  }
  RunGame(ctx, kPauseCheck);
}
void SoundTickOverride(Context& ctx) { StepOnly(ctx, kSoundTick, kFromSoundTick); }
void BgmPollOverride(Context& ctx) { StepOnly(ctx, kBgmPoll, kFromBgmPoll); }

void KickVif1ChainOverride(Context& ctx) {
  // Only notes that the upload is due. The chain's address need not be kept, because the replay
  // reads it again from its word below gp. The replay's own kicks arrive with another return
  // address and go through.
  if (ReturnAddress(ctx) == kFromKick && ActiveAndHigh()) {
    loop_state.camera_upload_deferred = true;
    return;
  }
  RunGame(ctx, kKickVif1Chain);
}

void SortDynamicObjectsOverride(Context& ctx) {
  // Sorting waits so that the order is worked out from the placed objects, not from their
  // positions at the step.
  if (ReturnAddress(ctx) == kFromSort && ActiveAndHigh()) {
    loop_state.sort_deferred = true;
    return;
  }
  RunGame(ctx, kSortDynamicObjects);
}

void BuildScene3dPacketsOverride(Context& ctx) {
  if (ReturnAddress(ctx) == kFromBuild && ActiveAndHigh()) {
    // The registers will hold other values by the time of the replay, so the arguments are kept in
    // the loop state.
    loop_state.build_a0 = ctx.gpr[reg::a0];
    loop_state.build_a1 = ctx.gpr[reg::a1];
    loop_state.build_deferred = true;
    // The loop kicks this chain next; with no chain it skips the kick, which the replay makes.
    WriteWord(ctx.Word(reg::gp) - kBuildChainBelowGp, 0);
    return;
  }
  RunGame(ctx, kBuildScene3dPackets);
}

// Runs the game's routine with the scene placed at this picture's t.
void RunBlended(Context& ctx, u32 pc) {
  // The scene render has already restored guest memory when it returns, so a later draw needs its
  // own blend at the same t. The restore must follow at once, or game code would read blended
  // values as its real state.
  BlendFrameSnapshots(loop_state.t);
  RunGame(ctx, pc);
  RestoreBlendedGuestMemory();
}

void DrawWorldMarkersOverride(Context& ctx) {
  if (ReturnAddress(ctx) == kFromMarkers && ActiveAndHigh())
    return RunBlended(ctx, kDrawWorldMarkers);
  RunGame(ctx, kDrawWorldMarkers);
}

void UpdateScreenFadeOverride(Context& ctx) {
  // On a non-step picture the routine still runs, so that the fade is drawn, but its nine state
  // bytes are put back afterwards. The fade then moves on only with steps, whatever the picture
  // rate.
  if (ReturnAddress(ctx) != kFromFade || !loop_state.non_step)
    return RunGame(ctx, kUpdateScreenFade);
  std::array<u8, kFadeBytes.size()> kept;
  for (size_t i = 0; i < kFadeBytes.size(); ++i) {
    kept[i] = static_cast<u8>(Guest().Read(kFadeBytes[i], 1));
  }
  RunGame(ctx, kUpdateScreenFade);
  for (size_t i = 0; i < kFadeBytes.size(); ++i) Guest().Write(kFadeBytes[i], kept[i], 1);
}

void DrawFcsReticlesOverride(Context& ctx) {
  // Taken before the routine runs, because guest code may change ra.
  const bool from_loop = ReturnAddress(ctx) == kFromReticles;
  if (from_loop && ActiveAndHigh()) {
    RunBlended(ctx, kDrawFcsReticles);
  } else {
    RunGame(ctx, kDrawFcsReticles);
  }
  // Set by the scene render on a picture that steps, and cleared once the loop's reticle call is
  // done; the next flip clears it as well.
  if (from_loop) loop_state.step_picture = false;
}

void VblankWaitOverride(Context& ctx) {
  HighFpsBlankWatchdog();
  ps2host::RequestPreemption();
  struct CountDown {
    ~CountDown() { --ps2host::GetTimingControls().idle_waits; }
  } count_down;
  RunGame(ctx, kVblankWait);
}

// Closes the picture just made and decides what the next one is. The first half restores guest
// memory and enters or leaves the pacing; after the game's own flip, the second half asks whether
// a step is due and, if not, prepares the loop words for a picture that only draws.
void FlipFramePacedOverride(Context& ctx) {
  const u32 from = ReturnAddress(ctx);
  // Must come before the game runs on, so that the next step starts from real values and not from
  // blended ones.
  RestoreBlendedGuestMemory();
  loop_state.step_picture = false;
  // Recorded before either branch, because RestoreLoopWords finds the hold word through it.
  loop_state.gp = ctx.Word(reg::gp);
  if (from == kFromFlip) {
    const u8 mode = static_cast<u8>(Guest().Read(kGameMode, 1));
    if (std::ranges::count(kLinkModes, mode) != 0) {
      if (loop_state.loop_active || HighRate()) LeaveMissionLoopPacing("iLink mode");
    } else {
      // Undoes the last non-step flip. Clearing the deferrals keeps requests that no scene render
      // took up from reaching the next picture.
      RestoreLoopWords();
      ClearDeferrals();
      loop_state.loop_active = true;
    }
  } else if (loop_state.loop_active || HighRate()) {
    LeaveMissionLoopPacing("left mission loop");
  }

  if (const auto& frame_sync = GetHighFpsHooks().frame_sync) frame_sync();
  RunGame(ctx, kFlipFramePaced);

  // Without the pacing every picture counts as a step, so the overrides that test non_step pass
  // their calls on to the game.
  if (from != kFromFlip || !loop_state.loop_active) {
    loop_state.non_step = false;
    loop_state.held = false;
    return;
  }
  loop_state.held = ui::SettingsMenuOpen();
  // With the settings menu open the driver is not asked for steps at all, and the picture only
  // draws.
  if (!loop_state.held && HighFpsStepsDue(1, 1) != 0) {
    loop_state.non_step = false;
    return;
  }
  // The hold counter at 1 makes the loop's body skip the game's logic; the loop itself counts it
  // down at the head of the next pass, and the next flip restores the game's own value.
  loop_state.non_step = true;
  // The game's own hold must not run down on pictures that only draw. If it stood at 5, then 5 is
  // saved, 1 is written for this pass, and the next flip writes 5 again.
  const u32 hold = loop_state.gp - kHoldWordBelowGp;
  loop_state.saved_hold_word = ReadGuestWord(hold);
  loop_state.hold_word_saved = true;
  WriteWord(hold, 1);
  // The pass counter is kept for the same reason: a draw-only pass must not count as a pass of the
  // game.
  loop_state.saved_loop_counter = ReadGuestWord(kLoopCounter);
  loop_state.loop_counter_saved = true;
}

// The order here is fixed: begin the picture, capture the step's state, let the driver work out t,
// blend, replay the deferred work, render, restore. Capturing after the blend would record blended
// values as a step.
void SceneRenderInterpolateOverride(Context& ctx) {
  if (ReturnAddress(ctx) != kFromSceneRender || !loop_state.loop_active) {
    return RunGame(ctx, kSceneRender);
  }
  const bool stepped = !loop_state.non_step;
  // Counts steps only, so pictures drawn between two steps hand the driver the same number.
  if (stepped) ++loop_state.step_count;
  HighFpsBeginPicture(loop_state.step_count, 1);
  if (stepped) CaptureSceneSnapshot(ctx);
  HighFpsDrivePicture();
  loop_state.step_picture = stepped;
  ClearReticleBlocks();

  // While a menu holds the game the picture stands still at the last picture's place.
  if (!HighRate()) {
    // The driver has just run and the rate may no longer be high, so nothing is blended. Work
    // deferred earlier in this pass is still replayed below, or it would be lost.
    loop_state.t = 1.0f;
  } else {
    // A published t of 1.2 becomes 1.0, so the picture never goes past the latest step. While
    // held, t keeps its last value, but the blend is still made.
    if (!loop_state.held) loop_state.t = std::clamp(HighFpsPublished().t, 0.0f, 1.0f);
    BlendFrameSnapshots(loop_state.t);
  }

  // The camera upload chain points at the camera matrices, so kicked now it takes the blended ones.
  ReplayDeferredWork(ctx);

  // On such pictures the loop passes 0, its logic flag; the scene is still to move its parts.
  const bool redraw =
      loop_state.non_step && loop_state.hold_word_saved && loop_state.saved_hold_word == 0;
  // Applies only if the game itself was not holding. With a saved hold word above 0, the loop's a0
  // is passed on unchanged, as on a pass that the game holds.
  if (redraw) {
    const u64 logic = ctx.gpr[reg::a0];
    ctx.SetWord(reg::a0, 1);
    RunGame(ctx, kSceneRender);
    ctx.gpr[reg::a0] = logic;
  } else {
    RunGame(ctx, kSceneRender);
  }
  // Comes before the mission routine, which therefore runs on the step's own values.
  RestoreBlendedGuestMemory();
  if (redraw) RedrawMissionRoutine(ctx);
}

void HudDrawMissionOverride(Context& ctx) {
  // Drawing the HUD also advances its timers, so on non-step pictures the element table and the
  // player's flags are saved, the routine runs, and both are written back.
  if (ReturnAddress(ctx) != kFromHud || !loop_state.non_step) return RunGame(ctx, kHudDrawMission);
  std::vector<u8> table(kHudElementTableBytes, 0);
  u8* guest_table = Guest().Translate(kHudElementTable, kHudElementTableBytes);
  // If the table cannot be translated, the copy stays zeroed and the same test below keeps those
  // zeros from being written to the guest.
  if (guest_table != nullptr) std::memcpy(table.data(), guest_table, table.size());
  const u32 player =
      std::min(ReadGuestWord(ctx.Word(reg::gp) - kPlayerIndexBelowGp), kLastPlayerIndex);
  // The status flags sit at the same offset in each player's record, hence the base plus index
  // times stride. They are 2 bytes, read and written back at that width.
  const u32 flags_address = kPlayerStatusFlags + player * kPlayerRecordStride;
  const u64 flags = Guest().Read(flags_address, 2);

  RunGame(ctx, kHudDrawMission);

  if (guest_table != nullptr) Guest().WriteBlock(kHudElementTable, table.data(), table.size());
  Guest().Write(flags_address, flags, 2);
}

// Unlike the fade and the HUD, the game's update does not run at all on a non-step picture; the
// box is redrawn from its current state instead.
void MessageBoxUpdateOverride(Context& ctx) {
  if (ReturnAddress(ctx) != kFromMessageBox || !loop_state.non_step) {
    return RunGame(ctx, kMessageBoxUpdate);
  }
  DrawMessageBoxStill(ctx);
}

// The configuration is set before any override is registered, so that none can run without it.
void RegisterHighFpsOverrides() {
  ConfigureHighFps(HighFpsPortConfig());
  for (const u32 loop : kBlankPollLoops) ps2host::AddIdlePc(loop);
  struct Entry {
    u32 pc;
    lifted::HostFunction override;
    const char* description;
  };
  static constexpr Entry kOverrides[] = {
      {kUpdatePads, UpdatePadsOverride,
       "GV2:BH high fps: skip pad edge update on non-step pictures"},
      {kKickVif1Chain, KickVif1ChainOverride,
       "GV2:BH high fps: defer VU1 camera matrix upload until interpolated"},
      {kSortDynamicObjects, SortDynamicObjectsOverride,
       "GV2:BH high fps: defer dynamic object sort until interpolated"},
      {kDrawWorldMarkers, DrawWorldMarkersOverride,
       "GV2:BH high fps: interpolate world-space markers/flares"},
      {kUpdateScreenFade, UpdateScreenFadeOverride,
       "GV2:BH high fps: preserve fade state machine on non-step pictures"},
      {kDrawFcsReticles, DrawFcsReticlesOverride,
       "GV2:BH high fps: interpolate FCS box, aim diamond, and lock-on reticles"},
      {kVblankWait, VblankWaitOverride, "GV2:BH high fps: blank watchdog and idle wait"},
      {kFlipFramePaced, FlipFramePacedOverride, "GV2:BH high fps: mission-loop VBlank pacing"},
      {kBuildScene3dPackets, BuildScene3dPacketsOverride,
       "GV2:BH high fps: defer primary 3D VIF1 build until interpolated"},
      {kPadPoll, PadPollOverride, "GV2:BH high fps: skip pad polling on non-step pictures"},
      {kPauseCheck, PauseCheckOverride, "GV2:BH high fps: skip pause check on non-step pictures"},
      {kSoundTick, SoundTickOverride, "GV2:BH high fps: keep SoundTick at 60 Hz"},
      {kBgmPoll, BgmPollOverride, "GV2:BH high fps: keep BgmPoll at 60 Hz"},
      {kSceneRender, SceneRenderInterpolateOverride,
       "GV2:BH high fps: snapshot/interpolate scene around SceneRender"},
      {kHudDrawMission, HudDrawMissionOverride,
       "GV2:BH high fps: preserve HUD timers on non-step pictures"},
      {kMessageBoxUpdate, MessageBoxUpdateOverride,
       "GV2:BH high fps: preserve message box timer on non-step pictures"},
  };
  // The table holds one entry for each routine address; a new override needs its entry here as
  // well as its function.
  for (const Entry& entry : kOverrides) {
    ps2host::RegisterOverride(entry.pc, entry.override, entry.description);
  }
}

}  // namespace gv2
