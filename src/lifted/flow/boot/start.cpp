// The first code that runs, the ends of the main thread, and the routines that do next to nothing.
#include "lifted/flow/boot/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {
namespace {

// What the executable's layout fixes.
// The uninitialised data begins where the match's words do.
constexpr Ptr<Quadword> kUninitialisedData{0x4D9F00};
GLOBAL(0x1D58530, HeapStart, u8[]);
GLOBAL(0x4DEA70, ProgramGlobalPointer, u8[]);
GLOBAL(0x1F00000, MainThreadStack, u8[]);
inline constexpr u32 kMainThreadStackBytes = 0x100000;
inline constexpr i32 kNoHeapLimit = -1;

struct ProgramArguments : Record {
  FIELD(0, count, i32);
  FIELD(4, values, Ptr<char>[]);
};
GLOBAL(0x4DA380, Arguments, ProgramArguments);

GLOBAL(0x4C8E80, ThreadEndedMessage, char[]);
GLOBAL(0x4C8EF8, DebugPrintFormat, char[]);

enum KernelService : i32 {
  kExitThread = 35,
  kSetupThread = 60,
  kSetupHeap = 61,
};

}  // namespace

void Crt0::Body() {
  // The test is made on the quadword just cleared, so one beyond the end is cleared too.
  for (Ptr<Quadword> at = kUninitialisedData;; ++at) {
    LoopHead(0x100018);
    StoreQuad(at, Quad{});
    if (!(at < HeapStart.As<Quadword>())) break;
  }
  SetGlobalPointer(ProgramGlobalPointer);
  const u32 stack = KernelCall<u32>(kSetupThread, ProgramGlobalPointer, MainThreadStack,
                                    kMainThreadStackBytes, Arguments, ThreadRootExit);
  SetStackPointer(Ptr<void>(stack));
  KernelCall(kSetupHeap, HeapStart, kNoHeapLimit);
  InitKernelLibrary.From(0x10008C);
  FlushCache.From(0x100094, 0);
  const i32 code = GameMain.From(0x1000AC, Arguments->count, Arguments->values);
  Exit.From(0x1000AC, code);
}

void ExitWithZero::Body() { Exit(0); }

void ThreadRootExit::Body() {
  KernelCall(kExitThread);
  for (;;) {
    LoopHead(0x1000D8);
    PrintFormat.From(0x1000E0, ThreadEndedMessage, {});
  }
}

i32 DebugPrint::Body(Ptr<char> message) {
  PrintFormat.From(0x101010, DebugPrintFormat, {message});
  return -1;
}

}  // namespace lifted
