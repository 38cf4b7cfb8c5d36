/*
 * Checks how card paths given by a game become host paths, and how wildcards and save folder names
 * are matched. Path cases are fixed examples; the wildcard matcher is instead compared with a slow
 * recursive model over every short text of a small alphabet.
 */
#include "runtime/services/card/card_path.h"

#include <gmock/gmock.h>

#include "base/files.h"

namespace ps2host {
namespace {

TEST(CardPath, StaysInsideTheFolder) {
  const std::string save = JoinPath("card", "SAVE");
  EXPECT_EQ(ResolveCardPath("card", "//SAVE", "./x/../data"), JoinPath(save, "data"));
  EXPECT_EQ(ResolveCardPath("card", "/OTHER", "/SAVE/"), save);
  EXPECT_EQ(ResolveCardPath("card", "/SAVE", ".."), "card");
  // These come close to reserved device names without being one: "COM10" has two digits, "COM"
  // none, and "a.nul" has the word only after the dot.
  for (const char* name : {"CONFIG", "COM10", "COM", "a.nul", " a", ".a", "BASLUS-29906"}) {
    EXPECT_TRUE(ResolveCardPath("card", "/", name)) << name;
  }
  // From /SAVE, "../.." climbs one level above the card, and "/a/../../b" does so midway, so it is
  // refused although it descends again.
  for (const char* path : {"../..", "/a/../../b", "..\\..\\x", "C:x", "a:stream", ".. ", "...",
                           "a.", "a\nb", "*", "NUL", "con.txt", "aux .a.b", "a/Com1/b", "LPT9",
                           "COM\xC2\xB9", "CONOUT$", "a.1-0.GV2-tmp"}) {
    EXPECT_EQ(ResolveCardPath("card", "/SAVE", path), std::nullopt) << path;
  }
}

// A star either matches nothing or takes one character and stays, so the calls multiply quickly;
// keep the inputs short.
bool MatchesByDefinition(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    return MatchesByDefinition(pattern.substr(1), name) ||
           (!name.empty() && MatchesByDefinition(pattern, name.substr(1)));
  }
  return !name.empty() && (pattern[0] == '?' || pattern[0] == name[0]) &&
         MatchesByDefinition(pattern.substr(1), name.substr(1));
}

// Texts come out in order of length, so the first of the longest length ends the loop with all
// shorter ones already extended. Three letters up to length 5 give 364 texts. The letters must not
// be empty.
std::vector<std::string> AllTexts(std::string_view letters, size_t longest) {
  std::vector<std::string> texts = {""};
  for (size_t i = 0; texts[i].size() < longest; ++i) {
    for (const char letter : letters) texts.push_back(texts[i] + letter);
  }
  return texts;
}

TEST(CardPath, WildcardsAgreeWithTheirDefinition) {
  const std::vector<std::string> names = AllTexts("aA*", 5);
  for (const std::string& pattern : AllTexts("aA*?", 5)) {
    for (const std::string& name : names) {
      ASSERT_EQ(WildcardMatch(pattern, name), MatchesByDefinition(pattern, name))
          << pattern << " on " << name;
    }
  }
  // Trying every split among 500 stars would never finish, so this also needs a matcher that
  // doesn't backtrack that way.
  EXPECT_FALSE(WildcardMatch(std::string(500, '*') + 'b', std::string(200, 'a')));
}

TEST(CardPath, SplitsAndKnowsTheSisterPortsFolders) {
  std::vector<std::string> names;
  EXPECT_TRUE(SplitCardPath("//BASLUS-27731//./icon.sys", names));
  EXPECT_THAT(names, testing::ElementsAre("BASLUS-27731", "icon.sys"));
  EXPECT_FALSE(SplitCardPath("/a/../b", names));

  std::string name;
  EXPECT_TRUE(MatchSisterSaveFolder("//BASLUS-27731X", name));
  for (const char* path : {"/BASLUS-27731/icon.sys", "BASLUS-2773", "/"}) {
    EXPECT_FALSE(MatchSisterSaveFolder(path, name));
  }
  // The failed matches have left the name from the successful one untouched.
  EXPECT_EQ(name, "BASLUS-27731X");
}

}  // namespace
}  // namespace ps2host
