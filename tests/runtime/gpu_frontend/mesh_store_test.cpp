// Native meshes kept beside the renderer: sent once, recorded in captures, sent again after a
// device loss, and the test loss that waits for enough of them.
#include <cstdio>

#include "runtime/gpu_frontend/captures.h"
#include "runtime/gpu_frontend/device_loss.h"
#include "runtime/gpu_frontend/front_end_fixture.h"

namespace ps2host::gpu_frontend {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// {vertex count, index count, four words a vertex, the indices}.
std::vector<u32> Mesh(u32 vertices, u32 indices) {
  std::vector<u32> words{vertices, indices};
  // Only the words after the two counts are filled with 7; Mesh(3, 6) has 2 + 12 + 6 = 20 words.
  words.resize(2 + 4 * vertices + indices, 7);
  return words;
}

class MeshStoreTest : public FrontEndTest {
 protected:
  // The lost flag belongs to the process and would otherwise reach the next test.
  ~MeshStoreTest() override { ps2gpu::ClearDeviceLost(); }
  // Tells from the store's count whether the mesh was taken.
  bool Upload(u64 key, const std::vector<u32>& words) {
    const size_t before = fe.meshes.uploaded();
    UploadMeshOnce(fe, key, words.data(), words.size());
    return fe.meshes.uploaded() > before;
  }
};

TEST_F(MeshStoreTest, UploadsEachWellFormedMeshOnce) {
  EXPECT_TRUE(Upload(1, Mesh(3, 6)));
  EXPECT_FALSE(Upload(1, Mesh(4, 6))) << "a key already uploaded";
  std::vector<u32> short_mesh = Mesh(3, 6);
  short_mesh.pop_back();
  EXPECT_FALSE(Upload(2, short_mesh)) << "fewer words than its counts";
  EXPECT_FALSE(Upload(3, {0})) << "no header";
  EXPECT_FALSE(Upload(4, {0xFFFFFFFF, 0xFFFFFFFF, 1, 2})) << "counts that overflow";
  // A vertex-only mesh has no header. Its ten words make two whole units of four, and the two
  // words left over are not counted.
  EXPECT_TRUE(Upload(kVertexOnlyMesh | 5, std::vector<u32>(10, 1)));
  EXPECT_THAT(gpu().Calls("UploadMesh"),
              ElementsAre("UploadMesh 1 3+6",
                          "UploadMesh " + std::to_string(kVertexOnlyMesh | 5) + " 2+0"));

  fe.gpu_instead = false;
  EXPECT_FALSE(Upload(6, Mesh(1, 0))) << "only while the GPU draws instead of the software GS";
}

TEST_F(MeshStoreTest, ACaptureRecordsTheUploadedMeshes) {
  // Stored in falling key order, so that the capture's order by key shows.
  Upload(kVertexOnlyMesh | 2, std::vector<u32>(9, 1));
  Upload(1, Mesh(1, 2));
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  WriteGpuCapture(fe, file);
  // The position after writing is the file's length. The rewind is also needed before a stream
  // that was written may be read.
  std::vector<u8> bytes(static_cast<size_t>(std::ftell(file)));
  std::rewind(file);
  ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
  std::fclose(file);

  // By key: the mesh with indices first, 8 words; then the vertex-only one with all 9 words kept.
  ASSERT_EQ(bytes.size(), (13 + 8 * 4) + (13 + 9 * 4));
  EXPECT_EQ(bytes[0], 'M');
  EXPECT_THAT(std::vector<u8>(bytes.begin() + 1, bytes.begin() + 13),
              ElementsAre(1, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0));
  const size_t second = 13 + 8 * 4;
  EXPECT_EQ(bytes[second], 'M');
  // The key is stored lowest byte first, so its top bit is in the last of its eight bytes.
  EXPECT_EQ(bytes[second + 8], 0x80) << "the key's top byte";
  EXPECT_EQ(bytes[second + 9], 9);
}

TEST_F(MeshStoreTest, TheTestLossWaitsForTwoHundredMeshesTriggersOnceAndTheMeshesComeBack) {
  DeviceLossRecovery recovery(
      [](GpuFrontEndState&, std::string&) -> std::unique_ptr<ps2gpu::GsRenderer> {
        // The loss has to be cleared here, since the flag outlives the renderer that was lost.
        ps2gpu::ClearDeviceLost();
        return std::make_unique<test::RecordingRenderer>();
      },
      [](u32) {}, false);
  recovery.LoseAtFrame(10);
  for (u64 key = 0; key < 199; ++key) Upload(key, Mesh(1, 0));
  // A marker in the call list of this renderer: it disappears once gpu() returns another one.
  gpu().calls.push_back("first renderer");
  // Frame 12 is already past the chosen frame 10, so the number of meshes alone holds the loss
  // back.
  recovery.Check(fe, 12, 0);
  EXPECT_FALSE(ps2gpu::IsDeviceLost());
  EXPECT_THAT(gpu().Calls("first"), ElementsAre("first renderer")) << "199 meshes are too few";

  Upload(199, Mesh(1, 0));
  testing::internal::CaptureStderr();
  recovery.Check(fe, 13, 0);
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              testing::HasSubstr("(200 meshes sent again)"));
  EXPECT_THAT(gpu().Calls("first"), IsEmpty());
  EXPECT_EQ(gpu().Calls("UploadMesh").size(), 200u) << "the new renderer has every mesh";
  gpu().calls.push_back("second renderer");

  // The frame and the count still meet both conditions, so a second loss would remove the marker.
  for (u64 frame = 14; frame < 20; ++frame) recovery.Check(fe, frame, 0);
  EXPECT_THAT(gpu().Calls("second"), ElementsAre("second renderer")) << "only once";
}

}  // namespace
}  // namespace ps2host::gpu_frontend
