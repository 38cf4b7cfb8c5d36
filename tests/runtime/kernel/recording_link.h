/*
 * Gives the kernel a graphics link made of plain buffers, so that a test can look up what was sent
 * along each path. Words and privileged writes collect in arrival order, while downloads go the
 * other way, out of bytes that the test puts in beforehand. Two optional callbacks let a test act
 * in the middle of a transfer or a sync.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "runtime/kernel/graphics_link.h"
#include "runtime/kernel/vif1/worker.h"
#include "support/kernel/dma_packets.h"

namespace ps2host {

using test::Kick, test::Peek, test::Poke, test::Tag, test::Words;

// Stands for the VIF streams and the GS, and keeps what they are sent.
struct RecordingLink : GraphicsLink {
  static void Append(Words& to, std::span<const u32> words) {
    to.insert(to.end(), words.begin(), words.end());
  }

  void FeedVif0(std::span<const u32> words, u32) override { Append(vif0, words); }
  void FeedVif1(std::span<const u32> words, u32) override {
    // Word by word, so that the callback fires for words sent in bulk too.
    for (const u32 word : words) FeedVif1Word(word);
  }
  void FeedVif1Word(u32 word) override {
    vif1.push_back(word);
    if (on_vif1_word) on_vif1_word(word);
  }
  void SendPath3(std::span<const u32> words, u32) override { Append(path3, words); }
  void WritePrivileged(u32 address, u64 value) override { privileged.emplace_back(address, value); }
  void Sync() override {
    Vif1Join();
    if (on_sync) on_sync();
  }
  u64 DownloadQuadwords() override { return download.size() / 16; }
  u64 ReadDownload(std::span<u8> quadwords) override {
    // Whole quadwords only: with 40 bytes held, a request for 48 gets 32 and then 16 zeros,
    // returns 2 and leaves 8.
    const size_t bytes = std::min(quadwords.size(), download.size() / 16 * 16);
    std::fill(std::copy_n(download.begin(), bytes, quadwords.begin()), quadwords.end(), 0);
    download.erase(download.begin(), download.begin() + static_cast<std::ptrdiff_t>(bytes));
    return bytes / 16;
  }
  void DropDownload() override { download.clear(); }
  std::FILE* Trace() override { return trace; }

  Words vif0, vif1, path3;
  std::vector<std::pair<u32, u64>> privileged;
  std::vector<u8> download;
  std::FILE* trace = nullptr;
  std::function<void(u32)> on_vif1_word;
  std::function<void()> on_sync;
};

}  // namespace ps2host
