#include "platform/symbols.h"

#include <cxxabi.h>

#include <chrono>
#include <cstdlib>
#include <mutex>

#include "platform/symbol_service.h"

namespace platform {
namespace {

// A crash report must not wait for ever on a thread that hangs, or crashed, inside the service.
std::unique_lock<std::timed_mutex> LockService() {
  static auto& mutex = *new std::timed_mutex;
  return {mutex, std::chrono::system_clock::now() + std::chrono::seconds(10)};
}

bool StartOnce() {
  static const bool started = symbol_service::Start();
  return started;
}

// Cuts at the parenthesis that matches the last one.
std::string WithoutParameters(std::string name) {
  int depth = 0;
  for (std::size_t at = name.rfind(')') + 1; at-- > 0;) {
    depth += (name[at] == ')') - (name[at] == '(');
    if (depth == 0) return name.substr(0, at);
  }
  return name;
}

std::string Undecorate(const std::string& name) {
  if (!name.starts_with("_Z")) return name;
  char* demangled = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, nullptr);
  if (!demangled) return name;
  std::string plain = WithoutParameters(demangled);
  std::free(demangled);
  return plain;
}

Symbol LookUp(std::uint64_t address, bool may_take_long) {
  const auto lock = LockService();
  if (!lock || !StartOnce()) return {};
  Symbol symbol = symbol_service::LookUp(address, may_take_long);
  symbol.name = Undecorate(symbol.name);
  symbol.module.erase(0, symbol.module.find_last_of("/\\") + 1);
  return symbol;
}

}  // namespace

bool InitSymbols() {
  const auto lock = LockService();
  return lock && StartOnce();
}

Symbol LookUpSymbol(std::uint64_t address) { return LookUp(address, false); }

Symbol LookUpSymbolAndLine(std::uint64_t address) { return LookUp(address, true); }

}  // namespace platform
