// Folders whose names lie outside the Windows code page, as a player's data folder in
// "C:\Users\José\..." does: every folder that the front end takes from the settings file or the
// environment is that folder, and the files in it are found, written and named as they are.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "base/files.h"
#include "base/settings.h"
#include "front_end_fixture.h"
#include "gpu/gpu.h"
#include "platform/environment.h"
#include "runtime/gpu_frontend/captures.h"
#include "runtime/gpu_frontend/picture_file.h"
#include "runtime/gpu_frontend/start_up.h"
#include "runtime/gpu_frontend/texture_pack/pack.h"
#include "support/files/scratch.h"
#include "support/log/log_capture.h"

namespace ps2host::gpu_frontend {
namespace {

// The three names cover accented Latin, Cyrillic and Japanese characters, and no single Windows
// code page before UTF-8 holds them all.
constexpr const char* kNames[] = {"José", "Сергей", "日本"};

class FolderNamesTest : public FrontEndTest {
 protected:
  // The settings, the cache folder and the environment belong to the process and not to the
  // fixture, so whatever a test leaves in them would reach the tests after it.
  ~FolderNamesTest() override {
    Settings::Load("");
    ps2gpu::SetGpuCacheDir("");
    for (const char* name :
         {"PS2HOST_TEXTURE_PACK", "PELORIN_DATA", "PELORIN", "PS2HOST_GPU_DUMP_DIR"}) {
      platform::UnsetEnv(name);
    }
  }

  // A folder of that name, made, inside another of that name.
  std::string Folder(const std::string& name) const {
    // The name stands both as a parent and as the last part, as in "José/José", so it has to
    // survive in either position. A failure is only an EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    const std::string folder = scratch / (name + "/" + name);
    EXPECT_TRUE(MakeDirectories(folder)) << folder;
    return folder;
  }

  // Members are destroyed after the destructor's body, so the process-wide settings are put back
  // while this object still exists.
  const test::ScratchDirectory scratch;
};

TEST_F(FolderNamesTest, TheFoldersBesideTheSettingsFileAreThatFolders) {
  for (const char* name : kNames) {
    const std::string folder = Folder(name);
    // The test writes no file at this path; the folder part of the path is what the two results
    // are built from.
    Settings::Load(JoinPath(folder, "pc_settings.ini"));
    EXPECT_EQ(TexturePackFolder(), JoinPath(folder, "texture pack"));
    ChoosePipelineCacheFolder();
    EXPECT_EQ(ps2gpu::GetGpuSettings().cache_dir, folder);
  }
}

TEST_F(FolderNamesTest, TheFoldersThatTheEnvironmentNamesAreThoseFolders) {
  for (const char* name : kNames) {
    const std::string folder = Folder(name);
    platform::SetEnv("PS2HOST_TEXTURE_PACK", folder);
    EXPECT_EQ(TexturePackFolder(), folder);

    platform::SetEnv("PELORIN", folder);
    ChoosePipelineCacheFolder();
    EXPECT_EQ(ps2gpu::GetGpuSettings().cache_dir, JoinPath(folder, "cache"));
    // The test never makes "cache" itself, so this shows that choosing the folder also creates it.
    EXPECT_TRUE(IsDirectory(JoinPath(folder, "cache")));
    // PELORIN is still set here, so the result below shows which variable wins. Neither "data" nor
    // the "cache" inside it exists yet, so two levels have to be made.
    platform::SetEnv("PELORIN_DATA", JoinPath(folder, "data"));
    ChoosePipelineCacheFolder();
    EXPECT_EQ(ps2gpu::GetGpuSettings().cache_dir, JoinPath(JoinPath(folder, "data"), "cache"));
    EXPECT_TRUE(IsDirectory(JoinPath(JoinPath(folder, "data"), "cache")));
    // If it stayed set, the next name's PELORIN check would get this name's data folder.
    platform::UnsetEnv("PELORIN_DATA");  // which outranks PELORIN

    platform::SetEnv("PS2HOST_GPU_DUMP_DIR", folder);
    SetPassDumpsFromEnvironment(fe);
    EXPECT_EQ(fe.passes.folder, folder);
  }
}

TEST_F(FolderNamesTest, PicturesAreWrittenIntoTheFolder) {
  for (const char* name : kNames) {
    const std::string folder = Folder(name);
    const std::string picture = JoinPath(folder, std::string(name) + ".bmp");
    WriteRgbaBmp(picture, std::vector<u32>(4, 0xFF00FF00), 2, 2, 2, false);
    // A BMP has a 14-byte file header and a 40-byte info header, then 4 bytes for each of the 2 x
    // 2 pixels, 70 bytes in all. A missing file counts as 0 and fails.
    EXPECT_EQ(FileSize(picture).value_or(0), 54u + 2 * 2 * 4) << picture;

    gpu().target_read_works = true;
    ChooseShownFrame(&fe, folder, nullptr);
    EXPECT_TRUE(IsFile(JoinPath(folder, "screen.bmp"))) << folder;
  }
}

void AppendPng(void* context, void* data, int size) {
  auto& out = *static_cast<std::vector<u8>*>(context);
  out.insert(out.end(), static_cast<u8*>(data), static_cast<u8*>(data) + size);
}

std::vector<u8> Png(int size) {
  std::vector<u8> pixels(size_t{4} * size * size, 200);
  std::vector<u8> file;
  stbi_write_png_to_func(AppendPng, &file, size, size, 4, pixels.data(), size * 4);
  return file;
}

// Each case has keys of its own: what a key's file gave stays known across scans.
TEST_F(FolderNamesTest, APackInSuchAFolderLoadsAndItsLogNamesTheFileAsItIs) {
  for (int i = 0; i < 3; ++i) {
    const std::string name = kNames[i];
    const std::string folder = Folder(name);
    const std::string good = "a" + std::to_string(i) + "-00001100";
    const std::string bad = "b" + std::to_string(i) + "-00001100";
    // The capital extension has to be accepted too, since the scan below must count two files.
    scratch.Write(name + "/" + name + "/" + good + ".PNG", Png(8));
    // The text is no picture, yet the scan counts the file: its name is enough there, and the bad
    // content shows only when it is loaded.
    const std::string bad_file =
        scratch.Write(name + "/" + name + "/" + bad + ".png", "no picture");
    test::LogCapture log;
    ASSERT_EQ(texture_pack::Scan(folder), 2u) << folder;
    bool pending = false;
    // The first look-ups ask for the loads and their results are ignored; the answer is checked
    // after WaitForLoads.
    texture_pack::FindReplacement(*texture_pack::ParseStem(good), pending);
    texture_pack::FindReplacement(*texture_pack::ParseStem(bad), pending);
    texture_pack::WaitForLoads();
    EXPECT_TRUE(texture_pack::FindReplacement(*texture_pack::ParseStem(good), pending)) << folder;
    EXPECT_EQ(log.Take(), "[texture pack] could not read " + bad_file + "\n");
  }
}

}  // namespace
}  // namespace ps2host::gpu_frontend
