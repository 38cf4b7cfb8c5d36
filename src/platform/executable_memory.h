// Memory for generated code. The same pages are mapped twice, once writable and once executable,
// so adding code never changes the rights of pages that another thread may be running.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class ExecutableMemory {
 public:
  // Returns null, and the system's reason in `error`, when it refuses.
  static std::unique_ptr<ExecutableMemory> Create(std::size_t size, std::string& error);
  ~ExecutableMemory();

  ExecutableMemory(const ExecutableMemory&) = delete;
  ExecutableMemory& operator=(const ExecutableMemory&) = delete;

  std::uint8_t* writable() const { return writable_; }
  const std::uint8_t* executable() const { return executable_; }
  std::size_t size() const { return size_; }

  // Call between writing code and running it.
  void Publish(std::size_t offset, std::size_t length) const;

 private:
  explicit ExecutableMemory(std::size_t size) : size_(size) {}

  std::uint8_t* writable_ = nullptr;
  std::uint8_t* executable_ = nullptr;
  std::size_t size_;
};

}  // namespace platform
