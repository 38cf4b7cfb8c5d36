// What is left of the decoder under the host's. The host runs sceMpegCreate before its own; the
// others run only while it is switched off, and then make every movie end before its first picture.
#include "lifted/sdk/kernel/support.h"
#include "lifted/sdk/mpeg/streams.h"

namespace lifted {
namespace {

constexpr i32 kNoPicture = -1;

}  // namespace

i32 sceMpegInit::Body() { return 0; }

i32 sceMpegCreate::Body(Ptr<MpegRecord> mpeg, Ptr<void>, i32) {
  FillBlock(mpeg, 0, SizeOf<MpegRecord>());
  FillBlock(sdk::kMpegStreams, 0, SizeOf<sdk::MpegStreams>());
  return 0;
}

i32 sceMpegDelete::Body(Ptr<MpegRecord>) { return 1; }

i32 sceMpegReset::Body(Ptr<MpegRecord> mpeg) {
  mpeg->picture_count = 0;
  return 0;
}

i32 sceMpegAddCallback::Body(Ptr<MpegRecord>, i32, DecoderCallback, Ptr<void>) { return 0; }

i32 sceMpegSetDecodeMode::Body(Ptr<MpegRecord>, i32, i32, i32) { return 0; }

i32 sceMpegGetPicture::Body(Ptr<MpegRecord>, Ptr<void>, i32) { return kNoPicture; }

i32 sceMpegGetPictureRAW8::Body(Ptr<MpegRecord>, Ptr<void>, i32) { return kNoPicture; }

i32 sceMpegIsEnd::Body(Ptr<MpegRecord>) {
  sdk::PrintDiagnostic("The movie is skipped: native video is off");
  return 1;
}

i32 sceMpegIsRefIErr::Body(Ptr<MpegRecord>) { return 1; }

}  // namespace lifted
