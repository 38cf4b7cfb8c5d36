/*
 * Maps one block of memory twice, so that code written through writable_ can run at executable_
 * without a view that allows both. Publish belongs between writing code and running it.
 */
#include "platform/executable_memory.h"

#include "platform/win32/win32.h"

namespace platform {

std::unique_ptr<ExecutableMemory> ExecutableMemory::Create(std::size_t size, std::string& error) {
  std::unique_ptr<ExecutableMemory> memory(new ExecutableMemory(size));
  // Backed by the paging file. The views keep the section alive after this handle closes.
  const UniqueHandle section(
      CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_EXECUTE_READWRITE,
                         static_cast<DWORD>(size >> 32), static_cast<DWORD>(size), nullptr));
  const auto map = [&](std::uint8_t*& view, DWORD rights) {
    view = static_cast<std::uint8_t*>(MapViewOfFile(section.get(), rights, 0, 0, size));
    return view != nullptr;
  };
  if (section && map(memory->writable_, FILE_MAP_WRITE) &&
      map(memory->executable_, FILE_MAP_READ | FILE_MAP_EXECUTE)) {
    return memory;
  }
  // Read before the destructors unmap a view or close the section, which could change the last
  // error.
  error = ErrorText();
  return nullptr;
}

ExecutableMemory::~ExecutableMemory() {
  if (writable_) UnmapViewOfFile(writable_);
  if (executable_) UnmapViewOfFile(executable_);
}

void ExecutableMemory::Publish(std::size_t offset, std::size_t length) const {
  FlushInstructionCache(GetCurrentProcess(), executable_ + offset, length);
}

}  // namespace platform
