/*
 * Copies the scene's moving values out of guest memory into tables keyed by guest address, and
 * keeps the tables of the capture before beside them. CaptureSceneSnapshot updates the camera
 * track, moves the latest tables to the previous ones, then walks the player objects, machines,
 * object pools and scene entries before it notifies the driver. The Take functions write to the
 * one shared snapshots object, where a value that fails its plausibility test is left out or
 * marked invalid. CaptureObjectArray adds to whatever the latest tables hold, so records taken
 * between captures join the current step.
 */
#include "game/high_fps/snapshots.h"
#include "game/guest_addresses.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/high_fps/driver.h"
#include "lifted/kit/addresses.h"
#include "lifted/records/camera.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/records/task.h"
#include "lifted/system/machine_assets/routines.h"
#include "runtime/core/bus.h"
#include "runtime/core/guest_memory.h"

namespace gv2 {

namespace {

using ps2host::ReadGuestWord;

namespace reg = lifted::reg;

constexpr u32 kViewMatrix = lifted::AddressOf(lifted::SceneMatrix);
constexpr u32 kPlayerObjects = lifted::AddressOf(lifted::MachineObjects);
constexpr u32 kPlayerObjectLimit = 8;
constexpr u32 kSubObjects = lifted::AddressOf(lifted::MachineSubModels);
constexpr u32 kSubObjectCount = 24;
constexpr u32 kMachineRecords = lifted::AddressOf(lifted::PlayerRecords);
constexpr u32 kMachineStride = lifted::MachineRecord::kSize;
constexpr u32 kMachineLimit = 4;
constexpr u32 kLockTargets = 0x130;
constexpr u32 kLockTargetCount = 12;
constexpr u32 kLockTargetBytes = 0x80;
constexpr u32 kSceneEntryList = lifted::AddressOf(lifted::activeTaskList);
constexpr u32 kSceneEntryLimit = 512;
constexpr u32 kTaskPoolBegin = lifted::AddressOf(lifted::TaskPool);
constexpr u32 kTaskFieldsEnd = 0x00372851;  // Past this an entry's fields leave the pool.

constexpr u32 kPlayerCountBelowGp = 0x57C4;
constexpr u32 kMissionHeaderBelowGp = 0x56D8;
// In the order of the mission header's halfword counts at offsets 0, 2 and 4.
constexpr u32 kPoolBasesBelowGp[] = {0x57AC, 0x57A8, 0x57A4};
constexpr u32 kSceneEntryCountBelowGp = 0x5654;

constexpr u32 kLowestRecord = guest::kUserMemoryStart;
constexpr u32 kRecordsEnd = guest::kUserMemoryEnd;
constexpr u32 kObjectBytes = 384;
constexpr u32 kObjectLimit = 512;
// This is 384 bytes below 0x01F80000, so a record that starts here ends exactly there.
constexpr u32 kLastObject = 0x01F7FE80;
constexpr u32 kPartBytes = 256;
constexpr u32 kPartLimit = 128;

constexpr float kPositionLimit = 1'000'000.0f;
constexpr float kScalarLimit = 10'000.0f;
constexpr float kDegreesPerRadian = 57.29578f;

// A machine's moving values: (offset, angle) for the scalars.
constexpr u32 kMachinePositions[] = {0x50, 0x120};
constexpr struct {
  u32 offset;
  bool angle;
} kMachineScalars[] = {{0x30, false},  {0x64, true},  {0x108, true},
                       {0x10C, false}, {0x110, true}, {0x114, false}};

SceneSnapshots snapshots;

ps2host::Bus& Guest() { return ps2host::GetBus(); }
u16 ReadHalf(u32 address) { return static_cast<u16>(Guest().Read(address, 2)); }

bool Finite(float value) { return std::isfinite(value); }

// Copies `count` floats from guest memory; false when they cannot be reached.
bool ReadFloats(u32 address, float* out, u32 count) {
  const u8* bytes = ps2host::TranslateGuestAddress(address, count * 4);
  if (bytes == nullptr) return false;
  std::memcpy(out, bytes, count * 4);
  return true;
}

bool PassesPositionTest(const float* xyz) {
  return std::all_of(xyz, xyz + 3,
                     [](float v) { return Finite(v) && std::abs(v) <= kPositionLimit; });
}
bool PassesScalarTest(float value) { return Finite(value) && std::abs(value) <= kScalarLimit; }

float Dot3(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Accepts a matrix whose rows are nearly at right angles but may have different lengths, unlike
// IsRigidMatrix, which wants unit rows. The fourth column must be close to 0, 0, 0, 1.
bool IsScaledMatrix(const GuestMatrix& m) {
  if (!std::all_of(m.begin(), m.end(), Finite)) return false;
  if (std::abs(m[3]) > 0.001f || std::abs(m[7]) > 0.001f || std::abs(m[11]) > 0.001f) return false;
  for (int i = 12; i < 15; ++i) {
    if (std::abs(m[i]) > kPositionLimit) return false;
  }
  if (std::abs(m[15] - 1.0f) > 0.001f) return false;
  float length[3];
  for (int r = 0; r < 3; ++r) {
    const float squared = Dot3(&m[4 * r], &m[4 * r]);
    // Finite elements can still overflow when squared. The limit allows rows up to 10,000 long.
    if (std::isinf(squared) || squared > 100'000'000.0f) return false;
    length[r] = std::sqrt(squared);
  }
  for (int a = 0; a < 3; ++a) {
    for (int b = a + 1; b < 3; ++b) {
      // A row of almost no length has no direction, so an object flattened along an axis still
      // passes.
      if (length[a] <= 0.001f || length[b] <= 0.001f) continue;
      const float cosine = Dot3(&m[4 * a], &m[4 * b]) / (length[a] * length[b]);
      // A cosine below 0.05 is within about 3 degrees of a right angle. The negated test also
      // rejects NaN.
      if (!(std::abs(cosine) < 0.05f)) return false;
    }
  }
  return true;
}

bool ReadMatrix(u32 address, GuestMatrix& m) { return ReadFloats(address, m.data(), 16); }

void TakeRigid(u32 address) {
  GuestMatrix m;
  if (ReadMatrix(address, m) && IsRigidMatrix(m)) {
    snapshots.latest.rigid.try_emplace(address, RigidMatrixSnapshot{address, m});
  }
}

void TakePosition(u32 address) {
  PositionSnapshot position{address, {}};
  if (ReadFloats(address, position.xyz.data(), 3) && PassesPositionTest(position.xyz.data())) {
    snapshots.latest.positions.try_emplace(address, position);
  }
}

void TakeScalar(u32 address, bool angle) {
  float value;
  if (ReadFloats(address, &value, 1) && PassesScalarTest(value)) {
    snapshots.latest.scalars.try_emplace(address, ScalarSnapshot{address, value, angle});
  }
}

// Keeps an entry with a reference even when its values fail their tests, so a reader must check
// the matching valid flag, as EaseBlock does with vec_valid. The first three floats of vec must
// pass as a position, while the fourth need only be finite.
void TakeLockTarget(u32 entry) {
  const u32 reference = ReadGuestWord(entry);
  if (reference == 0) return;
  LockTargetSnapshot target{};
  target.address = entry;
  target.reference = reference;
  if (ReadFloats(entry + 0x30, target.vec.data(), 4)) {
    target.vec_valid = PassesPositionTest(target.vec.data()) && Finite(target.vec[3]);
  }
  if (ReadFloats(entry + 0x40, &target.angle, 1))
    target.angle_valid = PassesScalarTest(target.angle);
  if (ReadFloats(entry + 0x44, &target.value, 1))
    target.value_valid = PassesScalarTest(target.value);
  snapshots.latest.lock_targets.try_emplace(entry, target);
}

void TakeMachine(u32 machine) {
  for (const u32 offset : kMachinePositions) TakePosition(machine + offset);
  for (const auto& scalar : kMachineScalars) TakeScalar(machine + scalar.offset, scalar.angle);
  // Twelve entries of 0x80 bytes cover 0x130 up to 0x730 in the record. Their addresses are the
  // keys by which EaseBlock looks up its targets.
  for (u32 i = 0; i < kLockTargetCount; ++i) {
    TakeLockTarget(machine + kLockTargets + i * kLockTargetBytes);
  }
}

void TakeSceneEntry(u32 entry) {
  const u8 flags = static_cast<u8>(Guest().Read(entry + 0x0C, 1));
  // Flag 0x80 takes the matrix alone, 0x40 takes the matrix and the fields below, and with neither
  // set only the fields are taken.
  if ((flags & 0xC0) != 0) {
    const u32 matrix = ReadGuestWord(entry + 0x20);
    GuestMatrix m;
    // The pointer comes from the guest, so the whole 0x40-byte matrix must lie in user memory
    // before it is read. The 64-bit sum can't wrap.
    if (matrix >= kLowestRecord && u64{matrix} + 0x40 <= kRecordsEnd && ReadMatrix(matrix, m) &&
        IsScaledMatrix(m)) {
      snapshots.latest.scaled.try_emplace(matrix, ScaledMatrixSnapshot{matrix, m});
    }
  }
  if ((flags & 0x80) != 0) return;
  SceneEntrySnapshot snapshot{};
  snapshot.address = entry;
  snapshot.serial = ReadHalf(entry);
  snapshot.flags = flags;
  if (ReadFloats(entry + 0x80, snapshot.pos_80.data(), 3)) {
    snapshot.pos_80_valid = PassesPositionTest(snapshot.pos_80.data());
  }
  if (ReadFloats(entry + 0x60, snapshot.pos_60.data(), 3)) {
    snapshot.pos_60_valid = PassesPositionTest(snapshot.pos_60.data());
  }
  if (ReadFloats(entry + 0x90, snapshot.angles.data(), 3)) {
    snapshot.angles_valid =
        std::all_of(snapshot.angles.begin(), snapshot.angles.end(), PassesScalarTest);
  }
  // Scale gets the position test, so its limit is 1,000,000 and not the 10,000 that applies to
  // angles.
  if (ReadFloats(entry + 0xA0, snapshot.scale.data(), 3)) {
    snapshot.scale_valid = PassesPositionTest(snapshot.scale.data());
  }
  // One good group is enough to store the entry; the flags tell a reader which of the others to
  // ignore.
  if (snapshot.pos_80_valid || snapshot.pos_60_valid || snapshot.angles_valid ||
      snapshot.scale_valid) {
    snapshots.latest.scene_entries.try_emplace(entry, snapshot);
  }
}

// The camera's position, from the view matrix: -(T . r0, T . r1, T . r2).
std::array<float, 3> CameraPosition(const GuestMatrix& view) {
  // The inverse of a rigid basis is its transpose, so this holds only for a view that passed
  // IsRigidMatrix. With an identity basis, a translation of (0, 0, -5) puts the camera at (0, 0,
  // 5).
  const float* t = &view[12];
  return {-Dot3(t, &view[0]), -Dot3(t, &view[4]), -Dot3(t, &view[8])};
}

void TrackCamera() {
  CameraTrack& camera = snapshots.camera;
  GuestMatrix view;
  // An unusable view drops both kept views and counts as a cut. The next good view is a cut as
  // well, since it has nothing to be compared with, so blending waits for two good views in a row.
  if (!ReadMatrix(kViewMatrix, view) || !IsRigidMatrix(view)) {
    camera.have_previous = false;
    camera.have_latest = false;
    camera.cut = true;
    return;
  }
  const bool had_latest = camera.have_latest;
  // The latest view must move to the previous one before it is overwritten below.
  if (had_latest) {
    camera.previous_view = camera.latest_view;
    camera.previous_position = camera.latest_position;
    camera.have_previous = true;
  }
  camera.latest_view = view;
  camera.latest_position = CameraPosition(view);
  camera.have_latest = true;
  if (!had_latest && !camera.have_previous) {
    camera.cut = true;
    return;
  }

  std::array<float, 3> delta;
  for (int i = 0; i < 3; ++i) delta[i] = camera.latest_position[i] - camera.previous_position[i];
  const float distance = std::sqrt(Dot3(delta.data(), delta.data()));
  // trace(Rp^T Rl) is the sum of the products of the two bases, element by element.
  float trace = 0;
  for (int r = 0; r < 3; ++r)
    trace += Dot3(&camera.previous_view[4 * r], &camera.latest_view[4 * r]);
  // Rounding can push the cosine just past 1, where acos would return NaN, hence the clamp. A
  // trace of 3 means no turn, and a trace of 1 means 90 degrees.
  const float angle = std::acos(std::clamp((trace - 1) / 2, -1.0f, 1.0f)) * kDegreesPerRadian;
  // A move of more than 20 against the direction of a last move of more than 10 counts as a jump
  // back.
  const bool reversal = distance > 20 && Dot3(delta.data(), camera.last_delta.data()) < 0 &&
                        camera.last_distance > 10;
  // The limits grow with the last step's motion, so a camera that is already fast isn't taken for
  // a cut. After a move of 5, anything above 25 is a cut, while after a move of 10 it takes more
  // than 45. After a turn of 20 degrees, a turn of 70 passes and one of 80 is a cut. A move above
  // 60 is a cut whatever came before.
  camera.cut = distance > 60 || (distance > 25 && distance > camera.last_distance * 4 + 5) ||
               reversal || (angle > 60 && angle > camera.last_angle * 3 + 15);
  camera.last_delta = delta;
  camera.last_distance = distance;
  camera.last_angle = angle;
}

}  // namespace

const SceneSnapshots& GetSceneSnapshots() { return snapshots; }

// Each squared row length must lie within 0.02 of 1, so a length of about 0.99 to 1.01 passes. The
// tests are written as negated comparisons so that NaN fails them. The fourth column isn't looked
// at.
bool IsRigidMatrix(const GuestMatrix& m) {
  const float* r[3] = {&m[0], &m[4], &m[8]};
  for (const float* row : r) {
    const float squared = Dot3(row, row);
    if (!Finite(squared) || !(std::abs(squared - 1) < 0.02f)) return false;
  }
  if (!(std::abs(Dot3(r[0], r[1])) < 0.02f) || !(std::abs(Dot3(r[0], r[2])) < 0.02f) ||
      !(std::abs(Dot3(r[1], r[2])) < 0.02f)) {
    return false;
  }
  return PassesPositionTest(&m[12]);
}

void CaptureObjectArray(u32 base, u32 count) {
  if (count == 0 || base < kLowestRecord || base >= kRecordsEnd) return;
  const u32 records = std::min(count, kObjectLimit);
  for (u32 i = 0; i < records; ++i) {
    const u32 record = base + i * kObjectBytes;
    // A large count can run past the end of the records even from a valid base.
    if (record > kLastObject) break;
    GuestMatrix m;
    const bool rigid = ReadMatrix(record + 0x40, m) && IsRigidMatrix(m);
    if (rigid)
      snapshots.latest.rigid.try_emplace(record + 0x40, RigidMatrixSnapshot{record + 0x40, m});
    const u32 parts = ReadHalf(record + 0x04);
    const u32 part_list = ReadGuestWord(record + 0xA0);
    // The part count and list pointer are taken at face value only when the whole list, at most
    // 128 parts, fits below the end of user memory.
    const bool parts_valid = part_list > 0x000FFFFF && parts >= 1 && parts <= kPartLimit &&
                             u64{part_list} + u64{parts} * kPartBytes <= kRecordsEnd;
    // A record with neither a rigid matrix nor a usable part list gives no position, as nothing
    // else shows that it holds an object.
    if (rigid || parts_valid) TakePosition(record + 0x10);
    if (parts_valid) {
      for (u32 k = 0; k < parts; ++k) TakeRigid(part_list + k * kPartBytes);
    }
  }
}

void CaptureSceneSnapshot(lifted::Context& ctx) {
  const u32 gp = ctx.Word(reg::gp);
  TrackCamera();

  SnapshotTables& previous = snapshots.previous;
  SnapshotTables& latest = snapshots.latest;
  previous.rigid = std::move(latest.rigid);
  previous.scaled = std::move(latest.scaled);
  previous.positions = std::move(latest.positions);
  previous.scalars = std::move(latest.scalars);
  previous.lock_targets = std::move(latest.lock_targets);
  // A moved-from map has no specified contents. Anything left in it would block try_emplace and
  // keep a stale value for that address.
  latest.rigid.clear();
  latest.scaled.clear();
  latest.positions.clear();
  latest.scalars.clear();
  latest.lock_targets.clear();

  // Read as signed, so a negative count is treated as no players.
  const i32 players = static_cast<i32>(ReadGuestWord(gp - kPlayerCountBelowGp));
  if (players > 0) {
    const u32 count = static_cast<u32>(players);
    // The limits differ: with a count of 6, six player objects are taken but only four machine
    // records.
    CaptureObjectArray(kPlayerObjects, std::min(count, kPlayerObjectLimit));
    CaptureObjectArray(kSubObjects, kSubObjectCount);
    for (u32 i = 0; i < std::min(count, kMachineLimit); ++i) {
      TakeMachine(kMachineRecords + i * kMachineStride);
    }
  }

  const u32 header = ReadGuestWord(gp - kMissionHeaderBelowGp);
  // The header must hold a valid address before its counts are read; otherwise the three pools are
  // skipped for this step.
  if (header >= kLowestRecord && u64{header} + 8 <= kRecordsEnd) {
    for (u32 k = 0; k < 3; ++k) {
      CaptureObjectArray(ReadGuestWord(gp - kPoolBasesBelowGp[k]), ReadHalf(header + 2 * k));
    }
  }

  previous.scene_entries = std::move(latest.scene_entries);
  latest.scene_entries.clear();
  const i32 entries = static_cast<i32>(ReadGuestWord(gp - kSceneEntryCountBelowGp));
  if (entries > 0) {
    const u32 count = std::min(static_cast<u32>(entries), kSceneEntryLimit);
    for (u32 i = 0; i < count; ++i) {
      const u32 entry = ReadGuestWord(kSceneEntryList + 4 * i);
      // The list holds pointers into the task pool, and one outside it is passed over without
      // ending the walk.
      if (entry >= kTaskPoolBegin && entry < kTaskFieldsEnd) TakeSceneEntry(entry);
    }
  }

  // Comes last, when the latest tables are complete, and runs even if the scene had no players or
  // header.
  HighFpsCaptureStep();
}

// This also clears the cut flag, but the next capture sets it again because there is no earlier
// view.
void ResetSnapshots() { snapshots = {}; }

}  // namespace gv2
