// The decoder's pictures stay what they were, sample for sample, on the movies that it is timed on
// and on damaged copies of them. The checksums were taken from the decoder as it was before its
// fast paths; a movie that ffmpeg now encodes otherwise cannot be judged by them.
#include <gtest/gtest.h>

#include <random>

#include "support/video/streams.h"

namespace test {
namespace {

// Decodes two generated movies and compares a checksum of each picture with recorded values, then
// does the same for copies with damaged slices and for one that is cut short. The recorded values
// hold only for the very stream they were taken from, so the stream's own checksum is compared
// first and the test is skipped if it differs. Fnv serves for both the stream and the lists of
// picture checksums, which it folds into one number. The damage comes from a seeded generator, so
// the order and number of its draws are part of the expected results.
u32 Fnv(const std::vector<u32>& words) {
  u32 hash = 2166136261u;
  for (const u32 word : words) {
    // Takes the bytes from the lowest up, so 0x9dcc4a72 goes in as 72, 4a, cc, 9d whatever the
    // byte order of the machine.
    for (int shift = 0; shift < 32; shift += 8) hash = (hash ^ (word >> shift & 0xFF)) * 16777619u;
  }
  return hash;
}

u32 StreamChecksum(const std::vector<u8>& stream) {
  // Each byte of the stream becomes a whole word, so Fnv sees it followed by three zero bytes.
  // Hashing the bytes directly would give other numbers than the recorded ones.
  return Fnv(std::vector<u32>(stream.begin(), stream.end()));
}

// Overwrites `count` bytes inside slices with values of 2 or more, which make no start code and
// break none: the pictures' headers stay whole, their macroblocks do not.
std::vector<u8> DamageSlices(std::vector<u8> stream, u32 seed, u32 count) {
  std::vector<std::pair<size_t, size_t>> slices;
  // Four bytes must remain, as the code after the 00 00 01 prefix is read too.
  for (size_t at = 0; at + 4 <= stream.size(); ++at) {
    if (stream[at] != 0 || stream[at + 1] != 0 || stream[at + 2] != 1) continue;
    // An end of 0 marks a slice that is still open. The next start code of any kind closes it, so
    // a picture header after a slice stays outside the range.
    if (!slices.empty() && slices.back().second == 0) slices.back().second = at;
    const u8 code = stream[at + 3];
    // Codes 0x01 to 0xAF are slices. The range begins four bytes after the start code, which keeps
    // the start of the slice as it was.
    if (code >= 0x01 && code <= 0xAF) slices.push_back({at + 8, 0});
  }
  if (!slices.empty() && slices.back().second == 0) slices.back().second = stream.size();
  // The standard fixes the numbers of this generator, and plain remainders keep the choice the
  // same with every library, which a distribution object would not.
  std::mt19937 random(seed);
  for (u32 i = 0; i < count; ++i) {
    const auto [begin, end] = slices[random() % slices.size()];
    // A slice of four bytes or less has nothing to damage. It still uses up one turn and one draw,
    // so `count` is an upper limit.
    if (end <= begin) continue;
    // The right side of an assignment is evaluated first, so the value is drawn before the
    // position. Splitting this into two statements in the other order would change all damaged
    // copies.
    stream[begin + random() % (end - begin)] = static_cast<u8>(2 + random() % 254);
  }
  return stream;
}

struct MovieCase {
  const char* name;
  // Encodes the movie when the test runs, with the scratch directory for its files.
  std::vector<u8> (*make)(const ScratchDirectory&);
  u32 stream_checksum;
  // One checksum per picture in the order of output, so a mismatch shows which picture changed.
  std::vector<u32> pictures;
  std::vector<u32> damaged;  // the checksum of all pictures of each damaged copy
};

class ExactPicturesTest : public testing::TestWithParam<MovieCase> {};

TEST_P(ExactPicturesTest, EveryPictureOfTheMovieAndOfItsDamagedCopiesIsAsBefore) {
  const MovieCase& c = GetParam();
  ScratchDirectory scratch;
  const std::vector<u8> stream = c.make(scratch);
  if (StreamChecksum(stream) != c.stream_checksum) {
    // The message carries the new stream checksum; the picture lists belong to the old stream and
    // would have to be taken anew with it.
    GTEST_SKIP() << "ffmpeg encodes this movie otherwise now (" << StreamChecksum(stream) << ")";
  }
  EXPECT_EQ(PictureChecksums(stream), c.pictures);
  std::vector<u32> damaged;
  for (u32 seed = 1; seed <= 6; ++seed) {
    // The damage doubles with each seed, from 4 << 1 = 8 bytes to 4 << 6 = 256, so both light and
    // heavy damage are covered.
    damaged.push_back(Fnv(PictureChecksums(DamageSlices(stream, seed, 4 << seed))));
  }
  // Cut inside a picture.
  damaged.push_back(Fnv(PictureChecksums({stream.begin(), stream.begin() + stream.size() / 3})));
  // Seven values in a fixed order: seeds 1 to 6, then the copy cut to a third.
  EXPECT_EQ(damaged, c.damaged);
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Movies, ExactPicturesTest,
    testing::Values(
        MovieCase{
            "interlaced",
            InterlacedMovie,
            3043640101u,
            {
                0x9dcc4a72, 0x18a016c6, 0x468b0f4e, 0x47b078d9, 0x45dcdc63, 0x93506a63, 0x2f9ce525,
                0x84aa2586, 0xdea9009c, 0x6a932f4b, 0xf10661ac, 0x6ada6daa, 0x8b3eaaf7, 0xbf36e698,
                0x7950ca3c, 0x10c75bc6, 0x782ba8c6, 0xd73f04a7, 0x4aed167c, 0x40060b94, 0xdf080560,
                0xe2872133, 0xfc556905, 0xef38af6b, 0x2c116c42, 0x9bf81731, 0x89f02d9b, 0x115a883e,
                0x10e36bae, 0x4949e08f, 0xc4e9b6cd, 0xef71b393, 0x4100c610, 0xc18eff9e, 0x0336f6a9,
                0x7f5e6041, 0x54e0a7a8, 0x431c6f95, 0x7dcb66ae, 0x20c67b1b, 0xce16ea45, 0x87b93195,
                0xc671a6ea, 0x5237e7b8, 0xe369e1cd, 0x3829a1d2, 0x1eda937d, 0x715d3f06, 0xaae76b24,
                0xd827f6a4, 0xdc89d565, 0x126b3cfe, 0x3f7b47cb, 0xc3f5ead6, 0x0501e8b8, 0x1436ec6e,
                0x3c923d5b, 0x8d630839, 0xc4a399df, 0xfe870c76, 0xf6f12af8, 0x84ef94ff, 0x505b414f,
                0x13a37c55, 0x2651f585, 0x10a82090, 0x190136a2, 0x16545989, 0x63ab8ba5, 0x73523921,
                0x0ec47e27, 0xc00fe7ea, 0x09c54b6c, 0x25b37625, 0xe8794046, 0x104afc76, 0xb09f3227,
                0x2b3bf6d5, 0xe9ebdb04, 0x6e059f69, 0xccb17a33, 0x403d1f76, 0x4dc1f6b8, 0xc545f18a,
                0x86f995fa, 0xb3f10384, 0x83b5b748, 0xf926aafa, 0xfddfc203, 0x696d3bae, 0xbd71368e,
                0x733c1744, 0x86cb1f8c, 0x76bef6b8, 0xf765aaa8, 0xd862b248, 0x056dd0d2, 0x9f508001,
                0x5b85a912, 0x7ae365c4, 0x0c1a4383, 0x8facad8e, 0x0b3c7f74, 0x84f92700, 0xcbfe10b7,
                0x20baae7a, 0x641d50e5, 0x1394b4d6, 0x9417c6ad, 0xd1d4ff78, 0x46d31070, 0x5941df9d,
                0xcc86ac23, 0x604e6d42, 0xd110ae31, 0x5e265f9d, 0x82debda8, 0x91bee785, 0x583edbb0,
                0xdd30fba2, 0x69b6052c, 0xb50513f4, 0xe31f8c5c, 0x0e03fb0d, 0xf8d544ae, 0xecc8bbbd,
                0xb7c9851b, 0xc3062e9b, 0x75204908, 0xfa1c22a5, 0xe42f5d07, 0xf5958036, 0x9c9a28c3,
                0x9ac59f86, 0xb580f297, 0x2c8edd95, 0xe1dba3cb, 0xce969107, 0xb80a1051, 0x2f5534da,
                0x1ca6d6ec, 0x7fd3b89b, 0x6e03b13b, 0x484e9daf, 0x1c8cfdfc, 0x83b2efd7, 0xcfb42880,
                0x498234de, 0xb83ddf0b, 0x9513b908,
            },
            {
                0x0a8ebad1,
                0x4565572f,
                0xca536fc1,
                0xfd376d14,
                0xa708d6ef,
                0xa3033866,
                0x4ee6dc33,
            }},
        MovieCase{
            "progressive",
            ProgressiveMovie,
            2748123763u,
            {
                0x5e9429ff, 0x9c2364aa, 0xb9675511, 0xe9c09c49, 0x32c8eb2f, 0x4c42485e, 0x1b7d2472,
                0xfe62f710, 0xaca83380, 0xb2f8ac47, 0xeba61f75, 0x261ca516, 0x2774d3dc, 0xab1fa0d0,
                0x7fcf9de5, 0x54c3d398, 0xded4cf84, 0x3e2e2aef, 0xdccc7d34, 0x10345ada, 0x6a99bfe0,
                0xc50ab4b4, 0xa0af385f, 0x5fbbb8f7, 0x04d9b288, 0x7bfcd7fc, 0x27a3b53a, 0xbacf0b46,
                0xd19a6971, 0xcdd616a7, 0x0e04c754, 0x4803d1b8, 0xa2d3c2dd, 0x8cc0cb85, 0x9948825f,
                0xb4e38b85, 0x75129733, 0xa47364eb, 0x90f7fa75, 0x104f00e6, 0xc5268d66, 0x79e6e178,
                0x66bdd3f5, 0xd9054651, 0xdd2e5220, 0x84cb3842, 0x58e6651b, 0xb32366ae, 0x590e196a,
                0x128bd4af, 0xda0940c8, 0x258c3f01, 0x52f73edc, 0xb2e5980c, 0xb1591581, 0x0417a2d6,
                0x4490084d, 0x67bd76cc, 0xbc8d73d0, 0x7b683cc5, 0x2e296e26, 0x5c241df8, 0x21b3af5a,
                0x8c4fbb3e, 0x28f587a3, 0x44d1579f, 0x25221867, 0xc6058de3, 0x60e96acb, 0x0aae7801,
                0x83646d98, 0xf1abd087, 0xdb07ef69, 0x20515032, 0x9da13748, 0x16552952, 0x8fb47f31,
                0x87ee731d, 0xe3cc6749, 0x1d1b1541, 0x2e4b5fa2, 0x5aeeb56c, 0xaaceeb90, 0x0c6df267,
                0xc1e49e94, 0xdc9bc67c, 0x15ffa714, 0xa3e4606a, 0x368d6f86, 0xf3b7d81d, 0x5e4dea21,
                0xe42116a1, 0xf26b27f7, 0x08807edc, 0x0a4a0cf2, 0xd0a3a98a, 0x2f34d656, 0x7871840c,
                0xedda4514, 0x42e25efb, 0xf1dffb55, 0xde545271, 0x3a9f3bf6, 0x3e932fec, 0xbcfbe304,
                0xb13a1a68, 0x890fd700, 0x33ea8318, 0x46417d31, 0x707fb7ef, 0xc204fcc1, 0x6e17e524,
                0x6fbfcc70, 0xb7214ebb, 0xb598ac89, 0x707f2d78, 0xd20277e4, 0x0cdfce30, 0x6843d8c2,
                0x63ce9d3c, 0x67ff61a7, 0x08720d30, 0x292e1f63, 0x83b3cbf9, 0x0f6ba096, 0xe8ee18fa,
                0x0b151108, 0xd675764a, 0x5a536234, 0xbc1426e2, 0x523cf611, 0x8e7b103e, 0x0dfa2feb,
                0x13142f4b, 0xd88b3958, 0xe094e905, 0x3db06864, 0x600c80a7, 0x3a3601e8, 0x4da9e263,
                0xf028e3bd, 0xd093c0c1, 0xa63cf801, 0xe49ad3c4, 0xf52501ba, 0xcd0a7ac5, 0x8d5ac509,
                0xb0b6c49c, 0x6f89f155, 0xb4b1b373,
            },
            {
                0xd925ab36,
                0xf03a75a5,
                0xb22d23e6,
                0x596c3655,
                0xe2fbfa52,
                0xf98f5c27,
                0x4fe43116,
            }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace test
