// The console and the printf family, from sysmem, stdio and sysclib.

#include "base/log.h"
#include "runtime/iop/exports/format.h"
#include "runtime/iop/exports/library.h"

namespace ps2host::iop {
namespace {

constexpr u32 kLongestPuts = 1024;

// The arguments of a variadic call, from `position` on.
NextArgument Varargs(const Vm& vm, const Context& context, u32 position) {
  return [&vm, &context, position]() mutable { return vm.Argument(context, position++); };
}

NextArgument VaList(const Vm& vm, u32 address) {
  return [&vm, address]() mutable { return vm.Read<u32>(std::exchange(address, address + 4)); };
}

// Each call is one line of the log, however its text ends.
void PrintConsoleLine(std::string text) {
  text.erase(text.find_last_not_of("\r\n") + 1);
  if (!text.empty()) Log("[iop] %s", text.c_str());
}

size_t Store(Vm& vm, u32 destination, const std::string& text) {
  vm.WriteString(destination, text);
  return text.size();
}

void Puts(Vm& vm, u32 text) { PrintConsoleLine(vm.ReadString(text, kLongestPuts)); }

size_t Printf(Vm& vm, Context& context, u32 format) {
  const std::string text = FormatString(vm, format, Varargs(vm, context, 1));
  PrintConsoleLine(text);
  return text.size();
}

size_t Sprintf(Vm& vm, Context& context, u32 destination, u32 format) {
  return Store(vm, destination, FormatString(vm, format, Varargs(vm, context, 2)));
}

size_t Vsprintf(Vm& vm, u32 destination, u32 format, u32 arguments) {
  return Store(vm, destination, FormatString(vm, format, VaList(vm, arguments)));
}

}  // namespace

void AddPrintExports(IopExportTable& table) {
  AddLibrary(table, "sysmem", {{14, Printf}});  // Kprintf
  AddLibrary(table, "stdio", {{4, Printf}, {7, Puts}});
  AddLibrary(table, "sysclib", {{19, Sprintf}, {42, Vsprintf}});
}

}  // namespace ps2host::iop
