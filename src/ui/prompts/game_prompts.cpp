/*
 * Keeps the game's button icons and button names in line with the current prompt family.
 * ApplyButtonPrompts passes an atlas to the texture registry, writes the names into game memory
 * and records what it applied. RefreshButtonPrompts compares against that record and returns early
 * if nothing differs, while ButtonPromptKeysReloaded makes new bindings count. The registry has to
 * be set before icons can change; the names do not need it. The cache, the record and
 * prompts_changed are shared without a lock here.
 */
#include "ui/prompts/game_prompts.h"

#include <algorithm>
#include <array>

#include "runtime/core/bus.h"
#include "ui/prompts/selection.h"

namespace gv2::ui {
namespace {

// The game's data holds the address of its first button name here once it is loaded.
constexpr u32 kGuardAddress = 0x4988E8;
// Serves both as the address of the first name and as the value that the guard word must hold.
constexpr u32 kFirstSlot = 0x4D9C78;
constexpr u32 kSlotBytes = 8;
constexpr size_t kSlotCount = 14;

// A name can use at most seven characters, because the eighth byte of its slot is kept for the
// closing zero.
struct Slot {
  i32 bit;  // Of the pad, and so of the key table.
  const char* playstation;
  const char* xbox;
  const char* nintendo;
};

// Slot i lies 8 x i bytes below the first. 'a' to 'h' are the game's button symbols: up, down,
// left, right, circle, cross, triangle, square.
constexpr std::array<Slot, kSlotCount> kSlots = {{
    {4, "a", "a", "a"},
    {6, "b", "b", "b"},
    {7, "c", "c", "c"},
    {5, "d", "d", "d"},
    {10, "L1", "LB", "L"},
    {11, "R1", "RB", "R"},
    {8, "L2", "LT", "ZL"},
    {9, "R2", "RT", "ZR"},
    {13, "e", "B", "A"},
    {14, "f", "A", "B"},
    {12, "g", "Y", "X"},
    {15, "h", "X", "Y"},
    {1, "L3", "LS", "LS"},
    {2, "R3", "RS", "RS"},
}};

constexpr i32 kCircleBit = 13;
constexpr i32 kCrossBit = 14;
constexpr u32 kEscapeKey = 27;
constexpr u32 kSpaceKey = 32;

// What the game's font can show, from character 32 on.
constexpr std::string_view kGameCharacters =
    " ----%---------/-------------------------------------------------abcdefgh";

// Letters and digits pass unchanged, and other characters go through the table: '%' is 37, so
// entry 5 keeps it, while '+' at entry 11 turns into '-'. Codes outside the table also give '-'.
u8 GameCharacter(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<u8>(c);
  const auto code = static_cast<u8>(c);
  if (code < 32 || code >= 32 + kGameCharacters.size()) return '-';
  return static_cast<u8>(kGameCharacters[code - 32]);
}

// Names have at most three characters, and punctuation is spelt out where GameCharacter would turn
// it into '-': ';' becomes "SEM". The arrow keys return the game's own direction symbols, so 38 is
// "a", up.
std::string KeyText(u32 key) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
    return std::string(1, static_cast<char>(key));
  }
  // The N sets the numeric pad apart from the digit row: 101 gives "N5", while the main 5 gives
  // "5".
  if (key >= 96 && key <= 105) return "N" + std::to_string(key - 96);
  if (key >= 112 && key <= 123) return "F" + std::to_string(key - 111);
  switch (key) {
    case 8: return "BS";
    case 9: return "TAB";
    case 13: return "ENT";
    case 20: return "CAP";
    case 27: return "ESC";
    case 32: return "SPC";
    case 33: return "PGU";
    case 34: return "PGD";
    case 35: return "END";
    case 36: return "HOM";
    case 37: return "c";
    case 38: return "a";
    case 39: return "d";
    case 40: return "b";
    case 45: return "INS";
    case 46: return "DEL";
    case 106: return "MUL";
    case 107:
    case 187: return "PLS";
    case 109:
    case 189: return "-";
    case 110:
    case 190: return "DOT";
    case 111:
    case 191: return "/";
    case 160:
    case 161: return "SHF";
    case 162:
    case 163: return "CTL";
    case 164:
    case 165: return "ALT";
    case 186: return "SEM";
    case 188: return "COM";
    case 192: return "GRV";
    case 219: return "LBR";
    case 220: return "BSL";
    case 221: return "RBR";
    case 222: return "QOT";
    default: return "-";
  }
}

// A pad picture depends on its family alone and is kept once made. The keyboard picture is kept
// together with the keys it shows, and a different table replaces it.
struct AtlasCache {
  PromptTextureRegistry registry;
  PromptTextureRegistry::Texture xbox;
  PromptTextureRegistry::Texture nintendo;
  PromptTextureRegistry::Texture keyboard;
  bool keyboard_built = false;
  PromptKeyTable keyboard_keys{};
};

AtlasCache& Cache() {
  static AtlasCache cache;
  return cache;
}

AppliedPromptState& Applied() {
  static AppliedPromptState state;
  return state;
}

// Calls the registry's create function unchecked, so the caller must have tested it, as
// ReplaceTexture does.
PromptTextureRegistry::Texture MakeTexture(PromptFamily family, const PromptKeyTable& keys) {
  return Cache().registry.create_replacement_texture(DrawButtonPromptAtlas(family, keys),
                                                     kPromptAtlasSize, kPromptAtlasSize);
}

void ReplaceTexture(PromptFamily family, const PromptKeyTable& keys) {
  AtlasCache& cache = Cache();
  if (!cache.registry.create_replacement_texture || !cache.registry.set_texture_replacement) return;
  PromptTextureRegistry::Texture texture;
  switch (family) {
    // The texture stays default-constructed here, and is still handed to the registry below.
    case PromptFamily::PlayStation: break;
    case PromptFamily::Xbox:
    case PromptFamily::Nintendo: {
      auto& cached = family == PromptFamily::Xbox ? cache.xbox : cache.nintendo;
      if (!cached) cached = MakeTexture(family, keys);
      texture = cached;
      break;
    }
    case PromptFamily::Keyboard:
      // keyboard_keys starts as all zeros, which is also a valid table with nothing bound. The
      // flag is what gets the first picture built in that case.
      if (!cache.keyboard_built || cache.keyboard_keys != keys) {
        cache.keyboard = MakeTexture(family, keys);
        cache.keyboard_keys = keys;
        cache.keyboard_built = true;
      }
      texture = cache.keyboard;
      break;
  }
  cache.registry.set_texture_replacement(kButtonIconTextureKey, std::move(texture));
}

std::string SlotText(PromptFamily family, const PromptKeyTable& keys, const Slot& slot) {
  switch (family) {
    case PromptFamily::Xbox: return slot.xbox;
    case PromptFamily::Nintendo: return slot.nintendo;
    case PromptFamily::Keyboard: return GameKeyText(keys, slot.bit);
    default: return slot.playstation;
  }
}

void WriteTexts(PromptFamily family, const PromptKeyTable& keys) {
  ps2host::Bus& bus = ps2host::GetBus();
  // Until the guard word holds the expected address, the game's data is not in place and the
  // writes would land in memory with other contents.
  if (bus.Read(kGuardAddress, 4) != kFirstSlot) return;
  for (size_t i = 0; i < kSlots.size(); ++i) {
    const std::string text = SlotText(family, keys, kSlots[i]);
    // Slots run downwards in memory: slot 2 is at 0x4D9C78 - 16 = 0x4D9C68.
    const u32 address = kFirstSlot - kSlotBytes * static_cast<u32>(i);
    for (u32 j = 0; j < kSlotBytes; ++j) {
      // All eight bytes are written, so nothing of a longer earlier name remains. "LB" becomes two
      // letters and six zeros, and the last byte is 0 whatever the length.
      const u8 byte = j + 1 < kSlotBytes && j < text.size() ? GameCharacter(text[j]) : 0;
      bus.Write(address + j, byte, 1);
    }
  }
}

}  // namespace

void SetPromptTextureRegistry(PromptTextureRegistry registry) {
  Cache().registry = std::move(registry);
}

const AppliedPromptState& GetAppliedPromptState() { return Applied(); }

// The mask keeps the index within the 16 entries.
std::string GameKeyText(const PromptKeyTable& keys, i32 pad_bit) {
  u32 key = keys[static_cast<size_t>(pad_bit & 15)];
  if (key == 0 && pad_bit == kCircleBit) key = kEscapeKey;
  // Space stands in for an unbound cross only while no button uses it, as otherwise two buttons
  // would show the same key.
  if (key == 0 && pad_bit == kCrossBit && std::ranges::find(keys, kSpaceKey) == keys.end()) {
    key = kSpaceKey;
  }
  return key == 0 ? "-" : KeyText(key);
}

// Applies without comparing to the last state; RefreshButtonPrompts is the one that avoids
// repeated work.
void ApplyButtonPrompts(PromptFamily family, const PromptKeyTable& keys) {
  ReplaceTexture(family, keys);
  WriteTexts(family, keys);
  AppliedPromptState& applied = Applied();
  applied = {.applied = true, .family = family, .keys_valid = true, .keys = keys};
}

void RefreshButtonPrompts(const PromptKeyTable& keys) {
  const PromptFamily family = CurrentPromptFamily();
  const AppliedPromptState& applied = Applied();
  // Bindings matter only while key caps are shown, so rebinding under a pad family does not by
  // itself cause a new apply.
  const bool keys_changed =
      family == PromptFamily::Keyboard && (!applied.keys_valid || applied.keys != keys);
  if (applied.applied && !prompts_changed && applied.family == family && !keys_changed) return;
  prompts_changed = false;
  ApplyButtonPrompts(family, keys);
}

void ButtonPromptKeysReloaded(const PromptKeyTable& keys) {
  // With the keyboard family applied, the new keys are shown at once and the flag is cleared.
  // Otherwise it stays set, and the next refresh applies again even if the family is the same.
  prompts_changed = true;
  if (Applied().applied && Applied().family == PromptFamily::Keyboard) {
    ApplyButtonPrompts(PromptFamily::Keyboard, keys);
    prompts_changed = false;
  }
}

}  // namespace gv2::ui
