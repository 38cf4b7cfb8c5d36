// GV2_SOUND_SELFCHECK: takes a disc stream through its life, once to its end and once in a loop.
#pragma once

namespace gv2::sound::rv {

// Replaces the game's disc with one of its own.
bool RunSelfCheck();

}  // namespace gv2::sound::rv
