/*
 * Passes the card library's calls, and the end of a save, to one MemoryCard that they all share,
 * so its open files and current directory last from call to call.
 */
#include "runtime/services/card/card_server.h"

#include "base/game_identity.h"
#include "base/log.h"
#include "base/switches.h"
#include "runtime/services/card/memory_card.h"

namespace ps2host {

namespace {

MemoryCard& TheMemoryCard() {
  // Built on first use, so a later change of MemcardFolder has no effect.
  static MemoryCard card(MemcardFolder());
  return card;
}

}  // namespace

RpcBytes MemoryCardServer(u32 procedure, const RpcBytes& request) {
  return TheMemoryCard().Call(procedure, request);
}

bool EndMemoryCardSave() { return TheMemoryCard().EndSave(); }

RpcBytes LoggedMemoryCardServer(u32 procedure, const RpcBytes& request) {
  RpcBytes reply = MemoryCardServer(procedure, request);
  if (SwitchPresent("PS2HOST_MC_LOG")) {
    // Read by NameRequest's layout; for a call by descriptor the first word is the descriptor.
    const RpcFields fields(request);
    Log("[mc] procedure 0x%X: %08X %08X %08X %08X \"%s\" -> %d", procedure, fields.Word(0),
        fields.Word(4), fields.Word(8), fields.Word(12), fields.Text(20).c_str(),
        RpcFields(reply).Signed(0));
  }
  return reply;
}

}  // namespace ps2host
