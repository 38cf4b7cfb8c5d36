// Names for addresses in this process's code. Any thread: one lock guards the symbol service.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Whatever is not known is empty or 0.
struct Symbol {
  std::string name;  // Without parameters.
  std::string file;
  unsigned line = 0;
  std::string module;  // Its file name, without folders.
  std::uint64_t module_base = 0;
};

// Sets the service up, once; false when there is none. LookUpSymbol does this by itself.
bool InitSymbols();

// Quick enough for a crashed process, and so without the line where that would take long to find.
Symbol LookUpSymbol(std::uint64_t address);
// May take many seconds the first time.
Symbol LookUpSymbolAndLine(std::uint64_t address);

// Nothing for an address outside the executable's own image.
std::optional<std::uint64_t> OffsetInExecutable(std::uint64_t address);

}  // namespace platform
