/*
 * Decodes the embedded icon and emblem into one store that lives as long as the process; callers
 * run LoadLauncherImages before they read the pictures from LauncherImages.
 */
#include "embedded/LauncherEmblem.h"
#include "embedded/LauncherIcon.h"
#include "launcher/launcher.h"
#include "stb_image.h"

namespace gv2::launcher {
namespace {

void Decode(std::span<const u8> file, ui::RgbaImage& image) {
  int width = 0, height = 0, channels = 0;
  // The final 4 forces four bytes a pixel whatever `channels` reports.
  stbi_uc* pixels =
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file.data()),
                            static_cast<int>(file.size()), &width, &height, &channels, 4);
  if (pixels && width > 0 && height > 0) {
    image.width = width;
    image.height = height;
    image.rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
  }
  if (pixels) stbi_image_free(pixels);
}

}  // namespace

LauncherImageStore& LauncherImages() {
  static LauncherImageStore store;
  return store;
}

void LoadLauncherImages() {
  LauncherImageStore& store = LauncherImages();
  if (store.images_loaded) return;
  // Set before decoding, so a picture that fails stays empty and is not retried.
  store.images_loaded = true;
  Decode(embedded::LauncherIcon(), store.icon);
  Decode(embedded::LauncherEmblem(), store.emblem);
}

}  // namespace gv2::launcher
