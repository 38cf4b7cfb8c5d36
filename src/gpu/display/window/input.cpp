/*
 * Answers questions about keys, mouse and controllers without keeping any state of its own. Keys
 * and mouse go first to the scripted hooks in GetWindowHooks(), and what the script leaves open
 * goes to the current display. KeyDown takes Windows virtual keys, so a table turns them into SDL
 * scancodes for the display; without a display the virtual key goes to the system as it is. Focus
 * comes from whichever window WindowState holds.
 */
#include "gpu/display/window/input.h"

#include <SDL3/SDL_scancode.h>

#include "gpu/display/window/window.h"

namespace ps2host {
namespace {

// Consecutive virtual keys that have consecutive scancodes.
struct KeyRun {
  u32 first_key;
  SDL_Scancode first_scancode;
  u32 count = 1;
};

// The digit 0 has its own row in both digit blocks because SDL puts its scancode after 9, not
// before 1.
constexpr KeyRun kKeyRuns[] = {
    {0x08, SDL_SCANCODE_BACKSPACE},
    {0x09, SDL_SCANCODE_TAB},
    {0x0D, SDL_SCANCODE_RETURN},
    {0x14, SDL_SCANCODE_CAPSLOCK},
    {0x1B, SDL_SCANCODE_ESCAPE},
    {0x20, SDL_SCANCODE_SPACE},
    {0x21, SDL_SCANCODE_PAGEUP},
    {0x22, SDL_SCANCODE_PAGEDOWN},
    {0x23, SDL_SCANCODE_END},
    {0x24, SDL_SCANCODE_HOME},
    {0x25, SDL_SCANCODE_LEFT},
    {0x26, SDL_SCANCODE_UP},
    {0x27, SDL_SCANCODE_RIGHT},
    {0x28, SDL_SCANCODE_DOWN},
    {0x2D, SDL_SCANCODE_INSERT},
    {0x2E, SDL_SCANCODE_DELETE},
    {0x30, SDL_SCANCODE_0},
    {0x31, SDL_SCANCODE_1, 9},
    {0x41, SDL_SCANCODE_A, 26},
    {0x60, SDL_SCANCODE_KP_0},
    {0x61, SDL_SCANCODE_KP_1, 9},
    {0x6A, SDL_SCANCODE_KP_MULTIPLY},
    {0x6B, SDL_SCANCODE_KP_PLUS},
    {0x6D, SDL_SCANCODE_KP_MINUS},
    {0x6E, SDL_SCANCODE_KP_PERIOD},
    {0x6F, SDL_SCANCODE_KP_DIVIDE},
    {0x70, SDL_SCANCODE_F1, 12},
    {0xA0, SDL_SCANCODE_LSHIFT},
    {0xA1, SDL_SCANCODE_RSHIFT},
    {0xA2, SDL_SCANCODE_LCTRL},
    {0xA3, SDL_SCANCODE_RCTRL},
    {0xA4, SDL_SCANCODE_LALT},
    {0xA5, SDL_SCANCODE_RALT},
    {0xBA, SDL_SCANCODE_SEMICOLON},
    {0xBB, SDL_SCANCODE_EQUALS},
    {0xBC, SDL_SCANCODE_COMMA},
    {0xBD, SDL_SCANCODE_MINUS},
    {0xBE, SDL_SCANCODE_PERIOD},
    {0xBF, SDL_SCANCODE_SLASH},
    {0xC0, SDL_SCANCODE_GRAVE},
    {0xDB, SDL_SCANCODE_LEFTBRACKET},
    {0xDC, SDL_SCANCODE_BACKSLASH},
    {0xDD, SDL_SCANCODE_RIGHTBRACKET},
    {0xDE, SDL_SCANCODE_APOSTROPHE},
};

// -1, which is never down, for a key without one.
i32 ScancodeOf(u32 virtual_key) {
  for (const KeyRun& run : kKeyRuns) {
    // Unsigned, so a key below the run wraps to a huge offset and one comparison rejects both
    // sides. For 0x43 and the run at 0x41 the offset is 2, which gives the scancode of C; 0x40
    // gives 0xFFFFFFFF.
    const u32 offset = virtual_key - run.first_key;
    if (offset < run.count) return run.first_scancode + static_cast<i32>(offset);
  }
  return -1;
}

bool ReadScriptedMouse(ps2gpu::MouseLook& look) {
  const auto& script = GetWindowHooks().scripted_mouse;
  return script && script(look);
}

}  // namespace

bool KeyDown(u32 virtual_key) {
  if (const auto& script = GetWindowHooks().scripted_key) {
    // False is an answer too and holds the key up; an empty optional lets the real keyboard
    // through.
    if (const std::optional<bool> down = script(virtual_key)) return *down;
  }
  const ps2gpu::Display* display = CurrentDisplay();
  return display ? display->KeyState(ScancodeOf(virtual_key)) : ps2gpu::SystemKeyDown(virtual_key);
}

bool GameWindowFocused() {
  const WindowState& state = GetWindowState();
  if (state.currentDisplay) return state.currentDisplay->HasFocus();
  return state.gdiWindow && state.gdiWindow->InForeground();
}

bool ReadGameMouse(ps2gpu::MouseInput& mouse) {
  ps2gpu::Display* display = CurrentDisplay();
  if (!display) return false;
  const auto width = static_cast<float>(display->WindowWidth());
  const auto height = static_cast<float>(display->WindowHeight());
  ps2gpu::MouseLook script;
  // A window without a size cannot scale the script's fractional position, so the display is asked
  // instead. At 1280 wide, u = 0.5 gives x = 640.
  if (width == 0 || height == 0 || !ReadScriptedMouse(script)) {
    return display->TakeMouseInput(&mouse);
  }
  mouse = {.valid = script.valid,
           .x = script.u * width,
           .y = script.v * height,
           .pressed = script.pressed,
           .wheel = script.wheel,
           .moved = script.moved};
  return true;
}

bool ReadMouseLook(ps2gpu::MouseLook& look) {
  return ReadScriptedMouse(look) || (CurrentDisplay() && CurrentDisplay()->TakeMouseLook(&look));
}

std::vector<ps2gpu::ControllerInfo> ListControllerNames() {
  if (const ps2gpu::Display* display = CurrentDisplay()) return display->ListControllers();
  return {};
}

}  // namespace ps2host
