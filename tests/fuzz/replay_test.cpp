// Each fuzz target's seeds and its findings, the inputs that once broke its reader, run clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/target.h"

namespace gv2::fuzz {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they lie on disk, with no line-end translation on Windows. A file
// that cannot be opened gives empty Bytes, not an error.
Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const Target& Named(const std::string& name) {
  const auto& targets = Targets();
  const auto found = std::ranges::find(targets, name, [](const Target& t) { return t.name; });
  // The result is a reference, so an unknown name has nothing to return and throws.
  if (found == targets.end()) throw std::runtime_error("no fuzz target " + name);
  return *found;
}

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (const Target& target : Targets()) names.push_back(target.name);
  // Sorted, so that the order of the tests does not follow the order in which the targets are
  // listed.
  std::ranges::sort(names);
  return names;
}

class Replay : public testing::TestWithParam<std::string> {};

TEST_P(Replay, SeedsAndFindingsRunClean) {
  const Target& target = Named(GetParam());
  const std::vector<Bytes> seeds = target.seeds();
  // Without this a target that lost its seeds would pass with nothing run.
  EXPECT_FALSE(seeds.empty());
  for (const Bytes& seed : seeds) target.run(seed);

  const fs::path findings = fs::path(GV2_FUZZ_FINDINGS) / GetParam();
  // A target need not have a findings folder; its seeds alone then decide.
  if (!fs::is_directory(findings)) return;
  for (const auto& entry : fs::directory_iterator(findings)) {
    SCOPED_TRACE(entry.path().filename().string());
    target.run(ReadFile(entry.path()));
  }
}

// The target's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Targets, Replay, testing::ValuesIn(Names()),
                         [](const auto& info) { return info.param; });

// Every finding lies in the folder of a target that exists, where the replay above finds it.
TEST(Findings, BelongToTargets) {
  const std::vector<std::string> names = Names();
  for (const auto& entry : fs::directory_iterator(GV2_FUZZ_FINDINGS)) {
    if (entry.path().filename() == "README.md") continue;
    EXPECT_TRUE(entry.is_directory() &&
                std::ranges::find(names, entry.path().filename().string()) != names.end())
        << entry.path().filename();
  }
}

}  // namespace
}  // namespace gv2::fuzz
