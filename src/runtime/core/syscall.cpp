/*
 * Carries out the guest's kernel calls. Syscall counts and notes the call, then offers it to the
 * handler table in guest RAM, to the kernel hook and last to ServeHere, stopping at the first that
 * takes it. The services here share one state record: SetupThread stores the stack base that
 * SetupHeap may use as the heap's end, and EndOfHeap returns what SetupHeap stored. Program exit
 * and the services that start another program leave by an exception, so no result reaches v0.
 */
#include "runtime/core/syscall.h"

#include <algorithm>
#include <string>

#include "base/log.h"
#include "base/notes.h"
#include "base/text.h"
#include "runtime/core/bus.h"
#include "runtime/core/dispatch.h"
#include "runtime/core/exceptions.h"
#include "runtime/core/function_table.h"
#include "runtime/core/guest_memory.h"
#include "runtime/core/memory_map.h"
#include "runtime/core/run_statistics.h"

namespace ps2host {
namespace {

using lifted::Context;
using namespace lifted::reg;

// The services that this layer provides itself.
enum Service : u32 {
  kExit = 4,
  kLoadExecPs2 = 6,
  kExecPs2 = 7,
  kSetupThread = 60,
  kSetupHeap = 61,
  kEndOfHeap = 62,
  kSetOsdConfigParam = 74,
  kGetOsdConfigParam = 75,
  kCopy = 90,
  kFlushCache = 100,
  kGsGetImr = 112,
  kGsPutImr = 113,
  kSetSyscall = 116,
  kSifDmaStat = 118,
  kSifSetDma = 119,
  kSifSetDChain = 120,
  kSifSetReg = 121,
  kSifGetReg = 122,
  kDeci2Call = 124,
};

struct NamedService {
  u32 number;
  const char* name;
};

// clang-format off
constexpr NamedService kServiceNames[] = {
    {4, "Exit"}, {5, "RFU005"}, {6, "LoadExecPS2"}, {7, "ExecPS2"},
    {13, "SetVTLBRefillHandler"}, {14, "SetVCommonHandler"},
    {16, "AddIntcHandler"}, {17, "RemoveIntcHandler"},
    {18, "AddDmacHandler"}, {19, "RemoveDmacHandler"},
    {20, "_EnableIntc"}, {21, "_DisableIntc"}, {22, "_EnableDmac"}, {23, "_DisableDmac"},
    {24, "SetAlarm"}, {25, "ReleaseAlarm"}, {30, "iSetAlarm"}, {31, "iReleaseAlarm"},
    {32, "CreateThread"}, {33, "DeleteThread"}, {34, "StartThread"}, {35, "ExitThread"},
    {36, "ExitDeleteThread"}, {37, "TerminateThread"}, {41, "ChangeThreadPriority"},
    {43, "RotateThreadReadyQueue"}, {47, "GetThreadId"}, {48, "ReferThreadStatus"},
    {50, "SleepThread"}, {51, "WakeupThread"}, {52, "iWakeupThread"},
    {55, "SuspendThread"}, {57, "ResumeThread"},
    {60, "SetupThread"}, {61, "SetupHeap"}, {62, "EndOfHeap"},
    {64, "CreateSema"}, {65, "DeleteSema"}, {66, "SignalSema"}, {67, "iSignalSema"},
    {68, "WaitSema"}, {69, "PollSema"}, {71, "ReferSemaStatus"},
    {74, "SetOsdConfigParam"}, {75, "GetOsdConfigParam"}, {90, "kCopy"}, {100, "FlushCache"},
    {112, "GsGetIMR"}, {113, "GsPutIMR"}, {115, "SetVSyncFlag"}, {116, "SetSyscall"},
    {118, "SifDmaStat"}, {119, "SifSetDma"}, {120, "SifSetDChain"},
    {121, "SifSetReg"}, {122, "SifGetReg"}, {124, "Deci2Call"},
    {252, "SetAlarm"}, {253, "ReleaseAlarm"}, {254, "iSetAlarm"}, {255, "iReleaseAlarm"},
};
// clang-format on

constexpr u32 kAlarmServices[] = {24, 25, 30, 31, 252, 253, 254, 255};

// The guest's own handlers: one word for each number, 0 for none.
constexpr u32 kGuestHandlerTable = 0x80001000;
constexpr u32 kGuestHandlerCount = 256;

constexpr u32 kFailed = 0xFFFFFFFF;
constexpr u32 kKernelChooses = 0xFFFFFFFF;  // in place of a stack address or a heap size

// There is one record for the whole process. Until the guest calls SetupThread and SetupHeap, the
// stack base and the heap end read as 0.
struct SyscallState {
  u32 heap_end = 0;
  u32 stack_base = 0;
  u32 gs_interrupt_mask = 0;
  u32 osd_configuration = 0x00012010;
};

constinit SyscallState state;

// Negates in unsigned arithmetic, so that the lowest i32 is defined as well: it gives 0x80000000,
// and -67 gives 67.
u32 Magnitude(i32 number) { return number < 0 ? 0u - static_cast<u32>(number) : number; }

u32 ReadWord(u32 address) { return static_cast<u32>(GetBus().Read(address, 4)); }

// Formats the text only for a service's first call, or while calls are traced or notes repeated,
// since this runs on every syscall. The note's key keeps the sign, so 67 and -67 are noted
// separately.
void CountAndNote(const Context& ctx, i32 number) {
  const bool is_first = GetRunStatistics().CountSyscall(number) == 1;
  if (!is_first && !TracesCalls() && !RepeatsNotes()) return;
  const std::string text =
      Format("kernel %s (0x%02X) a0=0x%08X a1=0x%08X a2=0x%08X a3=0x%08X", SyscallName(number),
             Magnitude(number), ctx.Word(a0), ctx.Word(a1), ctx.Word(a2), ctx.Word(a3));
  if (TracesCalls()) {
    Log("[%s]", text.c_str());
  } else {
    NoteOnce(Format("syscall %d", number), text);
  }
}

// Asked on every call: the table lies in plain RAM, which a direct load reads as the bus does.
u32 GuestHandlerOf(u32 service) {
  // The table's address folds to 0x1000, so service 67 has its word at 0x1000 + 4 * 67 = 0x110C. A
  // number of 256 or more has no word and counts as having no handler; the test also keeps the
  // load inside the table.
  return service < kGuestHandlerCount
             ? GuestLoad<u32>(FoldGuestAddress(kGuestHandlerTable) + 4 * service)
             : 0;
}

void SetGuestHandler(u32 service, u32 handler) {
  if (service >= kGuestHandlerCount) return;
  // The SDK patches the console's alarm services with code that drives the hardware timers.
  if (std::ranges::find(kAlarmServices, service) != std::end(kAlarmServices)) {
    NoteOnce(Format("syscall patch %u", service),
             Format("kernel: the program's patch of syscall 0x%02X is not installed: the host's "
                    "alarms stand",
                    service));
    // Leaving the word unwritten keeps later calls of the alarm services on the host's path, as
    // GuestHandlerOf still finds no handler from here.
    return;
  }
  // Writing 0 takes a handler out again, because GuestHandlerOf's 0 sends the call on to the
  // host's services.
  GetBus().Write(kGuestHandlerTable + 4 * service, handler, 4);
}

// Returns the initial stack pointer.
u32 SetupThread(u32 stack, u32 stack_size) {
  constexpr u32 kSavedContextBytes = 0x2A0;
  // When the kernel chooses, the stack ends at the top of RDRAM. A size of 0x20000 puts the base
  // at 0x1FE0000 and the returned pointer at 0x2000000 - 0x2A0 = 0x1FFFD60.
  state.stack_base = stack == kKernelChooses ? kRdram.size - stack_size : stack;
  return state.stack_base + stack_size - kSavedContextBytes;
}

u32 SetupHeap(u32 start, u32 size) {
  // A heap whose size the kernel chooses reaches up to the stack base, so SetupThread has to run
  // first. Otherwise a start of 0x300000 and a size of 0x100000 end the heap at 0x400000.
  return state.heap_end = size == kKernelChooses ? state.stack_base : start + size;
}

void CopyWords(u32 destination, u32 source, u32 bytes) {
  // Moves whole words in ascending order: a count of 10 bytes copies 8.
  for (u32 word = 0; word < bytes / 4; ++word) {
    GetBus().Write(destination + 4 * word, ReadWord(source + 4 * word), 4);
  }
}

// Only an overlay can put other code at an address that the cache knows.
void FlushCache(u32 mode) {
  constexpr u32 kInstructionCache = 2;
  if (mode == kInstructionCache && !OverlayModules().empty()) ClearDispatchCache();
}

// A record is four words: source, destination, size and attributes. The dump goes by words and
// stops after 64 bytes, so a size of 10 shows three words.
void TraceSifTransfer(u32 record) {
  constexpr u32 kShownBytes = 64;
  const u32 source = ReadWord(record);
  const u32 size = ReadWord(record + 8);
  std::string line = Format("  [sif dma] src=0x%08X dest=0x%08X size=%u attr=0x%X:", source,
                            ReadWord(record + 4), size, ReadWord(record + 12));
  for (u32 offset = 0; offset < std::min(size, kShownBytes); offset += 4) {
    line += Format(" %08X", ReadWord(source + offset));
  }
  Log("%s", line.c_str());
}

void SifSetDma(u32 records, i32 count) {
  constexpr u32 kRecordBytes = 16;
  // Traces before the hook runs, so the log shows the source bytes as they stood ahead of the
  // transfer.
  if (TracesCalls()) {
    for (i32 i = 0; i < count; ++i) TraceSifTransfer(records + kRecordBytes * i);
  }
  if (const auto transfer = GetSyscallHooks().sif_dma_transfers) transfer(records, count);
}

// Of the debug console's requests, only printing is served.
u32 Deci2Call(u32 request, u32 arguments) {
  constexpr u32 kPrint = 16;
  constexpr u32 kLongestText = 1024;
  if (request != kPrint) return kFailed;
  // The first argument word is the text's address. The text ends at a zero byte or after 1024
  // characters, which bounds the loop when no zero byte comes.
  const u32 address = ReadWord(arguments);
  std::string text;
  for (u32 i = 0; i < kLongestText; ++i) {
    const char character = static_cast<char>(GetBus().Read(address + i, 1));
    if (character == '\0') break;
    text += character;
  }
  // Drops trailing line ends; if there is nothing else, npos + 1 is 0 and the text becomes empty.
  text.erase(text.find_last_not_of("\r\n") + 1);
  Log("[guest] %s", text.c_str());
  return 0;
}

// Takes the context as const: results go back by return value, and Syscall alone puts them in v0.
// Switching on the magnitude gives a service and its negative form the same case.
u32 ServeHere(const Context& ctx, i32 number) {
  switch (Magnitude(number)) {
    case kExit: throw GuestExit{ctx.SignedWord(a0)};
    case kLoadExecPs2:
    case kExecPs2:
      throw Unimplemented{
          Format("the kernel service %s, which starts another program", SyscallName(number))};
    case kSetupThread: return SetupThread(ctx.Word(a1), ctx.Word(a2));
    case kSetupHeap: return SetupHeap(ctx.Word(a0), ctx.Word(a1));
    case kEndOfHeap: return state.heap_end;
    case kSetOsdConfigParam: state.osd_configuration = ReadWord(ctx.Word(a0)); return 0;
    case kGetOsdConfigParam: GetBus().Write(ctx.Word(a0), state.osd_configuration, 4); return 0;
    case kCopy: CopyWords(ctx.Word(a0), ctx.Word(a1), ctx.Word(a2)); return 0;
    case kFlushCache: FlushCache(ctx.Word(a0)); return 0;
    case kGsGetImr: return state.gs_interrupt_mask;
    case kGsPutImr: state.gs_interrupt_mask = ctx.Word(a0); return 0;
    case kSetSyscall: SetGuestHandler(ctx.Word(a0), ctx.Word(a1)); return 0;
    case kSifSetDma: SifSetDma(ctx.Word(a0), ctx.SignedWord(a1)); return 1;
    case kSifSetDChain:
    case kSifSetReg: return 1;
    // To the SDK these mean "the transfer is over" and "every flag is up".
    case kSifDmaStat:
    case kSifGetReg: return 0xFFFFFFFF;
    case kDeci2Call: return Deci2Call(ctx.Word(a0), ctx.Word(a1));
    default: return 0;
  }
}

}  // namespace

void Syscall(Context& ctx) {
  const i32 number = ctx.SignedWord(v1);
  CountAndNote(ctx, number);
  // The table is indexed by magnitude, while the kernel hook below gets the number with its sign.
  // Nothing here writes v0 after a guest handler, so its own result stands.
  if (const u32 handler = GuestHandlerOf(Magnitude(number))) return CallGuestFunction(ctx, handler);

  const auto kernel_service = GetSyscallHooks().kernel_service;
  i32 result = 0;
  const bool served = kernel_service && kernel_service(ctx, number, result);
  // ServeHere runs only when the hook is null or declines, so a service is not carried out twice.
  ctx.SetWord(v0, served ? static_cast<u32>(result) : ServeHere(ctx, number));
}

const char* SyscallName(i32 number) {
  const auto found = std::ranges::find(kServiceNames, Magnitude(number), &NamedService::number);
  return found != std::end(kServiceNames) ? found->name : "?";
}

SyscallHooks& GetSyscallHooks() {
  // Constant initialization has the hooks null before any dynamic initializer runs, so layers may
  // fill them in any order.
  static constinit SyscallHooks hooks;
  return hooks;
}

}  // namespace ps2host
