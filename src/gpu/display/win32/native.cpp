/*
 * Follows the vertical blanks of the screen that a window is on, and connects the window to the
 * drag handling. Attaching looks up the DXGI output on the caller's thread, then passes it to a
 * detached thread that waits for one blank after another and adds their times to a shared watch.
 * That thread shares ownership of the watch and runs until the watch is stopped or the output
 * cannot wait at all.
 */
#include "gpu/display/native.h"

#include <thread>
#include <utility>

#include "base/clock.h"
#include "gpu/display/sdl/vblank_watch.h"
#include "gpu/display/win32/window_drag.h"
#include "gpu/display/win32/windows_api.h"
#include "platform/scheduling.h"

namespace ps2gpu {
namespace {

// At 60 Hz, 256 rounds take about 4.3 s, so a move to another monitor can go unnoticed for that
// long.
constexpr u32 kRoundsPerMonitorCheck = 256;
constexpr int kRetryMs = 250;

// A screen that is switched off lets the wait return at once.
constexpr u64 kShortestBlankIntervalNs = ps2host::kNsPerMs;
constexpr int kMostQuickReturns = 8;
constexpr int kQuickReturnPauseMs = 50;

// Null when DXGI fails or no output has this monitor. A new factory for each search also sees
// adapters that came after the last one was made.
ComPtr<IDXGIOutput> FindOutput(HMONITOR monitor) {
  ComPtr<IDXGIFactory1> factory;
  if (FAILED(CreateDXGIFactory1(IID_PPV_ARGS(factory.GetAddressOf())))) return nullptr;
  ComPtr<IDXGIAdapter1> adapter;
  for (UINT a = 0; SUCCEEDED(factory->EnumAdapters1(a, adapter.ReleaseAndGetAddressOf())); ++a) {
    ComPtr<IDXGIOutput> output;
    for (UINT o = 0; SUCCEEDED(adapter->EnumOutputs(o, output.ReleaseAndGetAddressOf())); ++o) {
      DXGI_OUTPUT_DESC description;
      if (SUCCEEDED(output->GetDesc(&description)) && description.Monitor == monitor) return output;
    }
  }
  return nullptr;
}

// Detached, because a wait for a blank cannot be cancelled.
void WatchBlanks(HWND window, HMONITOR monitor, ComPtr<IDXGIOutput> output,
                 std::shared_ptr<VblankWatch> watch) {
  platform::SetThisThreadPriority(platform::ThreadPriority::kHighest);
  u64 previous_ns = 0;
  int quick_returns = 0;
  for (u32 round = 1; !watch->stopped(); ++round) {
    if (!output || round % kRoundsPerMonitorCheck == 0) {
      const HMONITOR current = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
      // The exchange runs first, so the search below already uses the current monitor. The watch
      // is reset because blanks of the former screen say nothing about the next one.
      if (std::exchange(monitor, current) != current || !output) {
        output = FindOutput(monitor);
        watch->Reset();
      }
    }

    const HRESULT result = output ? output->WaitForVBlank() : E_FAIL;
    if (result == E_NOTIMPL) return;
    if (FAILED(result)) {
      // Without an output the next round searches again at once instead of at the 256th, so a lost
      // screen is retried about every 250 ms.
      output.Reset();
      ps2host::PreciseSleepMs(kRetryMs);
      continue;
    }

    const u64 now_ns = ps2host::MonotonicNanoseconds();
    // Every return moves previous_ns, a quick one too. At 240 Hz blanks are about 4.2 ms apart and
    // count; a return after 0.1 ms does not, and the ninth such in a row brings the pause.
    if (now_ns - std::exchange(previous_ns, now_ns) >= kShortestBlankIntervalNs) {
      watch->AddBlank(now_ns);
      quick_returns = 0;
    } else if (++quick_returns > kMostQuickReturns) {
      ps2host::PreciseSleepMs(kQuickReturnPauseMs);
      previous_ns = ps2host::MonotonicNanoseconds();  // The pause is no blank interval.
    }
  }
}

}  // namespace

void AttachNativeWindow(void* handle, std::shared_ptr<VblankWatch> watch) {
  const auto window = static_cast<HWND>(handle);
  // The first output is found before anything presents: under Wine, DXGI's start-up can deadlock
  // with a present on another thread.
  const HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
  std::thread(WatchBlanks, window, monitor, FindOutput(monitor), std::move(watch)).detach();
  TakeOverDragging(window);
}

void DisableWindowGhosting() { DisableProcessWindowsGhosting(); }

void PeekWindowMessages() {
  MSG message;
  // Looking at the queue is enough for Windows to regard the thread as responding; the messages
  // stay there for the regular event loop.
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
}

// The top bit of the result means that the key is down now, which makes the signed value negative.
bool SystemKeyDown(u32 virtual_key) { return GetAsyncKeyState(static_cast<int>(virtual_key)) < 0; }

}  // namespace ps2gpu
