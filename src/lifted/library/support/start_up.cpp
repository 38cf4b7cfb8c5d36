// Static constructors and destructors, and errno.
#include "lifted/library/support/routines.h"

namespace lifted {
namespace {

struct ConstructorList : Record {
  static constexpr i32 kEndsWithNull = -1;
  FIELD(0, count, i32);
  FIELD(4, entries, Fn<void()>[]);
};

GLOBAL(0x4DA330, StaticConstructors, ConstructorList);
GLOBAL(0x4C5C8C, NextStaticDestructor, Ptr<Fn<void()>>);
GLOBAL(0x1D58500, StaticConstructorsRan, u32);

}  // namespace

void RunStaticConstructors::Body() {
  i32 count = StaticConstructors->count;
  if (count == ConstructorList::kEndsWithNull) {
    for (count = 0; StaticConstructors->entries[count]; ++count) LoopHead();
  }
  for (i32 i = count - 1; i >= 0; --i) {
    LoopHead();
    StaticConstructors->entries[i]();
  }
}

void RunStaticConstructorsOnce::Body() {
  if (StaticConstructorsRan) return;
  StaticConstructorsRan = 1;
  RunStaticConstructors();
}

// The cursor moves on before each call, so a destructor may itself run the rest.
void RunStaticDestructors::Body() {
  while (*NextStaticDestructor) {
    LoopHead();
    const Fn<void()> destructor = *NextStaticDestructor++;
    destructor();
  }
}

Ptr<i32> ErrnoLocation::Body() { return CurrentReentrancyRecord.As<i32>(); }

}  // namespace lifted
