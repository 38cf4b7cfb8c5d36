// What the scene looked like after the last two game steps: the camera, the matrices of the
// objects and their parts, the positions and angles of the player machines, their lock-on
// targets and the scene entries of the task pool, each kept under its guest address. Taken on
// every picture that follows a step, just before the scene render; EE thread only.
#pragma once

#include <array>
#include <unordered_map>

#include "base/types.h"
#include "runtime/core/context.h"

namespace gv2 {

using GuestMatrix = std::array<float, 16>;  // Three basis rows of four, then the translation row.

struct RigidMatrixSnapshot {
  u32 address = 0;
  GuestMatrix m{};
};

struct ScaledMatrixSnapshot {
  u32 address = 0;
  GuestMatrix m{};
};

struct PositionSnapshot {
  u32 address = 0;
  std::array<float, 3> xyz{};
};

struct ScalarSnapshot {
  u32 address = 0;
  float value = 0;
  bool angle = false;  // Radians, compared the short way round.
};

struct SceneEntrySnapshot {
  u32 address = 0;
  u16 serial = 0;
  u8 flags = 0;
  std::array<float, 3> pos_80{};
  std::array<float, 3> pos_60{};
  std::array<float, 3> angles{};
  std::array<float, 3> scale{};
  bool pos_80_valid = false;
  bool pos_60_valid = false;
  bool angles_valid = false;
  bool scale_valid = false;
};

struct LockTargetSnapshot {
  u32 address = 0;
  u32 reference = 0;
  std::array<float, 4> vec{};
  float angle = 0;
  float value = 0;
  bool vec_valid = false;
  bool angle_valid = false;
  bool value_valid = false;
};

// One step's tables; an address taken once in a step keeps its first values.
struct SnapshotTables {
  std::unordered_map<u32, RigidMatrixSnapshot> rigid;
  std::unordered_map<u32, ScaledMatrixSnapshot> scaled;
  std::unordered_map<u32, PositionSnapshot> positions;
  std::unordered_map<u32, ScalarSnapshot> scalars;
  std::unordered_map<u32, SceneEntrySnapshot> scene_entries;
  std::unordered_map<u32, LockTargetSnapshot> lock_targets;
};

// The camera of the last two steps, and whether it jumped between them.
struct CameraTrack {
  GuestMatrix latest_view{};
  std::array<float, 3> latest_position{};
  GuestMatrix previous_view{};
  std::array<float, 3> previous_position{};
  bool have_previous = false;
  bool have_latest = false;
  bool cut = false;
  float last_distance = 0;
  float last_angle = 0;  // Degrees.
  std::array<float, 3> last_delta{};
};

struct SceneSnapshots {
  SnapshotTables previous;
  SnapshotTables latest;
  CameraTrack camera;
};

const SceneSnapshots& GetSceneSnapshots();

// Unit basis rows at right angles to each other and a finite translation within 1e6.
bool IsRigidMatrix(const GuestMatrix& m);

// Moves the latest tables to the previous ones and reads the scene afresh.
void CaptureSceneSnapshot(lifted::Context& ctx);
// Takes `count` consecutive object records from `base` into the latest tables.
void CaptureObjectArray(u32 base, u32 count);
// Empties every table and forgets the camera.
void ResetSnapshots();

}  // namespace gv2
