// The requests and replies of the host RPC servers: little-endian words at fixed offsets.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "base/byte_reader.h"
#include "base/types.h"

namespace ps2host {

using RpcBytes = std::vector<u8>;

// A view of a request. Callers send short ones, so what lies beyond the end reads as 0 or empty.
class RpcFields {
 public:
  explicit RpcFields(std::span<const u8> bytes) : bytes_(bytes) {}

  size_t size() const { return bytes_.size(); }

  u8 Byte(size_t offset) const { return At(offset).U8(); }
  u16 Half(size_t offset) const { return At(offset).U16(); }
  u32 Word(size_t offset) const { return At(offset).U32(); }
  i32 Signed(size_t offset) const { return At(offset).I32(); }

  std::span<const u8> Bytes(size_t offset, size_t most = ~size_t{0}) const {
    ByteReader reader = At(offset);
    return reader.Bytes(std::min(most, reader.remaining()));
  }

  // Ends at the first NUL, if there is one.
  std::string Text(size_t offset, size_t most = ~size_t{0}) const {
    ByteReader reader = At(offset);
    return std::string(reader.Text(std::min(most, reader.remaining())));
  }

 private:
  ByteReader At(size_t offset) const { return ByteReader(bytes_).Seek(offset); }

  std::span<const u8> bytes_;
};

// Grows the reply when the word lies beyond its end.
inline void SetReplyWord(RpcBytes& reply, size_t offset, u32 word) {
  reply.resize(std::max(reply.size(), offset + sizeof word));
  for (size_t i = 0; i < sizeof word; ++i) reply[offset + i] = static_cast<u8>(word >> (8 * i));
}

inline RpcBytes ReplyWords(std::initializer_list<u32> words) {
  RpcBytes reply;
  for (const u32 word : words) SetReplyWord(reply, reply.size(), word);
  return reply;
}

inline RpcBytes ReplyWord(u32 word) { return ReplyWords({word}); }

// The pad servers answer with the request itself, and fill in their results.
inline RpcBytes EchoReply(RpcBytes request, size_t least_size) {
  request.resize(std::max(request.size(), least_size));
  return request;
}

}  // namespace ps2host
