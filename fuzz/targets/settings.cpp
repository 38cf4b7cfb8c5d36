// The settings file. What a store reads, it writes back so that the next start reads the same.
#include "base/settings.h"
#include "base/text.h"
#include "fuzz/scratch_file.h"
#include "fuzz/target.h"

namespace gv2::fuzz {
namespace {

constexpr std::string_view kAbsent = "\x01 absent";

void Run(std::span<const u8> input) {
  static const ScratchFile file("pc_settings.ini");
  const std::string path = file.Hold(input);
  ps2host::SettingsStore first;
  first.Load(path);
  // Every line's key, as the file may have it.
  std::vector<std::string> keys = {"fuzz_change"};
  const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
  for (const std::string_view line : ps2host::Split(text, '\n')) {
    const size_t equals = line.find('=');
    if (equals != std::string_view::npos)
      keys.push_back(ps2host::TrimWhitespace(line.substr(0, equals)));
    if (keys.size() > 64) break;
  }
  std::vector<std::string> values;
  for (const std::string& key : keys) values.push_back(first.Get(key, kAbsent));
  first.Set("fuzz_change", "on");  // rewrites the file
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == "fuzz_change") values[i] = "on";
  }

  ps2host::SettingsStore second;
  second.Load(path);
  for (size_t i = 0; i < keys.size(); ++i) Require(second.Get(keys[i], kAbsent) == values[i]);
}

std::vector<Bytes> Seeds() {
  return {BytesOf("# The PC port's settings (PC SETTINGS in the main menu).\r\n"
                  "renderer=vulkan\r\nresolution_scale=3\r\nupdate_check=off\r\n"),
          BytesOf("\xEF\xBB\xBFwidescreen = on\n# a comment\n  disc = C:\\Games\\disc.iso \n"),
          BytesOf("no equals sign\n=no key\nkey=\nkey=twice\n")};
}

}  // namespace
}  // namespace gv2::fuzz

GV2_FUZZ_TARGET(settings, gv2::fuzz::Run, gv2::fuzz::Seeds);
