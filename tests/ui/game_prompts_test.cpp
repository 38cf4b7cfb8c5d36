/*
 * Checks how button prompts reach the game: as short texts in its memory and as a replacement for
 * its button picture. The tests apply a family of prompts directly, or through the settings and
 * the frame check, then read the text slots back from the bus and the picture from a fake
 * registry. Slot texts are written only once the guard word is set, so tests that expect them call
 * GameLoaded first.
 */
#include "ui/prompts/game_prompts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/settings.h"
#include "runtime/core/bus.h"
#include "ui/prompts/selection.h"

namespace gv2::ui {
namespace {

// While this word is zero, the slots are expected to stay untouched.
constexpr u32 kGuard = 0x4988E8;
// Slots run downwards in memory, 8 bytes each: slot 9 starts 72 bytes lower, at 0x4D9C30.
constexpr u32 kFirstSlot = 0x4D9C78;

// The texture-replacement registry, as far as the prompts see it.
struct FakeRegistry {
  // Counts successful creations only, which lets a test tell a reused picture from a newly drawn
  // one.
  i32 created = 0;
  std::map<std::string, PromptTextureRegistry::Texture> replacements;

  // The callbacks keep a pointer to this object, so it must outlive the prompt calls that go
  // through them.
  void Install() {
    SetPromptTextureRegistry({
        .create_replacement_texture = [this](std::vector<u32> pixels, u32 width,
                                             u32 height) -> PromptTextureRegistry::Texture {
          // A picture whose size does not fit its pixels gives null and is not counted.
          if (pixels.size() != size_t{width} * height) return nullptr;
          ++created;
          return std::make_shared<const std::vector<u32>>(std::move(pixels));
        },
        .set_texture_replacement =
            [this](std::string_view key, PromptTextureRegistry::Texture texture) {
              // A null texture removes the replacement, after which Current() returns null.
              if (texture) {
                replacements[std::string(key)] = std::move(texture);
              } else {
                replacements.erase(std::string(key));
              }
              return true;
            },
    });
  }

  const std::vector<u32>* Current() const {
    const auto found = replacements.find(std::string(kButtonIconTextureKey));
    return found == replacements.end() ? nullptr
                                       : static_cast<const std::vector<u32>*>(found->second.get());
  }
};

// The 8 bytes of slot i.
std::string SlotBytes(i32 slot) {
  std::string bytes;
  for (u32 j = 0; j < 8; ++j) {
    // Reads byte by byte and keeps the zeros, so that a test can check the padding after a text as
    // well.
    bytes += static_cast<char>(ps2host::GetBus().Read(kFirstSlot - 8 * slot + j, 1));
  }
  return bytes;
}

// Going through c_str() cuts the text at its first zero; a slot filled to all 8 bytes comes back
// whole.
std::string Slot(i32 slot) { return SlotBytes(slot).c_str(); }

void GameLoaded() { ps2host::GetBus().Write(kGuard, kFirstSlot, 4); }

TEST(GamePrompts, PadFamiliesRenameTheButtonsAndPlayStationPutsThemBack) {
  FakeRegistry registry;
  registry.Install();
  GameLoaded();
  // Something of the game's own beyond a terminator is overwritten with zeros.
  for (u32 j = 0; j < 8; ++j) ps2host::GetBus().Write(kFirstSlot - 8 * 8 + j, 'q', 1);

  ApplyButtonPrompts(PromptFamily::Xbox, {});
  // The explicit length keeps the zeros in the expected string. They prove that all eight 'q'
  // bytes were replaced, not just the first two.
  EXPECT_EQ(SlotBytes(8), std::string("B\0\0\0\0\0\0\0", 8));
  EXPECT_EQ(Slot(4), "LB");
  EXPECT_EQ(Slot(7), "RT");
  EXPECT_EQ(Slot(9), "A");
  EXPECT_EQ(Slot(13), "RS");
  // Slots 0 to 3 hold the directions, which keep the game's own symbols "a" to "d" on a pad.
  for (i32 i = 0; i < 4; ++i) EXPECT_EQ(Slot(i), std::string(1, static_cast<char>('a' + i)));
  ASSERT_NE(registry.Current(), nullptr);
  EXPECT_EQ(*registry.Current(), DrawButtonPromptAtlas(PromptFamily::Xbox, {}));

  ApplyButtonPrompts(PromptFamily::Nintendo, {});
  EXPECT_EQ(Slot(8), "A");
  EXPECT_EQ(Slot(6), "ZL");

  ApplyButtonPrompts(PromptFamily::PlayStation, {});
  EXPECT_EQ(registry.Current(), nullptr);
  const char* own[] = {"a", "b", "c", "d", "L1", "R1", "L2", "R2", "e", "f", "g", "h", "L3", "R3"};
  for (i32 i = 0; i < 14; ++i) EXPECT_EQ(Slot(i), own[i]) << i;
  EXPECT_EQ(GetAppliedPromptState().family, PromptFamily::PlayStation);
}

TEST(GamePrompts, EachPictureIsDrawnOnlyWhenItIsNew) {
  FakeRegistry registry;
  registry.Install();
  ApplyButtonPrompts(PromptFamily::Xbox, {});
  ApplyButtonPrompts(PromptFamily::Xbox, {});
  ApplyButtonPrompts(PromptFamily::PlayStation, {});
  ApplyButtonPrompts(PromptFamily::Xbox, {});
  // The second call finds its picture in place, and the last one reuses it although PlayStation
  // had removed the replacement in between.
  EXPECT_EQ(registry.created, 1);
  EXPECT_NE(registry.Current(), nullptr);

  PromptKeyTable keys{};
  keys[14] = 'X';
  ApplyButtonPrompts(PromptFamily::Keyboard, keys);
  ApplyButtonPrompts(PromptFamily::Keyboard, keys);
  // A repeated key table draws nothing new, while the changed key below costs one more picture.
  EXPECT_EQ(registry.created, 2);
  EXPECT_EQ(*registry.Current(), DrawButtonPromptAtlas(PromptFamily::Keyboard, keys));
  keys[14] = 'Z';
  ApplyButtonPrompts(PromptFamily::Keyboard, keys);
  EXPECT_EQ(registry.created, 3);
}

TEST(GamePrompts, KeyboardTextsNameTheBoundKeys) {
  GameLoaded();
  // The table is indexed by button bit and the slots by the game's own order, so the numbers
  // differ: bit 14 is slot 9, bit 12 is slot 10 and bit 8 is slot 6.
  PromptKeyTable keys{};
  keys[14] = 'X';  // Cross
  keys[12] = 121;  // Triangle on F10
  keys[8] = 96;    // L2 on the keypad's 0
  keys[11] = 160;  // R1 on left Shift
  keys[4] = 38;    // Up on the up arrow: the game's own symbol
  keys[10] = 220;  // L1 on a backslash
  ApplyButtonPrompts(PromptFamily::Keyboard, keys);
  EXPECT_EQ(Slot(9), "X");
  EXPECT_EQ(Slot(8), "ESC");  // Circle unbound
  EXPECT_EQ(Slot(10), "F10");
  EXPECT_EQ(Slot(6), "N0");
  EXPECT_EQ(Slot(5), "SHF");
  EXPECT_EQ(Slot(0), "a");
  EXPECT_EQ(Slot(4), "BSL");
  EXPECT_EQ(Slot(11), "-");  // Square unbound

  // Cross unbound shows Space unless Space already has a button.
  PromptKeyTable space{};
  EXPECT_EQ(GameKeyText(space, 14), "SPC");
  space[15] = 32;
  EXPECT_EQ(GameKeyText(space, 14), "-");
  EXPECT_EQ(GameKeyText(space, 15), "SPC");
  space[3] = 0xFF;  // A code of no name
  EXPECT_EQ(GameKeyText(space, 3), "-");
}

TEST(GamePrompts, NothingIsWrittenBeforeTheGamesDataIsThereButTheCallIsRecorded) {
  ApplyButtonPrompts(PromptFamily::Xbox, {});
  // Covers all 14 slots, from the first byte of slot 13 to the last byte of slot 0: 112 bytes.
  for (u32 address = kFirstSlot - 8 * 13; address < kFirstSlot + 8; ++address) {
    ASSERT_EQ(ps2host::GetBus().Read(address, 1), 0u);
  }
  EXPECT_TRUE(GetAppliedPromptState().applied);
  EXPECT_EQ(GetAppliedPromptState().family, PromptFamily::Xbox);
}

TEST(GamePrompts, TheFrameCheckAppliesOnlyWhatChanged) {
  FakeRegistry registry;
  registry.Install();
  GameLoaded();
  ps2host::Settings::SetUnsaved("button_prompts", "xbox");
  RefreshButtonPrompts({});
  EXPECT_EQ(Slot(9), "A");
  // A marker in place of the "A": any rewrite of the slot would remove it, so its survival shows
  // that the next refresh wrote nothing.
  ps2host::GetBus().Write(kFirstSlot - 8 * 9, 'Q', 1);
  RefreshButtonPrompts({});  // Nothing changed: nothing is written.
  EXPECT_EQ(Slot(9), "Q");
  // The flag forces a rewrite even though family and keys are the same, and the refresh clears it.
  prompts_changed = true;
  RefreshButtonPrompts({});
  EXPECT_EQ(Slot(9), "A");
  EXPECT_FALSE(prompts_changed);

  ps2host::Settings::SetUnsaved("button_prompts", "keyboard");
  PromptKeyTable keys{};
  keys[14] = 'J';
  RefreshButtonPrompts(keys);
  EXPECT_EQ(Slot(9), "J");
  // A different key table is enough for the refresh to write again, without the flag.
  keys[14] = 'K';
  RefreshButtonPrompts(keys);
  EXPECT_EQ(Slot(9), "K");
  keys[14] = 'L';
  ButtonPromptKeysReloaded(keys);  // Applied at once while the keyboard is shown.
  EXPECT_EQ(Slot(9), "L");
  EXPECT_FALSE(prompts_changed);
}

}  // namespace
}  // namespace gv2::ui
