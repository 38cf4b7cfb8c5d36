// A value of each thread's own, for paths that read it at every step.
#pragma once

#include <cstdint>
#include <type_traits>

namespace platform {

#ifdef _WIN32
// A slot of the system's thread-local storage, null in every thread until that thread writes it.
// Slots are few and never given back.
std::uint32_t NewThreadSlot();
void* ReadThreadSlot(std::uint32_t slot);
void WriteThreadSlot(std::uint32_t slot, void* value);
#endif

// `T` (a pointer or a bool) of the calling thread: null or false until that thread sets it. `Tag`
// tells the values apart. Elsewhere it is a thread_local; MinGW emulates those by a call that takes
// a lock at each access, so the Windows build keeps the value in a slot of its own.
template <typename Tag, typename T>
  requires(std::is_pointer_v<T> || std::is_same_v<T, bool>)
class ThreadValue {
 public:
  static T OfThisThread() {
#ifdef _WIN32
    void* const stored = ReadThreadSlot(Slot());
    if constexpr (std::is_same_v<T, bool>) {
      return stored != nullptr;
    } else {
      return static_cast<T>(stored);
    }
#else
    return value_;
#endif
  }

  static void SetForThisThread(T value) {
#ifdef _WIN32
    if constexpr (std::is_same_v<T, bool>) {
      WriteThreadSlot(Slot(), value ? &slot_marker_ : nullptr);
    } else {
      WriteThreadSlot(Slot(), const_cast<void*>(static_cast<const void*>(value)));
    }
#else
    value_ = value;
#endif
  }

 private:
#ifdef _WIN32
  static std::uint32_t Slot() {
    static const std::uint32_t slot = NewThreadSlot();
    return slot;
  }
  static inline char slot_marker_ = 0;  // What a true bool stores: any address but null.
#else
  static inline constinit thread_local T value_{};
#endif
};

}  // namespace platform
