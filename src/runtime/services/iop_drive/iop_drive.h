// Shows a disc image to the IOP side, which lies a layer below the disc reader. EE thread.
#pragma once

namespace ps2host {

class DiscImage;

// The image must outlive the IOP's use of it; it may be opened later.
void ConnectIopDrive(const DiscImage& image);

}  // namespace ps2host
