// The twin-stick controller layout: the pad server's samples of the controllers, and the game's
// actions that the sticks and buttons stand for.
#include <algorithm>

#include "game/input/input_settings.h"
#include "game/input/play_parts.h"
#include "ui/prompts/selection.h"

namespace gv2 {

using namespace play;

namespace {

struct ControllerSnapshot {
  ps2host::ControllerState state;
  u64 frame = 0;
  bool valid = false;
};
// One per controller port, indexed by port in the hook and by the low bit of the player number in
// ApplyModernLayout.
ControllerSnapshot snapshots[2];

using A = ControlMasks;

}  // namespace

void play::ForgetControllerSnapshots() { snapshots[0] = snapshots[1] = {}; }

void ControllerSnapshotHook(ps2host::ControllerState* pad) {
  if (pad == nullptr || pad->port > 1) return;
  const u64 frame = Frame();
  ControllerSnapshot& snap = snapshots[pad->port];
  // With the snapshot emptied, ApplyModernLayout hands the game's pad word back unchanged.
  if (ui::SettingsMenuOpen()) {
    snap = {};
    return;
  }
  ui::NotePadActivity(*pad);
  if (snap.valid && snap.frame == frame) {
    // A second controller on the same port in the same pad update.
    snap.state.buttons |= pad->buttons;
    snap.state.l2 = std::max(snap.state.l2, pad->l2);
    snap.state.r2 = std::max(snap.state.r2, pad->r2);
    bool centred = true;
    // The first controller keeps the sticks unless all four of its axes rest between 0x70 and
    // 0x90; the sticks are never mixed.
    for (const u8 axis : snap.state.sticks) centred = centred && axis >= 0x70 && axis <= 0x90;
    if (centred) snap.state.sticks = pad->sticks;
    return;
  }
  snap.state = *pad;
  snap.frame = frame;
  snap.valid = true;
}

u16 ModernLayoutRemap(const ps2host::ControllerState& s, const ControlMasks& m, bool invert) {
  const u8 rx = s.sticks[0], ry = s.sticks[1], lx = s.sticks[2], ly = s.sticks[3];
  u16 result = 0;
  // The dead zone is even around 128: a direction starts 29 away, at 99 or at 157.
  if (ly < 100) result |= m[A::kForward];
  if (ly >= 157) result |= m[A::kBack];
  if (lx < 100) result |= m[A::kStrafeLeft];
  if (lx >= 157) result |= m[A::kStrafeRight];
  if (rx < 100) result |= m[A::kTurnLeft];
  if (rx >= 157) result |= m[A::kTurnRight];
  if (ry < 100) result |= invert ? m[A::kLookDown] : m[A::kLookUp];
  if (ry >= 157) result |= invert ? m[A::kLookUp] : m[A::kLookDown];
  // A trigger counts as held by its button bit or by an analog value above 64.
  const bool r2 = (s.buttons & (1u << kBitR2)) != 0 || s.r2 > 64;
  const bool l2 = (s.buttons & (1u << kBitL2)) != 0 || s.l2 > 64;
  if (r2) result |= m[A::kFire];
  if (l2) result |= m[A::kBlade];
  const auto held = [&](int bit) { return (s.buttons & (1u << bit)) != 0; };
  if (held(kBitTriangle)) result |= m[A::kBlade];
  if (held(kBitR1)) result |= m[A::kChangeWeapon];
  if (held(kBitL1)) result |= m[A::kExtension];
  if (held(kBitCircle) || held(kBitCross)) result |= m[A::kBoost];
  if (held(kBitL3)) result |= m[A::kOverBoost];
  // Pressing the right stick holds both look directions at once.
  if (held(kBitR3)) result |= m[A::kLookUp] | m[A::kLookDown];
  result |= s.buttons & (kSelect | kStart);
  return result;
}

u16 ApplyModernLayout(u16 word, u32 player, u64 frame, const ControlMasks& masks) {
  const ControllerSnapshot& snap = snapshots[player & 1];
  // A snapshot serves its own frame and the two after it. The order test comes first because the
  // unsigned difference would wrap for an earlier frame.
  if (!snap.valid || frame < snap.frame || frame - snap.frame >= 3) return word;
  ps2host::ControllerState s = snap.state;
  const u32 buffer = kPadBuffers + (player & 1) * kPadBufferStride;
  // An axis at exactly 0x80 takes the pad buffer's value instead, provided that the buffer holds a
  // successful report in analog mode.
  if (Byte(buffer) == 0 && (Byte(buffer + 1) >> 4) == 7) {
    for (u32 axis = 0; axis < 4; ++axis) {
      if (s.sticks[axis] == 0x80) s.sticks[axis] = Byte(buffer + 4 + axis);
    }
  }
  const u8 lx = s.sticks[2], ly = s.sticks[3];
  // These are the direction bits that the left stick stands for in the word, with a wider dead
  // zone than the remap uses.
  u16 dirs = 0;
  if (ly < 64) dirs |= kUp;
  if (ly >= 193) dirs |= kDown;
  if (lx < 64) dirs |= kLeft;
  if (lx >= 193) dirs |= kRight;
  // This controller's own bits are removed before its remapped actions go in, while bits from
  // elsewhere in the word survive.
  return static_cast<u16>((word & ~(s.buttons | dirs)) |
                          ModernLayoutRemap(s, masks, InvertLookY()));
}

}  // namespace gv2
