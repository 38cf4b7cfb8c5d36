// What the parts of keyboard, mouse and controller play share: the game's records that they read
// and write, the pad's button bits, and the questions that more than one of them asks. EE thread.
#pragma once

#include <bit>

#include "base/timing.h"
#include "game/guest_addresses.h"
#include "game/input/play_input.h"
#include "game/widescreen/draw_scope.h"
#include "gpu/display/window/input.h"
#include "lifted/kit/addresses.h"
#include "lifted/records/camera.h"
#include "lifted/records/machine.h"
#include "lifted/records/pad.h"
#include "runtime/core/bus.h"
#include "ui/settings/pc_menu/hooks.h"

namespace gv2::play {

inline constexpr u32 kModeFlagOff = 0x002FD40C;
inline constexpr u32 kModeFlagScene = 0x002FD40D;
inline constexpr u32 kGameMode = guest::kGameMode;
inline constexpr u32 kMachineRecords = lifted::AddressOf(lifted::PlayerRecords);
inline constexpr u32 kMachineStride = lifted::MachineRecord::kSize;
inline constexpr u32 kCameraRecords = lifted::AddressOf(lifted::CameraRecords);
inline constexpr u32 kCameraStride = 0x100;
inline constexpr u32 kPadBuffers = lifted::AddressOf(lifted::PadBuffers);
inline constexpr u32 kPadBufferStride = 36;

inline constexpr u16 kSelect = 0x0001, kStart = 0x0008, kUp = 0x0010, kRight = 0x0020,
                     kDown = 0x0040, kLeft = 0x0080, kCross = 0x4000, kCircle = 0x2000;
enum PadBit : int {
  kBitSelect,
  kBitL3,
  kBitR3,
  kBitStart,
  kBitUp,
  kBitRight,
  kBitDown,
  kBitLeft,
  kBitL2,
  kBitR2,
  kBitL1,
  kBitR1,
  kBitTriangle,
  kBitCircle,
  kBitCross,
  kBitSquare
};

inline ps2host::Bus& Guest() { return ps2host::GetBus(); }
inline u8 Byte(u32 address) { return static_cast<u8>(Guest().Read(address, 1)); }
inline u32 Word(u32 address) { return static_cast<u32>(Guest().Read(address, 4)); }
inline float Float(u32 address) { return std::bit_cast<float>(Word(address)); }
inline void SetWord(u32 address, u32 value) { Guest().Write(address, value, 4); }
inline void SetFloat(u32 address, float value) { SetWord(address, std::bit_cast<u32>(value)); }

inline u64 Frame() { return ps2host::VblankCount(); }

inline bool WindowHasFocus() { return ps2host::GameWindowFocused(); }

inline bool HudEditorOpen() { return GetHudEditorState().open != 0; }
// While the settings menu is open the game gets no input and the mouse is free.
inline bool SettingsHoldGame() { return ui::SettingsMenuOpen() || HudEditorOpen(); }

// Forgets the controllers' samples of the last pad update.
void ForgetControllerSnapshots();

}  // namespace gv2::play
