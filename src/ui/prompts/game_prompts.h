// Makes the running game show another family of button prompts: its texture of PlayStation button
// icons is replaced by the atlas, and its fourteen button-name strings in guest memory are
// rewritten. For the EE thread, from the game port's frame processing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/prompts/atlas.h"

namespace gv2::ui {

// The key under which the texture-replacement registry knows the game's button icons.
inline constexpr std::string_view kButtonIconTextureKey =
    "54d45c3933f86c95-3501a0753e54416f-00001994";

// The texture-replacement registry of the GPU front end, as the game port installs it. A texture
// is the registry's own object, shared.
struct PromptTextureRegistry {
  using Texture = std::shared_ptr<const void>;
  // Takes over the pixels; empty when they are not width x height.
  std::function<Texture(std::vector<u32> pixels, u32 width, u32 height)> create_replacement_texture;
  // An empty texture removes the replacement. False when the key does not parse.
  std::function<bool(std::string_view key, Texture texture)> set_texture_replacement;
};

// Until one is installed, only the game's texts change.
void SetPromptTextureRegistry(PromptTextureRegistry registry);

struct AppliedPromptState {
  bool applied = false;
  PromptFamily family = PromptFamily::PlayStation;
  bool keys_valid = false;
  PromptKeyTable keys{};
};

const AppliedPromptState& GetAppliedPromptState();

// How the game's texts name a bound key; unbound Circle reads as Escape, and unbound Cross as Space
// unless Space is bound elsewhere.
std::string GameKeyText(const PromptKeyTable& keys, i32 pad_bit);

// Each pad picture is drawn once per process, the keyboard one again whenever the keys change. The
// texts are written only while the game's data is in place; the call is recorded either way.
void ApplyButtonPrompts(PromptFamily family, const PromptKeyTable& keys);

// The game port's per-frame check: applies the current family when nothing has been applied yet,
// `prompts_changed` is set, the family changed, or the keyboard's keys did.
void RefreshButtonPrompts(const PromptKeyTable& keys);

// After the game profile's key bindings were loaded again.
void ButtonPromptKeysReloaded(const PromptKeyTable& keys);

}  // namespace gv2::ui
