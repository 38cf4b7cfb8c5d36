// Matrices worked out on the host in doubles, to check the game's against. Rows are vectors, as in
// the game: in Product(m, p), m acts first.
#pragma once

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "support/game/game_test.h"

namespace lifted {

using Rows = std::array<std::array<double, 4>, 4>;
inline constexpr double kPi = std::numbers::pi;

inline Rows Product(const Rows& m, const Rows& p) {
  Rows out{};
  for (u32 i = 0; i < 4; ++i) {
    for (u32 j = 0; j < 4; ++j) {
      for (u32 k = 0; k < 4; ++k) out[i][j] += m[i][k] * p[k][j];
    }
  }
  return out;
}

// A point turned about Z by a quarter takes x to y.
inline Rows Turn(u32 axis, double angle) {
  Rows r{};
  r[axis][axis] = r[3][3] = 1;
  const u32 a = (axis + 1) % 3, b = (axis + 2) % 3;
  r[a][a] = r[b][b] = std::cos(angle);
  r[a][b] = std::sin(angle), r[b][a] = -std::sin(angle);
  return r;
}

inline std::vector<double> Flat(const Rows& rows) {
  std::vector<double> flat;
  for (const auto& row : rows) flat.insert(flat.end(), row.begin(), row.end());
  return flat;
}

inline auto Is(const Rows& rows, float tolerance = 2e-4f) {
  return testing::Pointwise(testing::FloatNear(tolerance), Flat(rows));
}

inline Rows Scaled(double x, double y, double z, double extra = 0) {
  return {{{x, extra, 0, 0}, {0, y, 0, 0}, {0, 0, z, 0}, {0, 0, 0, 1}}};
}

// A matrix with no two elements alike.
inline Rows Numbered(double base) {
  Rows m{};
  for (u32 i = 0; i < 4; ++i) {
    for (u32 j = 0; j < 4; ++j) m[i][j] = base + 4 * i + j;
  }
  return m;
}

inline Rows Placed(Rows m, std::array<double, 3> at) {
  for (u32 i = 0; i < 3; ++i) m[3][i] += at[i];
  return m;
}

}  // namespace lifted
