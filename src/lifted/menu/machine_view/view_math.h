// The matrix product that the machine view's routines write out in line on VU0.
#pragma once

#include "lifted/kit/vu0.h"

namespace lifted::machine_view {

// product = left x right: the rows of right in vf16 to vf19, and each row of left in vf22 to vf25
// weighted by them, row 0 first.
inline void Multiply(Ptr<Matrix4> product, Ptr<Matrix4> left, Ptr<Matrix4> right) {
  using namespace vu0;
  LoadRows(vf16, right);
  LoadRows(vf22, left);
  for (u32 row = 0; row < 4; ++row) ApplyRows(Vf(22 + row), vf16, Vf(22 + row));
  StoreRows(product, vf22);
}

}  // namespace lifted::machine_view
