// Requests for the host RPC servers, and guest memory, as tests want to write them.
#pragma once

#include <string>
#include <string_view>

#include "base/text.h"
#include "runtime/core/bus.h"
#include "runtime/services/rpc_message.h"

namespace test {

// The words, then the text and its NUL if there is one.
inline ps2host::RpcBytes Request(std::initializer_list<u32> words, std::string_view text = {}) {
  ps2host::RpcBytes request = ps2host::ReplyWords(words);
  request.insert(request.end(), text.begin(), text.end());
  if (!text.empty()) request.push_back(0);
  return request;
}

inline i32 WordOf(const ps2host::RpcBytes& reply, size_t offset = 0) {
  return ps2host::RpcFields(reply).Signed(offset);
}

inline std::string GuestText(u32 address, u32 size) {
  return std::string(ps2host::AsText({ps2host::GetBus().Translate(address, size), size}));
}

inline i32 GuestWord(u32 address) { return ps2host::GetBus().Read(address, 4); }

inline void PutGuestText(u32 address, std::string_view text) {
  ps2host::GetBus().WriteBlock(address, ps2host::AsBytes(text).data(), text.size());
}

}  // namespace test
