// Start-up, the heap's break, and the interrupt switches.
#include "lifted/library/support/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/sdk/kernel/support.h"

namespace lifted {

i32 sdk::CreateEmptySemaphore() {
  Local<SemaphoreParameters> parameters;
  parameters->max_count = 1;
  return CreateSema(parameters);
}

i32 sdk::CopyText(Ptr<char> field, i32 field_size, Ptr<char> text) {
  i32 length = 0;
  for (; length < field_size - 1 && text[length] != 0; ++length) field[length] = text[length];
  field[length] = 0;
  return length;
}

// The most urgent priority is left free for threads that must come before the main one.
void InitKernelLibrary::Body() {
  constexpr i32 kMainThreadPriority = 1;
  const i32 self = GetThreadId();
  ChangeThreadPriority(self, kMainThreadPriority);
}

Ptr<void> HeapBreak::Body(i32 increment) {
  constexpr i32 kOutOfMemory = 12;
  constexpr Ptr<void> kRefused(~0u);
  const Ptr<void> before = CurrentBreak;
  const Ptr<void> after = before.PlusBytes(increment);
  if (EndOfHeap() < after) {
    *ErrnoLocation() = kOutOfMemory;
    return kRefused;
  }
  CurrentBreak = after;
  return before;
}

// There is no cache between the processor and memory here.
void SyncDataCacheRange::Body(Ptr<void>, Ptr<void>) {}

i32 IntcCauseDisable::Body(i32 cause) { return _DisableIntc(cause); }

i32 IntcCauseEnable::Body(i32 cause) { return _EnableIntc(cause); }

i32 DmacChannelDisable::Body(i32 channel) { return _DisableDmac(channel); }

i32 DmacChannelEnable::Body(i32 channel) { return _EnableDmac(channel); }

}  // namespace lifted
