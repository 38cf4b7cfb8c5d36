/*
 * Prepares guest memory for drawing a moment between two steps of the game, then puts the game's
 * own values back. BlendFrameSnapshots finds the records present in both the previous and the
 * latest snapshot and writes values interpolated by `t` over the live ones. Each write is logged
 * in `blend` with the bytes it replaced and the bytes it put there. RestoreBlendedGuestMemory
 * undoes them from that log, and must run before another blend, which would otherwise save blended
 * values as the game's own. `blend` has no lock, so callers must not overlap.
 */
#include "game/high_fps/blend.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

#include "base/switches.h"
#include "lifted/kit/addresses.h"
#include "lifted/records/camera.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/debug/routines.h"
#include "runtime/core/guest_memory.h"

namespace gv2 {

namespace {

// Read to rebuild world to screen, but not itself blended.
constexpr u32 kProjection = lifted::AddressOf(lifted::ProjectionMatrix);
// The camera's matrices in the order they are written and put back: the view, its second copy,
// the inverse of its rotation, and world to screen with its second copy.
constexpr u32 kView = lifted::AddressOf(lifted::SceneMatrix);
constexpr u32 kViewCopy = lifted::AddressOf(lifted::SceneMatrixOfPass);
constexpr u32 kInverseRotation = lifted::AddressOf(lifted::InverseCameraRotation);
constexpr u32 kWorldToScreen = lifted::AddressOf(lifted::CameraMatrix);
constexpr u32 kWorldToScreenCopy = lifted::AddressOf(lifted::CameraMatrixOfFrame);
constexpr std::array<u32, 5> kCameraMatrices = {kView, kViewCopy, kInverseRotation, kWorldToScreen,
                                                kWorldToScreenCopy};

// From this fraction up, the latest step is shown as it stands in memory.
constexpr float kNoBlendFrom = 0.9999f;
// Changes beyond these limits between two steps count as jumps: the value stays at the latest step
// instead of sweeping through everything between.
constexpr float kLargestMove = 50.0f;
constexpr float kLargestScaleChange = 100.0f;
// A quarter turn in radians. BlendScalar applies the same limit to values that are not angles.
constexpr float kLargestTurn = 1.5707963f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

using Bytes64 = std::array<u8, 64>;

// Both arrays follow the order of kCameraMatrices, so index 3 is world to screen in each.
struct CameraRestore {
  bool blended = false;
  std::array<Bytes64, 5> saved{};
  std::array<Bytes64, 5> written{};
};

// The undo log of the blend in progress. Entries stay until RestoreBlendedGuestMemory has gone
// through them.
struct BlendState {
  CameraRestore camera;
  std::vector<MatrixRestore> matrices;
  std::vector<VectorRestore> vectors;
  std::vector<ScalarRestore> scalars;
  float t = 1;  // Of the blend in progress, at least 0.
};

BlendState blend;

u8* Host(u32 address, u32 size) { return ps2host::TranslateGuestAddress(address, size); }

// Gives 64 zero bytes when the address has no host memory; WriteBytes64 then does nothing.
Bytes64 ReadBytes64(u32 address) {
  Bytes64 bytes{};
  if (const u8* host = Host(address, 64)) std::memcpy(bytes.data(), host, 64);
  return bytes;
}
void WriteBytes64(u32 address, const Bytes64& bytes) {
  if (u8* host = Host(address, 64)) std::memcpy(host, bytes.data(), 64);
}
// bit_cast compiles only while GuestMatrix is exactly 64 bytes and trivially copyable.
Bytes64 AsBytes(const GuestMatrix& m) { return std::bit_cast<Bytes64>(m); }
GuestMatrix AsMatrix(const Bytes64& bytes) { return std::bit_cast<GuestMatrix>(bytes); }

float Dot3(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
float Distance3(const float* a, const float* b) {
  const float d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  return std::sqrt(Dot3(d, d));
}

// Normalised when longer than 1e-8; a shorter vector is used as it is.
void Normalise(float* v) {
  const float length = std::sqrt(Dot3(v, v));
  if (length > 0.00000001f) {
    for (int i = 0; i < 3; ++i) v[i] /= length;
  }
}

// Brings an angle into the range above -pi up to pi, so that a difference goes the short way
// round: 6.0 becomes about -0.283.
float WrapAngle(float angle) {
  // Infinity would keep the loops below running for ever, and a NaN would pass through them.
  if (!std::isfinite(angle)) return 0;
  while (angle > kPi) angle -= kTwoPi;
  while (angle <= -kPi) angle += kTwoPi;
  return angle;
}

// Writes `m` over the matrix at `address`, remembering what was there.
void PlaceMatrix(u32 address, const GuestMatrix& m) {
  u8* host = Host(address, 64);
  if (host == nullptr) return;
  MatrixRestore restore{address, {}, AsBytes(m)};
  std::memcpy(restore.saved.data(), host, 64);
  std::memcpy(host, restore.written.data(), 64);
  blend.matrices.push_back(restore);
}

// Covers three floats, 12 bytes, so a fourth word after them keeps the game's value.
void PlaceVector(u32 address, const std::array<float, 3>& v) {
  u8* host = Host(address, 12);
  if (host == nullptr) return;
  VectorRestore restore{address, {}, std::bit_cast<std::array<u8, 12>>(v)};
  std::memcpy(restore.saved.data(), host, 12);
  std::memcpy(host, restore.written.data(), 12);
  blend.vectors.push_back(restore);
}

// From 10 to 14 at t = 0.25 gives 11; t = 0 gives `previous`.
std::array<float, 3> Lerp3(const float* previous, const float* latest, float t) {
  return {previous[0] + t * (latest[0] - previous[0]), previous[1] + t * (latest[1] - previous[1]),
          previous[2] + t * (latest[2] - previous[2])};
}

// How far a position must move, above `least` and at most `most`, to be drawn between the steps.
struct MoveLimits {
  float least;
  float most;
};
constexpr MoveLimits kObjectMove = {0.000001f, kLargestMove};
constexpr MoveLimits kSceneEntryMove = {0.00001f, 40.0f};

void BlendPosition(u32 address, const float* previous, const float* latest, MoveLimits limits) {
  const float d = Distance3(previous, latest);
  // A NaN distance fails these comparisons, so such a position is left alone.
  if (d > limits.least && d <= limits.most) {
    PlaceVector(address, Lerp3(previous, latest, blend.t));
  }
}

// Row by row, with translation in elements 12 to 14: a row vector goes through `a` first, then
// `b`.
GuestMatrix Multiply(const GuestMatrix& a, const GuestMatrix& b) {
  GuestMatrix out{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[4 * i + k] * b[4 * k + j];
      out[4 * i + j] = sum;
    }
  }
  return out;
}

// Used when nothing is interpolated. The two copies are still overwritten, so `blended` is set as
// well: the restore then returns their former contents, and `written` records what each address
// holds now for its comparison.
void KeepCameraAsIs() {
  CameraRestore& camera = blend.camera;
  for (size_t i = 0; i < kCameraMatrices.size(); ++i)
    camera.saved[i] = ReadBytes64(kCameraMatrices[i]);
  // The copies take the game's own matrices of this step.
  WriteBytes64(kViewCopy, camera.saved[0]);
  WriteBytes64(kWorldToScreenCopy, camera.saved[3]);
  camera.written = {camera.saved[0], camera.saved[0], camera.saved[2], camera.saved[3],
                    camera.saved[3]};
  camera.blended = true;
}

// Rebuilds all five matrices from one interpolated orientation and one position, rather than
// blending each by itself, so that they agree with each other.
void BlendCamera(const CameraTrack& track) {
  CameraRestore& camera = blend.camera;
  const float t = blend.t;
  const GuestMatrix projection = AsMatrix(ReadBytes64(kProjection));
  for (size_t i = 0; i < kCameraMatrices.size(); ++i)
    camera.saved[i] = ReadBytes64(kCameraMatrices[i]);
  GuestMatrix rotation;
  // Just the 3x3 part of the result is used; the translation comes from the camera's position
  // below.
  InterpolateRigidMatrix(rotation, track.previous_view, track.latest_view, t);
  const std::array<float, 3> p =
      Lerp3(track.previous_position.data(), track.latest_position.data(), t);
  GuestMatrix view{};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) view[4 * r + c] = rotation[4 * r + c];
  }
  // The translation is minus the position turned into view space, so the camera itself lands on
  // the origin. With no rotation, position (1, 2, 3) gives (-1, -2, -3).
  for (int c = 0; c < 3; ++c) {
    const float column[3] = {rotation[c], rotation[4 + c], rotation[8 + c]};
    view[12 + c] = -Dot3(p.data(), column);
  }
  view[15] = 1;
  GuestMatrix inverse{};
  for (int r = 0; r < 3; ++r) {
    // The inverse of a rotation is its transpose. The translation stays zero.
    for (int c = 0; c < 3; ++c) inverse[4 * r + c] = rotation[4 * c + r];
  }
  inverse[15] = 1;
  const GuestMatrix screen = Multiply(view, projection);
  camera.written = {AsBytes(view), AsBytes(view), AsBytes(inverse), AsBytes(screen),
                    AsBytes(screen)};
  for (size_t i = 0; i < kCameraMatrices.size(); ++i)
    WriteBytes64(kCameraMatrices[i], camera.written[i]);
  camera.blended = true;
}

void BlendRigidMatrices(const SceneSnapshots& s) {
  for (const auto& [address, latest] : s.latest.rigid) {
    const auto previous = s.previous.rigid.find(address);
    // A matrix that is new in this step has nothing to blend from and stays as the game wrote it.
    if (previous == s.previous.rigid.end()) continue;
    const GuestMatrix& p = previous->second.m;
    const GuestMatrix& l = latest.m;
    const float d = Distance3(&p[12], &l[12]);
    if (d > kLargestMove) continue;
    // Neither moved nor turned, so there is nothing to write or to undo.
    if (d <= 0.000001f && std::equal(p.begin(), p.begin() + 12, l.begin())) continue;
    GuestMatrix out;
    InterpolateRigidMatrix(out, p, l, blend.t);
    PlaceMatrix(address, out);
  }
}

// Separates each matrix into row lengths and unit rows, blends the two apart and multiplies them
// together again. Blending raw rows would shrink a turning object: halfway between (1, 0, 0) and
// (0, 1, 0) lies (0.5, 0.5, 0), whose length is only 0.71.
void BlendScaledMatrices(const SceneSnapshots& s) {
  const float t = blend.t;
  for (const auto& [address, latest] : s.latest.scaled) {
    // Already blended as a rigid matrix. A second log entry for one address would spoil the
    // restore: the first would no longer match, and the second would put back a blended matrix.
    if (s.latest.rigid.contains(address)) continue;
    const auto previous = s.previous.scaled.find(address);
    if (previous == s.previous.scaled.end()) continue;
    const GuestMatrix& p = previous->second.m;
    const GuestMatrix& l = latest.m;
    if (Distance3(&p[12], &l[12]) > kLargestMove || std::memcmp(p.data(), l.data(), 64) == 0) {
      continue;
    }
    float sp[3], sl[3], st[3];
    for (int r = 0; r < 3; ++r) {
      // The length of a row is the scale along that axis.
      sp[r] = std::sqrt(Dot3(&p[4 * r], &p[4 * r]));
      sl[r] = std::sqrt(Dot3(&l[4 * r], &l[4 * r]));
      st[r] = sp[r] + t * (sl[r] - sp[r]);
    }
    // Shorter rows give no dependable direction, and dividing by them could blow up.
    const auto well_formed = [](const float* s) {
      return s[0] > 0.0001f && s[1] > 0.0001f && s[2] > 0.0001f;
    };
    GuestMatrix out{};
    if (well_formed(sp) && well_formed(sl)) {
      GuestMatrix pu = p, lu = l;
      for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
          pu[4 * r + c] /= sp[r];
          lu[4 * r + c] /= sl[r];
        }
      }
      GuestMatrix rigid;
      InterpolateRigidMatrix(rigid, pu, lu, t);
      for (int r = 0; r < 3; ++r) {
        // Lengths of 2 and 4 at t = 0.25 give the unit row a length of 2.5.
        for (int c = 0; c < 3; ++c) out[4 * r + c] = rigid[4 * r + c] * st[r];
      }
    } else if (well_formed(sl)) {
      // Only the latest step has usable axes, as when something grows from nothing. Its
      // orientation is kept and its rows are resized: from length 0 to 4 at t = 0.5, each element
      // is multiplied by 2 / 4.
      for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) out[4 * r + c] = l[4 * r + c] * st[r] / sl[r];
      }
    } else if (well_formed(sp)) {
      // The reverse case, such as shrinking to nothing: the previous orientation is kept.
      for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) out[4 * r + c] = p[4 * r + c] * st[r] / sp[r];
      }
    } else {
      // Neither step has three usable axes, so the elements are blended directly.
      for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
          out[4 * r + c] = p[4 * r + c] + t * (l[4 * r + c] - p[4 * r + c]);
        }
      }
    }
    // The branches above fill just the 3x3 part; the last row is set here for all of them.
    const std::array<float, 3> translation = Lerp3(&p[12], &l[12], t);
    std::copy(translation.begin(), translation.end(), out.begin() + 12);
    out[15] = 1;
    PlaceMatrix(address, out);
  }
}

void BlendPositions(const SceneSnapshots& s) {
  for (const auto& [address, latest] : s.latest.positions) {
    const auto previous = s.previous.positions.find(address);
    if (previous == s.previous.positions.end()) continue;
    BlendPosition(address, previous->second.xyz.data(), latest.xyz.data(), kObjectMove);
  }
}

void BlendScalars(const SceneSnapshots& s) {
  for (const auto& [address, latest] : s.latest.scalars) {
    const auto previous = s.previous.scalars.find(address);
    if (previous == s.previous.scalars.end()) continue;
    BlendScalar(address, previous->second.value, latest.value, latest.angle);
  }
}

void BlendLockTargets(const SceneSnapshots& s) {
  for (const auto& [address, latest] : s.latest.lock_targets) {
    const auto found = s.previous.lock_targets.find(address);
    if (found == s.previous.lock_targets.end()) continue;
    const LockTargetSnapshot& previous = found->second;
    // With a different reference the two snapshots do not belong together, and blending would
    // slide from one target to another.
    if (previous.reference != latest.reference) continue;
    // Each part is blended only if both snapshots hold a valid value for it.
    if (previous.vec_valid && latest.vec_valid) {
      BlendPosition(address + 0x30, previous.vec.data(), latest.vec.data(), kObjectMove);
    }
    if (previous.angle_valid && latest.angle_valid) {
      BlendScalar(address + 0x40, previous.angle, latest.angle, true);
    }
    if (previous.value_valid && latest.value_valid) {
      BlendScalar(address + 0x44, previous.value, latest.value, false);
    }
  }
}

void BlendSceneEntries(const SceneSnapshots& s) {
  const float t = blend.t;
  for (const auto& [address, latest] : s.latest.scene_entries) {
    const auto found = s.previous.scene_entries.find(address);
    if (found == s.previous.scene_entries.end()) continue;
    const SceneEntrySnapshot& previous = found->second;
    // The same address with another serial is treated as a different entry, so its old values are
    // no starting point.
    if (previous.serial != latest.serial) continue;
    if (previous.pos_80_valid && latest.pos_80_valid) {
      BlendPosition(address + 0x80, previous.pos_80.data(), latest.pos_80.data(), kSceneEntryMove);
    }
    if (previous.pos_60_valid && latest.pos_60_valid) {
      BlendPosition(address + 0x60, previous.pos_60.data(), latest.pos_60.data(), kSceneEntryMove);
    }
    if (previous.angles_valid && latest.angles_valid) {
      std::array<float, 3> difference;
      float largest = 0;
      for (int i = 0; i < 3; ++i) {
        // The short way round: 3.1 to -3.1 is a difference of about 0.083, not -6.2.
        difference[i] = WrapAngle(latest.angles[i] - previous.angles[i]);
        largest = std::max(largest, std::abs(difference[i]));
      }
      // The largest difference decides for all three angles, so they are blended together or not
      // at all.
      if (largest > 0.00001f && largest <= kLargestTurn) {
        std::array<float, 3> angles;
        for (int i = 0; i < 3; ++i) angles[i] = previous.angles[i] + t * difference[i];
        PlaceVector(address + 0x90, angles);
      }
    }
    if (previous.scale_valid && latest.scale_valid) {
      float largest = 0;
      for (int i = 0; i < 3; ++i) {
        largest = std::max(largest, std::abs(latest.scale[i] - previous.scale[i]));
      }
      if (largest > 0.00001f && largest <= kLargestScaleChange) {
        PlaceVector(address + 0xA0, Lerp3(previous.scale.data(), latest.scale.data(), t));
      }
    }
  }
}

}  // namespace

bool IsBlendEnabled() {
  // The environment is read once, on the first call; later changes have no effect.
  static const bool enabled = !ps2host::SwitchPresent("PS2HOST_HIGH_FPS_NO_BLEND");
  return enabled;
}

// Blends translation and axes element by element, then makes the axes perpendicular unit vectors
// again, since blending spoils both. z keeps its direction, y is corrected against it and x is
// derived from the two. Elements 3, 7, 11 and 15 come from `latest`. `out` must not be the same
// object as `previous`, which the first assignment would overwrite.
void InterpolateRigidMatrix(GuestMatrix& out, const GuestMatrix& previous,
                            const GuestMatrix& latest, float t) {
  out = latest;
  for (int i = 12; i < 15; ++i) out[i] = previous[i] + t * (latest[i] - previous[i]);
  float r[3][3];
  for (int row = 0; row < 3; ++row) {
    for (int c = 0; c < 3; ++c) {
      r[row][c] = (1 - t) * previous[4 * row + c] + t * latest[4 * row + c];
    }
  }
  float z[3] = {r[2][0], r[2][1], r[2][2]};
  Normalise(z);
  // How far y leans along z; taking that share away leaves y perpendicular to z.
  const float along = Dot3(r[1], z);
  float y[3] = {r[1][0] - z[0] * along, r[1][1] - z[1] * along, r[1][2] - z[2] * along};
  Normalise(y);
  float x[3] = {y[1] * z[2] - y[2] * z[1], y[2] * z[0] - y[0] * z[2], y[0] * z[1] - y[1] * z[0]};
  // The cross product has one fixed handedness. If it points away from the blended x row, the
  // matrix is mirrored, and x is turned round to keep it so.
  if (Dot3(x, r[0]) < 0) {
    for (float& v : x) v = -v;
  }
  for (int c = 0; c < 3; ++c) {
    out[c] = x[c];
    out[4 + c] = y[c];
    out[8 + c] = z[c];
  }
}

void BlendScalar(u32 address, float previous, float latest, bool angle) {
  float d = latest - previous;
  if (angle) d = WrapAngle(d);
  // Written with `!` so that a NaN difference returns here too.
  if (!(std::abs(d) > 0.000001f) || std::abs(d) > kLargestTurn) return;
  float v = previous + d * blend.t;
  // An angle from 3.0 to -3.0 at t = 0.75 has d of about 0.283 and reaches 3.212, which wraps to
  // -3.071.
  if (angle) v = WrapAngle(v);
  u8* host = Host(address, 4);
  if (host == nullptr) return;
  ScalarRestore restore{address, 0, v};
  // Copied as raw bytes, so the game's value comes back bit for bit.
  std::memcpy(&restore.saved, host, 4);
  std::memcpy(host, &v, 4);
  blend.scalars.push_back(restore);
}

void BlendFrameSnapshots(float t) {
  const SceneSnapshots& s = GetSceneSnapshots();
  const CameraTrack& track = s.camera;
  // Without two usable camera steps, or across a cut, the objects are not blended either: the
  // whole scene stays at the latest step.
  if (t >= kNoBlendFrom || !IsBlendEnabled() || !track.have_previous || !track.have_latest ||
      track.cut) {
    KeepCameraAsIs();
    return;
  }
  // A negative fraction is drawn as the previous step; the test above has already dealt with the
  // upper end.
  blend.t = std::max(t, 0.0f);
  BlendCamera(track);
  BlendRigidMatrices(s);
  BlendScaledMatrices(s);
  BlendPositions(s);
  BlendScalars(s);
  BlendLockTargets(s);
  BlendSceneEntries(s);
}

void RestoreBlendedGuestMemory() {
  CameraRestore& camera = blend.camera;
  if (camera.blended) {
    for (size_t i = 0; i < kCameraMatrices.size(); ++i) {
      u8* host = Host(kCameraMatrices[i], 64);
      // Puts the old bytes back only where the blended ones are still in place. If something has
      // written there since, its newer value stays.
      if (host != nullptr && std::memcmp(host, camera.written[i].data(), 64) == 0) {
        std::memcpy(host, camera.saved[i].data(), 64);
      }
    }
    camera.blended = false;
  }
  // Serves all three lists, as their entries share the same member names; the size of `written`
  // tells how many bytes to compare.
  const auto put_back = [](auto& list) {
    for (const auto& restore : list) {
      u8* host = Host(restore.address, sizeof(restore.written));
      if (host != nullptr && std::memcmp(host, &restore.written, sizeof(restore.written)) == 0) {
        std::memcpy(host, &restore.saved, sizeof(restore.saved));
      }
    }
    // Emptied even where an entry was not put back, so the next blend starts with a clean log.
    list.clear();
  };
  put_back(blend.matrices);
  put_back(blend.vectors);
  put_back(blend.scalars);
}

// While a blend is in place, guest memory holds the blended matrix, so the game's own comes from
// index 3 of the saved ones.
GuestMatrix GameWorldToScreen() {
  if (blend.camera.blended) return AsMatrix(blend.camera.saved[3]);
  return AsMatrix(ReadBytes64(kWorldToScreen));
}

// Drops the log without putting anything back in guest memory.
void ResetBlendForTest() { blend = {}; }

}  // namespace gv2
