/*
 * Holds the last two captured steps of guest regions and matrices and writes a blend of them into
 * guest memory for one picture. CaptureHighFpsStep shifts the current step to previous, reads the
 * new one, and judges from its motion what may be blended. HighFpsInterpolatePass first undoes the
 * last blend, then blends the regions and, unless one of them was cut, the matrices, noting what
 * it replaced so that HighFpsRestoreWrites can put it back. All state sits in one Engine, which
 * ConfigureHighFpsEngine must fill first. Two optional logs, opened on first use, record sudden
 * motion and the place of each picture.
 */
#include "game/high_fps/interpolation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/switches.h"
#include "platform/file.h"
#include "runtime/core/guest_memory.h"

namespace gv2 {
namespace {

constexpr float kDegrees = 57.29578f;

using Matrix = std::array<float, 16>;

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(float k, Vec3 a) { return {k * a.x, k * a.y, k * a.z}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// A zero vector, or one with a NaN, comes back unchanged instead of being divided by its length.
Vec3 Normalised(Vec3 a) {
  const float squared = Dot(a, a);
  if (!(squared > 0)) return a;
  const float length = std::sqrt(squared);
  return {a.x / length, a.y / length, a.z / length};
}

// Rows of four floats: rows 0 to 2 hold the basis and row 3 the translation, at indices 12 to 14.
Vec3 Row(const Matrix& m, int row) { return {m[4 * row], m[4 * row + 1], m[4 * row + 2]}; }
Vec3 Translation(const Matrix& m) { return Row(m, 3); }
// Negative for a mirrored basis.
float Determinant(const Matrix& m) { return Dot(Row(m, 0), Cross(Row(m, 1), Row(m, 2))); }

// The four vectors have equal sizes. `saved` holds what the blend replaced and `out` what it
// wrote; both count only while `written` is set. `cut` keeps the region unblended until the next
// capture, and skipDirection leaves only its direction vector unblended.
struct SnapshotState {
  std::vector<float> previous, current, out, saved;
  bool written = false;
  float lastDistance = 0;
  float lastTurn = 0;
  Vec3 lastMove;
  bool cut = false;
  bool skipDirection = false;
};

// `before` is what guest memory held and `after` what was written over it; both are needed to undo
// the write only where it still stands.
struct PlacedMatrix {
  u32 address = 0;
  Matrix before{}, after{};
};

struct Motion {
  float moved = 0;
  float turn = 0;
};

// `looked` is set even when the switch is missing or the file cannot be opened, so the attempt is
// made once.
struct FileSwitch {
  bool looked = false;
  std::FILE* file = nullptr;
};

struct Engine {
  std::vector<MatrixScanRange> ranges;
  std::vector<SnapshotRegion> regions;
  std::vector<u32> probes;
  float max_move = 50;
  std::vector<SnapshotState> states;
  // Keyed by guest address, which is how a matrix is recognised from one step to the next.
  std::map<u32, Matrix> previous_matrices, current_matrices;
  std::vector<u32> candidates;
  std::map<u32, Motion> previous_motion, current_motion;
  std::vector<PlacedMatrix> placed;
  i32 step_index = 0;

  FileSwitch blends;
  u64 blends_origin = 0;
  std::map<u32, float> blends_moved;

  FileSwitch trace;
  std::optional<u64> trace_picture;
  std::vector<u32> probe_matches;

  std::optional<u32> poke;
};

Engine& E() {
  static Engine engine;
  return engine;
}

// A host pointer to `size` bytes of guest memory, the way the game's own loads find it.
u8* GuestPointer(u32 address, u32 size) {
  using ps2host::kRdram;
  using ps2host::kScratchpad;
  if (size == 0) size = 1;
  // Compares with size subtracted from the limit, since address + size could wrap around 32 bits.
  if (size <= kRdram.size && address <= kRdram.size - size && ps2host::RdramBase != nullptr) {
    return ps2host::RdramBase + address;
  }
  // An address below the scratchpad wraps to a huge offset and fails the range test below.
  const u32 offset = address - kScratchpad.base;
  if (size <= kScratchpad.size && offset <= kScratchpad.size - size &&
      ps2host::ScratchpadBase != nullptr) {
    return ps2host::ScratchpadBase + offset;
  }
  return ps2host::TranslateGuestAddress(address, size);
}

bool ReadMatrix(u32 address, Matrix& m) {
  const u8* p = GuestPointer(address, 64);
  if (p == nullptr) return false;
  std::memcpy(m.data(), p, 64);
  return true;
}

// Accepts mirrored bases and ignores the w components. The tolerance applies to squared lengths:
// an axis of length 1.004 gives 1.008 and passes, 1.01 gives 1.0201 and fails. A NaN in the basis
// or translation fails every comparison it enters.
bool IsMatrix(const Matrix& m) {
  const auto small = [](float v) { return std::abs(v) < 0.01f; };
  const Vec3 x = Row(m, 0), y = Row(m, 1), z = Row(m, 2);
  return small(Dot(x, x) - 1) && small(Dot(y, y) - 1) && small(Dot(z, z) - 1) && small(Dot(x, y)) &&
         small(Dot(x, z)) && small(Dot(y, z)) && std::abs(m[12]) < 1e6f && std::abs(m[13]) < 1e6f &&
         std::abs(m[14]) < 1e6f;
}

// The rotation between two bases in degrees, and how far the translation moved.
Motion MotionBetween(const Matrix& previous, const Matrix& current) {
  float trace = 0;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      trace += previous[4 * row + column] * current[4 * row + column];
    }
  }
  // The sum of products is 1 + 2 cos(angle): a quarter turn gives 1, so cosine 0 and 90 degrees.
  // The clamp keeps rounding from passing acos a value outside its range.
  const float cosine = std::clamp(0.5f * (trace - 1), -1.0f, 1.0f);
  return {Length(Translation(current) - Translation(previous)), std::acos(cosine) * kDegrees};
}

// A negative index never fits, so a rotationIndex of -1 reads as no rotation.
bool Fits(const std::vector<float>& values, i32 index, i32 count) {
  return index >= 0 && static_cast<size_t>(index) + count <= values.size();
}

// Gives the zero vector when the three floats do not fit.
Vec3 At(const std::vector<float>& values, i32 index) {
  if (!Fits(values, index, 3)) return {};
  return {values[index], values[index + 1], values[index + 2]};
}

float Dot4(const float* a, const float* b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

bool HasRotation(const SnapshotRegion& region, const SnapshotState& state) {
  return Fits(state.current, region.rotationIndex, region.quaternion == 1 ? 4 : 3);
}

// The angle in degrees through which the region's rotation turned in the latest step.
float RegionTurn(const SnapshotRegion& region, const SnapshotState& state) {
  if (!HasRotation(region, state)) return 0;
  const i32 r = region.rotationIndex;
  if (region.quaternion == 1) {
    const float* q0 = &state.previous[r];
    const float* q1 = &state.current[r];
    const float l = std::sqrt(Dot4(q0, q0) * Dot4(q1, q1));
    // The dot product gives the cosine of half the angle, hence the factor 2; 0.7071 gives 90
    // degrees. The absolute value is taken because q and -q are the same rotation.
    return l > 1e-6f ? 2 * std::acos(std::min(std::abs(Dot4(q0, q1)) / l, 1.0f)) * kDegrees : 0;
  }
  const Vec3 d0 = At(state.previous, r), d1 = At(state.current, r);
  const float l = Length(d0) * Length(d1);
  return l > 0.01f ? std::acos(std::clamp(Dot(d0, d1) / l, -1.0f, 1.0f)) * kDegrees : 0;
}

// Shifts each region by one step and decides whether its latest motion is smooth enough to blend.
// A region whose address gives no pointer keeps its old state.
void CaptureRegions() {
  Engine& e = E();
  for (size_t i = 0; i < e.regions.size(); ++i) {
    const SnapshotRegion& region = e.regions[i];
    SnapshotState& state = e.states[i];
    const u32 size = static_cast<u32>(4 * state.current.size());
    const u8* p = GuestPointer(region.address, size);
    if (p == nullptr) continue;
    state.previous = state.current;
    std::memcpy(state.current.data(), p, size);

    const Vec3 move =
        At(state.current, region.positionIndex) - At(state.previous, region.positionIndex);
    const float distance = Length(move);
    const float turn = RegionTurn(region, state);
    const bool reversed = distance > 1 && Dot(move, state.lastMove) < 0;
    // A move of 2 after one of 0.5 is a jump, since 2 > 1 and 2 > 1.5; after a move of 1 it is
    // not. Any move above 1 from standstill is a jump as well.
    const bool jumped = distance > 1 && distance > 3 * state.lastDistance;
    // A direction vector that turns more than 170 degrees without a reversal or jump is treated as
    // flipped: the region is still blended, the vector is not, and lastTurn keeps its earlier
    // value.
    const bool keep = reversed || jumped || turn <= 170 || region.quaternion == 1;
    state.skipDirection = !keep;
    // A turn of 70 after one of 30 cuts, as 70 > 60; after one of 40 it does not, as 80 is not
    // exceeded.
    state.cut = reversed || jumped || (turn > 60 && turn > 2 * state.lastTurn && keep);
    state.lastMove = move;
    state.lastDistance = distance;
    if (keep) state.lastTurn = turn;
  }
}

// The first entry for an address stays, so overlapping scan ranges do no harm.
void AddMatrix(u32 address, const Matrix& m) { E().current_matrices.try_emplace(address, m); }

// Searches the full ranges on every fourth step, or when no candidate is known, and otherwise
// reads only the known addresses. A new matrix can therefore go unnoticed for up to three steps.
void CaptureMatrices() {
  Engine& e = E();
  e.previous_matrices = std::move(e.current_matrices);
  e.current_matrices.clear();
  ++e.step_index;
  if (e.step_index % 4 != 0 && !e.candidates.empty()) {
    for (const u32 address : e.candidates) {
      Matrix m;
      // A candidate that fails the test is left out of this step but stays on the list, so it can
      // return before the next search.
      if (ReadMatrix(address, m) && IsMatrix(m)) AddMatrix(address, m);
    }
    return;
  }
  e.candidates.clear();
  for (const MatrixScanRange& range : e.ranges) {
    if (range.end <= range.begin) continue;
    const u32 length = range.end - range.begin;
    const u8* base = GuestPointer(range.begin, length);
    if (base == nullptr) continue;
    u32 offset = 0;
    // The test for 64 must come first, because length - 64 would wrap for a shorter range.
    while (length >= 64 && offset <= length - 64) {
      Matrix m;
      std::memcpy(m.data(), base + offset, 64);
      if (IsMatrix(m)) {
        AddMatrix(range.begin + offset, m);
        e.candidates.push_back(range.begin + offset);
        // Skips the whole matrix so that its own rows are not tried as the start of another; a
        // miss moves on by one row.
        offset += 64;
      } else {
        offset += 16;
      }
    }
  }
}

// Needs both matrix maps of the new step, so it runs after CaptureMatrices. Addresses seen in only
// one of the two steps get no entry.
void RecordMotion() {
  Engine& e = E();
  e.previous_motion = std::move(e.current_motion);
  e.current_motion.clear();
  for (const auto& [address, current] : e.current_matrices) {
    const auto previous = e.previous_matrices.find(address);
    if (previous != e.previous_matrices.end()) {
      e.current_motion[address] = MotionBetween(previous->second, current);
    }
  }
}

// Writes one line for each matrix whose latest motion looks abrupt. The first reason that applies
// is the one named.
void WriteBlendsLines(u64 picture_count) {
  Engine& e = E();
  std::FILE* file = HighFpsOpenBlendsLog();
  if (file == nullptr) return;
  const double ms = static_cast<double>(ps2host::MonotonicNanoseconds() - e.blends_origin) / 1e6;
  std::map<u32, float> moved_now;
  for (const auto& [address, current] : e.current_matrices) {
    const auto found = e.previous_matrices.find(address);
    if (found == e.previous_matrices.end()) continue;
    const Matrix& previous = found->second;
    const Motion motion = MotionBetween(previous, current);
    // Kept for matrices without a line too, since the next step compares against it.
    moved_now[address] = motion.moved;
    const auto earlier = e.blends_moved.find(address);
    // -1 marks a matrix with no earlier move and rules out "jump"; a move of 2.5 after 0.5 is a
    // jump, as 2.5 > 4 * 0.5.
    const float before = earlier != e.blends_moved.end() ? earlier->second : -1;
    const bool mirrored_before = Determinant(previous) < 0;
    const bool mirrored_now = Determinant(current) < 0;
    const char* why = mirrored_before != mirrored_now                                ? "flip"
                      : before >= 0 && motion.moved > 1 && motion.moved > 4 * before ? "jump"
                      : motion.moved > 10                                            ? "far"
                      : motion.turn > 30                                             ? "turn"
                                                                                     : nullptr;
    if (why == nullptr) continue;
    const Vec3 at = Translation(current);
    std::fprintf(file, "%.1f,%llu,%u,%08X,%s,%.3f,%.3f,%.1f,%.2f,%.2f,%.2f,%d\n", ms,
                 static_cast<unsigned long long>(picture_count),
                 static_cast<unsigned>(e.step_index), address, why, motion.moved, before,
                 motion.turn, at.x, at.y, at.z, motion.moved > e.max_move ? 1 : 0);
  }
  e.blends_moved = std::move(moved_now);
}

std::FILE* OpenSwitchFile(FileSwitch& file, const char* name) {
  if (!file.looked) {
    file.looked = true;
    if (const std::optional<std::string> path = ps2host::SwitchText(name)) {
      file.file = platform::OpenStream(*path, "w");
    }
  }
  return file.file;
}

// Blends word by word without knowing what the words mean, so the tests in the loop must keep out
// whatever is no moving float.
void BlendRegions(float t) {
  Engine& e = E();
  for (size_t i = 0; i < e.regions.size(); ++i) {
    const SnapshotRegion& region = e.regions[i];
    SnapshotState& state = e.states[i];
    if (state.cut) continue;
    const u32 size = static_cast<u32>(4 * state.current.size());
    u8* p = GuestPointer(region.address, size);
    if (p == nullptr) continue;
    std::memcpy(state.saved.data(), p, size);
    // Starting from guest memory leaves each word that is not blended as the game has it now.
    std::memcpy(state.out.data(), p, size);
    const bool rotation = HasRotation(region, state);
    const bool quaternion = rotation && region.quaternion == 1;
    const i32 r = region.rotationIndex;
    for (i32 k = 0; k < static_cast<i32>(state.current.size()); ++k) {
      if (quaternion && k >= r && k < r + 4) continue;
      if (rotation && !quaternion && state.skipDirection && k >= r && k < r + 3) continue;
      const float previous = state.previous[k], current = state.current[k];
      const auto moderate = [](float v) { return std::abs(v) > 1e-6f && std::abs(v) < 1e6f; };
      // Leaves out zero, NaN, huge and tiny values. A small integer falls out here too: 5 read as
      // a float is about 7e-45. From 10 to 14 at t = 0.25 the result is 11.
      if (previous != current && moderate(previous) && moderate(current) &&
          std::abs(current - previous) < e.max_move) {
        state.out[k] = previous + t * (current - previous);
      }
    }
    if (quaternion) {
      const float* q0 = &state.previous[r];
      const float* q1 = &state.current[r];
      float q[4];
      // Of q0 and -q0, the same rotation, the one nearer to q1 is used, so the blend turns the
      // short way.
      const bool opposite = Dot4(q0, q1) < 0;
      for (int j = 0; j < 4; ++j) {
        q[j] = opposite ? -q0[j] + t * (q1[j] + q0[j]) : q0[j] + t * (q1[j] - q0[j]);
      }
      // Both are squared lengths. A straight blend shortens the quaternion, so it is scaled back
      // to the length of the latest one; if either is almost zero, the words stay as they are in
      // memory.
      const float length = Dot4(q, q), target = Dot4(q1, q1);
      if (length > 1e-12f && target > 1e-12f) {
        const float scale = std::sqrt(target / length);
        for (int j = 0; j < 4; ++j) state.out[r + j] = q[j] * scale;
      }
    }
    std::memcpy(p, state.out.data(), size);
    state.written = true;
  }
}

// Compares the latest motion with the one before. A move of 3 after 0.5 is sudden, as 3 > 2 on
// both counts, and a turn of 90 after 15, as 90 > 70. Without both records the motion passes as
// smooth.
bool SuddenMotion(u32 address) {
  Engine& e = E();
  const auto now = e.current_motion.find(address);
  const auto before = e.previous_motion.find(address);
  if (now == e.current_motion.end() || before == e.previous_motion.end()) return false;
  const Motion& m = now->second;
  const Motion& p = before->second;
  return (m.moved > 2 && m.moved > 4 * p.moved) || (m.turn > 60 && m.turn > 4 * p.turn + 10);
}

// Writes a rigid blend over each matrix that moved smoothly between the two steps; one that stood
// still, moved beyond max_move or moved suddenly keeps the game's values.
void PlaceMatrices(float t) {
  Engine& e = E();
  const float a = 1 - t, b = t;
  for (const auto& [address, current] : e.current_matrices) {
    const auto found = e.previous_matrices.find(address);
    if (found == e.previous_matrices.end()) continue;
    const Matrix& previous = found->second;
    const Vec3 from = Translation(previous), to = Translation(current);
    const bool still = std::equal(previous.begin(), previous.begin() + 12, current.begin()) &&
                       from.x == to.x && from.y == to.y && from.z == to.z;
    if (still || Length(to - from) > e.max_move || SuddenMotion(address)) continue;
    u8* p = GuestPointer(address, 64);
    if (p == nullptr) continue;

    // Blending rows breaks their right angles. z keeps its blended direction, y loses its share
    // along z, and x is rebuilt from the two.
    const Vec3 z = Normalised(a * Row(previous, 2) + b * Row(current, 2));
    Vec3 y = a * Row(previous, 1) + b * Row(current, 1);
    y = Normalised(y - Dot(y, z) * z);
    Vec3 x = Cross(y, z);
    // The cross product fits only one handedness; a mirrored matrix needs x turned round to match
    // its own blended row.
    if (Dot(a * Row(previous, 0) + b * Row(current, 0), x) < 0) x = -1.0f * x;
    const Vec3 at = from + t * (to - from);

    PlacedMatrix placed;
    placed.address = address;
    std::memcpy(placed.before.data(), p, 64);
    Matrix& m = placed.after;
    // The w components of the basis rows come from the latest step, the last one from guest
    // memory.
    m = {x.x, x.y, x.z, current[3],  y.x,  y.y,  y.z,  current[7],
         z.x, z.y, z.z, current[11], at.x, at.y, at.z, placed.before[15]};
    std::memcpy(p, m.data(), 64);
    e.placed.push_back(placed);
  }
}

}  // namespace

// Discards all region history, and with it the marks by which region writes are undone. The zeros
// count as the first previous step, so a first position such as 100 is seen as a jump and cut.
void ConfigureHighFpsEngine(const HighFpsConfig& config) {
  Engine& e = E();
  e.ranges = config.scanRanges;
  e.regions = config.regions;
  e.probes = config.probes;
  e.max_move = config.maxMove;
  e.states.assign(e.regions.size(), {});
  for (size_t i = 0; i < e.regions.size(); ++i) {
    const size_t floats = static_cast<size_t>(std::max(e.regions[i].words, 1));
    SnapshotState& state = e.states[i];
    state.previous.assign(floats, 0);
    state.current.assign(floats, 0);
    state.out.assign(floats, 0);
    state.saved.assign(floats, 0);
  }
}

// The order matters: RecordMotion compares the maps that CaptureMatrices has just shifted, and the
// log uses the same maps.
void CaptureHighFpsStep(u64 picture_count) {
  CaptureRegions();
  CaptureMatrices();
  RecordMotion();
  WriteBlendsLines(picture_count);
}

// Puts back the game's bytes only where the blend is still unchanged; if the game wrote even one
// byte of a matrix or region, the whole block stays as it is.
void HighFpsRestoreWrites() {
  Engine& e = E();
  // Matrices go first, the reverse of the writing order. A matrix inside a region was written over
  // the blended region, so the region matches its `out` again only once the matrix is undone.
  for (const PlacedMatrix& placed : e.placed) {
    u8* p = GuestPointer(placed.address, 64);
    if (p != nullptr && std::memcmp(p, placed.after.data(), 64) == 0) {
      std::memcpy(p, placed.before.data(), 64);
    }
  }
  e.placed.clear();
  for (size_t i = 0; i < e.regions.size(); ++i) {
    SnapshotState& state = e.states[i];
    if (!state.written) continue;
    state.written = false;
    const u32 size = static_cast<u32>(4 * state.current.size());
    u8* p = GuestPointer(e.regions[i].address, size);
    if (p != nullptr && std::memcmp(p, state.out.data(), size) == 0) {
      std::memcpy(p, state.saved.data(), size);
    }
  }
}

void HighFpsInterpolatePass(float t) {
  Engine& e = E();
  // Has to come before blending; otherwise the previous blend would be saved as the game's own
  // values.
  HighFpsRestoreWrites();
  // Place 1 is the game's own step, already restored. An empty map means that there are no two
  // steps to blend yet, which holds the regions back too.
  if (t >= 1 || e.previous_matrices.empty()) return;
  BlendRegions(t);
  // A cut in any region stops all matrices for this step, while regions without a cut stay
  // blended.
  if (std::any_of(e.states.begin(), e.states.end(), [](const auto& s) { return s.cut; })) return;
  PlaceMatrices(t);
}

// Blending then waits for two more captures, and the empty candidate list makes the first of them
// a full search. Writes already made can still be undone.
void ForgetHighFpsMatrices() {
  Engine& e = E();
  e.previous_matrices.clear();
  e.current_matrices.clear();
  e.candidates.clear();
  e.previous_motion.clear();
  e.current_motion.clear();
}

// Leaves guest memory as it is and only forgets how to undo the blend.
void DropHighFpsWrites() {
  Engine& e = E();
  e.placed.clear();
  for (SnapshotState& state : e.states) state.written = false;
}

u32 HighFpsPokeSwitch() {
  Engine& e = E();
  if (!e.poke) {
    const std::optional<std::string> text = ps2host::SwitchText("PS2HOST_HIGH_FPS_POKE");
    // Read as hexadecimal, with or without a leading 0x; text that is no number gives 0, which
    // turns the poke off.
    e.poke = text ? static_cast<u32>(std::strtoull(text->c_str(), nullptr, 16)) : 0;
  }
  return *e.poke;
}

// Not recorded for undoing, so 0.5 is added again for each picture until the game writes the value
// itself. Inside a blended block the change also makes the comparison in HighFpsRestoreWrites
// fail.
void HighFpsPoke() {
  const u32 address = HighFpsPokeSwitch();
  if (address == 0) return;
  u8* p = GuestPointer(address, 4);
  if (p == nullptr) return;
  float value;
  std::memcpy(&value, p, 4);
  value += 0.5f;
  std::memcpy(p, &value, 4);
}

std::FILE* HighFpsOpenBlendsLog() {
  Engine& e = E();
  // Taken before the call, which sets `looked`; it makes the header and the time origin belong to
  // the first opening alone.
  const bool first = !e.blends.looked;
  std::FILE* file = OpenSwitchFile(e.blends, "PS2HOST_HIGH_FPS_BLENDS");
  if (first && file != nullptr) {
    std::fputs("ms,frame,step,address,why,moved,before,turn,x,y,z,cut\n", file);
    e.blends_origin = ps2host::MonotonicNanoseconds();
  }
  return file;
}

// The columns follow the regions and probes configured at the first call, so the configuration
// must be installed before that and its counts kept.
std::FILE* HighFpsOpenTrace() {
  Engine& e = E();
  const bool first = !e.trace.looked;
  std::FILE* file = OpenSwitchFile(e.trace, "PS2HOST_HIGH_FPS_TRACE");
  if (first && file != nullptr) {
    std::fputs("frame,ms,rate,ticks,t,placed,blanks,known", file);
    for (size_t i = 0; i < e.regions.size(); ++i) {
      std::fprintf(file,
                   ",c%zu_last_x,c%zu_last_y,c%zu_last_z,c%zu_now_x,c%zu_now_y,c%zu_now_z,c%zu_x,"
                   "c%zu_y,c%zu_z,c%zu_step,c%zu_turn",
                   i, i, i, i, i, i, i, i, i, i, i);
    }
    for (size_t j = 0; j < e.probes.size(); ++j) {
      std::fprintf(file,
                   ",s%zu_addr,s%zu_off,s%zu_last_x,s%zu_last_y,s%zu_last_z,s%zu_now_x,s%zu_now_y,"
                   "s%zu_now_z,s%zu_x,s%zu_y,s%zu_z,s%zu_placed",
                   j, j, j, j, j, j, j, j, j, j, j, j);
    }
    std::fputc('\n', file);
  }
  return file;
}

// Must follow the blend, since it reports what was placed. Writes at most one row for a picture
// count, even if called again.
void HighFpsTraceRow(const HighFpsPictureFacts& facts) {
  Engine& e = E();
  std::FILE* file = HighFpsOpenTrace();
  if (file == nullptr || e.trace_picture == facts.picture_count) return;
  e.trace_picture = facts.picture_count;
  std::fprintf(file, "%llu,%.3f,%.0f,%u,%.4f,%zu,%u,%zu",
               static_cast<unsigned long long>(facts.picture_count),
               static_cast<double>(ps2host::ClockNs()) / 1e6, facts.rate, facts.ticks,
               static_cast<double>(facts.t), e.placed.size(), facts.blanks,
               e.current_matrices.size());

  for (size_t i = 0; i < e.regions.size(); ++i) {
    const SnapshotRegion& region = e.regions[i];
    const SnapshotState& state = e.states[i];
    const Vec3 last = At(state.previous, region.positionIndex);
    const Vec3 now = At(state.current, region.positionIndex);
    // What was written if the region was blended for this picture, otherwise the game's latest
    // step.
    const Vec3 drawn = At(state.written ? state.out : state.current, region.positionIndex);
    float turn = 1;
    if (HasRotation(region, state)) {
      const i32 r = region.rotationIndex;
      if (region.quaternion == 1) {
        const float* q0 = &state.previous[r];
        const float* q1 = &state.current[r];
        const float root = std::sqrt(Dot4(q0, q0) * Dot4(q1, q1));
        const float c = root > 1e-6f ? std::min(std::abs(Dot4(q0, q1)) / root, 1.0f) : 1.0f;
        // The cosine of the full angle from that of half the angle: c = 0.7071 gives 0, a quarter
        // turn. A region without a rotation reports 1.
        turn = 2 * c * c - 1;
      } else {
        turn = Dot(At(state.previous, r), At(state.current, r));
      }
    }
    std::fprintf(file, ",%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.4f,%.5f", last.x, last.y,
                 last.z, now.x, now.y, now.z, drawn.x, drawn.y, drawn.z, Length(now - last), turn);
  }

  e.probe_matches.resize(e.probes.size(), 0);
  for (size_t j = 0; j < e.probes.size(); ++j) {
    Vec3 point;
    if (const u8* p = GuestPointer(e.probes[j], 12)) std::memcpy(&point, p, 12);
    u32& match = e.probe_matches[j];
    const auto held = e.current_matrices.find(match);
    // A probe stays with its matrix while that lies within 3 of the point, so its columns do not
    // hop between close neighbours; beyond that the nearest matrix takes over.
    if (held == e.current_matrices.end() || Length(Translation(held->second) - point) > 3) {
      match = 0;
      float nearest = 1e30f;
      for (const auto& [address, m] : e.current_matrices) {
        const float distance = Length(Translation(m) - point);
        if (distance < nearest) {
          nearest = distance;
          match = address;
        }
      }
    }
    const auto current = e.current_matrices.find(match);
    if (current == e.current_matrices.end()) {
      // Twelve zeros, one for each column of a probe, keep later probes in their places.
      std::fputs(",0,0,0,0,0,0,0,0,0,0,0,0", file);
      continue;
    }
    const Vec3 now = Translation(current->second);
    const auto previous = e.previous_matrices.find(match);
    const Vec3 last = previous != e.previous_matrices.end() ? Translation(previous->second) : now;
    const auto placed = std::find_if(e.placed.begin(), e.placed.end(),
                                     [&](const PlacedMatrix& p) { return p.address == match; });
    const Vec3 drawn = placed != e.placed.end() ? Translation(placed->after) : now;
    std::fprintf(file, ",%08X,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%d", match,
                 Length(now - point), last.x, last.y, last.z, now.x, now.y, now.z, drawn.x, drawn.y,
                 drawn.z, placed != e.placed.end() ? 1 : 0);
  }
  std::fputc('\n', file);
  // Rows since the last flush may be lost if the program ends abruptly.
  if (facts.picture_count % 120 == 0) std::fflush(file);
}

void ResetHighFpsEngineForTest() {
  Engine& e = E();
  // Engine holds plain file pointers that its destructor does not close, so they are closed before
  // it is rebuilt in place. The new object reads the switches again and opens the files anew.
  if (e.blends.file != nullptr) std::fclose(e.blends.file);
  if (e.trace.file != nullptr) std::fclose(e.trace.file);
  e.~Engine();
  new (&e) Engine();
}

}  // namespace gv2
