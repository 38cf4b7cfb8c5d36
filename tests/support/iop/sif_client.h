// The EE's end of the SIF, played by a test: it sends lists from guest memory as the game's
// libraries do, and collects the packets that come back. It takes over the SIF's interrupt hook.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "base/types.h"

namespace test {

using Words = std::vector<u32>;

std::vector<u8> BytesOf(const Words& words);
Words ReadGuestWords(u32 address, u32 count);

class SifClient {
 public:
  static constexpr u32 kReceiveAddress = 0x100000;
  static constexpr u32 kReplyAddress = 0x120000;

  struct Transfer {
    u32 destination = 0;
    std::vector<u8> bytes;
  };

  struct Server {
    u32 address = 0;
    u32 receive_buffer = 0;
  };

  SifClient();
  ~SifClient();

  // Tells the IOP where packets are to go.
  void Connect();
  void Send(const std::vector<Transfer>& list);
  static Transfer Command(u32 id, const Words& words);

  // Delivers what is due, and gives every packet since the last time, as 16 words each.
  std::vector<Words> Receive();

  Server Bind(u32 server_id);
  // The reply goes to kReplyAddress.
  void Call(Server server, u32 procedure, std::span<const u8> request, u32 reply_size);

  // How a list reaches the SIF: directly, unless a test makes it a system call.
  std::function<void(u32 list, u32 count)> start_dma;

 private:
  std::vector<Words> received_;
};

}  // namespace test
