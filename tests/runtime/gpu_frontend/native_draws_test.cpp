// Native mesh records: uploads and drops, draws by key through the translation, the reasons a draw
// declines, run records, and the CPU's drawing of standalone records.
#include <bit>
#include <cstdlib>
#include <deque>
#include <functional>

#include "platform/environment.h"
#include "runtime/gpu_frontend/draws/draw_translation.h"
#include "runtime/gpu_frontend/front_end_fixture.h"
#include "runtime/gpu_frontend/meshes/native_draws.h"

namespace ps2host::gpu_frontend {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Flags in a record's first word. kUpload says that the mesh's words follow the record, and
// kSubset that an index list does.
constexpr u32 kUpload = 0x1, kDrop = 0x2, kStandalone = 0x4, kSubset = 0x8;
// The kind of record; kRw contains the bit of kCharacters, so the two cannot be told apart by that
// bit alone.
constexpr u32 kCharacters = 0x100, kRw = 0x300, kRun = 0x800;
// Keys with this bit belong to the class records' meshes, keys without it to the rooms'.
constexpr u64 kClassKey = u64{1} << 63;

u32 F(float value) { return std::bit_cast<u32>(value); }

// Words 5 to 200 are the floats 5.0 to 200.0, so that each parameter shows where it came from.
std::vector<u32> RoomRecord(u32 flags, u64 key) {
  std::vector<u32> words(201);
  words[0] = flags;
  words[1] = static_cast<u32>(key);
  words[2] = static_cast<u32>(key >> 32);
  words[3] = words[4] = ~0u;
  for (u32 i = 5; i < 201; ++i) words[i] = F(static_cast<float>(i));
  return words;
}

// {V, I, 16 words for each vertex, the indices}.
std::vector<u32> RoomMesh(u32 vertices, std::vector<u32> indices) {
  // The first count is in units of four words, so one vertex counts as 4.
  std::vector<u32> mesh{4 * vertices, static_cast<u32>(indices.size())};
  mesh.resize(2 + 16 * vertices, F(1.0f));
  mesh.insert(mesh.end(), indices.begin(), indices.end());
  return mesh;
}

// Builds a seven-word header, the parameter vectors with each float equal to its own position, and
// the indices. Only an upload adds the mesh, led by its number of four-word units.
std::vector<u32> ClassRecord(u32 flags, u64 key, u32 vectors, std::vector<u32> indices,
                             u32 mesh_units) {
  std::vector<u32> words{
      flags,   static_cast<u32>(key),           static_cast<u32>(key >> 32), ~0u, ~0u,
      vectors, static_cast<u32>(indices.size())};
  for (u32 i = 0; i < 4 * vectors; ++i) words.push_back(F(static_cast<float>(i)));
  words.insert(words.end(), indices.begin(), indices.end());
  if ((flags & kUpload) != 0) {
    words.push_back(mesh_units);
    words.resize(words.size() + 4 * mesh_units, F(1.0f));
  }
  return words;
}

class NativeDrawsTest : public FrontEndTest {
 protected:
  // Sends the words through DrawNativeCall with the fixture's context; false means that the draw
  // is left to its packet. The offsets differ in x and y so that a swap would show.
  bool Native(const std::vector<u32>& words) {
    records_.push_back(words);
    gs::NativeCall call;
    call.prim = gs::Prim{.type = gs::PrimType::kTriangle}.Encode();
    call.context = &context;
    call.generation = generation;
    call.words = records_.back();
    call.ofx = 0x8000;
    call.ofy = 0x8100;
    return DrawNativeCall(fe, call);
  }

  // The record's stderr, and whether it drew.
  std::pair<bool, std::string> NativeLogged(const std::vector<u32>& words) {
    testing::internal::CaptureStderr();
    const bool drawn = Native(words);
    return {drawn, testing::internal::GetCapturedStderr()};
  }

  // Uploads a mesh of three vertices without drawing it: the renderer refuses mesh draws
  // meanwhile, so the record is declined after its upload. The decline's message is swallowed, so
  // that it does not mix with what a test reads.
  void HoldRoomMesh(u64 key) {
    std::vector<u32> words = RoomRecord(kUpload, key);
    const std::vector<u32> mesh = RoomMesh(3, {0, 1, 2});
    words.insert(words.end(), mesh.begin(), mesh.end());
    gpu().can_draw_mesh = false;
    testing::internal::CaptureStderr();
    Native(words);
    testing::internal::GetCapturedStderr();
    gpu().can_draw_mesh = true;
  }

  // A deque leaves its elements in place as it grows, so words seen through an earlier call stay
  // valid.
  std::deque<std::vector<u32>> records_;
};

TEST_F(NativeDrawsTest, ARoomRecordUploadsOnceAndDrawsByKeyWithItsParameters) {
  std::vector<u32> words = RoomRecord(kUpload, 5);
  const std::vector<u32> first = RoomMesh(1, {0, 0, 0});
  words.insert(words.end(), first.begin(), first.end());
  EXPECT_TRUE(Native(words));
  EXPECT_THAT(gpu().Calls("UploadMesh"), ElementsAre("UploadMesh 5 4+3"));
  ASSERT_EQ(gpu().mesh_draws.size(), 1u);
  const test::RecordedMeshDraw& draw = gpu().mesh_draws[0];
  EXPECT_EQ(draw.key, 5u);
  EXPECT_TRUE(draw.own_indices);
  const std::vector<float>& p = draw.parameters;
  ASSERT_EQ(p.size(), 200u);
  EXPECT_EQ(p[0], 5.0f);
  EXPECT_EQ(p[123], 128.0f);
  // Four values are put in after the first 124 parameters: the offset in x and y, then 1 and 0.
  // Words 5 to 128 come before them and words 129 to 200 after, which makes 124 + 4 + 72 = 200.
  EXPECT_EQ(p[124], 32768.0f) << "the drawing offset";
  EXPECT_EQ(p[125], 33024.0f);
  EXPECT_EQ(p[126], 1.0f);
  EXPECT_EQ(p[127], 0.0f);
  EXPECT_EQ(p[128], 129.0f);
  EXPECT_EQ(p[199], 200.0f);
  EXPECT_EQ(fe.native.drawn, 1u);

  // Another upload of the key replaces the CPU's copy but sends nothing.
  words = RoomRecord(kUpload, 5);
  // Two vertices instead of one, so that the old and the new copy can be told apart.
  const std::vector<u32> second = RoomMesh(2, {0, 1, 0});
  words.insert(words.end(), second.begin(), second.end());
  EXPECT_TRUE(Native(words));
  EXPECT_EQ(gpu().Calls("UploadMesh").size(), 1u);
  ASSERT_NE(fe.meshes.Find(5), nullptr);
  EXPECT_EQ(*fe.meshes.Find(5), second);

  std::vector<u32> short_record = RoomRecord(0, 5);
  // 200 words are one too few for a room record, and it is refused before either count is raised.
  short_record.pop_back();
  EXPECT_FALSE(Native(short_record));
  EXPECT_EQ(fe.native.drawn + fe.native.left_to_packets, 2u) << "a short record is not counted";
}

TEST_F(NativeDrawsTest, ARoomRecordsOwnIndexListIsDrawnAndAnEmptyOneDrawsNothing) {
  HoldRoomMesh(5);
  std::vector<u32> words = RoomRecord(kSubset, 5);
  // The list is its length, 2, and then the indices 7 and 9, which replace the mesh's own.
  words.insert(words.end(), {2, 7, 9});
  EXPECT_TRUE(Native(words));
  ASSERT_EQ(gpu().mesh_draws.size(), 1u);
  EXPECT_THAT(gpu().mesh_draws[0].indices, ElementsAre(7, 9));
  EXPECT_FALSE(gpu().mesh_draws[0].own_indices);

  words = RoomRecord(kSubset, 5);
  words.push_back(0);
  // An empty list still counts as handled: false would have the packet draw what the record left
  // out.
  EXPECT_TRUE(Native(words));
  EXPECT_EQ(gpu().mesh_draws.size(), 1u);
}

TEST_F(NativeDrawsTest, ADropForgetsOnlyItsOwnClass) {
  HoldRoomMesh(1);
  // Stored directly with a class key, so the room's drop has something of the other class to
  // spare.
  fe.meshes.UploadOnce(gpu(), kClassKey | 2, std::vector<u32>(8, 0));
  Native(RoomRecord(kDrop, 1));
  EXPECT_THAT(gpu().Calls("DropMesh"), ElementsAre("DropMesh 1"));
  EXPECT_EQ(fe.meshes.Find(1), nullptr);
  EXPECT_NE(fe.meshes.Find(kClassKey | 2), nullptr);
  EXPECT_TRUE(fe.meshes.IsUploaded(kClassKey | 2));
}

TEST_F(NativeDrawsTest, ADeclinedDrawIsLeftToItsPacketWithItsReason) {
  struct Case {
    const char* reason;
    std::function<void()> set_up;
  };
  const Case cases[] = {
      {"its Z clamped below 24 bits",
       [this] {
         context.zbuf = gs::Zbuf{.zbp = 0x100, .psm = gs::Psm::kZ16, .zmsk = true}.Encode();
       }},
      {"its mesh not held", [this] { fe.meshes.DropClass(gpu(), false); }},
      {"not drawable so (feedback, the shader's blending, two passes or a sprite)",
       [this] { gpu().can_draw_mesh = false; }},
      {"its target wider than a picture",
       [this] { context.frame = gs::Frame{.fbp = 0, .fbw = 20}.Encode(); }},
  };
  for (const Case& c : cases) {
    // Held again for every case, because the second one drops the rooms' meshes.
    HoldRoomMesh(3);
    const gs::ContextRegisters saved = context;
    c.set_up();
    // Read after HoldRoomMesh, whose own record is declined as well.
    const u64 left = fe.native.left_to_packets;
    const auto [drawn, log] = NativeLogged(RoomRecord(0, 3));
    EXPECT_FALSE(drawn) << c.reason;
    EXPECT_EQ(fe.native.left_to_packets, left + 1) << c.reason;
    EXPECT_THAT(log, HasSubstr(std::string("[gpu] native draw declined (room): ") + c.reason))
        << c.reason;
    EXPECT_THAT(gpu().mesh_draws, IsEmpty()) << c.reason;
    context = saved;
    gpu().can_draw_mesh = true;
    // Otherwise the next case could reuse the draw that this one left and not reach its own
    // reason.
    fe.last_draw.Clear();
  }
}

TEST_F(NativeDrawsTest, TheFastPathDeclinesWhatTheCachedDrawClampsAndDrawsTheRest) {
  HoldRoomMesh(3);
  context.zbuf = gs::Zbuf{.zbp = 0x100, .psm = gs::Psm::kZ16, .zmsk = true}.Encode();
  // An ordinary draw fills last_draw with these registers; the native record after it has the same
  // generation and reuses that work, as "(fast)" in the message shows.
  TranslateDraw(fe, Call({.type = gs::PrimType::kTriangle}, {At(0, 0), At(8, 0), At(0, 500)}), 0);
  ASSERT_TRUE(fe.last_draw.valid);
  const auto [drawn, log] = NativeLogged(RoomRecord(0, 3));
  EXPECT_FALSE(drawn);
  EXPECT_THAT(log, HasSubstr("its Z clamped below 24 bits (fast)"));

  context.zbuf = gs::Zbuf{.zbp = 0x100, .zmsk = true}.Encode();
  // Without a new generation the changed Z format would go unnoticed and the cached draw would
  // still decline.
  ++generation;
  TranslateDraw(fe, Call({.type = gs::PrimType::kTriangle}, {At(0, 0), At(8, 0), At(0, 500)}), 0);
  // Counted after the ordinary draw, so that only what the native record adds is compared.
  const size_t draws = gpu().draws.size();
  EXPECT_TRUE(Native(RoomRecord(0, 3)));
  EXPECT_EQ(gpu().mesh_draws.size(), 1u);
  EXPECT_EQ(gpu().draws.size(), draws) << "the covering triangle itself is never drawn";
}

TEST_F(NativeDrawsTest, OnlyTheFirstTwentyFourDeclinesArePrinted) {
  testing::internal::CaptureStderr();
  // No mesh was uploaded with key 9, so every record declines; the count goes on to 25 after the
  // printing has stopped at 24.
  for (int i = 0; i < 25; ++i) Native(RoomRecord(0, 9));
  const std::string log = testing::internal::GetCapturedStderr();
  size_t lines = 0;
  for (size_t at = log.find("declined"); at != std::string::npos; at = log.find("declined", at + 1))
    ++lines;
  EXPECT_EQ(lines, 24u);
  EXPECT_EQ(fe.native.left_to_packets, 25u);
}

TEST_F(NativeDrawsTest, UnderTheDeclineSwitchEveryRecordIsLeftToItsPacketSilently) {
  fe.switches.native_decline = true;
  HoldRoomMesh(3);
  const auto [drawn, log] = NativeLogged(RoomRecord(0, 3));
  EXPECT_FALSE(drawn);
  EXPECT_THAT(log, IsEmpty());
  EXPECT_THAT(gpu().mesh_draws, IsEmpty());
}

TEST_F(NativeDrawsTest, ClassRecordsDrawWithTheirOffsetInsideTheirOwnBlock) {
  // 26 vectors are 104 floats, and the offset overwrites floats 100 and 101, the start of the last
  // vector. The 25 after the indices is the mesh's size in units, unrelated to that.
  EXPECT_TRUE(Native(ClassRecord(kCharacters | kUpload, kClassKey | 7, 26, {2, 3, 4}, 25)));
  EXPECT_THAT(gpu().Calls("UploadMesh"),
              ElementsAre("UploadMesh " + std::to_string(kClassKey | 7) + " 25+0"));
  ASSERT_EQ(gpu().mesh_draws.size(), 1u);
  const test::RecordedMeshDraw& draw = gpu().mesh_draws[0];
  EXPECT_EQ(draw.kind, ps2gpu::MeshKind::kCharacters);
  ASSERT_EQ(draw.parameters.size(), 104u);
  EXPECT_EQ(draw.parameters[99], 99.0f);
  EXPECT_EQ(draw.parameters[100], 32768.0f);
  EXPECT_EQ(draw.parameters[101], 33024.0f);
  EXPECT_THAT(draw.indices, ElementsAre(2, 3, 4));

  fe.meshes.UploadOnce(gpu(), kClassKey | 8, std::vector<u32>(8, 0));
  // This kind has the offset at the very start: with one vector, floats 0 and 1 are replaced while
  // 2 and 3 stay.
  EXPECT_TRUE(Native(ClassRecord(kRw, kClassKey | 8, 1, {0, 1, 2}, 0)));
  ASSERT_EQ(gpu().mesh_draws.size(), 2u);
  EXPECT_EQ(gpu().mesh_draws[1].kind, ps2gpu::MeshKind::kWorld);
  EXPECT_THAT(gpu().mesh_draws[1].parameters, ElementsAre(32768.0f, 33024.0f, 2.0f, 3.0f));

  // A block too small for the offset, or too large for the renderer's.
  for (const u32 vectors : {25u, 1069u}) {
    const auto [drawn, log] =
        NativeLogged(ClassRecord(kCharacters, kClassKey | 7, vectors, {2, 3, 4}, 0));
    EXPECT_FALSE(drawn) << vectors;
    EXPECT_THAT(log, HasSubstr("the characters' declined")) << vectors;
  }
  EXPECT_EQ(gpu().mesh_draws.size(), 2u);
}

TEST_F(NativeDrawsTest, ARunRecordDrawsItsReadyVertices) {
  // Word 5 is the number of vertices in a draw and word 6 the number of draws, so 3 x 2 vertices
  // of eight words follow.
  std::vector<u32> words{kRun, 0, 0, ~0u, ~0u, 3, 2};
  const float corners[6][2] = {{10, 10}, {20, 10}, {10, 20}, {30, 30}, {40, 30}, {30, 40}};
  for (const auto& c : corners)
    words.insert(words.end(), {F(c[0]), F(c[1]), 0x1234, 0x80402010, F(0), F(0), F(1), 7});
  EXPECT_TRUE(Native(words));
  size_t vertices = 0;
  for (const test::RecordedDraw& d : gpu().draws) vertices += d.vertices.size();
  EXPECT_EQ(vertices, 6u);
  ASSERT_FALSE(gpu().draws.empty());
  const ps2gpu::DrawVertex& v = gpu().draws[0].vertices[0];
  EXPECT_EQ(v.x, 10.0f);
  EXPECT_EQ(v.z, 0x1234u);
  EXPECT_EQ(v.rgba, 0x80402010u);

  words[5] = 4;
  EXPECT_FALSE(Native(words)) << "four vertices a draw";
  // Put back so that the missing last word is the only reason left to refuse the record.
  words[5] = 3;
  words.pop_back();
  EXPECT_FALSE(Native(words)) << "too few words";
}

TEST_F(NativeDrawsTest, AStandaloneRecordUnderTheFallbackIsDrawnFromTheCpusCopy) {
  fe.switches.native_fallback = true;
  // A standalone record has no packet behind it, so when the fallback refuses the native draw it
  // has to be drawn here or not at all.
  std::vector<u32> words = RoomRecord(kUpload | kStandalone, 4);
  std::vector<u32> mesh = RoomMesh(3, {0, 1, 2});
  words.insert(words.end(), mesh.begin(), mesh.end());
  // The two ready vertices and the transformed third lie on the screen.
  for (const u32 at : {129u, 141u}) {
    words[at + 2] = F(1.0f);
    // Positions are in sixteenths and include the offset: (0x8000 + 160 - 0x8000) / 16 = 10 for
    // the first vertex and 100 for the second. Both have y 10 from the offset 0x8100.
    words[at + 8] = 0x8000 + 16 * (at == 129 ? 10 : 100);
    words[at + 9] = 0x8100 + 16 * 10;
  }
  const auto [drawn, log] = NativeLogged(words);
  EXPECT_TRUE(drawn);
  EXPECT_THAT(
      log, HasSubstr("[gpu] native draws: 1 declined with no packet, drawn from the CPU's copy"));
  EXPECT_THAT(gpu().mesh_draws, IsEmpty());
  ASSERT_EQ(gpu().draws.size(), 1u);
  EXPECT_EQ(gpu().draws[0].vertices[0].x, 10.0f);
  EXPECT_EQ(gpu().draws[0].vertices[1].x, 100.0f);

  // It still returns true, since there is no packet to leave it to, and it is counted as drawn
  // although nothing reaches the renderer.
  EXPECT_TRUE(Native(RoomRecord(kStandalone, 77))) << "no copy to draw from";
  EXPECT_EQ(fe.native.drawn, 2u);
}

TEST_F(NativeDrawsTest, NativeDrawsAreAllowedOnlyWithMeshesAndTheSettingOn) {
  ApplyNativeDrawSetting(fe);
  EXPECT_FALSE(NativeDrawsAllowed()) << "the renderer has no native meshes";
  fe.native.has_native_meshes = true;
  ApplyNativeDrawSetting(fe);
  EXPECT_TRUE(NativeDrawsAllowed());
  platform::SetEnv("PS2HOST_NATIVE_DRAW", "0");
  ApplyNativeDrawSetting(fe);
  EXPECT_FALSE(NativeDrawsAllowed());
  platform::SetEnv("PS2HOST_NATIVE_DRAW", "1");
  // The split setting forbids native draws even while their own switch says 1.
  platform::SetEnv("PS2HOST_GS_SPLIT", "1");
  ApplyNativeDrawSetting(fe);
  EXPECT_FALSE(NativeDrawsAllowed());
  // The environment outlives the test, so both variables are removed again.
  platform::UnsetEnv("PS2HOST_NATIVE_DRAW");
  platform::UnsetEnv("PS2HOST_GS_SPLIT");
}

}  // namespace
}  // namespace ps2host::gpu_frontend
