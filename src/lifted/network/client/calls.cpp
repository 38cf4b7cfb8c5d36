// The network client's calls. Each waits until the record is idle, writes its request into the
// shared buffer, makes one call, and forms its result by one of a few conventions.
#include "lifted/network/client/calls.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/strings/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {

using namespace net_calls;

// The game binds until the module answers; here a module that never does leaves the record
// unbound after the failure message.
i32 NetBind::Body(Ptr<SifRpcClient> client) {
  // An answer shows as a non-zero server word in the record. After a good bind the result is that
  // of PrintFormat, not a fixed 0.
  if (BindUntilAnswered(client, kNetServer) < 0) return -1;
  return PrintFormat(NetBindDone, {});
}

i32 NetBind1031::Body(Ptr<SifRpcClient> client) {
  // The outcome is not tested because the server word carries it: it is still 0 when all attempts
  // failed.
  BindUntilAnswered(client, kNetSecondServer);
  return i32(client->server.Load());
}

i32 NetSend::Body(Ptr<SifRpcClient> client, Ptr<void> data, i32 bytes, i32 control1, i32 control2,
                  i32 control3) {
  if (!WaitIdle(client)) return kGaveUp;
  // A count past the buffer would write beyond it; no caller sends more than a few hundred bytes.
  if (bytes < 0 || bytes > kNetSendLimit) return -1;
  NetRpcBuffer->word1 = control1;
  NetRpcBuffer->word2 = control2;
  NetRpcBuffer->word0 = bytes;
  NetRpcBuffer->word3 = control3;
  MemoryCopy(NetRpcBuffer->payload, data, u32(bytes));
  // control3 goes to the module unchanged in word3 and also picks the call mode: 1 sends without
  // waiting, 2 and above wait.
  const i32 mode = control3 < 2 ? control3 : kWait;
  // The 16 bytes of header words precede the payload: 100 bytes make 116, sent as 128, and the
  // limit of 2032 fills the 2048-byte buffer exactly. In no-wait mode the reply may not have
  // landed yet, so word0 can still be the byte count written above.
  return StatusOrWord0(Call(client, 0x68, mode, Round64(bytes + 16), 64));
}

i32 NetReceive::Body(Ptr<SifRpcClient> client, Ptr<void> to, i32 bytes, i32, i32 mode) {
  if (!WaitIdle(client)) return kGaveUp;
  if (bytes < 0 || bytes > kNetReceiveLimit) return -1;
  NetRpcBuffer->word0 = bytes;
  // The reply is a result word and then the data, hence 4 bytes more: 60 bytes fit in 64, 61 need
  // 128.
  const i32 status = Call(client, 0x67, mode, 64, Round64(bytes + 4));
  if (status < 0) return status;
  MemoryCopy(to, NetRpcBuffer->reply, u32(bytes));  // all that was asked, whatever the reply says
  FlushCache(0);
  return NetRpcBuffer->word0;
}

// The data does not pass through the buffer: the request carries the destination's address and the
// reply is a fixed 64 bytes, so the limit of NetReceive does not apply.
i32 NetReceiveDirect::Body(Ptr<SifRpcClient> client, Ptr<void> to, i32 bytes, Ptr<i32> done,
                           i32 mode) {
  if (!WaitIdle(client)) return kGaveUp;
  NetRpcBuffer->word0 = bytes;
  NetRpcBuffer->word1 = i32(to.address);
  // Bit 0 is the no-wait mode. The caller's word is then cleared before the call, so that a later
  // change in it belongs to this request, and its address goes along. In the waiting mode `done`
  // is not touched and may be null.
  if ((mode & 1) != 0) {
    *done = 0;
    NetRpcBuffer->word2 = i32(done.address);
  } else {
    NetRpcBuffer->word2 = 0;
  }
  const i32 status = Call(client, 0x67, mode, 64, 64);
  FlushCache(0);
  return StatusOrWord0(status);
}

i32 NetAvailable::Body(Ptr<SifRpcClient> client) {
  if (!WaitIdle(client)) return kGaveUp;
  return MinusOneOrWord0(Call(client, 0x6D, kWait, 0, 64));
}

i32 NetSetTextClient::Body(Ptr<SifRpcClient> client) {
  NetTextClient = client;
  return 0;
}

// Sends a formatted text by procedure 0x68, with the header words NetSend uses, through the client
// that NetSetTextClient stored and which must be set first. The size is the same for any text: 255
// + 16 is 271, sent as 320 bytes. No reply buffer is given, so the result is the call's status
// alone.
i32 NetSendText::Body(Ptr<char> format, VarArgs values) {
  constexpr i32 kTextPayload = 0xFF;
  bool idle = false;
  for (i32 poll = 0; poll < kBusyPolls && !idle; ++poll) {
    idle = SifRpcBusy(NetTextClient) == 0;
    if (!idle) LoopHead();
  }
  if (!idle) return kGaveUp;
  const Ptr<u8> payload = NetRpcBuffer->payload;
  NetRpcBuffer->word0 = kTextPayload;
  NetRpcBuffer->word1 = -1;
  NetRpcBuffer->word3 = 1;
  payload[0] = 0x40;
  payload[1] = 0x13;
  payload.As<i32>(4)[0] = 0;
  NetRpcBuffer->word2 = 1;
  payload[2] = 0;
  payload[3] = 0;
  // The text starts 0x20 bytes into the payload, which is 0x30 into the buffer, behind the head
  // bytes written above.
  FormatStringV(payload.As<char>(0x20), format, values.next);
  // Writes the data cache back, so that the finished request is in main memory before the transfer
  // starts.
  FlushCache(0);
  return sceSifCallRpc(NetTextClient, 0x68, kNoWait, Buffer(), Round64(kTextPayload + 16), nullptr,
                       0, nullptr, nullptr);
}

// ---- The connection requests.

i32 NetCall03::Body(Ptr<SifRpcClient> client, i32 connection, i32 word) {
  return WordsCall(client, 0x03, {connection, word});
}

i32 NetCall13::Body(Ptr<SifRpcClient> client, i32 connection) {
  return WordsCall(client, 0x13, {connection, 0});
}

i32 NetCall65::Body(Ptr<SifRpcClient> client, i32 connection, i32 word) {
  if (!WaitIdle(client)) return kGaveUp;
  NetRpcBuffer->word0 = connection;
  NetRpcBuffer->word1 = word;
  const i32 status = Call(client, 0x65, kWait, 64, 64);
  if (status < 0) return status;
  const i32 result = NetRpcBuffer->word0;
  // Set once the call itself went through, even if the module's own result is negative; a failed
  // call leaves the flag as it was.
  NetCall65Done = 1;
  return result;
}

i32 NetCall66::Body(Ptr<SifRpcClient> client, i32 connection, i32 word) {
  if (!WaitIdle(client)) return kGaveUp;
  NetRpcBuffer->word0 = connection;
  NetRpcBuffer->word1 = word;
  const i32 status = Call(client, 0x66, kWait, 64, 64);
  if (status < 0) return status;
  const i32 result = NetRpcBuffer->word0;
  NetCall66Done = 1;
  return result;
}

i32 NetCall69::Body(Ptr<SifRpcClient> client) {
  if (!WaitIdle(client)) return kGaveUp;
  return Call(client, 0x69, kWait, 0, 0);
}

i32 NetCall6A::Body(Ptr<SifRpcClient> client) {
  if (!WaitIdle(client)) return kGaveUp;
  return StatusOrZero(Call(client, 0x6A, kWait, 0, 0));
}

namespace {

using namespace net_calls;

// 0x6B and 0x71 flush before the call, 0x6C and 0x72 after it.
i32 FiveWordsCall(Ptr<SifRpcClient> client, u32 procedure, bool flush_before,
                  std::initializer_list<i32> words) {
  if (!WaitIdle(client)) return kGaveUp;
  // Writing through one pointer fills word0 to word4 in list order, as they lie side by side at
  // offsets 0x00 to 0x10.
  const Ptr<i32> to = NetRpcBuffer->word0.operator&();
  i32 n = 0;
  for (const i32 word : words) to[n++] = word;
  if (flush_before) FlushCache(0);
  const i32 status = Call(client, procedure, kWait, 64, 64);
  if (!flush_before) FlushCache(0);
  return StatusOrWord0(status);
}

}  // namespace

i32 NetCall6B::Body(Ptr<SifRpcClient> client, i32 word0, i32 word1, i32 word2, i32 word3,
                    i32 word4) {
  return FiveWordsCall(client, 0x6B, true, {word0, word1, word2, word3, word4});
}

i32 NetCall6C::Body(Ptr<SifRpcClient> client, i32 word0, i32 word1, i32 word2, i32 word3,
                    i32 word4) {
  return FiveWordsCall(client, 0x6C, false, {word0, word1, word2, word3, word4});
}

i32 NetCall71::Body(Ptr<SifRpcClient> client, i32 word0, i32 word1, i32 word2, i32 word3,
                    i32 word4) {
  return FiveWordsCall(client, 0x71, true, {word0, word1, word2, word3, word4});
}

i32 NetCall72::Body(Ptr<SifRpcClient> client, i32 word0, i32 word1, i32 word2, i32 word3,
                    i32 word4) {
  return FiveWordsCall(client, 0x72, false, {word0, word1, word2, word3, word4});
}

// Gives back two words, the first through the pointer and the second as the result. A failed call
// leaves the caller's word alone.
i32 NetCall73::Body(Ptr<SifRpcClient> client, Ptr<i32> first) {
  if (!WaitIdle(client)) return kGaveUp;
  const i32 status = Call(client, 0x73, kWait, 0, 64);
  if (status < 0) return status;
  *first = NetRpcBuffer->word0;
  return NetRpcBuffer->word1;
}

// The word is written but no request is sent, so the module never sees it.
i32 NetCall76::Body(Ptr<SifRpcClient> client, i32 word) {
  if (!WaitIdle(client)) return kGaveUp;
  NetRpcBuffer->word0 = word;
  return StatusOrWord0(Call(client, 0x76, kWait, 0, 64));
}

i32 NetCall77::Body(Ptr<SifRpcClient> client, i32 word) {
  if (!WaitIdle(client)) return kGaveUp;
  NetRpcBuffer->word0 = word;
  return StatusOrWord0(Call(client, 0x77, kWait, 0, 64));
}

i32 NetCall74::Body(Ptr<SifRpcClient> client) {
  if (!WaitIdle(client)) return kGaveUp;
  // With no wait and no buffers, 0 says that the call was issued, not that the module has finished
  // it.
  return MinusOneOrZero(Call(client, 0x74, kNoWait, 0, 0));
}

i32 NetCall75::Body(Ptr<SifRpcClient> client, i32 word0, i32 word1, i32 word2, Ptr<char> name,
                    i32 word3) {
  if (!WaitIdle(client)) return kGaveUp;
  // The size covers 16 bytes of words, the text and its terminator: a name of 47 characters goes
  // as 64 bytes, one of 48 as 128. A null name sends 64.
  const i32 send = ConnectionRequest(word0, word1, word2, name, word3);
  return StatusOrWord0(Call(client, 0x75, kWait, send, 64));
}

i32 NetCall79::Body(Ptr<SifRpcClient> client, i32 word0, i32 word1, i32 word2, Ptr<char> name,
                    i32 word3) {
  if (!WaitIdle(client)) return kGaveUp;
  const i32 send = ConnectionRequest(word0, word1, word2, name, word3);
  FlushCache(0);
  return StatusOrWord0(Call(client, 0x79, kNoWait, send, 64));
}

i32 NetCall78::Body(Ptr<SifRpcClient> client, i32 word) {
  if (!WaitIdle(client)) return kGaveUp;
  NetRpcBuffer->word0 = word;
  return StatusOrZero(Call(client, 0x78, kWait, 64, 0));
}

i32 NetCall7A::Body(Ptr<SifRpcClient> client, i32 word) {
  if (!WaitIdle(client)) return kGaveUp;
  NetRpcBuffer->word0 = word;
  // Any negative status becomes -1 here, so the caller cannot tell the call's errors apart.
  return MinusOneOrWord0(Call(client, 0x7A, kWait, 64, 64));
}

i32 NetCall7C::Body(Ptr<SifRpcClient> client) {
  if (!WaitIdle(client)) return kGaveUp;
  return StatusOrWord0(Call(client, 0x7C, kWait, 0, 64));
}

i32 NetCall12D::Body(Ptr<SifRpcClient> client) {
  if (!WaitIdle(client)) return kGaveUp;
  return MinusOneOrWord0(Call(client, 0x12D, kWait, 0, 64));
}

i32 NetCall12E::Body(Ptr<SifRpcClient> client) {
  if (!WaitIdle(client)) return kGaveUp;
  return MinusOneOrWord0(Call(client, 0x12E, kWait, 0, 64));
}

i32 NetCall12F::Body(Ptr<SifRpcClient> client, i32 word, Ptr<u8> to) {
  if (!WaitIdle(client)) return kGaveUp;
  NetRpcBuffer->word0 = word;
  if (Call(client, 0x12F, kWait, 64, 32) < 0) return -1;
  // This reply has no result word: its 32 bytes start at the buffer's first byte, where other
  // replies have word0. `to` needs room for all 32 and is left alone when the call fails.
  const Ptr<u8> reply = Buffer().As<u8>();
  for (i32 i = 0; i < 32; ++i) to[i] = reply[i];
  return 0;
}

i32 NetCall130::Body(Ptr<SifRpcClient> client, i32 word) {
  if (!WaitIdle(client)) return kGaveUp;
  NetRpcBuffer->word0 = word;
  return MinusOneOrZero(Call(client, 0x130, kWait, 64, 0));
}

}  // namespace lifted
