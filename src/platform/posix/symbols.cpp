#include <backtrace.h>
#include <dlfcn.h>

#include "platform/process.h"
#include "platform/symbol_service.h"

namespace platform {
namespace {

backtrace_state* debug_info = nullptr;

void IgnoreError(void*, const char*, int) {}

void TakeName(void* symbol, uintptr_t, const char* name, uintptr_t, uintptr_t) {
  if (name) static_cast<Symbol*>(symbol)->name = name;
}

// Called for the innermost inlined function first, which is where the code was written.
int TakeLine(void* symbol, uintptr_t, const char* file, int line, const char*) {
  if (file) {
    static_cast<Symbol*>(symbol)->file = file;
    static_cast<Symbol*>(symbol)->line = line;
  }
  return 1;
}

Dl_info ModuleOf(std::uint64_t address) {
  Dl_info module = {};
  return dladdr(reinterpret_cast<const void*>(address), &module) ? module : Dl_info{};
}

}  // namespace

bool symbol_service::Start() {
  debug_info = backtrace_create_state(nullptr, /*threaded=*/0, IgnoreError, nullptr);
  return debug_info;
}

Symbol symbol_service::LookUp(std::uint64_t address, bool) {
  Symbol symbol;
  backtrace_syminfo(debug_info, address, TakeName, IgnoreError, &symbol);
  backtrace_pcinfo(debug_info, address, TakeLine, IgnoreError, &symbol);
  if (const Dl_info module = ModuleOf(address); module.dli_fname) {
    // The loader knows the executable only by what it was called on the command line.
    symbol.module = OffsetInExecutable(address) ? ExecutablePath() : module.dli_fname;
    symbol.module_base = reinterpret_cast<std::uint64_t>(module.dli_fbase);
  }
  return symbol;
}

std::optional<std::uint64_t> OffsetInExecutable(std::uint64_t address) {
  static const void* const base = ModuleOf(reinterpret_cast<std::uint64_t>(&ModuleOf)).dli_fbase;
  if (ModuleOf(address).dli_fbase != base) return std::nullopt;
  return address - reinterpret_cast<std::uint64_t>(base);
}

}  // namespace platform
