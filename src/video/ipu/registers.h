// What the IPU's parts share of guest memory: the stored words of its registers and the qwords that
// its channels move.
#pragma once

#include "base/types.h"

namespace ps2host {

// The bus's stored value of a device word, read or written without running its handlers.
u32 LoadStoredWord(u32 address);
void StoreStoredWord(u32 address, u32 value);

// The host bytes of the qword at a channel's guest address, folded into RDRAM or the scratchpad.
// Throws MemoryFault.
u8* QwordInGuest(u32 address, bool write);

}  // namespace ps2host
