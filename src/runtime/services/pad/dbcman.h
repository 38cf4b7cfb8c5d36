// The device manager behind the newer pad library. The game opens a socket with two blocks in its
// own memory, which are written in turn, and sends the rumble motors their strengths. EE thread.
#pragma once

#include <array>
#include <map>

#include "runtime/services/pad/input_devices.h"
#include "runtime/services/rpc_message.h"

namespace ps2host {

class Dbcman {
 public:
  explicit Dbcman(InputDevices& devices) : devices_(devices) {}

  RpcBytes Call(u32 procedure, const RpcBytes& request);
  void Update();

 private:
  struct DbcSocket {
    u32 port;
    std::array<u32, 2> blocks;  // 0 for none
    u32 counter = 0;            // blocks written so far

    bool IsAttached() const { return port == 0; }
  };

  const DbcSocket* FindDbcSocket(i32 number) const;
  i32 OpenSocket(RpcFields request);
  void SendData(RpcFields request, const DbcSocket* socket);

  InputDevices& devices_;
  std::map<i32, DbcSocket> sockets_;  // by number
  u32 status_table_ = 0;              // the game's array of "is attached" words, or 0
};

}  // namespace ps2host
