// Where another thread of this process is. Any thread may look at any other.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace platform {

class ThreadInspector {
 public:
  // Takes the thread's ThisThreadId.
  explicit ThreadInspector(std::uint32_t thread_id);
  ~ThreadInspector();

  // Stops the thread for a moment and fills `frames` with its instruction pointer and its return
  // addresses, innermost first, and zeros after the last. False when the thread has ended.
  //
  // The thread may have been stopped anywhere, so `while_stopped` must not lock or allocate.
  bool Capture(std::span<std::uint64_t> frames, const std::function<void()>& while_stopped = {});

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The address to look up for a frame. A return address lies after its call, which may already be
// the next line or the next function.
inline std::uint64_t CodeAddress(std::span<const std::uint64_t> frames, std::size_t index) {
  return index == 0 ? frames[0] : frames[index] - 1;
}

}  // namespace platform
