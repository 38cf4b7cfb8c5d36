// Resets, and the waits for the vertical blank and for the transfer paths.
#include "lifted/sdk/dma/routines.h"
#include "lifted/sdk/dma/transfers.h"
#include "lifted/sdk/gs/common.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {

using namespace sdk;

// The VIF codes that give VIF1 its default cycle, mask and buffers.
GLOBAL(0x4C4EC0, Vif1StartCodes, Quadword[2]);

namespace {

// Something that can be busy: its name for the message when a wait gives up, its bit in the mask
// that polling returns, and its test.
struct Path {
  const char* name;
  i32 busy_bit;
  bool (*busy)();
};

constexpr u32 kVif1Activity = 0x1F000003;  // FQC and VPS
constexpr u32 kGifActivePath = 0xC00;      // APATH

// The wait goes through these in order, so the DMA channels come before the units that they feed.
// A unit tested first could look idle while its channel still had data for it.
constexpr Path kPaths[] = {
    {"DMA channel 1", 0x01, [] { return hw::Vif1Channel->Busy(); }},
    {"DMA channel 2", 0x02, [] { return hw::GifChannel->Busy(); }},
    {"VIF1", 0x04, [] { return (hw::Vif1->stat & kVif1Activity) != 0; }},
    {"the GIF", 0x10, [] { return (hw::GifStatus & kGifActivePath) != 0; }},
};

}  // namespace

// Has to run before environments are built, since their layout depends on the mode recorded here.
// kGsFullReset is 0, so it is a `reset` of 0 that resets the GS and masks its interrupts.
void GsInitDisplayMode::Body(i32 reset, i32 interlaced, i32 standard, i32 frame_mode) {
  constexpr u64 kAllInterruptsMasked = 0xFF00;
  GsCurrentMode->interlaced = static_cast<i16>(interlaced);
  GsCurrentMode->standard = static_cast<i16>(standard);
  GsCurrentMode->frame_mode = Short(frame_mode) != 0;
  if (Short(reset) == kGsFullReset) {
    hw::Gs->csr = kCsrReset;
    KernelCall(kServiceGsPutImr, kAllInterruptsMasked);
  }
  KernelCall(kServiceSetGsCrt, interlaced, standard, frame_mode);
}

void GsResetPaths::Body() {
  constexpr u32 kReset = 1, kIgnoreTagErrors = 2;
  hw::Vif1->fbrst = kReset;
  hw::Vif1->err = kIgnoreTagErrors;
  Vu1Reset();
  // The codes must follow the reset, which would discard whatever the FIFO held.
  for (i32 i = 0; i < Vif1StartCodes.kCount; ++i) WriteVif1Fifo(LoadQuad(Vif1StartCodes[i]));
  hw::GifControl = kReset;
}

// Returns the field that follows; always 1 without interlacing.
i32 GsWaitVerticalBlank::Body(i32) {
  constexpr u32 kBlankBegan = 1 << 2;
  // Writing a 1 clears the bit. A blank that began before this call therefore does not count, and
  // the loop waits for the next one.
  hw::InterruptStatus = kBlankBegan;
  while ((hw::InterruptStatus & kBlankBegan) == 0) LoopHead(kBlankPollPc);
  hw::InterruptStatus = kBlankBegan;
  return GsCurrentMode->interlaced != kGsInterlaced || (hw::Gs->csr & kCsrField) != 0;
}

i32 sceGsSyncPath::Body(i32 mode, i32) {
  // Every mode but 0 polls. If channel 2 and the GIF are busy, the mask is 0x02 | 0x10 = 0x12.
  if (mode != kGsWait) {
    i32 busy = 0;
    for (const Path& path : kPaths) busy |= path.busy() ? path.busy_bit : 0;
    return busy;
  }
  // One budget of polls covers all four waits together.
  Patience patience("sceGsSyncPath");
  for (const Path& path : kPaths) {
    if (!patience.Until(path.name, [&] { return !path.busy(); })) return kTimedOut;
  }
  return 0;
}

}  // namespace lifted
