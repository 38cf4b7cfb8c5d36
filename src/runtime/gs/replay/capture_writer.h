// Writes a replay stream into a file that somebody else owns. One thread at a time.
#pragma once

#include <cstdio>
#include <span>

#include "runtime/gs/memory/local_memory.h"
#include "runtime/gs/registers/numbers.h"

namespace ps2host::gs {

// Without a file it does nothing. The first write that fails is reported and is the last.
class CaptureWriter {
 public:
  CaptureWriter() = default;
  explicit CaptureWriter(std::FILE* file) : file_(file) {}

  bool IsOpen() const { return file_ != nullptr; }

  void Header(const LocalMemory& memory);
  void Register(Reg reg, u64 value);
  void Privileged(u32 address, u64 value);
  void GifData(u32 path, std::span<const u32> words);
  void Native(std::span<const u32> words);
  void Mesh(u64 key, std::span<const u32> words);
  void PictureEnd();

  // Returns whether all that went into the file, by anybody, has been written.
  bool Flush();

 private:
  template <typename... Fields>
  void Put(const Fields&... fields);
  void PutBytes(std::span<const std::byte> bytes);
  void Fail();

  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

}  // namespace ps2host::gs
