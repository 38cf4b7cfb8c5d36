// The link library's calls to the game's link modules on the IOP: one client record per server,
// one request and reply buffer per operation, and the bounded waits for a record still busy.
#include "lifted/flow/boot/routines.h"
#include "lifted/library/stubs/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/network/link/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {

namespace {

// Passed where a call has nothing to send or receive, always with a size of 0, so nothing is read
// or written through it.
GLOBAL(0x4D3C48, LinkNoDataAddress, u8[]);

// The operations' buffers.
GLOBAL(0x1D4E600, OpenChannelBuffer, u8[64]);
GLOBAL(0x1D4E640, CallB89Buffer, u8[64]);
GLOBAL(0x1D4E680, SetAddressBuffer, u8[64]);
GLOBAL(0x1D4E6C0, ConnectBuffer, u8[64]);
// The data buffers hold the largest request: 12 header bytes and 492 of data make 504, and the
// addressed forms' 20 and 492 fill all 512.
GLOBAL(0x1D4E700, SendAsyncBuffer, u8[512]);
GLOBAL(0x1D4E900, SendBuffer, u8[512]);
GLOBAL(0x1D4EB00, SendToBuffer, u8[512]);
GLOBAL(0x1D4ED00, ReceiveBuffer, u8[512]);
GLOBAL(0x1D4EF00, ReceiveFromBuffer, u8[512]);
GLOBAL(0x1D4F100, CallBC0Buffer, u8[64]);
GLOBAL(0x1D4F140, QueryNodeBuffer, u8[64]);
GLOBAL(0x1D4F180, CallBC4Buffer, u8[64]);
GLOBAL(0x1D4F1C0, CallBC5Buffer, u8[64]);
GLOBAL(0x1D4F200, CallBC6Buffer, u8[64]);
GLOBAL(0x1D4F240, CallBC7Buffer, u8[64]);
GLOBAL(0x1D4F280, CallBC8Buffer, u8[64]);
GLOBAL(0x1D4F2C0, CallBC9Buffer, u8[64]);
GLOBAL(0x1D4F300, StartBuffer, u8[64]);
GLOBAL(0x1D4F340, QueryNodeAsyncBuffer, u8[64]);

// Returned for a bad length before any request is built, so the IOP is not called.
constexpr i32 kRefused = -2007;
// A send that waits too long has its own code; the other waits give -1.
constexpr i32 kSendWaitTimedOut = -2999, kWaitTimedOut = -1;
constexpr i32 kLargestData = 492;
constexpr i32 kAddressBytes = 16;
// kWait returns once the reply is in the buffer; kNoWait returns as soon as the request is issued,
// and the reply lands later.
constexpr i32 kWait = 0, kNoWait = 1;

// Records by server: 0x80000B84 is record 0, ... (14 is never bound).
enum LinkRecord : i32 {
  kB85 = 1,
  kB88 = 2,
  kB89 = 3,
  kB8A = 4,
  kB8B = 5,
  kB8C = 6,
  kB8D = 7,
  kB8E = 8,
  kB8F = 9,
  kBC0 = 10,
  kBC1 = 11,
  kBC4 = 12,
  kBC5 = 13,
  kBC6 = 15,
  kBC7 = 16,
  kBC8 = 17,
  kBC9 = 18
};
// Indexed by LinkRecord, so the two must keep the same order. The 0 at index 14 keeps kBC6 at 15,
// and the binding loop skips it.
constexpr u32 kServerIds[kLinkRpcRecords] = {
    0x80000B84, 0x80000B85, 0x80000B88, 0x80000B89, 0x80000B8A, 0x80000B8B, 0x80000B8C,
    0x80000B8D, 0x80000B8E, 0x80000B8F, 0x80000BC0, 0x80000BC1, 0x80000BC4, 0x80000BC5,
    0,          0x80000BC6, 0x80000BC7, 0x80000BC8, 0x80000BC9};

Ptr<SifRpcClient> Client(LinkRecord record) { return &LinkRpcClientTable[record]; }

i32 Word0(Ptr<u8> buffer) { return buffer.As<i32>()[0]; }
// A negative status means the call itself failed and the buffer holds no reply; otherwise the
// module's own result is its first word.
i32 StatusOrWord0(i32 status, Ptr<u8> buffer) { return status < 0 ? status : Word0(buffer); }

// At most 10,000,002 polls, as the game's own waits make.
i32 WaitIdle(LinkRecord record, i32 timed_out) {
  if (SifRpcBusy(Client(record)) != 1) return 1;
  // The counter runs from 9,999,999 down to -1, which is 10,000,001 polls, and the one before the
  // loop makes 10,000,002. The poll comes before the limit test, so a record that falls idle on
  // the last pass still counts as idle.
  for (i32 counter = 9999999;; --counter) {
    LoopHead();
    if (SifRpcBusy(Client(record)) != 1) return 1;
    if (counter < 0) return timed_out;
  }
}

// The server's id is also passed as the function number of the call.
i32 CallLink(LinkRecord record, i32 mode, Ptr<void> send, i32 send_bytes, Ptr<void> receive,
             i32 receive_bytes, RpcEndFunction end = nullptr) {
  return sceSifCallRpc(Client(record), kServerIds[record], mode, send, send_bytes, receive,
                       receive_bytes, end, nullptr);
}

// The calls that send their buffer's 16 bytes back as they stand.
i32 PlainCall(LinkRecord record, Ptr<u8> buffer, i32 waited) {
  // The caller's wait has already run as an argument; its timeout is passed on and the buffer
  // stays untouched.
  if (waited < 0) return waited;
  return StatusOrWord0(CallLink(record, kWait, buffer, 16, buffer, 16), buffer);
}

// The request is handle, control, byte count, then the data from offset 12. Callers check the
// count first, since nothing here bounds the copy.
i32 SendData(Ptr<u8> buffer, LinkRecord record, i32 mode, i32 handle, Ptr<void> data, i32 bytes,
             i32 control, RpcEndFunction end) {
  const Ptr<i32> words = buffer.As<i32>();
  words[0] = handle;
  words[1] = control;
  words[2] = bytes;
  MemoryCopy(buffer + 12, data, u32(bytes));
  if (mode == kNoWait) LinkSendStatus = 0;
  // The transfer to the IOP reads memory, not the data cache, so the request is written back
  // first.
  FlushCache(0);
  // Header and data are rounded up to a multiple of 16: 40 data bytes make 52, and (40 + 27) &
  // 0xFFFF0 sends 64.
  return StatusOrWord0(CallLink(record, mode, buffer, (bytes + 27) & 0xFFFF0, buffer, 16, end),
                       buffer);
}

}  // namespace

// Both sends share the B8C record, so each waits for the other's request to finish as well as its
// own.
i32 LinkWaitIdleB8C::Body() { return WaitIdle(kB8C, kSendWaitTimedOut); }
i32 LinkWaitIdleB8C2::Body() { return WaitIdle(kB8C, kSendWaitTimedOut); }
i32 LinkWaitIdleBC0::Body() { return WaitIdle(kBC0, kWaitTimedOut); }
i32 LinkWaitIdleBC1::Body() { return WaitIdle(kBC1, kWaitTimedOut); }
i32 LinkWaitIdleBC4::Body() { return WaitIdle(kBC4, kWaitTimedOut); }
i32 LinkWaitIdleBC5::Body() { return WaitIdle(kBC5, kWaitTimedOut); }
i32 LinkWaitIdleBC6::Body() { return WaitIdle(kBC6, kWaitTimedOut); }
i32 LinkWaitIdleBC7::Body() { return WaitIdle(kBC7, kWaitTimedOut); }
i32 LinkWaitIdleBC8::Body() { return WaitIdle(kBC8, kWaitTimedOut); }
i32 LinkWaitIdleBC9::Body() { return WaitIdle(kBC9, kWaitTimedOut); }

// No data goes either way, so the result is the status of the call itself.
i32 LinkCallB85::Body() {
  return CallLink(kB85, kWait, LinkNoDataAddress, 0, LinkNoDataAddress, 0);
}

i32 LinkOpenChannel::Body(i32 word0, i32 word1, i32 word2) {
  const Ptr<i32> words = Ptr<u8>(OpenChannelBuffer).As<i32>();
  words[0] = word0;
  words[1] = word1;
  words[2] = word2;
  return StatusOrWord0(CallLink(kB88, kWait, OpenChannelBuffer, 16, OpenChannelBuffer, 16),
                       OpenChannelBuffer);
}

i32 LinkCallB89::Body(i32 word0) {
  Ptr<u8>(CallB89Buffer).As<i32>()[0] = word0;
  return StatusOrWord0(CallLink(kB89, kWait, CallB89Buffer, 16, CallB89Buffer, 16), CallB89Buffer);
}

// Only a full 16-byte address is taken. With the two words before it the request is 24 bytes, sent
// as 32.
i32 LinkSetChannelAddress::Body(i32 handle, Ptr<void> address, i32 bytes) {
  if (bytes != kAddressBytes) return kRefused;
  const Ptr<i32> words = Ptr<u8>(SetAddressBuffer).As<i32>();
  words[0] = handle;
  words[1] = kAddressBytes;
  MemoryCopy(SetAddressBuffer + 8, address, kAddressBytes);
  return StatusOrWord0(CallLink(kB8A, kWait, SetAddressBuffer, 32, SetAddressBuffer, 16),
                       SetAddressBuffer);
}

// A negative length would pass the game's signed test and copy far past the buffer.
i32 LinkConnectChannel::Body(i32 handle, Ptr<void> address, i32 bytes) {
  // A shorter address is allowed here, and its length travels in the second word. The request is
  // 32 bytes regardless, so the bytes after a short address are whatever the buffer held before.
  if (bytes > kAddressBytes || bytes < 0) return kRefused;
  const Ptr<i32> words = Ptr<u8>(ConnectBuffer).As<i32>();
  words[0] = handle;
  words[1] = bytes;
  MemoryCopy(ConnectBuffer + 8, address, u32(bytes));
  return StatusOrWord0(CallLink(kB8B, kWait, ConnectBuffer, 32, ConnectBuffer, 16), ConnectBuffer);
}

// The sends refuse a negative count as they refuse one above 492.
i32 LinkSendAsync::Body(i32 handle, Ptr<void> data, i32 bytes, i32 control) {
  if (bytes > kLargestData || bytes < 0) return kRefused;
  // The wait must come before the buffer is filled: an earlier send without waiting may still be
  // using it.
  const i32 waited = LinkWaitIdleB8C();
  if (waited < 0) return waited;
  // A negative status left behind is handed back before SendData, which would reset it to 0.
  const i32 status = LinkSendStatus;
  if (status < 0) return status;
  // The reply arrives later; until then the buffer's first word is still the handle.
  return SendData(SendAsyncBuffer, kB8C, kNoWait, handle, data, bytes, control,
                  RpcEndFunction(EmptyFunctionAt2B3818.pc));
}

// The blocking send has its own buffer, and its result is the module's answer rather than the
// handle.
i32 LinkSend::Body(i32 handle, Ptr<void> data, i32 bytes, i32 control) {
  if (bytes > kLargestData || bytes < 0) return kRefused;
  const i32 waited = LinkWaitIdleB8C2();
  if (waited < 0) return waited;
  return SendData(SendBuffer, kB8C, kWait, handle, data, bytes, control, nullptr);
}

i32 LinkSendTo::Body(i32 handle, Ptr<void> data, i32 bytes, i32, Ptr<u8> address,
                     i32 address_bytes) {
  if (bytes > kLargestData || bytes < 0) return kRefused;
  if (address_bytes != kAddressBytes) return kRefused;
  const Ptr<u8> buffer = SendToBuffer;
  buffer.As<i32>()[0] = handle;
  // The address is split: its first 8 bytes go to offset 4 and the next 4 to offset 12. The last 4
  // are not sent. The count follows at 16 and the data at 20.
  for (i32 i = 0; i < 8; ++i) buffer[4 + i] = address[i];
  buffer.As<i32>()[3] = (address + 8).As<i32>()[0];
  buffer.As<i32>()[4] = bytes;
  MemoryCopy(buffer + 0x14, data, u32(bytes));
  FlushCache(0);
  return StatusOrWord0(CallLink(kB8D, kWait, buffer, (bytes + 35) & 0xFFFF0, buffer, 16), buffer);
}

i32 LinkReceive::Body(i32 handle, Ptr<void> to, i32 capacity, i32) {
  if (capacity > kLargestData || capacity < 0) return kRefused;
  const Ptr<u8> buffer = ReceiveBuffer;
  buffer.As<i32>()[0] = handle;
  buffer.As<i32>()[1] = capacity;
  // The request has to reach memory, and no cached line of the buffer may later be written over
  // the reply. The range ends at the last byte of the count word and capacity data bytes.
  SyncDataCacheRange(buffer, buffer + capacity + 3);
  const i32 status = CallLink(kB8E, kWait, buffer, 16, buffer, (capacity + 19) & 0xFFFF0);
  // Drops lines cached during the call, so that the reads below see the reply in memory.
  SyncDataCacheRange(buffer, buffer + capacity + 3);
  if (status < 0) return status;
  const i32 received = Word0(buffer);
  // A count above the capacity is returned with nothing copied, so the caller must compare the
  // result with its capacity before using the data.
  if (received <= 0 || received > capacity) return received;  // nothing copied past the room
  MemoryCopy(to, buffer + 4, u32(received));
  return received;
}

i32 LinkReceiveFrom::Body(i32 handle, Ptr<void> to, i32 capacity, i32, Ptr<void> sender,
                          Ptr<i32> sender_bytes) {
  if (capacity > kLargestData || capacity < 0) return kRefused;
  // The length is read as well as written: the caller sets it to 16 before each call and finds the
  // sender's length there afterwards.
  if (*sender_bytes != kAddressBytes) return kRefused;
  const Ptr<u8> buffer = ReceiveFromBuffer;
  const Ptr<i32> words = buffer.As<i32>();
  words[0] = handle;
  words[1] = capacity;
  SyncDataCacheRange(buffer, buffer + capacity + 19);
  const i32 status = CallLink(kB8F, kWait, buffer, 16, buffer, (capacity + 35) & 0xFFFF0);
  SyncDataCacheRange(buffer, buffer + capacity + 19);
  if (status < 0) return status;
  // The reply holds the sender's length at 0, its address from 4, the data count at 16 and the
  // data from 20.
  const i32 count = words[4];
  if (count > 0 && count <= capacity) MemoryCopy(to, buffer + 0x14, u32(count));
  // The unsigned test accepts lengths 1 to 16 only: 0 wraps to the largest value, a negative
  // length stays huge, and 17 gives 16, which is not below 16.
  if (u32(words[0] - 1) < u32(kAddressBytes)) MemoryCopy(sender, buffer + 4, u32(words[0]));
  *sender_bytes = words[0];
  return words[4];
}

i32 LinkCallBC0::Body(Ptr<u8> to) {
  const i32 waited = LinkWaitIdleBC0();
  if (waited < 0) return waited;
  const Ptr<u8> buffer = CallBC0Buffer;
  const i32 status = CallLink(kBC0, kWait, buffer, 16, buffer, 16);
  if (status < 0) return status;
  // The 8 bytes are copied whatever the first word says; LinkOpen takes any result but 0 as
  // failure and then ignores them.
  for (i32 i = 0; i < 8; ++i) to[i] = buffer[4 + i];
  return Word0(buffer);
}

// The result is not masked here; LinkOpen keeps its low six bits as the node number.
i32 LinkQueryNode::Body() {
  return StatusOrWord0(CallLink(kBC1, kWait, LinkNoDataAddress, 0, QueryNodeBuffer, 16),
                       QueryNodeBuffer);
}

i32 LinkQueryNodeAsync::Body() {
  const i32 waited = LinkWaitIdleBC1();
  if (waited < 0) return waited;
  const i32 status = CallLink(kBC1, kNoWait, LinkNoDataAddress, 0, QueryNodeAsyncBuffer, 16);
  // The reply may not have arrived yet, so this word can be an earlier query's answer. A failed
  // call gives 0, not its negative status.
  return status < 0 ? 0 : Word0(QueryNodeAsyncBuffer);
}

// Reads the answer of the last LinkQueryNodeAsync without waiting for it, cut to 0 to 63.
i32 LinkQueriedNode::Body() { return Word0(QueryNodeAsyncBuffer) & 0x3F; }

// Unlike the plain calls below, this one sends no request data and only receives 16 bytes.
i32 LinkCallBC4::Body() {
  const i32 waited = LinkWaitIdleBC4();
  if (waited < 0) return waited;
  return StatusOrWord0(CallLink(kBC4, kWait, nullptr, 0, CallBC4Buffer, 16), CallBC4Buffer);
}

i32 LinkCallBC5::Body(i32) { return PlainCall(kBC5, CallBC5Buffer, LinkWaitIdleBC5()); }
i32 LinkCallBC6::Body() { return PlainCall(kBC6, CallBC6Buffer, LinkWaitIdleBC6()); }
i32 LinkCallBC7::Body() { return PlainCall(kBC7, CallBC7Buffer, LinkWaitIdleBC7()); }
i32 LinkCallBC8::Body() { return PlainCall(kBC8, CallBC8Buffer, LinkWaitIdleBC8()); }
i32 LinkCallBC9::Body() { return PlainCall(kBC9, CallBC9Buffer, LinkWaitIdleBC9()); }

// The game binds every server for as long as it takes to appear. A server that never does gives
// up the opening here after 256 attempts, as the device clients' binding does.
i32 LinkBindServers::Body(i32 word0, i32 word1) {
  constexpr i32 kBindAttempts = 256, kBindPause = 0x10000;
  for (i32 record = 0; record < kLinkRpcRecords; ++record) {
    if (kServerIds[record] == 0) continue;  // record 14 has no server
    const Ptr<SifRpcClient> client = &LinkRpcClientTable[record];
    i32 attempt = 0;
    for (;; ++attempt) {
      if (attempt == kBindAttempts) return -1;
      sceSifBindRpc(client, kServerIds[record], kWait);
      // Binding can return before the module has registered its server; the record's server
      // pointer stays null until it has, so that decides whether to try again.
      if (client->server != 0) break;
      // Spins 65,537 passes between attempts, to give the IOP time to bring the server up.
      for (i32 pass = kBindPause; pass >= 0; --pass) LoopHead();
    }
  }
  // Needs its own record bound, so it comes after the loop; its result does not affect the
  // opening.
  LinkCallBC8();
  const Ptr<i32> request = Ptr<u8>(StartBuffer).As<i32>();
  request[0] = word0;
  request[1] = word1;
  // Record 0 has no name in LinkRecord and is used only for this start request, which carries
  // LinkOpen's 3 and the packet size of 40.
  const i32 status = CallLink(LinkRecord(0), kWait, StartBuffer, 16, StartBuffer, 16);
  // A failed call becomes -1, and otherwise the module's word is returned; LinkOpen goes on only
  // when it is 0.
  return status < 0 ? -1 : Word0(StartBuffer);
}

}  // namespace lifted
