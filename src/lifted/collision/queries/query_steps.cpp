/*
 * Works out triangle normals in vector registers and keeps a bounded list of touched objects, both
 * stored in the queries' shared work area.
 */
#include "lifted/collision/queries/query_steps.h"

#include "lifted/kit/vu0.h"

namespace lifted::collision {

using namespace vu0;

void StoreTriangleNormal(Triangle triangle) {
  Load(vf16, triangle.Corner(0));
  Load(vf17, triangle.Corner(1));
  Load(vf18, triangle.Corner(2));
  vf19.xyz = vf16 - vf17;
  vf20.xyz = vf18 - vf17;
  ACC.xyz = Outer(vf19, vf20);
  // Each Outer yields half of the cross product, so the swapped half is subtracted.
  vf16.xyz = ACC - Outer(vf20, vf19);
  Store(&QueryWork()->normal, vf16);
}

void RecordTouched(Ptr<ObjectRecord> candidate, i32& count, u32 shift_head) {
  constexpr i32 kLast = 7;
  const Ptr<Ptr<ObjectRecord>> touched = QueryWork()->touched;
  if (count >= kLast) {
    for (i32 i = 0; i < kLast; ++i) {
      LoopHead(shift_head);
      touched[i] = touched[i + 1];
    }
  }
  touched[count] = candidate;
  // Once count reaches 7 it stays there, and later calls shift before writing slot 7.
  count = count + 1 < kLast ? count + 1 : kLast;
}

}  // namespace lifted::collision
