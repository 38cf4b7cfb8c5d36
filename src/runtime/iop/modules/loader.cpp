/*
 * Loads a module into IOP memory and runs its start routine to the end. LoadModule parses the
 * file, copies the segment, relocates it, binds its imports, and lays out the arguments. It then
 * starts a thread of its own for the entry point and drives the VM until that thread is dormant. A
 * file that cannot be parsed gives false, while lack of memory or a start routine that overruns
 * its time limit ends in RaiseIopError. A separate list, filled through AddModuleToRun, holds the
 * names of modules to run.
 */
#include "runtime/iop/modules/loader.h"

#include <algorithm>
#include <set>

#include "base/clock.h"
#include "base/log.h"
#include "base/notes.h"
#include "base/text.h"
#include "runtime/iop/disc.h"
#include "runtime/iop/modules/irx_image.h"
#include "runtime/iop/modules/linker.h"
#include "runtime/iop/vm.h"

namespace ps2host::iop {
namespace {

constexpr u32 kStartStackSize = 4096;
constexpr i32 kStartPriority = 8;
constexpr u64 kStartTimeLimitMicros = 5'000'000;
constexpr u64 kPauseMicros = 1000;

// A local static is built at the first call, so the list can be used before other global objects
// are ready.
std::set<std::string>& RunList() {
  static std::set<std::string> names;
  return names;
}

// The size is tested in 64 bits before it is narrowed; 0x100000010 would otherwise ask for 16
// bytes. Callers need not check for 0.
u32 Allocate(Vm& vm, const std::string& module, u64 size) {
  const u32 address = size <= kRamSize ? vm.AllocMemory(static_cast<u32>(size)) : 0;
  if (address == 0) RaiseIopError("no IOP memory for " + module);
  return address;
}

struct ArgumentVector {
  u32 count = 0;
  u32 address = 0;  // of the pointers, which a null one and then the strings follow
};

// One block holds the pointers and then the text. Module "abc" with argument "x=1" has two
// strings, so the pointers take 12 bytes, the text starts at 12 and 16, and the block has 20
// bytes.
ArgumentVector PlaceArguments(Vm& vm, const std::string& module, std::span<const u8> arguments) {
  std::vector<std::string_view> strings = Split(AsText(arguments), '\0');
  // Splitting at zero bytes leaves an empty piece after a final terminator, which must not count
  // as an argument.
  std::erase(strings, "");
  // The module's name becomes argument 0, so the count is at least 1.
  strings.insert(strings.begin(), module);

  const u32 count = static_cast<u32>(strings.size());
  const u32 pointers_size = 4 * (count + 1);
  u64 size = pointers_size;
  for (const std::string_view string : strings) size += string.size() + 1;

  const u32 block = Allocate(vm, module, size);
  u32 text = block + pointers_size;
  for (u32 i = 0; i < count; ++i) {
    vm.Write<u32>(block + 4 * i, text);
    vm.WriteString(text, strings[i]);
    text += static_cast<u32>(strings[i].size()) + 1;
  }
  return {count, block};
}

u32 CreateStartThread(Vm& vm, const std::string& module, u32 entry, u32 gp,
                      ArgumentVector arguments) {
  const u32 id = vm.NewObjectId();
  Thread& thread = vm.threads[id] = {.id = id,
                                     .priority = kStartPriority,
                                     .entry = entry,
                                     .stack_address = Allocate(vm, module, kStartStackSize),
                                     .stack_size = kStartStackSize};
  thread.PrepareStart(gp);
  // Set after PrepareStart, so that nothing it does to the registers can replace the arguments.
  thread.registers.r[kA0] = arguments.count;
  thread.registers.r[kA1] = arguments.address;
  vm.MakeReady(thread);
  return id;
}

// Virtual time stands still while the EE waits here. Without a clock of its own, a start routine
// could neither finish a delay nor run into the time limit.
void LetTimePass(u64 instructions_run) {
  // The virtual clock moves by the time the instructions took, but by 1000 microseconds at least,
  // so even a pass that ran nothing brings the deadline closer.
  if (VirtualClockActive()) {
    SkipIopTime(std::max(kPauseMicros, TicksToMicros(instructions_run)));
  } else {
    PreciseSleepMs(kPauseMicros / 1000);
  }
}

// Runs the thread to its end, removes it and gives its result.
i32 AwaitStartThread(Vm& vm, const std::string& module, u32 id) {
  const u64 deadline = IopClockMicros() + kStartTimeLimitMicros;
  while (IopClockMicros() < deadline) {
    const u64 before = vm.instructions;
    vm.Advance(kFullBudget);

    // Looked up again after each pass, because running the VM can remove threads and leave an
    // older pointer dangling.
    const Thread* thread = Find(vm.threads, id);
    if (thread == nullptr) return 0;  // once it had ended, another thread deleted it
    if (thread->IsDormant()) {
      // The result must be read before the thread is erased, as its registers go with it.
      const auto result = static_cast<i32>(thread->registers.r[kV0]);
      vm.FreeMemory(thread->stack_address);
      vm.threads.erase(id);
      return result;
    }
    // Counts the instructions of all threads in this pass, not just those of the start routine.
    LetTimePass(vm.instructions - before);
  }
  RaiseIopError(module + "'s start routine did not finish");
}

}  // namespace

bool LoadModule(const std::string& name, std::span<const u8> file, std::span<const u8> arguments,
                i32& result) {
  std::string error;
  const std::optional<IrxImage> image = ParseIrx(file, error);
  if (!image) {
    Log("[iop] cannot load %s: %s", name.c_str(), error.c_str());
    return false;
  }

  Vm& vm = GetVm();
  // Held until the function returns, so also while the start routine runs.
  const std::scoped_lock active(vm.Activity());
  const u32 base = Allocate(vm, name, image->memory_size);
  vm.WriteBytes(base, image->contents);
  // Works on the copy in IOP memory, so it has to follow WriteBytes.
  Relocate(vm, name, *image, base);
  // The search stops where the file's contents end; the rest of the segment cannot hold an import
  // table from the file.
  BindImports(vm, name, base, base + static_cast<u32>(image->contents.size()));
  const ArgumentVector argument_vector = PlaceArguments(vm, name, arguments);

  const u32 entry = base + image->entry;
  NoteOnce("iop run " + name, Format("IOP: running %s at 0x%08X (%u bytes), entry 0x%08X",
                                     name.c_str(), base, image->memory_size, entry));
  // The entry and the global pointer count from the start of the module, so both need the base
  // added.
  const u32 thread = CreateStartThread(vm, name, entry, base + image->gp, argument_vector);
  result = AwaitStartThread(vm, name, thread);
  vm.Advance(kFullBudget);  // for the threads that the module has started
  return true;
}

// Stored in upper case and looked up the same way, so case does not matter.
void AddModuleToRun(std::string_view file_name) { RunList().insert(ToUpper(file_name)); }

// Only the file name is compared; a module of the same name in another directory matches too.
bool IsModuleToRun(std::string_view path) { return RunList().contains(ToUpper(FileNameOf(path))); }

}  // namespace ps2host::iop
