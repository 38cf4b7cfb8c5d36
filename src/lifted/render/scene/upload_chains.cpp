// The small chains that load the pass's matrices into VU1 before the objects' chains run. They send
// the matrices by reference, so each kick takes what they hold then.
#include "lifted/records/camera.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/scene/chain_words.h"
#include "lifted/sdk/vu0/routines.h"

namespace lifted {

using namespace scene;

namespace {

GLOBAL(0x33E7C0, OffScreenModelMatrix, Matrix4);
GLOBAL(0x33E82C, OffScreenSubChain, Ptr<void>);
GLOBAL(0x4D6E3C, OffScreenFarthestDepth, F32);

constexpr F32 kScreenDistance = F32::FromBits(0x44200000);  // 640.0
constexpr F32 kScreenCentre = F32::FromBits(0x45000000);    // 2048.0
constexpr F32 kNearPlane = F32::FromBits(0x3F800000);       // 1.0
constexpr F32 kFarPlane = F32::FromBits(0x47800000);        // 65536.0

// Four quadwords of a matrix, by reference, to VU1 from `vu1_address` on.
void SendMatrix(PacketWriter& chain, u32 vu1_address, Ptr<Matrix4> matrix) {
  chain.Dma({DmaTagId::kCnt, 1});
  chain.Words(0, 0, 0, VifCode::Unpack(UnpackFormat::kV4_32, vu1_address, 4));
  chain.Dma({DmaTagId::kRef, 4, matrix});
}

}  // namespace

// The frame's view-to-screen matrix to VU1 0-3 and the view matrix to 0x1C-0x1F. The 16 bytes at
// the cursor are left as they are.
void BuildCameraUploadChain::Body() {
  const Ptr<u8> cursor = ModelChainCursor;
  CameraUploadChain = cursor + 16;
  PacketWriter chain(cursor + 16);
  SendMatrix(chain, kVu1PassMatrix, CameraMatrixOfFrame);
  SendMatrix(chain, kVu1ViewMatrix, SceneMatrixOfPass);
  chain.Dma({DmaTagId::kEnd});
  ModelChainCursor = cursor + 0x80;
}

// The off-screen view's fixed projection and an identity model matrix, then the view's own chain.
void BuildProjectionUploadChain::Body() {
  const F32 farthest = OffScreenFarthestDepth;
  BuildViewScreenMatrix(OffScreenProjection, kScreenDistance, 1.0f, 1.0f, kScreenCentre,
                        kScreenCentre, 0.0f, farthest, kNearPlane, kFarPlane);
  Vu0MatrixCopy(OffScreenModelMatrix, IdentityMatrix);
  const Ptr<u8> cursor = ModelChainCursor;
  const Ptr<void> sub_chain = OffScreenSubChain;
  PacketWriter chain(cursor + 16);
  SendMatrix(chain, kVu1PassMatrix, OffScreenProjection);
  SendMatrix(chain, kVu1PartMatrix, OffScreenModelMatrix);
  chain.Dma({DmaTagId::kCall, 0, sub_chain});
  chain.Dma({DmaTagId::kEnd});
  ProjectionChain = (cursor + 16).As<DmaTagRecord>();
  ModelChainCursor = cursor + 0x90;
}

}  // namespace lifted
