// The pad manager. The game opens a pad with an area of two halves in its own memory; each frame
// the older half is rewritten. EE thread.
#pragma once

#include <map>
#include <utility>

#include "runtime/services/rpc_message.h"

namespace ps2host {

class Padman {
 public:
  // The command is the request's first word, whatever the procedure.
  RpcBytes Call(const RpcBytes& request);
  void Update();

 private:
  struct OpenPad {
    u32 area;
    u32 counter = 0;  // halves written so far
  };

  std::map<std::pair<u32, u32>, OpenPad> pads_;  // by port and slot
};

}  // namespace ps2host
