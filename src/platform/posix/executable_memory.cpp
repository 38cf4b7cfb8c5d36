/*
 * Provides memory for generated code as two views of the same pages, one writable and one
 * executable, so no single mapping is both. Code is written through the first view, published,
 * then run through the second.
 */
#include "platform/executable_memory.h"

#include <sys/mman.h>

#include "platform/posix/posix.h"

namespace platform {

std::unique_ptr<ExecutableMemory> ExecutableMemory::Create(std::size_t size, std::string& error) {
  std::unique_ptr<ExecutableMemory> memory(new ExecutableMemory(size));
  const UniqueDescriptor pages(memfd_create("generated code", MFD_CLOEXEC));
  const auto map = [&](std::uint8_t*& view, int rights) {
    void* address = mmap(nullptr, size, rights, MAP_SHARED, pages.get(), 0);
    if (address != MAP_FAILED) view = static_cast<std::uint8_t*>(address);
    return view != nullptr;
  };
  // A new memfd has length 0, so it must be sized before the views are used. On failure the
  // destructor unmaps whichever view was made; on success the views outlive the closed descriptor.
  if (pages && ftruncate(pages.get(), static_cast<off_t>(size)) == 0 &&
      map(memory->writable_, PROT_READ | PROT_WRITE) &&
      map(memory->executable_, PROT_READ | PROT_EXEC)) {
    return memory;
  }
  error = ErrorText();
  return nullptr;
}

ExecutableMemory::~ExecutableMemory() {
  if (writable_) munmap(writable_, size_);
  if (executable_) munmap(executable_, size_);
}

void ExecutableMemory::Publish(std::size_t offset, std::size_t length) const {
  char* code = reinterpret_cast<char*>(executable_) + offset;
  // Instruction caches go by the address that is run, hence the executable view.
  __builtin___clear_cache(code, code + length);
}

}  // namespace platform
