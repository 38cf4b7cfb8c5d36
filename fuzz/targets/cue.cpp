// CUE sheets: the name of the image that the first FILE line gives.
#include "fuzz/target.h"
#include "runtime/services/disc/cue_sheet.h"

namespace gv2::fuzz {
namespace {

void Run(std::span<const u8> input) {
  const std::string_view sheet(reinterpret_cast<const char*>(input.data()), input.size());
  for (const std::string_view path : {"/games/disc.cue", "disc.cue", "C:\\games\\disc.cue"}) {
    ps2host::ImagePathOfCueSheet(path, sheet);
  }
  ps2host::IsCueSheetPath(sheet);
}

std::vector<Bytes> Seeds() {
  return {BytesOf("FILE \"Disc (USA).bin\" BINARY\r\n  TRACK 01 MODE2/2352\r\n"
                  "    INDEX 01 00:00:00\r\n"),
          BytesOf("REM a comment\nFILE disc.bin BINARY\nTRACK 01 MODE1/2048\n"),
          BytesOf("FILE \"/elsewhere/disc.iso\" BINARY\n"),
          BytesOf("\xEF\xBB\xBF"
                  "file 'sub dir/d.bin' binary\n"),
          // Saved as UTF-16: little-endian with a pair of surrogates, big-endian with a name
          // outside ASCII.
          BytesOf(std::string_view("\xFF\xFE"
                                   "F\0I\0L\0E\0 \0\x3D\xD8\xBF\xDC.\0b\0i\0n\0\n\0",
                                   26)),
          BytesOf(std::string_view("\xFE\xFF"
                                   "\0F\0I\0L\0E\0 \0\xE4\0.\0b\0i\0n",
                                   22))};
}

}  // namespace
}  // namespace gv2::fuzz

GV2_FUZZ_TARGET(cue, gv2::fuzz::Run, gv2::fuzz::Seeds);
