/*
 * Tests how replacement images reach a lookup by key, either from a scanned folder or registered
 * by name. PNG files are encoded in memory, written to a scratch folder, and then scanned and
 * looked up or loaded directly. The first lookup of a scanned key only reports it as pending, so
 * WaitForLoads has to run before results are checked. The switch and the registrations outlive a
 * test, which is why tests put them back at the end.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>

#include "base/path.h"
#include "runtime/gpu_frontend/texture_pack/pack.h"
#include "support/files/scratch.h"

namespace ps2host::texture_pack {
namespace {

// The encoder may deliver a file in several pieces, so each call appends to the vector passed as
// context.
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

TEST(PackLoading, ABadFileFailsAloneAndTheFirstFileOfAKeyWins) {
  const test::ScratchDirectory folder;
  folder.Write("a/1f-00001100.png", Png(16));
  folder.Write("b/1F-00001100.PNG", Png(32));  // the same key; one of them is entered
  folder.Write("2f-00001100.png", std::string_view("not a picture"));
  folder.Write("3f-00001100_n.png", Png(4));  // a companion whose main key has no file
  folder.Write("4f-00001100_N.png", Png(4));  // neither companion nor key
  folder.Write("5f-00001100.txt", Png(4));
  // 1f counts once for its two files, and 2f counts although its contents are no picture, since
  // that only shows when it is loaded.
  EXPECT_EQ(Scan(folder.path()), 2u);

  const Key good = *ParseStem("1f-00001100");
  const Key bad = *ParseStem("2f-00001100");
  bool pending = false;
  EXPECT_FALSE(FindReplacement(good, pending));
  EXPECT_TRUE(pending);
  EXPECT_FALSE(FindReplacement(bad, pending));
  EXPECT_TRUE(pending);
  WaitForLoads();

  const std::shared_ptr<const Image> image = FindReplacement(good, pending);
  ASSERT_TRUE(image);
  EXPECT_FALSE(pending);
  // Which of the two files was entered is left open, so either width passes.
  EXPECT_TRUE(image->width == 16 || image->width == 32);
  EXPECT_GE(image->tag, kFirstPackTag);
  EXPECT_LT(image->tag, kFirstCompanionTag);
  EXPECT_FALSE(FindReplacement(bad, pending));
  EXPECT_FALSE(pending);  // not tried again

  // Switched off, the pack hides even an image that is already loaded.
  pack_on = false;
  EXPECT_FALSE(FindReplacement(good, pending));
  pack_on = true;
}

TEST(PackLoading, FilesThatAreEmptyCutOrEnormousLoadNothing) {
  const test::ScratchDirectory folder;
  const std::vector<u8> png = Png(8);
  EXPECT_TRUE(LoadImage(ToPath(folder.Write("whole.png", png))));
  EXPECT_FALSE(LoadImage(ToPath(folder.Write("empty.png", std::string_view()))));
  // Half the file still starts with a whole PNG signature, so the refusal must come from the
  // missing rest.
  EXPECT_FALSE(LoadImage(ToPath(folder.Write("cut.png", std::span(png).first(png.size() / 2)))));
  EXPECT_FALSE(LoadImage(ToPath(folder / "missing.png")));
  // A whole picture followed by a gigabyte of nothing (a sparse file, so the test writes
  // nothing): the file is refused by its size before any of it is read.
  const std::string enormous = folder.Write("enormous.png", png);
  std::filesystem::resize_file(ToPath(enormous), kMaxFileBytes + 1);
  EXPECT_FALSE(LoadImage(ToPath(enormous)));
}

TEST(PackLoading, RegisteredImagesHaveTagsOfTheirOwnAndStandInWithoutAPack) {
  EXPECT_FALSE(MakeImage(std::vector<u32>(10), 4, 4));
  const std::shared_ptr<Image> first = MakeImage(std::vector<u32>(512 * 512, 0x80FFFFFF), 512, 512);
  const std::shared_ptr<Image> second = MakeImage(std::vector<u32>(4, 0), 2, 2);
  ASSERT_TRUE(first && second);
  // The levels run 512, 256, 128, 64, 32, 16, 8, 4; a chain down to 1 would have ten.
  EXPECT_EQ(first->levels, 8u);
  EXPECT_NE(first->tag, second->tag);
  EXPECT_GE(first->tag, kFirstMadeTag);  // clear of pack and companion tags

  const u64 before = settings_generation;
  EXPECT_TRUE(RegisterImage("ab-00001994", nullptr));  // nothing registered: nothing changes
  EXPECT_EQ(settings_generation, before);
  EXPECT_FALSE(RegisterImage("not a stem", first));
  EXPECT_TRUE(RegisterImage("ab-00001994", first));
  EXPECT_TRUE(RegisterImage("ab-00001994", first));
  // One step for three calls: the refused name and the repeat of the same image leave the
  // generation alone.
  EXPECT_EQ(settings_generation, before + 1);
  EXPECT_TRUE(ShapeRegistered(0x1994));
  EXPECT_FALSE(ShapeRegistered(0x1995));

  // Starts true so that the lookup itself has to clear it.
  bool pending = true;
  EXPECT_EQ(FindReplacement(*ParseStem("ab-00001994"), pending), first);
  EXPECT_FALSE(pending);
  EXPECT_TRUE(RegisterImage("ab-00001994", nullptr));
  EXPECT_FALSE(AnyRegistered());
}

}  // namespace
}  // namespace ps2host::texture_pack
