// The installed sound driver on a clock that only the test moves, with all that it plays recorded.
// One for each process.
#pragma once

#include <initializer_list>

#include "support/files/scratch.h"
#include "support/sound/builders.h"

namespace test {

// Copies the bytes to a fresh block of IOP memory.
u32 PutInIop(const Bytes& bytes);

class SoundRig {
 public:
  // Installs the driver, which reads its switches and settings now. Nothing is sent to it.
  SoundRig();

  // Lets IOP time pass.
  void Run(double seconds);
  // Completes the WAV capture, whose time 0 is the rig's making, and reads it.
  Recording Finish();

  // The rest speaks to the driver as the game does.

  Bytes Request(u32 server, u32 function, const Bytes& request);
  // Of the main server, with the arguments from number 1 on.
  Bytes Reply(u32 function, std::initializer_list<u32> arguments = {});
  i32 Call(u32 function, std::initializer_list<u32> arguments = {});

  void Init();
  // Uploads the bank and attaches it as the port's first; returns its address.
  u32 LoadBank(u32 port, const Bank& bank);
  // Messages for the next tick.
  void Send(u8 port, const Bytes& messages);

 private:
  ScratchDirectory directory_;
  u32 message_block_ = 0;
  u32 free_sound_memory_ = 0x5010;
};

}  // namespace test
