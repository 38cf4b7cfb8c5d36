// Executable memory for compiled regions, in chunks that are never freed or reused. Code is written
// through a second view of a chunk, so the regions already in it may be running meanwhile.
// The caller keeps two threads from adding code at once.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "base/types.h"
#include "platform/executable_memory.h"

namespace ps2host {

class JitCodeArena {
 public:
  static constexpr size_t kChunkBytes = 0x40000;

  // Makes room for the next Place, and returns how far behind its chunk's constant pool that code
  // will begin. Nothing when the system gives no memory.
  std::optional<size_t> Reserve(size_t size);
  const u8* Place(std::span<const u8> code);

 private:
  bool AddChunk(size_t code_size);

  std::vector<std::unique_ptr<platform::ExecutableMemory>> chunks_;
  size_t used_ = 0;  // of the last chunk
  bool failure_logged_ = false;
};

}  // namespace ps2host
