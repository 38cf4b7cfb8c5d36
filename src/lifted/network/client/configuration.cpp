// The network client's configuration and interface requests: the configuration record of 0x440
// bytes with up to three texts, the interface list and the interface control block.
#include "lifted/library/support/routines.h"
#include "lifted/network/client/calls.h"

namespace lifted {

using namespace net_calls;

namespace {

// 17 blocks of 64 bytes, reaching exactly to the end of config_text0, which starts at 0x320 and
// has 288 bytes.
constexpr i32 kConfigBytes = 0x440;

// Does not wait for the client itself: the caller must have passed WaitIdle and filled the buffer
// first.
i32 ConfigCall(Ptr<SifRpcClient> client, u32 procedure) {
  return MinusOneOrWord0(Call(client, procedure, kWait, kConfigBytes, 64));
}

// An absent text goes as an empty one.
void CopyOrEmpty(Ptr<char> to, Ptr<char> text) {
  if (text) {
    StringCopy(to, text);
  } else {
    // Without this, a text left by an earlier request would still lie in the shared buffer and go
    // out again.
    to[0] = 0;
  }
}

}  // namespace

i32 NetCallC8::Body(Ptr<SifRpcClient> client, i32 interface_id) {
  if (!WaitIdle(client)) return kGaveUp;
  NetRpcBuffer->word0 = interface_id;
  return MinusOneOrWord0(Call(client, 0xC8, kWait, 64, 64));
}

i32 NetCallC9::Body(Ptr<SifRpcClient> client, i32 interface_id) {
  if (!WaitIdle(client)) return kGaveUp;
  NetRpcBuffer->word0 = interface_id;
  return MinusOneOrWord0(Call(client, 0xC9, kWait, 64, 64));
}

// The words go out of argument order.
i32 NetCallCA::Body(Ptr<SifRpcClient> client, i32 interface_id, i32 second, Ptr<i32> status,
                    i32 fourth) {
  if (!WaitIdle(client)) return kGaveUp;
  NetRpcBuffer->word0 = interface_id;
  // The address goes to the module, not the word it points to, which is not read here.
  NetRpcBuffer->word1 = i32(status.address);
  NetRpcBuffer->word2 = fourth;
  NetRpcBuffer->word3 = second;
  return MinusOneOrWord0(Call(client, 0xCA, kWait, 64, 64));
}

i32 NetCallCB::Body(Ptr<SifRpcClient> client, Ptr<char> text, i32 word4) {
  if (!WaitIdle(client)) return kGaveUp;
  NetRpcBuffer->word4 = word4;
  // The text goes to StringCopy untested; of the configuration calls only NetCallD2 turns an
  // absent text into an empty one.
  StringCopy(NetRpcBuffer->config_text0, text);
  return ConfigCall(client, 0xCB);
}

i32 NetCallCC::Body(Ptr<SifRpcClient> client, i32 word2, Ptr<char> text, i32 word4, i32 word3) {
  if (!WaitIdle(client)) return kGaveUp;
  NetRpcBuffer->word4 = word4;
  NetRpcBuffer->word3 = word3;
  NetRpcBuffer->word2 = word2;
  StringCopy(NetRpcBuffer->config_text0, text);
  return ConfigCall(client, 0xCC);
}

i32 NetCallCD::Body(Ptr<SifRpcClient> client, i32 word2, Ptr<char> text, i32 word4,
                    Ptr<char> second_text) {
  if (!WaitIdle(client)) return kGaveUp;
  NetRpcBuffer->word4 = word4;
  NetRpcBuffer->word2 = word2;
  StringCopy(NetRpcBuffer->config_text0, text);
  StringCopy(NetRpcBuffer->config_text1, second_text);
  return ConfigCall(client, 0xCD);
}

// Differs from NetCallCD in the procedure and in the first argument, which goes into word1 rather
// than word2.
i32 NetCallCE::Body(Ptr<SifRpcClient> client, i32 word1, Ptr<char> text, i32 word4,
                    Ptr<char> second_text) {
  if (!WaitIdle(client)) return kGaveUp;
  NetRpcBuffer->word4 = word4;
  NetRpcBuffer->word1 = word1;
  StringCopy(NetRpcBuffer->config_text0, text);
  StringCopy(NetRpcBuffer->config_text1, second_text);
  return ConfigCall(client, 0xCE);
}

i32 NetCallD2::Body(Ptr<SifRpcClient> client, Ptr<void> configuration, Ptr<char> text_c,
                    Ptr<char> text_a, Ptr<char> text_b, i32 word0) {
  if (!WaitIdle(client)) return kGaveUp;
  NetRpcBuffer->word0 = word0;
  // Sends the address alone; the configuration it points to is not copied into the buffer.
  NetRpcBuffer->word1 = i32(configuration.address);
  // The arguments are not in the order of the record: text_c lands at 0x320, text_a at 0x120 and
  // text_b at 0x220.
  CopyOrEmpty(NetRpcBuffer->config_text0, text_c);
  CopyOrEmpty(NetRpcBuffer->config_text1, text_a);
  CopyOrEmpty(NetRpcBuffer->config_text2, text_b);
  return ConfigCall(client, 0xD2);
}

i32 NetCallD3::Body(Ptr<SifRpcClient> client) {
  if (!WaitIdle(client)) return kGaveUp;
  return MinusOneOrWord0(Call(client, 0xD3, kWait, 0, 64));
}

// The module's count must lie between 0 and `most`; one outside would copy past the reply and the
// caller's list, so nothing is copied and the list counts as failed.
i32 NetInterfaceList::Body(Ptr<SifRpcClient> client, Ptr<i32> list, i32 most) {
  if (!WaitIdle(client)) return kGaveUp;
  NetRpcBuffer->word0 = most;
  // The list starts at byte 4 of the reply, and the rounding leaves room for it: 15 entries give
  // 61, so 64, which is 4 + 60; 16 give 65, so 128.
  if (Call(client, 0x08, kWait, 64, Round64(4 * most + 1)) < 0) return -1;
  // The count is one signed byte, so 128 or more reads as negative and is refused below.
  const i32 count = NetRpcBuffer->count;
  if (count < 0 || count > most) return -1;
  MemoryCopy(list, NetRpcBuffer->reply, u32(4 * count));
  return NetRpcBuffer->count;
}

i32 NetInterfaceControl::Body(Ptr<SifRpcClient> client, i32 interface_id, u32 code, Ptr<void> data,
                              i32 bytes) {
  if (!WaitIdle(client)) return kGaveUp;
  NetRpcBuffer->word0 = interface_id;
  NetRpcBuffer->word1 = i32(code);
  NetRpcBuffer->word2 = bytes;
  if (data) MemoryCopy(NetRpcBuffer->block, data, u32(bytes));
  // Three header words, 12 bytes, precede the block: 52 bytes of data make 64, 53 make 128. The
  // same size is received, since the block comes back in the same place.
  const i32 size = Round64(bytes + 12);
  if (Call(client, 0x09, kWait, size, size) < 0) return -1;
  // The reply replaces the caller's data in place; after a failed call the data is still what was
  // sent.
  if (data) MemoryCopy(data, NetRpcBuffer->block, u32(bytes));
  // The result is the reply's first byte, read as signed, and not the whole of word0.
  return NetRpcBuffer->count;
}

}  // namespace lifted
