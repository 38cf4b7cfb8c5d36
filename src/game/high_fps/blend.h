// Places the scene between the last two game steps for one picture: writes the blended camera,
// object matrices, positions and angles into guest memory before the game draws, and puts the
// game's own values back afterwards wherever the game has not written them since. EE thread only.
#pragma once

#include <array>
#include <vector>

#include "base/types.h"
#include "game/high_fps/snapshots.h"

namespace gv2 {

struct MatrixRestore {
  u32 address = 0;
  std::array<u8, 64> saved{};
  std::array<u8, 64> written{};
};

struct VectorRestore {
  u32 address = 0;
  std::array<u8, 12> saved{};
  std::array<u8, 12> written{};
};

struct ScalarRestore {
  u32 address = 0;
  float saved = 0;
  float written = 0;
};

// False when PS2HOST_HIGH_FPS_NO_BLEND is defined, whatever its value; read once.
bool IsBlendEnabled();

// Writes the scene at `t` between the previous (0) and the latest (1) step.
void BlendFrameSnapshots(float t);
// Puts back what the last blend wrote, where guest memory still holds it.
void RestoreBlendedGuestMemory();

// The rigid matrix between `previous` and `latest` at `t`: the translation moves in a line, the
// basis turns and is made orthonormal again; the w components come from `latest`.
void InterpolateRigidMatrix(GuestMatrix& out, const GuestMatrix& previous,
                            const GuestMatrix& latest, float t);
// Blends one float in place at the current blend's t.
void BlendScalar(u32 address, float previous, float latest, bool angle);

// The game's own world-to-screen matrix: what the camera blend replaced, or the matrix in guest
// memory when the camera is not blended now.
GuestMatrix GameWorldToScreen();

// Forgets the restore lists without writing anything back; for tests.
void ResetBlendForTest();

}  // namespace gv2
