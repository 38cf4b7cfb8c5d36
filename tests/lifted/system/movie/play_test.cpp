// The player against the console: a made-up movie on a disc, decoded by the host's library.
#include <string>

#include "lifted/system/movie/routines.h"
#include "support/files/scratch.h"
#include "support/runtime/runtime_test.h"
#include "video/mpeg/mpeg_library.h"

namespace lifted {
namespace {

using namespace std::string_literals;

std::string Packet(char code, const std::string& body) {
  return "\0\0\1"s + code + char(body.size() >> 8) + char(body.size()) + body;
}

// A program stream: the sound first, 40 bytes of header and more than the IOP buffer holds, then
// the pictures.
std::string MakeMovie(const std::vector<u8>& video) {
  const std::string no_stamps = "\x80\0\0"s;
  std::string movie = "\0\0\1\xBA\x44\0\0\0\0\0\0\0\0\xFA\xFF\xFF"s;
  std::string sound(40 + 0x8000, '\0');
  for (size_t i = 0; i < sound.size(); ++i) sound[i] = static_cast<char>(i * 7);
  for (size_t at = 0; at < sound.size(); at += 1024) {
    movie += Packet('\xBD', no_stamps + "\xFF\xA0\0\0"s + sound.substr(at, 1024));
  }
  for (size_t at = 0; at < video.size(); at += 2000) {
    const size_t size = std::min<size_t>(2000, video.size() - at);
    movie += Packet('\xE0', no_stamps + std::string(video.begin() + at, video.begin() + at + size));
  }
  return movie + "\0\0\1\xB9"s;
}

using MoviePlayer = RuntimeTest;

TEST_F(MoviePlayer, AMadeUpMoviePlaysToItsEnd) {
  test::ScratchDirectory scratch;
  test::RunTool("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                           "testsrc2=size=640x448:rate=30", "-frames:v", "40", "-c:v", "mpeg2video",
                           "-q:v", "2", "-f", "mpeg2video", scratch / "movie.m2v"});
  std::vector<u8> video = test::ReadBytes(scratch / "movie.m2v");
  video.insert(video.end(), {0, 0, 1, 0xB7});
  const std::string movie = MakeMovie(video);
  InsertDisc(test::IsoBuilder().Add(
      "MOVIE/OPENING.PSS", std::span(reinterpret_cast<const u8*>(movie.data()), movie.size())));
  PlantString(MoviePathFormat, "cdrom0:\\MOVIE\\%s.PSS;1");
  PlantString(MovieMessageFormat, "%s");
  MovieEndCode[2] = 1;
  MovieEndCode[3] = 0xB7;
  ps2host::BindMpegRoutinesFromTable(GameFunctionTable());  // as the port's start-up does
  u64 first_frame = 0;
  options.until_frame = 400;
  const std::string stop = RunUntilStopped([&] {
    MovieSkipButtons = 0;
    first_frame = Frame();
    // Not skippable: the skip test polls the pads through the frame loops' UpdatePads.
    EXPECT_EQ(MoviePlay(NewString("OPENING"), Ptr<u8>(0x800000), 0xA00000, 0), 0);
  });
  EXPECT_EQ(stop, "") << "pictures " << MovieVideo->picture_count << " queued " << Pictures->queued
                      << " sent " << MovieSound->iop_total << " fill " << MovieSound->ring_fill
                      << " state " << MovieSound->state << " display " << MovieDisplayRunning
                      << " video " << MovieVideoInput->dma_units << "/" << MovieVideoInput->pending
                      << " player " << MovieVideo->state;
  EXPECT_EQ(MovieVideo->picture_count, 40);  // every picture decoded
  EXPECT_EQ(Pictures->queued, 0);
  EXPECT_EQ(MovieVideo->state, kMovieFinished);
  EXPECT_GE(MovieDisplayVblanks, 80);   // forty pictures of two fields
  EXPECT_EQ(MovieSound->iop_total, 0);  // stopped
  EXPECT_GT(Frame(), first_frame + 80);
}

// A movie that is not on the disc ends at once: the player shows the nothing it queued and returns.
TEST_F(MoviePlayer, AMovieThatIsNotOnTheDiscEnds) {
  InsertDisc(test::IsoBuilder().AddText("MOVIE/OTHER.PSS", "another movie"));
  PlantString(MoviePathFormat, "cdrom0:\\MOVIE\\%s.PSS;1");
  PlantString(MovieMessageFormat, "%s");
  MovieEndCode[2] = 1;
  MovieEndCode[3] = 0xB7;
  ps2host::BindMpegRoutinesFromTable(GameFunctionTable());
  options.until_frame = 400;
  const std::string stop = RunUntilStopped([&] {
    MovieSkipButtons = 0;
    EXPECT_EQ(MoviePlay(NewString("OPENING"), Ptr<u8>(0x800000), 0xA00000, 0), 0);
  });
  EXPECT_EQ(stop, "") << "pictures " << MovieVideo->picture_count << " queued " << Pictures->queued
                      << " display " << MovieDisplayRunning << " player " << MovieVideo->state;
  EXPECT_LT(MovieFile, 0);
  EXPECT_EQ(MovieVideo->state, kMovieFinished);
  EXPECT_EQ(Pictures->queued, 0);
  EXPECT_EQ(MovieDisplayRunning, 0);
}

}  // namespace
}  // namespace lifted
