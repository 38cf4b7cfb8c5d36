// Puts the host's sound driver in the place of the game's IOP sound modules.
#pragma once

namespace gv2::sound {

// Once, before the game runs. With GV2_SOUND_SELFCHECK it checks the disc streams instead, and ends
// the process with the result.
void InstallSoundDriver();

}  // namespace gv2::sound
