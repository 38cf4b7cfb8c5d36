// The host movie library as the game's player calls it: through the dispatcher, with its callbacks
// as guest functions, its data through the IPU's channel 4 or through the demultiplexer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "base/settings.h"
#include "runtime/core/bus.h"
#include "runtime/core/dispatch.h"
#include "runtime/core/function_table.h"
#include "support/log/log_capture.h"
#include "support/video/streams.h"
#include "video/ipu/ipu.h"
#include "video/mpeg/mpeg_library.h"
#include "video/mpeg/picture_path.h"

namespace ps2host {
namespace {

using lifted::reg::a0;
using lifted::reg::a1;
using lifted::reg::a2;
using lifted::reg::a3;
using lifted::reg::sp;
using lifted::reg::t0;
using lifted::reg::v0;

// Calls the movie routines as guest code would, with arguments in registers, and checks guest
// memory, the instance records and the published pictures. SetUp binds each routine name to an
// address and registers the callbacks as overrides, so the library reaches them through the
// dispatcher. One global Player supplies the stream and records what the callbacks receive. Movies
// arrive either in pieces over channel 4 or as a program stream in a ring, and the pictures must
// equal those of a decoder run directly over the video stream.
constexpr u32 kRecord = 0x100000, kWorkArea = 0x110000, kWorkAreaSize = 4160;
// Each piece is staged at the first address before channel 4 reads it.
constexpr u32 kStreamAt = 0x400000, kPictureBuffer = 0x800000;
constexpr u32 kNeedsData = 0x500000, kBackground = 0x500100, kTimeStamp = 0x500200,
              kStreamCallback = 0x500300;

// The routines at made-up addresses, each with a translation of its own that leaves 77 in $v0.
struct Routine {
  const char* name;
  u32 pc;
};
constexpr Routine kRoutines[] = {
    {"sceMpegInit", 0x2C8E08},           {"sceMpegCreate", 0x2C8EB0},
    {"sceMpegDelete", 0x2C90F0},         {"sceMpegGetPicture", 0x2C9130},
    {"sceMpegGetPictureRAW8", 0x2C9178}, {"sceMpegSetDecodeMode", 0x2C9210},
    {"sceMpegIsEnd", 0x2C9248},          {"sceMpegIsRefIErr", 0x2C9258},
    {"sceMpegReset", 0x2C9268},          {"sceMpegAddCallback", 0x2C9310},
    {"sceMpegAddStrCallback", 0x2C9400}, {"sceMpegDemuxPss", 0x2C9500},
    {"sceMpegDemuxPssRing", 0x2C9600},
};

// An unknown name gives 0, an address that BindMpegRoutine refuses.
u32 PcOf(const char* name) {
  for (const Routine& routine : kRoutines) {
    if (std::strcmp(routine.name, name) == 0) return routine.pc;
  }
  return 0;
}

// The 77 tells a routine's own translation from the host's version, and also from the 0xDEAD that
// Call puts in $v0 beforehand.
void GameTranslation(lifted::Context& ctx) { ctx.gpr[v0] = 77; }

// What the player's callbacks see and do.
struct Player {
  std::vector<u8> stream;
  // Offset in the stream of the next byte to send.
  size_t sent = 0;
  // Bytes per call. Keep it a multiple of 16: NeedsData pads every piece to whole qwords, so
  // another size would put zeros in the middle of the stream.
  size_t piece = 4096;
  bool endless = false;  // answers 1 and sends nothing
  bool deletes = false;  // deletes the movie, as a player that gives up would
  u32 needs_data_calls = 0, background_calls = 0;
  // With -1 the callback leaves the time stamp in its block untouched.
  i64 time_stamp = -1;
  std::vector<u8> sound;
  std::vector<u32> sound_chunks;
};
Player player;

// Answers 1 after starting a transfer and 0 when the stream is used up. $a1 points to a block
// whose first word is the callback type, 1 here, the number it is registered under.
void NeedsData(lifted::Context& ctx) {
  ++player.needs_data_calls;
  EXPECT_EQ(GetBus().Read(ctx.Word(a1), 4), 1u);
  if (player.deletes) {
    // The context is passed on as it came, so $a0 must still hold the movie's record.
    HleSceMpegDelete(ctx);
    ctx.gpr[v0] = 1;
    return;
  }
  if (player.endless) {
    ctx.gpr[v0] = 1;
    return;
  }
  const size_t size = std::min(player.piece, player.stream.size() - player.sent);
  if (size == 0) {
    ctx.gpr[v0] = 0;
    return;
  }
  std::vector<u8> bytes(player.stream.begin() + player.sent,
                        player.stream.begin() + player.sent + size);
  player.sent += size;
  // The channel counts qwords, so a last piece of 10 bytes is sent as 16 with zeros behind it.
  bytes.resize((size + 15) / 16 * 16, 0);
  std::memcpy(GetBus().Translate(kStreamAt, bytes.size()), bytes.data(), bytes.size());
  GetBus().Write(kIpuToChcr + 0x10, kStreamAt, 4);
  GetBus().Write(kIpuToChcr + 0x20, bytes.size() / 16, 4);
  // Address and count come first because this write sets the start bit.
  GetBus().Write(kIpuToChcr, 0x101, 4);
  ctx.gpr[v0] = 1;
  ctx.gpr[sp] = 0;  // the library puts it back
}

void Background(lifted::Context&) { ++player.background_calls; }

// The 64-bit stamp belongs at offset 8 of the block; the playback test then finds it at offset 16
// of the record.
void TimeStamp(lifted::Context& ctx) {
  if (player.time_stamp != -1) GetBus().Write(ctx.Word(a1) + 8, player.time_stamp, 8);
}

// The block gives the data's address at offset 8 and its size at 12. The bytes are copied during
// the call, and each size is kept so that the test can check the limit on a chunk.
void StreamCallback(lifted::Context& ctx) {
  const u32 block = ctx.Word(a1);
  EXPECT_EQ(GetBus().Read(block, 4), 5u);
  const u32 data = static_cast<u32>(GetBus().Read(block + 8, 4));
  const u32 size = static_cast<u32>(GetBus().Read(block + 12, 4));
  const u8* bytes = GetBus().Translate(data, size);
  player.sound.insert(player.sound.end(), bytes, bytes + size);
  player.sound_chunks.push_back(size);
}

class MpegLibraryTest : public testing::Test {
 protected:
  void SetUp() override {
    // The function table and the overrides are global, so they are installed once for all tests in
    // the process. The rows are static and outlive this lambda.
    static const bool installed = [] {
      InstallIpu();
      static std::vector<FunctionEntry> rows;
      for (const Routine& routine : kRoutines)
        rows.push_back({routine.pc, GameTranslation, nullptr, 64});
      RegisterFunctionTable(rows);
      BindMpegRoutinesFromTable(rows);  // the rows name nothing
      // Since the rows carry no names, each routine is bound here by name and address.
      for (const Routine& routine : kRoutines)
        EXPECT_TRUE(BindMpegRoutine(routine.name, routine.pc));
      RegisterOverride(kNeedsData, NeedsData, "needs data");
      RegisterOverride(kBackground, Background, "background");
      RegisterOverride(kTimeStamp, TimeStamp, "time stamp");
      RegisterOverride(kStreamCallback, StreamCallback, "stream");
      return true;
    }();
    (void)installed;
    // A value inherited from the shell could turn the host library off for every test.
    unsetenv("PS2HOST_NATIVE_VIDEO");
    player = Player{};
    IpuReset();
    // Stops a transfer that an earlier test left running, whose bytes would otherwise get into
    // this test's movie.
    GetIpuState().to_active = 0;
    ctx_ = lifted::Context{};
    ctx_.gpr[sp] = 0x1F0000;
  }

  // Takes at most five arguments, one for each register in the list. The context is kept from call
  // to call, so $v0 is overwritten first; a routine that sets no result then shows 0xDEAD and not
  // the previous answer.
  u64 Call(const char* name, std::initializer_list<u32> arguments) {
    const lifted::reg::Gpr registers[] = {a0, a1, a2, a3, t0};
    size_t i = 0;
    for (const u32 argument : arguments) ctx_.gpr[registers[i++]] = argument;
    ctx_.gpr[v0] = 0xDEAD;
    CallGuestFunction(ctx_, PcOf(name));
    return ctx_.gpr[v0];
  }

  void CreateWithCallbacks() {
    EXPECT_EQ(Call("sceMpegCreate", {kRecord, kWorkArea, kWorkAreaSize}), kRecord);
    Call("sceMpegAddCallback", {kRecord, 1, kNeedsData, 0});
    Call("sceMpegAddCallback", {kRecord, 4, kBackground, 0});
    Call("sceMpegAddCallback", {kRecord, 5, kTimeStamp, 0});
  }

  // Asks for pictures until the stream ends; the published pictures, converted.
  std::vector<std::vector<u32>> Play() {
    std::vector<std::vector<u32>> pictures;
    // The limit of 1000 calls makes a library that never reports the end fail the test and not
    // hang it.
    for (int call = 0; call < 1000 && Call("sceMpegIsEnd", {kRecord}) == 0; ++call) {
      const u32 count = static_cast<u32>(GetBus().Read(kRecord + 8, 4));
      EXPECT_EQ(Call("sceMpegGetPicture", {kRecord, kPictureBuffer, 0}), 0u);
      // Offset 8 of the record counts pictures; if it did not move, the call delivered nothing and
      // the published picture is an old one.
      if (GetBus().Read(kRecord + 8, 4) == count) continue;
      std::vector<u32> pixels;
      u32 width, height;
      EXPECT_TRUE(NativeVideoSize(&pixels, &width, &height));
      pictures.push_back(pixels);
    }
    return pictures;
  }

  // Decodes the bare video stream with no callbacks, IPU or demultiplexer in between, and converts
  // it to pixels for comparison.
  static std::vector<std::vector<u32>> Reference(const std::vector<u8>& stream) {
    MpegVideoDecoder decoder;
    decoder.Append(stream.data(), stream.size());
    DecodedPicture picture;
    std::vector<std::vector<u32>> pictures;
    while (decoder.NextPicture(picture, true)) {
      ConvertPictureToPixels(picture, pictures.emplace_back(), true, 0xFF, false);
    }
    return pictures;
  }

  lifted::Context ctx_;
};

TEST_F(MpegLibraryTest, TheSwitchSendsEveryRoutineToTheGamesOwnCode) {
  struct Case {
    const char* value;
    bool native;
  };
  // Only "0", "off" and "false" switch the library off; an empty value, and even "no", leave it
  // on.
  const Case cases[] = {{"", true},   {"no", true},   {"1", true},
                        {"0", false}, {"off", false}, {"false", false}};
  for (const Case& c : cases) {
    setenv("PS2HOST_NATIVE_VIDEO", c.value, 1);
    EXPECT_EQ(NativeVideoEnabled(), c.native) << c.value;
    // The value changes between calls on the same bound routine, so the choice has to be made at
    // each call and not at binding.
    EXPECT_EQ(Call("sceMpegIsRefIErr", {kRecord}), c.native ? 0u : 77u) << c.value;
  }
  unsetenv("PS2HOST_NATIVE_VIDEO");
  // With the variable unset the setting decides. The override is put back to "on" below, since
  // later tests in the process need the host library.
  Settings::Override("native_video", "off");
  EXPECT_FALSE(NativeVideoEnabled());
  Settings::Override("native_video", "on");
  EXPECT_TRUE(NativeVideoEnabled());
  EXPECT_FALSE(BindMpegRoutine("sceMpegNothing", 0x1000));
  EXPECT_FALSE(BindMpegRoutine("sceMpegInit", 0));
}

TEST_F(MpegLibraryTest, CreateKeepsOneInstancePerRecordAndDeleteOfTheLastClearsThePicture) {
  // The pattern shows which fields Create clears, bytes 0 to 11 and 32 to 39 among them, and that
  // the word at 12 is left alone.
  std::memset(GetBus().Translate(kRecord, 64), 0xEE, 64);
  EXPECT_EQ(Call("sceMpegCreate", {kRecord, kWorkArea, kWorkAreaSize}), kRecord);
  EXPECT_TRUE(NativeVideoActive);
  EXPECT_EQ(GetBus().Read(kRecord, 8), 0u);
  EXPECT_EQ(GetBus().Read(kRecord + 8, 4), 0u);
  EXPECT_EQ(GetBus().Read(kRecord + 12, 4), 0xEEEEEEEEu);  // not the library's
  EXPECT_EQ(GetBus().Read(kRecord + 32, 8), 0u);
  Call("sceMpegAddCallback", {kRecord, 1, 0x1234, 5});
  // A second callback of the same type replaces the first.
  Call("sceMpegAddCallback", {kRecord, 1, 0x5678, 6});
  EXPECT_EQ(FindMpegInstance(kRecord)->callbacks.at(1).function, 0x5678u);
  // Creating on a record already in use starts over with a new instance, without the old
  // callbacks.
  Call("sceMpegCreate", {kRecord, kWorkArea, kWorkAreaSize});
  EXPECT_TRUE(FindMpegInstance(kRecord)->callbacks.empty());

  DecodedPicture picture;
  picture.width = picture.height = picture.luma_pitch = 16;
  picture.chroma_pitch = 8;
  picture.y.assign(256, 16);
  picture.cb.assign(64, 128);
  picture.cr.assign(64, 128);
  // Something must be on show, or the check after Delete would pass without any clearing.
  PublishNativeVideoPicture(picture);
  EXPECT_EQ(Call("sceMpegDelete", {kRecord}), 0u);
  EXPECT_FALSE(NativeVideoActive);
  std::vector<u32> pixels;
  u32 width, height;
  EXPECT_FALSE(NativeVideoSize(&pixels, &width, &height));
  // A record without a movie gives all ones from GetPicture, but a plain 0 from IsEnd.
  EXPECT_EQ(Call("sceMpegGetPicture", {kRecord, 0, 0}), ~u64{0});
  EXPECT_EQ(Call("sceMpegIsEnd", {kRecord}), 0u);
}

TEST_F(MpegLibraryTest, PlaysAStreamThatComesThroughTheIpuInput) {
  test::ScratchDirectory scratch;
  // The stream has B pictures, so decoding order differs from display order and the comparison
  // covers the reordering too.
  player.stream = test::EncodeWithFfmpeg(
      scratch, 176, 144, 14, {"-c:v", "mpeg2video", "-g", "6", "-bf", "2", "-q:v", "4"});
  // The game's movies end with the sequence end code, which ends the wait for data.
  player.stream.insert(player.stream.end(), {0, 0, 1, 0xB7});
  const std::vector<std::vector<u32>> expected = Reference(player.stream);
  ASSERT_EQ(expected.size(), 14u);
  test::LogCapture log;
  CreateWithCallbacks();
  player.time_stamp = 3003;
  const std::vector<std::vector<u32>> played = Play();
  EXPECT_TRUE(played == expected) << played.size() << " pictures";
  EXPECT_EQ(GetBus().Read(kRecord, 4), 176u);
  EXPECT_EQ(GetBus().Read(kRecord + 4, 4), 144u);
  EXPECT_EQ(GetBus().Read(kRecord + 8, 4), 14u);
  EXPECT_EQ(GetBus().Read(kRecord + 16, 8), 3003u);
  EXPECT_EQ(GetBus().Read(kRecord + 48, 8), 1u);
  // NeedsData zeroes $sp whenever it sends data, so this holds only if the library restores it.
  EXPECT_EQ(ctx_.gpr[sp], 0x1F0000u);
  EXPECT_GT(player.needs_data_calls, 1u);
  Call("sceMpegDelete", {kRecord});
}

// The callback claims success each time, so only the library's own limit ends the wait. Giving up
// is no error: the call returns 0 and the picture count stays 0.
TEST_F(MpegLibraryTest, ACallbackThatNeverSendsDataEndsTheWaitAfter4096Attempts) {
  CreateWithCallbacks();
  player.endless = true;
  EXPECT_EQ(Call("sceMpegGetPicture", {kRecord, 0, 0}), 0u);
  EXPECT_EQ(player.needs_data_calls, 4096u);
  EXPECT_EQ(player.background_calls, 257u);
  EXPECT_EQ(GetBus().Read(kRecord + 8, 4), 0u);
  Call("sceMpegDelete", {kRecord});
}

// The instance disappears while GetPicture is still waiting on it. The library has to notice after
// the callback returns and must not use the instance again, which is why exactly one call is
// expected.
TEST_F(MpegLibraryTest, ACallbackMayDeleteTheMovieItIsCalledFor) {
  CreateWithCallbacks();
  player.deletes = true;
  EXPECT_EQ(Call("sceMpegGetPicture", {kRecord, 0, 0}), 0u);
  EXPECT_EQ(player.needs_data_calls, 1u);
  EXPECT_EQ(FindMpegInstance(kRecord), nullptr);
  EXPECT_FALSE(NativeVideoActive);
}

TEST_F(MpegLibraryTest, DemultiplexesAProgramStreamWithItsSound) {
  test::ScratchDirectory scratch;
  const std::string movie = scratch / "movie.vob";
  test::RunTool("ffmpeg",
                {"-hide_banner", "-loglevel", "error", "-y",
                 "-f",           "lavfi",     "-i",    "testsrc2=size=176x144:rate=25",
                 "-f",           "lavfi",     "-i",    "sine=frequency=440:sample_rate=48000",
                 "-t",           "0.8",       "-c:v",  "mpeg2video",
                 "-bf",          "2",         "-c:a",  "ac3",
                 "-f",           "vob",       movie});
  // The game's movie files end with the program end code.
  std::vector<u8> program = test::ReadBytes(movie);
  program.insert(program.end(), {0, 0, 1, 0xB9});
  // Copies both streams out of the same file without encoding again, so they can be compared
  // exactly with what the demultiplexer delivers.
  test::RunTool("ffmpeg", {"-hide_banner",
                           "-loglevel",
                           "error",
                           "-y",
                           "-i",
                           movie,
                           "-map",
                           "0:v",
                           "-c",
                           "copy",
                           "-f",
                           "mpeg2video",
                           scratch / "video.m2v",
                           "-map",
                           "0:a",
                           "-c",
                           "copy",
                           "-f",
                           "ac3",
                           scratch / "sound.ac3"});
  const std::vector<std::vector<u32>> expected = Reference(test::ReadBytes(scratch / "video.m2v"));

  CreateWithCallbacks();
  Call("sceMpegAddStrCallback", {kRecord, 1, 0, kStreamCallback, 0});
  std::vector<std::vector<u32>> played;
  // A ring of 64 KiB that the pieces wrap around.
  constexpr u32 kRing = 0x600000, kRingSize = 0x10000;
  u32 at = 0;
  // 3000 does not divide 65536: the 22nd piece starts at 63000, puts 2536 bytes at the end of the
  // ring and 464 at its start.
  for (size_t offset = 0; offset < program.size(); offset += 3000) {
    const u32 size = static_cast<u32>(std::min<size_t>(3000, program.size() - offset));
    for (u32 i = 0; i < size; ++i)
      *GetBus().Translate(kRing + (at + i) % kRingSize, 1) = program[offset + i];
    EXPECT_EQ(Call("sceMpegDemuxPssRing", {kRecord, kRing + at, size, kRing, kRingSize}), size);
    at = (at + size) % kRingSize;
    const u32 count = static_cast<u32>(GetBus().Read(kRecord + 8, 4));
    // player.stream is empty in this test, so NeedsData answers 0 and a call that lacks data
    // returns without a picture.
    Call("sceMpegGetPicture", {kRecord, 0, 0});
    if (GetBus().Read(kRecord + 8, 4) != count) {
      u32 width, height;
      NativeVideoSize(&played.emplace_back(), &width, &height);
    }
  }
  EXPECT_EQ(Call("sceMpegIsEnd", {kRecord}), 1u);  // the end code was seen
  // Pictures can still be held back once the end code is seen; these extra calls fetch them.
  for (int call = 0; call < 10; ++call) {
    const u32 count = static_cast<u32>(GetBus().Read(kRecord + 8, 4));
    Call("sceMpegGetPicture", {kRecord, 0, 0});
    if (GetBus().Read(kRecord + 8, 4) == count) continue;
    u32 width, height;
    NativeVideoSize(&played.emplace_back(), &width, &height);
  }
  EXPECT_TRUE(played == expected) << played.size() << " pictures of " << expected.size();
  // The callback must get bare AC-3 data, in order and with no packet headers left in.
  EXPECT_EQ(player.sound, test::ReadBytes(scratch / "sound.ac3"));
  // A chunk may fill the work area less 64 bytes: 4160 - 64 = 4096.
  for (const u32 chunk : player.sound_chunks) EXPECT_LE(chunk, kWorkAreaSize - 64);
  Call("sceMpegDelete", {kRecord});
}

}  // namespace
}  // namespace ps2host
