// Whether an object is out of action, and how many objects stand within a cylinder.
#include "lifted/kit/vu0.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"

namespace lifted {

namespace {

// Where the kind table sends each kind.
enum KindTest : u32 {
  kFlagsTest = 0x177BC8,
  kDriverTest = 0x177BE0,
  kMachineTest = 0x177BF8,
  kNoTest = 0x177C1C,
};
constexpr u8 kKindTableLength = 5;
constexpr u16 kTakesNoPart = 0x4;
constexpr u16 kSwitchedOff = 0x2;

// Cylinders stand on their base and reach toward smaller y.
bool Overlapping(Ptr<Vec4> base, F32 radius, F32 height, Ptr<ObjectRecord> object) {
  return CylindersOverlap(base, object->position, radius, height, object->radius, object->height) !=
         0;
}

}  // namespace

// 1 when the object is out of action, by the test that its kind selects.
i32 DispatchObjectKind::Body(Ptr<ObjectRecord> object) {
  if (!object) return 0;
  const u8 kind = static_cast<u8>(object->kind.Load());
  if (kind >= kKindTableLength) return 0;
  const u32 word = ObjectKindTests[kind];
  switch (word) {
    case kFlagsTest: return (object->flags & kTakesNoPart) != 0 ? 1 : 0;
    case kDriverTest: return object->entity.Load()->hit_points == 0 ? 1 : 0;
    case kMachineTest: return PlayerRecords[object->player]->ap <= 0 ? 1 : 0;
    case kNoTest: return 0;
    default: return Self.JumpTo(word, object);
  }
}

// Touching cylinders overlap.
i32 CylindersOverlap::Body(Ptr<Vec4> a, Ptr<Vec4> b, F32 radius_a, F32 height_a, F32 radius_b,
                           F32 height_b) {
  if (b->y - height_b > a->y) return 0;
  if (a->y - height_a > b->y) return 0;
  // One VU0 subtraction of x, y and z; the rest is the FPU's.
  using namespace vu0;
  Load(vf16, a);
  Load(vf17, b);
  vf16.xyz = vf16 - vf17;
  const F32 dx = Read(vf16.x), dz = Read(vf16.z);
  const F32 reach = radius_a + radius_b;
  return !(dz * dz + dx * dx > reach * reach) ? 1 : 0;
}

// The third pool's objects that are switched on, then the machines in action; `left_out` is never
// counted.
i32 CountObjectsInCylinder::Body(Ptr<Vec4> base, Ptr<ObjectRecord> left_out, F32 radius,
                                 F32 height) {
  i32 count = 0;
  const Ptr<ObjectRecord> pool = ObjectPools[2];
  for (i32 i = 0; i < CurrentMission.Load()->object_counts[2]; ++i) {
    const Ptr<ObjectRecord> object = pool + i;
    if (object == left_out) continue;
    if ((object->flags & kSwitchedOff) != 0 || (object->flags & kTakesNoPart) != 0) continue;
    if (Overlapping(base, radius, height, object)) ++count;
  }
  for (i32 i = 0; i < MachineCount; ++i) {
    const Ptr<MachineRecord> machine = PlayerRecords[i];
    const Ptr<ObjectRecord> object = machine->object;
    if (object == left_out || machine->ap <= 0) continue;
    if (Overlapping(base, radius, height, object)) ++count;
  }
  return count;
}

}  // namespace lifted
