// The kernel's call stubs, and the small library on top of them: the debug console's descriptors
// and the heap's break. A stub passes its arguments to the service and returns the answer.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// For `KernelCall`. A handler calls a service by its negative number.
enum KernelService : i32 {
  kServiceSetGsCrt = 0x02,
  kServiceExit = 0x04,
  kServiceAddIntcHandler = 0x10,
  kServiceRemoveIntcHandler = 0x11,
  kServiceAddDmacHandler = 0x12,
  kServiceRemoveDmacHandler = 0x13,
  kServiceEnableIntc = 0x14,
  kServiceDisableIntc = 0x15,
  kServiceEnableDmac = 0x16,
  kServiceDisableDmac = 0x17,
  kServiceCreateThread = 0x20,
  kServiceDeleteThread = 0x21,
  kServiceStartThread = 0x22,
  kServiceExitThread = 0x23,
  kServiceTerminateThread = 0x25,
  kServiceChangeThreadPriority = 0x29,
  kServiceRotateThreadReadyQueue = 0x2B,
  kServiceGetThreadId = 0x2F,
  kServiceSetupThread = 0x3C,
  kServiceSetupHeap = 0x3D,
  kServiceEndOfHeap = 0x3E,
  kServiceCreateSema = 0x40,
  kServiceDeleteSema = 0x41,
  kServiceSignalSema = 0x42,
  kServiceSignalSemaInHandler = -0x43,
  kServiceWaitSema = 0x44,
  kServiceFlushCache = 0x64,
  kServiceGsPutImr = 0x71,
  kServiceSifDmaStat = 0x76,
  kServiceSifSetDma = 0x77,
  kServiceSifSetReg = 0x79,
  kServiceSifGetReg = 0x7A,
  kServiceDeci2Call = 0x7C,
};

inline constexpr i32 kWriteBackData = 0;  // FlushCache's only mode in the game

// Of an interrupt cause or a DMA channel. A routine of another signature is `.As<i32(i32)>()`.
using InterruptHandler = Fn<i32(i32)>;

struct ThreadParameters : Record {
  SIZE(0x30);
  FIELD(0x04, entry, Fn<void(Ptr<void>)>);
  FIELD(0x08, stack, Ptr<void>);
  FIELD(0x0C, stack_size, u32);
  FIELD(0x10, gp, Ptr<void>);
  FIELD(0x14, priority, i32);  // 0 is the most urgent
  FIELD(0x20, option, u32);
};

struct SemaphoreParameters : Record {
  SIZE(0x18);
  FIELD(0x04, max_count, i32);
  FIELD(0x08, initial_count, i32);
};

// One copy from the EE's memory to the IOP's.
struct SifDmaDescriptor : Record {
  SIZE(16);
  FIELD(0x0, source, Ptr<void>);
  FIELD(0x4, iop_address, u32);
  FIELD(0x8, size, i32);
  FIELD(0xC, attributes, u32);
};

struct StatusRecord : Record {
  SIZE(0x68);
  FIELD(0x04, mode, u32);
  FIELD(0x48, block_size, i64);
};

GLOBAL(0x4C4F04, CurrentBreak, Ptr<void>);

#include "lifted/sdk/kernel/routines.def"

}  // namespace lifted
