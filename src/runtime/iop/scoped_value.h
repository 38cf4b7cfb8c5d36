// A variable that is changed for one scope.
#pragma once

#include <type_traits>
#include <utility>

namespace ps2host::iop {

// Gives a variable a value until the end of the scope, however that is left.
template <typename T>
class ScopedValue {
 public:
  ScopedValue(T& variable, std::type_identity_t<T> value)
      : variable_(variable), saved_(std::exchange(variable, value)) {}
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;
  ~ScopedValue() { variable_ = saved_; }

 private:
  T& variable_;
  T saved_;
};

}  // namespace ps2host::iop
