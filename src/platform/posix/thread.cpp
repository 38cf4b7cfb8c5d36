/*
 * Reports the calling thread's kernel id and names the thread, cut to 15 bytes because Linux
 * refuses longer names.
 */
#include "platform/thread.h"

#include <pthread.h>
#include <unistd.h>

namespace platform {

std::uint32_t ThisThreadId() { return static_cast<std::uint32_t>(gettid()); }

void NameThisThread(const std::string& name) {
  constexpr std::size_t kLongestName = 15;
  pthread_setname_np(pthread_self(), name.substr(0, kLongestName).c_str());
}

}  // namespace platform
