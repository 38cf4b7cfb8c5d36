// The stubs of the kernel calls.
#include "lifted/sdk/kernel/routines.h"

namespace lifted {
namespace {

// Both services that add a handler take a fourth word, which the stubs' own signatures leave out.
constexpr u32 kNoHandlerArgument = 0;

}  // namespace

void Exit::Body(i32 code) { KernelCall(kServiceExit, code); }

// The answer is the handler's id, which RemoveIntcHandler needs together with the same cause.
i32 AddIntcHandler::Body(i32 cause, InterruptHandler handler, i32 position) {
  return KernelCall(kServiceAddIntcHandler, cause, handler, position, kNoHandlerArgument);
}

i32 RemoveIntcHandler::Body(i32 cause, i32 handler_id) {
  return KernelCall(kServiceRemoveIntcHandler, cause, handler_id);
}

// Adding a handler does not open the channel: SifRpcInit follows this call with DmacChannelEnable.
i32 AddDmacHandler::Body(i32 channel, InterruptHandler handler, i32 position) {
  return KernelCall(kServiceAddDmacHandler, channel, handler, position, kNoHandlerArgument);
}

i32 RemoveDmacHandler::Body(i32 channel, i32 handler_id) {
  return KernelCall(kServiceRemoveDmacHandler, channel, handler_id);
}

i32 _EnableIntc::Body(i32 cause) { return KernelCall(kServiceEnableIntc, cause); }

i32 _DisableIntc::Body(i32 cause) { return KernelCall(kServiceDisableIntc, cause); }

i32 _EnableDmac::Body(i32 channel) { return KernelCall(kServiceEnableDmac, channel); }

i32 _DisableDmac::Body(i32 channel) { return KernelCall(kServiceDisableDmac, channel); }

i32 CreateThread::Body(Ptr<ThreadParameters> parameters) {
  return KernelCall(kServiceCreateThread, parameters);
}

// The thread must be dormant, so one that still runs is ended with TerminateThread first.
i32 DeleteThread::Body(i32 thread) { return KernelCall(kServiceDeleteThread, thread); }

// The argument becomes the one parameter of the entry function given to CreateThread.
i32 StartThread::Body(i32 thread, Ptr<void> argument) {
  return KernelCall(kServiceStartThread, thread, argument);
}

i32 TerminateThread::Body(i32 thread) { return KernelCall(kServiceTerminateThread, thread); }

i32 ChangeThreadPriority::Body(i32 thread, i32 priority) {
  return KernelCall(kServiceChangeThreadPriority, thread, priority);
}

i32 RotateThreadReadyQueue::Body(i32 priority) {
  return KernelCall(kServiceRotateThreadReadyQueue, priority);
}

i32 GetThreadId::Body() { return KernelCall(kServiceGetThreadId); }

// The result type is spelled out because the answer is an address, not a number.
Ptr<void> EndOfHeap::Body() { return KernelCall<Ptr<void>>(kServiceEndOfHeap); }

i32 CreateSema::Body(Ptr<SemaphoreParameters> parameters) {
  return KernelCall(kServiceCreateSema, parameters);
}

i32 DeleteSema::Body(i32 semaphore) { return KernelCall(kServiceDeleteSema, semaphore); }

// For threads; EndRequest, which runs in an interrupt, uses kServiceSignalSemaInHandler instead.
i32 SignalSema::Body(i32 semaphore) { return KernelCall(kServiceSignalSema, semaphore); }

i32 WaitSema::Body(i32 semaphore) { return KernelCall(kServiceWaitSema, semaphore); }

void FlushCache::Body(i32 mode) { KernelCall(kServiceFlushCache, mode); }

// A negative answer means the transfer is over, so Transfer polls while it is 0 or more.
i32 SifDmaStat::Body(i32 transfer) { return KernelCall(kServiceSifDmaStat, transfer); }

// The count is of descriptors, not bytes. The answer is 0 on refusal, otherwise the number to hand
// to SifDmaStat.
i32 SifSetDma::Body(Ptr<SifDmaDescriptor> descriptors, i32 count) {
  return KernelCall(kServiceSifSetDma, descriptors, count);
}

}  // namespace lifted
