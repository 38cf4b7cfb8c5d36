// Local<T>: a variable on the guest stack, for anything whose address a callee gets.
#pragma once

#include "lifted/kit/pointer.h"
#include "lifted/kit/running.h"

namespace lifted {
namespace detail {

// Lowers the stack pointer over `bytes` zeroed bytes and returns it.
u32 PushZeroed(Context& context, u32 bytes);

}  // namespace detail

// It is the pointer to its storage (to the first element of an array), which starts zeroed and
// 16-byte aligned and lasts to the end of the scope.
template <class T>
class Local : public Ptr<std::remove_extent_t<T>> {
 public:
  Local() : context_(RunningContext()) { this->address = detail::PushZeroed(context_, kBytes); }
  ~Local() { context_.SetWord(reg::sp, context_.Word(reg::sp) + kBytes); }

  Local(const Local&) = delete;
  Local& operator=(const Local&) = delete;

 private:
  static constexpr u32 kBytes = (SizeOf<T>() + 15) & ~15u;

  Context& context_;
};

template <class T>
Ptr<std::remove_extent_t<T>> ValueOf(const Local<T>& local) {
  return local;
}

}  // namespace lifted
