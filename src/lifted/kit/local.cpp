/*
 * Takes zeroed guest stack for a Local, whose size, rounded up to 16, keeps the pointer aligned.
 */
#include "lifted/kit/local.h"

#include "lifted/kit/quadword.h"

namespace lifted {

u32 detail::PushZeroed(Context& context, u32 bytes) {
  const u32 top = context.Word(reg::sp) - bytes;
  FillBlock(Ptr<void>(top), 0, bytes);
  context.SetWord(reg::sp, top);
  return top;
}

}  // namespace lifted
