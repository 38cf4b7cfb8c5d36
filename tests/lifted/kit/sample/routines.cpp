/*
 * Gives the sample routines their bodies, which cover calls through guest function pointers,
 * variable arguments, a jump table and stack locals.
 */
#include "lifted/kit/sample/routines.h"

namespace lifted {

F32 Push::Body(Ptr<Actor> actor, i32 times, F32 amount) {
  if (actor->on_push) actor->health += actor->on_push(actor);
  return actor->speed += ToFloat(times) * amount;
}

i64 Sum::Body(i32 count, VarArgs values) {
  const Local<Quadword[8]> scratch;  // Must not land on the arguments.
  i64 sum = 0;
  // Each value is weighted by its position, so a wrong order shows: 5 and 7 give 1 * 5 + 2 * 7 =
  // 19.
  for (i32 i = 1; i <= count; ++i) sum += i * values.Next<i64>();
  return sum;
}

i32 Classify::Body(Ptr<Actor> actor) {
  constexpr u32 kAliveTest = 0x10A0;
  // The record's kind picks a target address from the table; one target is handled here and the
  // rest are left to JumpTo.
  switch (const u32 target = ClassifyJumps[actor->kind]) {
    case kAliveTest: return actor->health > 0;
    default: return Self.JumpTo(target, actor);
  }
}

i32 SpinThenPush::Body(Ptr<Actor> actor, i32 mark) {
  const Local<i32> kept;
  *kept = mark;
  LoopHead();
  Push.From(0x10E8, actor, mark, 1.0f);
  const Local<i32> later;
  return *kept;
}

}  // namespace lifted
