// The game's memory-card library, as far as tests need one.
#pragma once

#include <vector>

#include "runtime/iop/sif/rpc_registry.h"
#include "support/rpc/requests.h"

namespace test {

// Calls a memory-card RPC server directly, as a function, and gives back the first word of its
// reply. Each method packs its arguments into the words that its procedure number expects, with a
// name or data after them. Bulk data goes through guest memory at fixed addresses, which all calls
// share, so what one leaves there must be read before the next overwrites it.
class CardClient {
 public:
  static constexpr u32 kMakeDirectory = 0x40, kCreate = 0x200, kTruncate = 0x400;
  static constexpr u32 kBuffer = 0x200000, kResultArea = 0x100000;

  explicit CardClient(ps2host::RpcHandler server) : server_(std::move(server)) {}

  i32 Call(u32 procedure, const ps2host::RpcBytes& request) {
    return WordOf(server_(procedure, request));
  }

  i32 GetInfo(u32 port = 0) { return Call(1, Request({0, port, 0, 0, 0, 0, 0, kResultArea})); }
  // The call is made for what it leaves in the result area; its own result is dropped.
  i32 FreeKilobytes() { return GetInfo(), GuestWord(kResultArea + 4); }

  i32 Open(std::string_view name, u32 flags = 0) {
    return Call(2, Request({0, 0, flags, 0, 0}, name));
  }
  i32 Close(u32 file) { return Call(3, Request({file})); }
  i32 Flush(u32 file) { return Call(10, Request({file})); }
  i32 Seek(u32 file, i32 offset, u32 origin = 0) {
    return Call(4, Request({file, 0, 0, 0, static_cast<u32>(offset), origin}));
  }

  std::string Read(u32 file, u32 count) {
    const i32 read = Call(5, Request({file, 0, 0, count, 0, 0, kBuffer, kResultArea}));
    // A negative result becomes text such as "error -4", so a test can compare either outcome with
    // one string.
    return read < 0 ? "error " + std::to_string(read) : GuestText(kBuffer, read);
  }

  // Like the library, carries the first few bytes in the request.
  i32 Write(u32 file, std::string_view data) {
    // "hello" sends "hel" in the request and leaves "lo" at kBuffer, with a rest of 2; three bytes
    // or fewer leave a rest of 0.
    const u32 carried = std::min<u32>(data.size(), 3), rest = data.size() - carried;
    PutGuestText(kBuffer, data.substr(carried));
    return Call(6, Request({file, 0, 0, rest, 0, carried, kBuffer, 0}, data.substr(0, carried)));
  }

  i32 ChangeDirectory(std::string_view name) {
    return Call(12, Request({0, 0, 0, 0, kResultArea}, name));
  }

  // The entries are left at kBuffer.
  i32 GetDirectory(std::string_view pattern, u32 most = 100, bool go_on = false) {
    return Call(13, Request({0, 0, go_on, most, kBuffer}, pattern));
  }

  // "name size" for each entry.
  std::vector<std::string> List(std::string_view pattern, u32 most = 100, bool go_on = false) {
    std::vector<std::string> entries;
    // A negative count, as from an error, gives an empty list.
    for (i32 i = 0, count = GetDirectory(pattern, most, go_on); i < count; ++i) {
      // Entries are 64 bytes apart, with the size at 16 and the name at 32: entry 2 starts at
      // 0x200080.
      const u32 entry = kBuffer + 64 * i;
      entries.push_back(
          ps2host::Format("%s %d", GuestText(entry + 32, 32).c_str(), GuestWord(entry + 16)));
    }
    return entries;
  }

  i32 Delete(std::string_view name) { return Call(15, Request({0, 0, 0, 0, 0}, name)); }

 private:
  ps2host::RpcHandler server_;
};

}  // namespace test
