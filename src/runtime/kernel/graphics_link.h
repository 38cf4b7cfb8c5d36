// What the DMA controller and the device registers need from the VIF streams and the GS, which lie
// above the kernel. The port implements it.
#pragma once

#include <cstdio>
#include <span>

#include "base/types.h"

namespace ps2host {

// The source of data that does not come straight from guest memory.
inline constexpr u32 kNoSource = 0xFFFFFFFF;

class GraphicsLink {
 public:
  virtual ~GraphicsLink() = default;

  // For the EE thread.
  virtual void FeedVif0(std::span<const u32> words, u32 source) = 0;
  virtual void WritePrivileged(u32 address, u64 value) = 0;
  // Waits until the VIF1 worker and the GS have done everything that was sent so far.
  virtual void Sync() = 0;

  // The image data that the GS has for the EE. For the EE thread, after Sync.
  virtual u64 DownloadQuadwords() = 0;
  // Fills `quadwords`, with zeros where the data run out, and returns how many held data.
  virtual u64 ReadDownload(std::span<u8> quadwords) = 0;
  virtual void DropDownload() = 0;

  // For the VIF1 worker, or the EE thread when there is none.
  virtual void FeedVif1(std::span<const u32> words, u32 source) = 0;
  virtual void FeedVif1Word(u32 word) = 0;
  virtual void SendPath3(std::span<const u32> words, u32 source) = 0;

  // Where the GS trace goes; null while it is off. For either thread.
  virtual std::FILE* Trace() = 0;
};

}  // namespace ps2host
