// What the network client's calls share: the idle wait, the call, and the result conventions.
#pragma once

#include "lifted/library/format/routines.h"
#include "lifted/library/strings/routines.h"
#include "lifted/network/client/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted::net_calls {

inline constexpr i32 kWait = 0, kNoWait = 1;
inline constexpr i32 kBindPause = 0x10000;

// The game binds, and waits for the record to be idle, for as long as it takes. A module that
// never answers would hold the game for ever, so both give up here, well beyond a real answer: a
// bind after 256 attempts, a wait after 0x100000 polls, which fails the call as a refused one.
inline constexpr i32 kBindAttempts = 256;
inline constexpr i32 kBusyPolls = 0x100000;
inline constexpr i32 kGaveUp = -1;

constexpr i32 Round64(i32 bytes) { return (bytes + 63) & ~63; }

inline Ptr<void> Buffer() { return &NetRpcBuffer; }

inline bool WaitIdle(Ptr<SifRpcClient> client) {
  for (i32 poll = 0; poll < kBusyPolls; ++poll) {
    if (SifRpcBusy(client) == 0) return true;
    LoopHead();
  }
  return false;
}

// One call: the request goes from the buffer and the reply comes back to it. A size of 0 means
// no buffer in that direction.
inline i32 Call(Ptr<SifRpcClient> client, u32 procedure, i32 mode, i32 send, i32 receive) {
  return sceSifCallRpc(client, procedure, mode, send != 0 ? Buffer() : nullptr, send,
                       receive != 0 ? Buffer() : nullptr, receive, nullptr, nullptr);
}

inline i32 StatusOrWord0(i32 status) { return status < 0 ? status : NetRpcBuffer->word0.Load(); }
inline i32 MinusOneOrWord0(i32 status) { return status < 0 ? -1 : NetRpcBuffer->word0.Load(); }
inline i32 MinusOneOrZero(i32 status) { return status < 0 ? -1 : 0; }
inline i32 StatusOrZero(i32 status) { return status < 0 ? status : 0; }

// The calls that send words and take a 64-byte reply.
inline i32 WordsCall(Ptr<SifRpcClient> client, u32 procedure, std::initializer_list<i32> words) {
  if (!WaitIdle(client)) return kGaveUp;
  const Ptr<i32> to = NetRpcBuffer->word0.operator&();
  i32 n = 0;
  for (const i32 word : words) to[n++] = word;
  return StatusOrWord0(Call(client, procedure, kWait, 64, 64));
}

inline i32 BindUntilAnswered(Ptr<SifRpcClient> client, u32 server) {
  for (i32 attempt = 0; attempt < kBindAttempts; ++attempt) {
    if (sceSifBindRpc(client, server, kWait) < 0) PrintFormat(NetBindFailed, {});
    if (client->server != 0) return 0;
    for (i32 pass = kBindPause; pass >= 0; --pass) LoopHead();
  }
  return -1;
}

// The text of a connection request goes behind its four words; the send covers it and its
// terminator.
inline i32 ConnectionRequest(i32 word0, i32 word1, i32 word2, Ptr<char> name, i32 word3) {
  NetRpcBuffer->word0 = word0;
  NetRpcBuffer->word1 = word1;
  NetRpcBuffer->word2 = word2;
  NetRpcBuffer->word3 = word3;  // the last argument, not the text
  i32 length = 0;
  const Ptr<char> text = NetRpcBuffer->payload.operator&().As<char>();
  if (name) {
    StringCopy(text, name);
    length = StringLength(name);
  } else {
    text[0] = 0;
  }
  return Round64(length + 17);
}

}  // namespace lifted::net_calls
