/*
 * Checks three small routines that edit memory in place: cutting a text at its first space,
 * presetting byte runs in a profile, and clearing a pair of saved words. Each test plants known
 * values next to the bytes that should change and compares those neighbours as well.
 */
#include <gtest/gtest.h>

#include <string>

#include "lifted/menu/map_views/records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/profile.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Takes a count instead of stopping at a NUL, since the bytes after the NUL are part of what is
// compared.
std::string BytesAt(Ptr<u8> at, u32 count) {
  std::string bytes;
  for (u32 i = 0; i < count; ++i) bytes.push_back(static_cast<char>(at[i]));
  return bytes;
}

TEST_F(GameTest, ATextIsCutAtItsFirstSpaceAndNothingPastItsNulChanges) {
  // Strings with a NUL inside need an explicit length, or the constructor would stop at it. In
  // "NAME" with four spaces just the first, at index 4, becomes a NUL and the other three stay.
  struct Case {
    std::string before;
    std::string after;
  } cases[] = {
      {std::string("\0 x", 3), std::string("\0 x", 3)},
      {" AB", std::string("\0AB", 3)},
      {"NAME    ", std::string("NAME\0   ", 8)},
      {"A B ", std::string("A\0B ", 4)},
      // No space before the NUL: the spaces after it are another text's.
      {std::string("ABC\0 D", 6), std::string("ABC\0 D", 6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.before));
    const Ptr<u8> text = NewBytes(16).As<u8>();
    Plant(text, {reinterpret_cast<const u8*>(c.before.data()), c.before.size()});
    TruncateAtFirstSpace(text.As<char>());
    EXPECT_EQ(BytesAt(text, static_cast<u32>(c.after.size())), c.after);
  }
}

TEST_F(GameTest, TheProfilesByteRunsArePresetInTheFirstProfileAlone) {
  const Ptr<u8> first = PlayerProfiles[0].As<u8>();
  first[0x4F] = 7;
  first[0x80] = 7;
  FillProfileByteRuns();
  // The second call must write the same runs again and not move on to the next profile.
  FillProfileByteRuns();
  // The runs touch: 0x50 to 0x6F hold 1 and 0x70 to 0x7F hold 2, with 0x4F and 0x80 as guards on
  // either side.
  EXPECT_EQ(BytesAt(first + 0x50, 32), std::string(32, '\1'));
  EXPECT_EQ(BytesAt(first + 0x70, 16), std::string(16, '\2'));
  EXPECT_EQ(first[0x4F], 7);
  EXPECT_EQ(first[0x80], 7);
  EXPECT_EQ(PlayerProfiles[1]->entry_states[0], 0);
}

TEST_F(GameTest, TheSavedMenuPairIsClearedAndNothingBesideIt) {
  // Starts one word before the pair, so words 0 and 3 are the guards and words 1 and 2 the pair.
  const Ptr<i32> words = Ptr<i32>(&SpotNav->group) - 1;
  for (i32 i = 0; i < 4; ++i) words[i] = 9;
  ClearSavedMenuPair();
  EXPECT_EQ(words[0], 9);
  EXPECT_EQ(words[1], 0);
  EXPECT_EQ(words[2], 0);
  EXPECT_EQ(words[3], 9);
}

}  // namespace
}  // namespace lifted
