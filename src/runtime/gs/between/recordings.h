// What the GPU front end does with a recording around the blending: finding where the shown picture
// ends, replaying a part, and leaving out uploads that a replay does not need.
#pragma once

#include <functional>

#include "runtime/gs/gif/gif_recording.h"

namespace ps2host::gs {

class Gs;

struct RecordingPosition {
  size_t record = 0;
  u32 word = 0;  // Within that record's words.

  static RecordingPosition EndOf(const GifRecording& recording) {
    return {recording.records.size()};
  }
  bool operator==(const RecordingPosition&) const = default;
};

// The first packet that points FRAME at another base than `fbp` (in pages); else the end.
RecordingPosition FindForeignFrameWrite(const GifRecording& recording, u32 fbp);

// Feeds the GIF data between two positions to the model, on the model's thread. The model must not
// be recording into the same recording.
void ReplayRecording(Gs& model, const GifRecording& recording, RecordingPosition from,
                     RecordingPosition to);

// The whole recording, as `ReplayRecording` feeds it; the model calls its hooks as usual.
void ReplayRecordedInput(Gs& model, const GifRecording& recording);

// Removes the uploads whose destination gets the same data every time: once the frame has run, that
// data is in place. Returns the number of words removed.
size_t DropRepeatedUploads(GifRecording& recording);

// After words were added to or removed from a path: moves the bounds of its records along.
void RemapRecords(GifRecording& recording, u32 path, const std::function<u32(u32 word)>& new_index);

}  // namespace ps2host::gs
