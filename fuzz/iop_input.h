// Puts an input where the sound driver finds its files: in IOP memory, which is cleared again
// after.
#pragma once

#include <algorithm>

#include "fuzz/target.h"
#include "runtime/iop/vm.h"

namespace gv2::fuzz {

class InputInIop {
 public:
  static constexpr u32 kAddress = 0x100000;
  static constexpr u32 kRoom = 0x80000;  // the memory above it stays zero

  explicit InputInIop(std::span<const u8> input) : size_(std::min<size_t>(input.size(), kRoom)) {
    ps2host::iop::GetVm().WriteBytes(kAddress, input.first(size_));
  }
  ~InputInIop() { ps2host::iop::GetVm().WriteBytes(kAddress, Bytes(size_, 0)); }
  u32 size() const { return static_cast<u32>(size_); }

 private:
  size_t size_;
};

}  // namespace gv2::fuzz
