// Matrices worked out on the host in doubles, to check the guest's against. Rows are vectors: a
// point p goes to p . M, and A . B applies A first.
#pragma once

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "gmock/gmock.h"

namespace lifted::host {

using Rows = std::array<std::array<double, 4>, 4>;
inline constexpr double kPi = std::numbers::pi;

inline Rows Product(const Rows& a, const Rows& b) {
  Rows out{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      for (int k = 0; k < 4; ++k) out[i][j] += a[i][k] * b[k][j];
    }
  }
  return out;
}

inline Rows Identity() { return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}; }

// About axis 0, 1 or 2: a quarter turn about Z takes x to y.
inline Rows Turn(int axis, double angle) {
  Rows r = Identity();
  const int a = (axis + 1) % 3, b = (axis + 2) % 3;
  r[a][a] = r[b][b] = std::cos(angle);
  r[a][b] = std::sin(angle), r[b][a] = -std::sin(angle);
  return r;
}

inline Rows Moved(double x, double y, double z) {
  Rows r = Identity();
  r[3] = {x, y, z, 1};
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
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) m[i][j] = base + 4 * i + j;
  }
  return m;
}

inline Rows Placed(Rows m, std::array<double, 3> at) {
  for (int i = 0; i < 3; ++i) m[3][i] += at[i];
  return m;
}

// The cubic Hermite curve from p0 to p1 with tangents m0 and m1.
inline double Hermite(double p0, double p1, double m0, double m1, double t) {
  const double s = t * t, c = s * t;
  return (2 * c - 3 * s + 1) * p0 + (3 * s - 2 * c) * p1 + (c - 2 * s + t) * m0 + (c - s) * m1;
}

}  // namespace lifted::host
