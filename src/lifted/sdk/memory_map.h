// Where the console's libraries keep their own state and buffers: in the memory from 0x80000 to
// 0xFFFFF, which lies below the game's executable and starts zeroed. Each has one page.
#pragma once

#include "lifted/kit/pointer.h"

namespace lifted::sdk {

enum class Page : u32 {
  kSif = 0x80000,
  kFileIo = 0x81000,
  kPad = 0x82000,
  kCd = 0x83000,
  kCard = 0x84000,
  kSoundRemote = 0x85000,
  kMpeg = 0x86000,
  kConsole = 0x87000,  // Last: formatted text has no bound, and may run on into unused memory.
};

template <class State>
consteval Ptr<State> StateIn(Page page) {
  static_assert(SizeOf<State>() <= 0x1000);
  return Ptr<State>(static_cast<u32>(page));
}

}  // namespace lifted::sdk
