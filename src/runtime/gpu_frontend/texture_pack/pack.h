// The texture pack: which keys have a replacement file, the loader threads that decode them on
// demand, and the images that the game port registers in memory. Any thread; one mutex guards
// the pack's state and another the registered images.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "runtime/gpu_frontend/texture_pack/image.h"
#include "runtime/gpu_frontend/texture_pack/key.h"

namespace ps2host::texture_pack {

// Tags name uploaded images at the renderer, each range for one kind of image so that no two
// images ever share one.
inline constexpr u64 kFirstPackTag = 1;
inline constexpr u64 kFirstCompanionTag = (u64{1} << 40) + 1;
inline constexpr u64 kFirstMadeTag = (u64{1} << 41) + 1;

// Shared with the start-up, the settings and the window's Tab key.
inline std::atomic<u64> texture_count{0};  // 0: no pack
inline std::atomic<bool> pack_on{true};
inline std::atomic<u64> settings_generation{1};

// Records which keys of the folder and its subfolders have a file; loads nothing. Returns the
// number of keys.
u64 Scan(const std::string& folder);

// The image of the key, or empty. `pending` says whether one is being loaded.
std::shared_ptr<const Image> FindReplacement(const Key& key, bool& pending);

// An RGBA image with a tag of its own; empty for a size that does not fit the pixels.
std::shared_ptr<Image> MakeImage(std::vector<u32> pixels, u32 width, u32 height);
// Registers the image under the stem's key, or, for an empty image, removes the key. False when
// the stem is not one.
bool RegisterImage(std::string_view stem, std::shared_ptr<const Image> image);

// Whether some registered image has this shape's format and size (its low 14 bits).
bool ShapeRegistered(u32 shape);
bool AnyRegistered();

// Waits until no load is queued or running. For tests.
void WaitForLoads();

}  // namespace ps2host::texture_pack
