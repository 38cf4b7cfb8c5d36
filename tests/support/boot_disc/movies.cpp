// The boot sequence's two movies, written here bit by bit: program streams of a sound stream and an
// MPEG-2 video stream of intra pictures, each macroblock one flat colour, in bands that move by a
// macroblock from picture to picture. The movie player's words are set too: the path format, the
// end code that it writes behind the video, and the texts it prints.
#include <algorithm>
#include <map>
#include <string>

#include "support/boot_disc/contents.h"
#include "support/boot_disc/movies.h"
#include "support/video/streams.h"

namespace test::boot_disc {
namespace {

constexpr u32 kColumns = kMovieWidth / 16, kRows = kMovieHeight / 16;

// The player's words, by address: each text ends before the next word begins.
constexpr u32 kPathFormat = 0x4D1698;
constexpr u32 kEndCode = 0x4D9DB8;
constexpr u8 kSequenceEnd = 0xB7;
const std::map<u32, std::string_view> kPlayerTexts = {
    {0x4D1688, "no room %d %x\n"},
    {kPathFormat, "%s"},
    {0x4D16A8, "no movie file\n"},
    {0x4D16C0, "movie %d\n"},
    {0x4D16D0, "%s"},
    {0x4D16E0, "no IOP buffer (%d)\n"},
    {0x4D1700, "IOP buffer at 0x%x\n"},
    {0x4D1720, "no room for stamps\n"},
    {0x4D1738, "%s did not load\n"},
    {0x4D1750, "%s loaded\n"},
    {0x4D1760, "%s not opened\n"},
    {0x4D1778, "%s has no size (%d)\n"},
    {0x4D1798, "%s not rewound\n"},
    {0x4D17B0, "video input stopped\n"},
    {0x4D17C8, "stamp retired\n"},
    {0x4D17E0, "stamp overwritten\n"},
    {0x4D17F8, "no picture\n"},
    {0x4D9DC0, "decoder %d\n"},
};

// The DC size codes of intra blocks (the sizes 0 to 8 are enough for 8-bit differences).
const char* const kLumaDcSizes[] = {"100",  "00",     "01",      "101",     "110",
                                    "1110", "1111 0", "1111 10", "1111 110"};
const char* const kChromaDcSizes[] = {"00",     "01",      "10",       "110",      "1110",
                                      "1111 0", "1111 10", "1111 110", "1111 1110"};

class VideoWriter {
 public:
  void SequenceHeader() {
    bits_.StartCode(0xB3);
    bits_.Put(kMovieWidth, 12);
    bits_.Put(kMovieHeight, 12);
    bits_.Put(2, 4);      // 4:3
    bits_.Put(5, 4);      // 30 pictures a second
    bits_.Put(5000, 18);  // 2 Mbit/s
    bits_.Put(1, 1);
    bits_.Put(112, 10);
    bits_.Put(0, 3);  // not constrained, no matrices
    PutSequenceExtension(bits_, true);
    bits_.StartCode(0xB8);  // one closed group of pictures
    bits_.Put(0, 12);
    bits_.Put(1, 1);
    bits_.Put(0, 12);
    bits_.Put(1, 1);
    bits_.Put(0, 1);
  }

  void Picture(const MovieShape& shape, u32 number) {
    bits_.StartCode(0x00);
    bits_.Put(number, 10);
    bits_.Put(1, 3);  // intra
    bits_.Put(0xFFFF, 16);
    bits_.Put(0, 1);
    bits_.StartCode(0xB5);
    bits_.Put(8, 4);
    for (int f = 0; f < 4; ++f) bits_.Put(15, 4);
    bits_.Put(0, 2);  // DC precision of 8 bits
    bits_.Put(3, 2);  // frame picture
    bits_.Put(0, 1);
    bits_.Put(1, 1);  // frame prediction and frame DCT only
    bits_.Put(0, 4);  // no concealment, linear scale, first VLC table, zigzag
    bits_.Put(0, 1);
    bits_.Put(1, 1);  // chroma 4:2:0 of a progressive frame
    bits_.Put(1, 1);  // progressive frame
    bits_.Put(0, 1);
    for (u32 row = 0; row < kRows; ++row) {
      bits_.StartCode(static_cast<u8>(row + 1));
      bits_.Put(8, 5);
      bits_.Put(0, 1);
      u32 predictors[3] = {128, 128, 128};
      for (u32 column = 0; column < kColumns; ++column) {
        const MovieColour colour = MovieMacroblock(shape, number, column, row);
        bits_.PutBits("1");  // the next macroblock
        bits_.PutBits("1");  // intra
        for (int block = 0; block < 4; ++block) Dc(predictors[0], colour.y, kLumaDcSizes);
        Dc(predictors[1], colour.cb, kChromaDcSizes);
        Dc(predictors[2], colour.cr, kChromaDcSizes);
      }
    }
  }

  std::vector<u8> Take() {
    bits_.StartCode(kSequenceEnd);
    return bits_.Take();
  }

 private:
  // The block's DC as a difference from the one before, and at once its end.
  void Dc(u32& predictor, u8 value, const char* const* sizes) {
    const i32 difference = static_cast<i32>(value) - static_cast<i32>(predictor);
    predictor = value;
    const u32 magnitude = static_cast<u32>(difference < 0 ? -difference : difference);
    u32 size = 0;
    while (magnitude >> size) ++size;
    bits_.PutBits(sizes[size]);
    if (size) {
      bits_.Put(static_cast<u32>(difference < 0 ? difference + (1 << size) - 1 : difference), size);
    }
    bits_.PutBits("10");  // end of block
  }

  BitWriter bits_;
};

void AppendPacket(std::vector<u8>& movie, u8 stream, std::span<const u8> head,
                  std::span<const u8> body) {
  const size_t length = head.size() + body.size();
  movie.insert(movie.end(),
               {0, 0, 1, stream, static_cast<u8>(length >> 8), static_cast<u8>(length)});
  movie.insert(movie.end(), head.begin(), head.end());
  movie.insert(movie.end(), body.begin(), body.end());
}

}  // namespace

MovieColour MovieMacroblock(const MovieShape& shape, u32 picture, u32 column, u32 row) {
  const u32 across = shape.bands_across ? column : row;
  // Counted back from a whole number of periods, so that the bands move right or down.
  constexpr u32 kPeriods = 64 * kMovieBandWidth * kMovieBands;
  const u32 band = (across + kPeriods - picture) / kMovieBandWidth % kMovieBands;
  const u32 other = shape.bands_across ? row : column;
  return {static_cast<u8>(32 + 24 * band), static_cast<u8>(shape.cb),
          static_cast<u8>(other * 4 % 64 + shape.cr_base)};
}

std::vector<u8> MakeMovieVideo(const MovieShape& shape) {
  VideoWriter video;
  video.SequenceHeader();
  for (u32 n = 0; n < shape.pictures; ++n) video.Picture(shape, n);
  return video.Take();
}

// One pack header, then the sound (its 40-byte header and more than the IOP's buffer holds, so
// that it is full before the pictures are), then the video, and the end code.
std::vector<u8> MakeMovie(const MovieShape& shape) {
  constexpr u8 kPackHeader[] = {0, 0, 1, 0xBA, 0x44, 0, 0, 0, 0, 0, 0, 0, 0, 0xFA, 0xFF, 0xFF};
  constexpr u8 kNoStamps[] = {0x80, 0, 0};
  constexpr u8 kSoundStream[] = {0x80, 0, 0, 0xFF, 0xA0, 0, 0};  // extended id, channel 0
  constexpr u32 kSoundBytes = 40 + 0x8000, kSoundPiece = 1024, kVideoPiece = 2000;
  std::vector<u8> movie(std::begin(kPackHeader), std::end(kPackHeader));
  std::vector<u8> sound(kSoundBytes);  // silence
  for (u32 at = 0; at < sound.size(); at += kSoundPiece) {
    const u32 size = std::min<u32>(kSoundPiece, kSoundBytes - at);
    AppendPacket(movie, 0xBD, kSoundStream, std::span(sound).subspan(at, size));
  }
  const std::vector<u8> video = MakeMovieVideo(shape);
  for (size_t at = 0; at < video.size(); at += kVideoPiece) {
    const size_t size = std::min<size_t>(kVideoPiece, video.size() - at);
    AppendPacket(movie, 0xE0, kNoStamps, std::span(video).subspan(at, size));
  }
  movie.insert(movie.end(), {0, 0, 1, 0xB9});
  return movie;
}

void AddMovies(Contents& disc) {
  for (const auto& [address, text] : kPlayerTexts) disc.data.PutText(address, text);
  constexpr u8 kCode[] = {0, 0, 1, kSequenceEnd};
  disc.data.Put(kEndCode, kCode);
  disc.iso_files.emplace_back("MOV/A.PSS", MakeMovie(kFirstMovie));
  disc.iso_files.emplace_back("MOV/B.PSS", MakeMovie(kSecondMovie));
}

}  // namespace test::boot_disc
