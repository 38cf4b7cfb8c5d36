// The C++ runtime keeps one list of exceptions being handled for each thread. Fibers that share a
// thread would pop each other's entries, so a fiber takes its list along when it switches away.
#pragma once

#include <cxxabi.h>

#include <cstring>

namespace platform {

class ScopedExceptionState {
 public:
  ScopedExceptionState() {
    const Globals none{};
    std::memcpy(&saved_, abi::__cxa_get_globals(), sizeof saved_);
    std::memcpy(abi::__cxa_get_globals(), &none, sizeof none);
  }
  ~ScopedExceptionState() { std::memcpy(abi::__cxa_get_globals(), &saved_, sizeof saved_); }

  ScopedExceptionState(const ScopedExceptionState&) = delete;
  ScopedExceptionState& operator=(const ScopedExceptionState&) = delete;

 private:
  struct Globals {  // __cxa_eh_globals of the Itanium C++ ABI.
    void* caught_exceptions;
    unsigned uncaught_exceptions;
  };
  Globals saved_;
};

}  // namespace platform
