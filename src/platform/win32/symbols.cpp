#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <vector>

#include "platform/file.h"
#include "platform/process.h"
#include "platform/symbol_service.h"
#include "platform/win32/win32.h"

// After windows.h.
#include <dbghelp.h>

namespace platform {
namespace {

std::uint64_t ExecutableBase() {
  return reinterpret_cast<std::uint64_t>(GetModuleHandleW(nullptr));
}

IMAGE_NT_HEADERS& ExecutableHeaders() {
  const auto& dos_header = *reinterpret_cast<const IMAGE_DOS_HEADER*>(ExecutableBase());
  return *reinterpret_cast<IMAGE_NT_HEADERS*>(ExecutableBase() + dos_header.e_lfanew);
}

// The executable's functions by their offsets. The system's dbghelp does not read MinGW's debug
// information, but the linker leaves a COFF symbol table at the end of the file.
class OwnFunctions {
 public:
  OwnFunctions() {
    const IMAGE_FILE_HEADER& header = ExecutableHeaders().FileHeader;
    table_ = ReadToEnd(header.PointerToSymbolTable);
    strings_ = std::size_t{header.NumberOfSymbols} * sizeof(IMAGE_SYMBOL);
    if (strings_ > table_.size()) return;
    table_.push_back(0);

    const IMAGE_SECTION_HEADER* sections = IMAGE_FIRST_SECTION(&ExecutableHeaders());
    const auto* symbols = reinterpret_cast<const IMAGE_SYMBOL*>(table_.data());
    for (DWORD i = 0; i < header.NumberOfSymbols; i += 1 + symbols[i].NumberOfAuxSymbols) {
      const int section = symbols[i].SectionNumber - 1;
      if (!ISFCN(symbols[i].Type) || section < 0 || section >= header.NumberOfSections) continue;
      by_offset_[sections[section].VirtualAddress + symbols[i].Value] = &symbols[i];
    }
  }

  std::string NameAt(std::uint64_t offset) const {
    const auto next = by_offset_.upper_bound(offset);
    if (next == by_offset_.begin()) return "";
    const auto& name = std::prev(next)->second->N;
    if (name.Name.Short != 0) {
      return {name.ShortName, std::ranges::find(name.ShortName, 0)};
    }
    const std::size_t start = strings_ + name.Name.Long;
    return start < table_.size() ? reinterpret_cast<const char*>(&table_[start]) : "";
  }

 private:
  static std::vector<std::uint8_t> ReadToEnd(std::uint64_t start) {
    std::string error;
    const auto file = File::Open(ExecutablePath(), OpenMode::kRead, error);
    const std::uint64_t size = file ? file->Size().value_or(0) : 0;
    std::vector<std::uint8_t> bytes(start != 0 && start < size ? size - start : 0);
    if (!bytes.empty()) bytes.resize(file->ReadAt(start, bytes).value_or(0));
    return bytes;
  }

  std::vector<std::uint8_t> table_;  // The symbols, then the names that do not fit into them.
  std::size_t strings_ = 0;
  std::map<std::uint64_t, const IMAGE_SYMBOL*> by_offset_;
};

// The system's symbol handler, started at its first use: under Wine it reads the debug
// information of every module in the process, which takes seconds, and the executable's own
// names need none of it.
bool SymbolHandlerStarted() {
  static const bool started = [] {
    const std::string path = ExecutablePath();
    SymSetOptions(SYMOPT_UNDNAME | SYMOPT_DEFERRED_LOADS | SYMOPT_LOAD_LINES);
    return SymInitializeW(GetCurrentProcess(), Widen(path.substr(0, path.rfind('\\'))).c_str(),
                          TRUE) != FALSE;
  }();
  return started;
}

std::string NameOf(std::uint64_t address) {
  if (const auto offset = OffsetInExecutable(address)) {
    static const auto& own_functions = *new OwnFunctions;
    return own_functions.NameAt(*offset);
  }
  if (!SymbolHandlerStarted()) return "";
  SYMBOL_INFO_PACKAGE found{
      .si = {.SizeOfStruct = sizeof(SYMBOL_INFO), .MaxNameLen = MAX_SYM_NAME}};
  DWORD64 displacement = 0;
  return SymFromAddr(GetCurrentProcess(), address, &displacement, &found.si) ? found.si.Name : "";
}

void FindModule(std::uint64_t address, Symbol& symbol) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<const wchar_t*>(address), &module) ||
      address == 0) {
    return;
  }
  wchar_t path[1024];
  symbol.module = Narrow({path, GetModuleFileNameW(module, path, std::size(path))});
  symbol.module_base = reinterpret_cast<std::uint64_t>(module);
}

}  // namespace

// The executable's names need nothing started; the system's handler starts when it is needed.
bool symbol_service::Start() { return true; }

Symbol symbol_service::LookUp(std::uint64_t address, bool may_take_long) {
  Symbol symbol{.name = NameOf(address)};
  FindModule(address, symbol);
  // Wine's dbghelp does read our debug information, all of it at once.
  if (OffsetInExecutable(address) && !may_take_long) return symbol;
  IMAGEHLP_LINE64 line{.SizeOfStruct = sizeof line};
  DWORD displacement = 0;
  if (SymbolHandlerStarted() &&
      SymGetLineFromAddr64(GetCurrentProcess(), address, &displacement, &line)) {
    symbol.file = line.FileName;
    symbol.line = line.LineNumber;
  }
  return symbol;
}

std::optional<std::uint64_t> OffsetInExecutable(std::uint64_t address) {
  const std::uint64_t offset = address - ExecutableBase();
  if (offset >= ExecutableHeaders().OptionalHeader.SizeOfImage) return std::nullopt;
  return offset;
}

}  // namespace platform
