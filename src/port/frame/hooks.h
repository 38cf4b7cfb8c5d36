// What the frame end asks of the modules that a run may be without. Their wiring fills these in
// before the game starts; all are called on the EE thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "port/frame/statistics.h"

namespace ps2host {

// Fills pixels (0xAARRGGBB, top row first), width and height; false when there is no picture.
using FramePictureSource = std::function<bool(std::vector<u32>& pixels, u32& width, u32& height)>;

struct FrameHooks {
  std::function<void()> music_frame_step = [] {};
  std::function<void()> update_pad_area = [] {};

  // The window's work for a frame that the GS side presents, or for one that the EE thread has to
  // present. Both answer false once the window has been closed.
  std::function<bool()> window_frame_work = [] { return true; };
  std::function<bool()> show_frame_picture = [] { return true; };
  std::function<PresentFigures()> present_figures = [] { return PresentFigures{}; };

  // Pictures that a frame dump takes in place of the GS's, in this order. They may be empty.
  FramePictureSource message_picture;
  FramePictureSource video_picture;

  // The GPU front end's statistics, and its dumps when `folder` is not empty.
  std::function<void(u64 frame, const std::string& folder)> gpu_frame_report;

  // A capture needs both of these, which are set only while the GPU draws in the software GS's
  // place. The second saves screen.bmp and screen_1x.bmp and describes the shown frame in a line.
  std::function<void(const std::string& folder, u64 first_frame, u64 last_frame)> save_passes;
  std::function<std::string(const std::string& folder)> save_shown_frame;
};

FrameHooks& GetFrameHooks();

}  // namespace ps2host
