/*
 * Glides the stored screen places of lock-on reticles on pictures that follow a game step, and
 * swaps in-between places into the projections made while a reticle routine draws.
 * EaseLockOnReticles has EaseBlock move the entries first, then runs the routine with the hold
 * word set so that it doesn't glide them again. During that run InterpolateReticleProjection finds
 * the entry in the shared table and overwrites the projected x and y. A block in the remembered
 * list isn't eased again until ClearReticleBlocks empties the list.
 */
#include "game/high_fps/reticles.h"
#include "game/guest_addresses.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "game/high_fps/blend.h"
#include "game/high_fps/driver.h"
#include "game/high_fps/pacing.h"
#include "game/high_fps/snapshots.h"
#include "lifted/camera/fire_control/returns.h"
#include "runtime/core/bus.h"

namespace gv2 {

namespace {

using ps2host::ReadGuestFloat;
using ps2host::ReadGuestWord;

namespace reg = lifted::reg;

constexpr u32 kHoldWordBelowGp = guest::kHoldWordBelowGp;
constexpr u32 kMostEntries = 16;
constexpr u32 kEntryBytes = 128;
constexpr u32 kLowestBlock = guest::kUserMemoryStart;
constexpr u32 kBlocksEnd = guest::kUserMemoryEnd;
constexpr size_t kRememberedBlocks = 4;
// An entry whose counter has none of bits 1 to 3 set, such as 0, 1 or 16, isn't eased.
constexpr u16 kEasedCounterBits = 0xE;
constexpr i64 kLargestScreen = 0xFFF0;
// The largest float below 2^31, so a value within it fits a signed 32-bit word.
constexpr float kLargestProjected = 2147483520.0f;

// Where the three reticle routines' own projections return.
constexpr u32 kProjectionReturns[] = {lifted::kReticleType2FromProject,
                                      lifted::kReticleType0FromProject,
                                      lifted::kReticleType1FromProject};
// An entry starts 0x30 bytes before its point, so this keeps the entry at 0x00100000 or above.
constexpr u32 kLowestPoint = 0x00100030;

struct ReticleState {
  std::unordered_map<u32, ReticleEaseEntry> table;
  std::array<u32, kRememberedBlocks> blocks{};
  size_t block_count = 0;
  bool reticle_pass = false;
};

ReticleState state;

ps2host::Bus& Guest() { return ps2host::GetBus(); }
void WriteWord(u32 address, u32 value) { Guest().Write(address, value, 4); }

bool HighRate() {
  const HighFpsOutputs& driver = HighFpsPublished();
  return driver.rate > 0 || driver.unlocked;
}

bool Remembered(u32 block) {
  return std::find(state.blocks.begin(), state.blocks.begin() + state.block_count, block) !=
         state.blocks.begin() + state.block_count;
}

// The target's place on the screen through `m`, in GS units; none when it is off the screen or
// behind the camera.
std::optional<std::array<i32, 2>> Project(const std::array<float, 4>& v, const GuestMatrix& m) {
  const auto column = [&](int j) {
    return v[0] * m[j] + v[1] * m[4 + j] + v[2] * m[8 + j] + v[3] * m[12 + j];
  };
  const float w = column(3);
  if (!std::isfinite(w) || std::abs(w) < 1e-12f) return std::nullopt;
  const float projected[3] = {column(0) / w * 16, column(1) / w * 16, column(2) / w * 16};
  for (const float value : projected) {
    if (!std::isfinite(value) || std::abs(value) > kLargestProjected) return std::nullopt;
  }
  const i64 x = static_cast<i64>(projected[0]);
  const i64 y = static_cast<i64>(projected[1]);
  const i64 z = static_cast<i64>(projected[2]);
  if (x < 0 || x > kLargestScreen || y < 0 || y > kLargestScreen || z < 0) return std::nullopt;
  // Clearing the low four bits drops the fraction of a pixel: 100.7 becomes 1611 in 12.4 fixed
  // point, then 1600, which is 100 pixels.
  return std::array<i32, 2>{static_cast<i32>(x & 0xFFF0), static_cast<i32>(y & 0xFFF0)};
}

// A quarter of the way to the target, snapping when less than a quarter step is left.
i32 Glide(i32 target, i32 old) {
  // The shift rounds down: going from 1600 to 1664 steps by 16, and a difference of 3 gives 0 and
  // snaps, while -3 gives -1 and moves one unit.
  const i32 step = (target - old) >> 2;
  if (step == 0) return target;
  return static_cast<i32>(static_cast<float>(old) + static_cast<float>(step));
}

void EaseBlock(u32 block, u32 count) {
  if (state.block_count < kRememberedBlocks) state.blocks[state.block_count++] = block;
  const GuestMatrix m = GameWorldToScreen();
  const auto& targets = GetSceneSnapshots().latest.lock_targets;
  for (u32 i = 0; i < count; ++i) {
    const u32 entry = block + i * kEntryBytes;
    const u32 reference = ReadGuestWord(entry);
    const u16 counter = static_cast<u16>(Guest().Read(entry + 0x0E, 2));
    // Without a table entry the routine's own projection is drawn unchanged.
    if (reference == 0 || (counter & kEasedCounterBits) == 0) {
      state.table.erase(entry);
      continue;
    }
    std::array<float, 4> v;
    const auto snapshot = targets.find(entry);
    // The snapshot counts only while the entry still has the same reference, so a reused entry
    // doesn't glide toward its former target.
    if (snapshot != targets.end() && snapshot->second.reference == reference &&
        snapshot->second.vec_valid) {
      v = snapshot->second.vec;
    } else {
      for (u32 k = 0; k < 4; ++k) v[k] = ReadGuestFloat(entry + 0x30 + 4 * k);
    }
    const std::optional<std::array<i32, 2>> screen = Project(v, m);
    if (!screen) {
      state.table.erase(entry);
      continue;
    }
    const i32 old_x = static_cast<i32>(ReadGuestWord(entry + 0x70));
    const i32 old_y = static_cast<i32>(ReadGuestWord(entry + 0x74));
    const i32 new_x = Glide((*screen)[0], old_x);
    const i32 new_y = Glide((*screen)[1], old_y);
    // The next glide starts from the place written here.
    WriteWord(entry + 0x70, static_cast<u32>(new_x));
    WriteWord(entry + 0x74, static_cast<u32>(new_y));
    state.table[entry] = {entry, reference, old_x, old_y, new_x, new_y, true};
  }
}

i32 ClampToScreen(i32 value) {
  return static_cast<i32>(std::clamp<i64>(value, 0, kLargestScreen)) & ~0xF;
}

// With t at 0.25, 1600 and 1616 give 1604, which ClampToScreen then cuts to 1600.
i32 Between(float t, i32 old_value, i32 new_value) {
  return static_cast<i32>(
      std::lround(t * static_cast<float>(new_value - old_value) + static_cast<float>(old_value)));
}

}  // namespace

bool EaseLockOnReticles(lifted::Context& ctx, lifted::HostFunction routine) {
  const HighFpsLoopState& loop = GetHighFpsLoopState();
  if (!loop.loop_active || routine == nullptr || !HighRate()) return false;
  const u32 count = std::min(ctx.Word(reg::a1), kMostEntries);
  const u32 block = ctx.Word(reg::a0);
  const u32 hold = ctx.Word(reg::gp) - kHoldWordBelowGp;
  const u32 hold_in_memory = ReadGuestWord(hold);
  // On a pass that only draws, the game's own hold value comes from the pacing state and not from
  // memory.
  const u32 game_hold = loop.non_step ? loop.saved_hold_word : hold_in_memory;
  if (game_hold != 0) {
    ClearReticleTable();
    return false;
  }
  // A block glides once per step picture, however often its routine is called while it is
  // remembered. The end is summed in 64 bits so that a high address can't wrap past the range
  // check.
  if (!Remembered(block) && block >= kLowestBlock && loop.step_picture &&
      u64{block} + u64{count} * kEntryBytes <= kBlocksEnd) {
    EaseBlock(block, count);
  }

  // The routines draw without gliding while the hold word is set.
  WriteWord(hold, 1);
  state.reticle_pass = true;
  // The destructor ends the pass even if the routine throws.
  struct EndPass {
    ~EndPass() { state.reticle_pass = false; }
  } end_pass;
  routine(ctx);
  // Puts back what memory held, not game_hold, since the two can differ on a pass that only draws.
  WriteWord(hold, hold_in_memory);
  return true;
}

void InterpolateReticleProjection(u32 return_address, u32 a0, u32 a1) {
  if (!state.reticle_pass || std::ranges::count(kProjectionReturns, return_address) == 0 ||
      a0 < kLowestPoint || a1 == 0) {
    return;
  }
  const u32 x = ReadGuestWord(a1);
  const u32 y = ReadGuestWord(a1 + 4);
  const i32 depth = static_cast<i32>(ReadGuestWord(a1 + 8));
  // x and y are unsigned here, so a negative result fails the upper limit too.
  if (x > kLargestScreen || y > kLargestScreen || depth < 0) return;
  const u32 entry = a0 - 0x30;
  const auto found = state.table.find(entry);
  // A changed reference means the entry was reused after it was eased, and its recorded places
  // belong to another target.
  if (found == state.table.end() || !found->second.valid ||
      found->second.reference != ReadGuestWord(entry)) {
    return;
  }
  const ReticleEaseEntry& e = found->second;
  i32 px = e.new_x;
  i32 py = e.new_y;
  const float t = GetHighFpsLoopState().t;
  // After a camera cut the new place is used directly, as the places in between would sweep the
  // reticle across the screen.
  if (IsBlendEnabled() && !GetSceneSnapshots().camera.cut && t < 0.9999f) {
    px = Between(t, e.old_x, e.new_x);
    py = Between(t, e.old_y, e.new_y);
  }
  WriteWord(a1, static_cast<u32>(ClampToScreen(px)));
  WriteWord(a1 + 4, static_cast<u32>(ClampToScreen(py)));
}

void ClearReticleTable() { state.table.clear(); }

// The table stays, so later pictures of the same step can still interpolate.
void ClearReticleBlocks() {
  state.block_count = 0;
  state.reticle_pass = false;
}

}  // namespace gv2
