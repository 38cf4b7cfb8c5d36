// The pause menu's part of the made-up disc: where the frozen picture lies in its texture, and
// the notice that asks whether the mission is to be given up, with the boxes' font to show it.
#include <array>
#include <bit>
#include <map>

#include "support/boot_disc/contents.h"

namespace test::boot_disc {
namespace {

// The frozen picture's corners in its texture of 1,024 x 256 texels: from the top left to 640 x
// 224 texels, the whole screen.
constexpr u32 kFrozenPictureCorners = 0x4D6A84;
constexpr float kFrozenPicture[] = {0.0f, 640.0f / 1024, 224.0f / 256};

// The notice's text, within its 26 bytes with the terminator.
constexpr u32 kNoticeText = 0x4CAFA0;
constexpr char kGiveUpNotice[] = "GIVE UP THE MISSION?";
static_assert(sizeof kGiveUpNotice <= 26);

// The boxes' font: a palette of 16 colours, then pictures of 32 x 20 texels of 4 bits, two
// characters to a picture, from '!' on: the odd character in the left 10 texels, the even one in
// the next 10. Colour 0 is clear and colour 1 white; the boxes tint it.
constexpr i32 kFontFile = 2701;
constexpr u32 kPaletteBytes = 0x40, kPictureWidth = 32, kPictureRows = 20;
constexpr u32 kPictureBytes = kPictureWidth * kPictureRows / 2;
constexpr u8 kFirstCharacter = '!', kLastCharacter = 'Z';
constexpr u32 kWhite = 0x80FFFFFF;

// The letters of the notice, 5 x 7 dots, each dot 2 x 2 texels from the cell's second row.
const std::map<char, std::array<const char*, 7>> kLetters = {
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
};

std::vector<u8> FontFile() {
  const u32 pictures = (kLastCharacter - kFirstCharacter) / 2 + 1;
  std::vector<u8> file(kPaletteBytes + pictures * kPictureBytes);
  PutWord(file, 4, kWhite);
  for (const auto& [character, rows] : kLetters) {
    const u32 picture = static_cast<u32>(character - kFirstCharacter) / 2;
    const u32 left = (character & 1) != 0 ? 0 : 10;
    for (u32 row = 0; row < 14; ++row) {
      for (u32 column = 0; column < 10; ++column) {
        if (rows[row / 2][column / 2] != '#') continue;
        const u32 x = left + column, y = 1 + row;
        // Two texels to a byte, the left one in the low half.
        file[kPaletteBytes + picture * kPictureBytes + y * kPictureWidth / 2 + x / 2] |=
            x % 2 == 0 ? 0x01 : 0x10;
      }
    }
  }
  return file;
}

}  // namespace

void AddPause(Contents& disc) {
  std::vector<u32> corners;
  for (const float corner : kFrozenPicture) corners.push_back(std::bit_cast<u32>(corner));
  disc.data.PutWords(kFrozenPictureCorners, corners);
  disc.data.PutText(kNoticeText, kGiveUpNotice);
  disc.files.Put(kFontFile, FontFile());
}

}  // namespace test::boot_disc
