// Where screen F's buffers lie in slot 0 of the menu work area: the full lay-out of the screen's
// entry, and the short one of the routines that come back to the screen, which places only the
// state record, the highlight boxes and the detail widget and names the buffer of file 3106.
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/map_screen/records.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/records/menu.h"

namespace lifted {

namespace {

constexpr u32 kAlignment = 16;
constexpr u32 kStateBytes = 0x1430;
constexpr u32 kIntroModelBytes = 0x140;
constexpr u32 kTrailModelBytes = 0x5A0;
constexpr u32 kHighlightBoxBytes = 0x370;
constexpr u32 kDetailBytes = 0xE0;
constexpr u32 kNoticeImageBytes = 0x10800;
constexpr u32 kFile3106Offset = 0x900000;  // From the menu work base, outside slot 0.

// Places one buffer at the next multiple of 16 from `next`, and answers where the next may start.
template <class T>
u32 PlaceBuffer(u32 next, u32 bytes, Ptr<T>& at) {
  const u32 p = RoundUpMultiple(next, kAlignment);
  at = Ptr<T>(p);
  return p + bytes;
}

u32 PlaceState() {
  const u32 p = RoundUpMultiple(MenuWorkAreaTable[0].Load().address, kAlignment);
  SpotScreenWorkPointer = Ptr<SpotScreenWork>(p);
  return p + kStateBytes;
}

// The end of the lay-out is rounded once more, and the result dropped; then file 3106's buffer.
void FinishLayout(u32 next) {
  RoundUpMultiple(next, kAlignment);
  SpotScreenWorkPointer->file3106_buffer = MenuWorkBase.Load().As<void>(kFile3106Offset);
}

}  // namespace

void LayoutWorkAreaSlot0Full::Body() {
  u32 next = PlaceState();
  Ptr<void> at;
  for (i32 i = 0; i < kScreenFBuffersA; ++i) {
    LoopHead();
    next = PlaceBuffer(next, kScreenFBufferABytes, at);
    ScreenFBufferTableA[i] = at;
  }
  for (i32 i = 0; i < kScreenFBuffersB; ++i) {
    LoopHead();
    next = PlaceBuffer(next, kScreenFKeyedRecordBytes, at);
    SweepModels[i] = at.As<SweepModel>();
  }
  for (i32 i = 0; i < kScreenFBuffersC; ++i) {
    LoopHead();
    next = PlaceBuffer(next, kScreenFKeyedRecordBytes, at);
    BurstModels[i] = at.As<BurstModel>();
  }
  for (i32 i = 0; i < kScreenFBuffersD; ++i) {
    LoopHead();
    next = PlaceBuffer(next, kScreenFKeyedRecordBytes, at);
    GlowModels[i] = at.As<GlowModel>();
  }
  next = PlaceBuffer(next, kIntroModelBytes, at);
  IntroModelWork = at.As<IntroModel>();
  next = PlaceBuffer(next, kTrailModelBytes, at);
  TrailModelWork = at.As<TrailModel>();
  Ptr<HighlightBoxWork> boxes;
  next = PlaceBuffer(next, kHighlightBoxBytes, boxes);
  HighlightBoxWorkPointer = boxes;
  Ptr<ModelViewBRecord> detail;
  next = PlaceBuffer(next, kDetailBytes, detail);
  ModelViewBPointer = detail;
  next = PlaceBuffer(next, kNoticeImageBytes, at);
  CurrentScreenF()->notice_image_buffer = at;
  FinishLayout(next);
}

void LayoutWorkAreaSlot0::Body() {
  u32 next = PlaceState();
  Ptr<HighlightBoxWork> boxes;
  next = PlaceBuffer(next, kHighlightBoxBytes, boxes);
  HighlightBoxWorkPointer = boxes;
  Ptr<ModelViewBRecord> detail;
  next = PlaceBuffer(next, kDetailBytes, detail);
  ModelViewBPointer = detail;
  FinishLayout(next);
}

}  // namespace lifted
