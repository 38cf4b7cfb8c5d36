// The game-specific layer of the port, put in place once, before the port reads its command line.
#pragma once

#include "runtime/core/context.h"

namespace gv2 {

void InstallGamePort();

// Starts the DMA of a movie picture's packet, unless the host shows the movie itself.
void FmvFieldFixOverride(lifted::Context& ctx);

// Runs the game's save routine, and ends the card's save once the routine reports it written.
void SaveToCardOverride(lifted::Context& ctx);

// The setting "hd_fonts", on unless stored off.
bool HdFontsEnabled();
void SetHdFontsEnabled(bool on);

}  // namespace gv2
