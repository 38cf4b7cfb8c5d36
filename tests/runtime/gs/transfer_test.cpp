/*
 * Feeds GIF packets to a software GS and checks what its transfers leave in memory, what can be
 * read back, and which hooks it calls. GifBuilder makes the packets, GifData takes them in, and
 * Pixel or ReadBack looks at the outcome. WatchedMemory turns hook calls into strings, so that one
 * comparison covers both their ranges and their order.
 */
#include <gmock/gmock.h>

#include <numeric>

#include "base/text.h"
#include "gs_test_support.h"

namespace ps2host::gs {
namespace {

using testing::ElementsAre;
using enum TransferDirection;

// Starts at 1, so that the first bytes differ from untouched zero memory; past 255 the values wrap
// through 0.
std::vector<u8> CountingBytes(size_t count) {
  std::vector<u8> bytes(count);
  std::iota(bytes.begin(), bytes.end(), u8{1});
  return bytes;
}

// x and y count from the start of the buffer, not from the region's corner.
u32 Pixel(const Gs& model, const Region& region, u32 x, u32 y = 0) {
  return region.Buffer().Read(model.memory(), x, y);
}

TEST(Transfer, EveryFormatComesBackAsItWasSentHoweverTheDataIsCut) {
  for (const Psm psm : kAllPsms) {
    for (const size_t piece : {1, 7, 10000}) {
      Gs model;
      const Region region{300, 2, psm, 3, 5, 67, 9};
      std::vector<u8> sent = CountingBytes((67 * 9 * ValueBits(psm) + 7) / 8);
      // 603 pixels of 4 bits take 301 and a half bytes. The high half of the last byte belongs to
      // no pixel and could not come back, so it is sent as 0.
      sent.back() &= 0x0F;
      GifBuilder gif;
      gif.Transfer(kHostToLocal, {}, region).Image(sent).Transfer(kLocalToHost, region, region);
      for (size_t at = 0; at < gif.words().size(); at += piece) {
        model.GifData(3,
                      std::span(gif.words()).subspan(at, std::min(piece, gif.words().size() - at)));
      }

      const size_t quadwords = (sent.size() + 15) / 16;
      // One quadword more than was sent, filled with 0xEE. For 302 bytes the two reads deliver 1
      // and 18 quadwords, and the comparison with zero-padded data also demands that ReadBack
      // clears the spare one.
      std::vector<u8> received((quadwords + 1) * 16, 0xEE);
      EXPECT_EQ(model.ReadBack(std::span(received).first(16)), 1u);
      EXPECT_EQ(model.ReadBack(std::span(received).subspan(16)), quadwords - 1);
      sent.resize(received.size());
      EXPECT_EQ(received, sent) << "format " << static_cast<int>(psm);
      EXPECT_EQ(model.download().QuadwordsLeft(), 0u);
    }
  }
}

TEST(Transfer, ALeftOver24BitByteDoesNotReachTheNextTransfer) {
  Gs model;
  const Region region{0, 1, Psm::kCt24, 0, 0, 2, 1};
  // Two 24-bit pixels use 6 of the 16 bytes. The other 10 must be dropped, or the second run would
  // not begin again at byte 1.
  const auto gif = GifBuilder().Transfer(kHostToLocal, {}, region).Image(CountingBytes(16)).words();
  model.GifData(3, gif);
  model.GifData(3, gif);
  EXPECT_EQ(Pixel(model, region, 0), 0x030201u);
  EXPECT_EQ(Pixel(model, region, 1), 0x060504u);
  EXPECT_EQ(Pixel(model, region, 2), 0u);
}

TEST(Transfer, WrapsAt2048AndDropsWhatHasNoPlace) {
  Gs model;
  int done = 0;
  model.hooks.on_transfer_done = [&] { ++done; };
  const Region region{0, 32, Psm::kT8, 2040, 2047, 16, 2};
  GifBuilder gif;
  // Data with no transfer set up, for format 5, and for a rectangle of no width: each must leave
  // memory as in a new Gs and report no finished transfer.
  gif.Image(CountingBytes(16));
  gif.Transfer(kHostToLocal, {}, {0, 1, Psm{5}, 0, 0, 4, 1}).Image(CountingBytes(16));
  gif.Transfer(kHostToLocal, {}, {0, 1, Psm::kCt32, 0, 0, 0, 4}).Image(CountingBytes(16));
  model.GifData(3, gif.words());
  EXPECT_TRUE(SameMemory(model, Gs()));

  // Bytes 1 to 8 fill x 2040 to 2047, and 9 to 16 go on at x 0. That is one row of two, so the
  // transfer stays open.
  model.GifData(3,
                GifBuilder().Transfer(kHostToLocal, {}, region).Image(CountingBytes(16)).words());
  // Each write carries 8 pixels, so these two fill the second row, which wraps from y 2047 to 0,
  // and finish the transfer.
  model.WriteRegister(Reg::kHwReg, 0x55);
  model.WriteRegister(Reg::kHwReg, 0x66);
  EXPECT_EQ(Pixel(model, region, 2047, 2047), 8u);
  EXPECT_EQ(Pixel(model, region, 0, 2047), 9u);
  EXPECT_EQ(Pixel(model, region, 2040, 0), 0x55u);
  EXPECT_EQ(Pixel(model, region, 2040, 1), 0u);
  EXPECT_EQ(done, 1);
}

// Writes down every hook call as text.
struct WatchedMemory {
  // The hooks hold this object's address, so it must not be copied or moved once built.
  WatchedMemory() {
    model.hooks.on_memory_access = [this](u32 first, u32 end, bool write) {
      calls.push_back(Format("%s %u-%u", write ? "write" : "read", first, end));
    };
    model.hooks.on_memory_written = [this](u32 first, u32 end, std::span<const Coverage> coverage) {
      std::string blocks;
      for (const Coverage block : coverage) blocks += ".pW"[static_cast<int>(block)];
      calls.push_back(Format("%u-%u %s", first, end, blocks.c_str()));
    };
    model.hooks.on_transfer_done = [this] { calls.push_back("done"); };
  }

  std::vector<std::string> Run(const GifBuilder& gif) {
    calls.clear();
    model.GifData(3, gif.words());
    return calls;
  }

  Gs model;
  std::vector<std::string> calls;
};

TEST(Transfer, TheFrontEndLearnsWhichBlocksAnUploadCovers) {
  // No image data follows, so the calls come from setting up the transfer. In the first case x and
  // y run from 4 to 19: only the block from 8 to 15 is covered whole, the eight around it in part.
  // The last three are reported as plain writes without coverage, and the final range runs past
  // block 16384 without wrapping.
  const struct {
    Region region;
    std::string call;
  } cases[] = {
      {{64, 1, Psm::kCt32, 4, 4, 16, 16}, "64-96 pppWp.p.pp..p" + std::string(19, '.')},
      {{64, 1, Psm::kCt32, 8, 8, 16, 16}, "64-96 ...W..W..W..W" + std::string(19, '.')},
      {{0, 2, Psm::kT8, 0, 64, 128, 64}, "0-64 " + std::string(32, '.') + std::string(32, 'W')},
      {{64, 1, Psm::kT8H, 0, 0, 8, 8}, "write 64-96"},
      {{64, 1, Psm::kCt32, 60, 0, 8, 40}, "write 64-128"},
      {{16380, 1, Psm::kCt16, 0, 0, 8, 8}, "write 16380-16412"},
  };
  WatchedMemory gs;
  for (const auto& c : cases) {
    EXPECT_THAT(gs.Run(GifBuilder().Transfer(kHostToLocal, {}, c.region)), ElementsAre(c.call));
    EXPECT_EQ(gs.model.last_touch().region, c.region);
  }
}

TEST(Transfer, TheFrontEndMayTakeOverCopiesAndClutLoads) {
  WatchedMemory gs;
  gs.model.memory().words()[0] = 7;
  const Region to{64, 1, Psm::kT8H, 0, 0, 1, 1};
  GifBuilder copy;
  copy.Transfer(kLocalToLocal, {0, 1}, to);
  const auto load = [](ClutStorage csm) {
    return GifBuilder().Write(Reg::kTex0_1,
                              Tex0{.psm = Psm::kT4, .csm = csm, .cld = ClutLoad::kAlways});
  };

  // Both hooks read this variable at each call, so clearing it later hands the work back to the
  // model.
  bool handles = true;
  gs.model.hooks.on_local_copy = [&](u64, u64, u64) { return handles; };
  gs.model.hooks.on_clut_load = [&](u64, u64) { return handles; };
  EXPECT_THAT(gs.Run(copy), ElementsAre("done"));
  EXPECT_THAT(gs.Run(load(ClutStorage::kCsm1)), ElementsAre());
  EXPECT_EQ(Pixel(gs.model, to, 0), 0u);
  EXPECT_EQ((*gs.model.clut())[0], 0u);

  handles = false;
  // One pixel is copied, yet each range reported spans 32 blocks.
  EXPECT_THAT(gs.Run(copy), ElementsAre("write 64-96", "read 0-32", "done"));
  EXPECT_THAT(gs.Run(load(ClutStorage::kCsm1)), ElementsAre());
  EXPECT_THAT(gs.Run(load(ClutStorage::kCsm2)), ElementsAre("read 0-8"));
  EXPECT_EQ(Pixel(gs.model, to, 0), 7u);
  EXPECT_EQ((*gs.model.clut())[0], 7u);
  EXPECT_EQ(gs.model.counters().clut_loads, 3u);
  EXPECT_EQ(gs.model.counters().transfer_work, 2u);
}

}  // namespace
}  // namespace ps2host::gs
