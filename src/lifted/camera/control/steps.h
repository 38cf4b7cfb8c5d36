// Steps that several camera modes repeat.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// (cos pitch * sin yaw, -sin pitch, cos pitch * cos yaw, 1.0), with the cosine of the pitch, then
// the sine of the yaw, the sine of the pitch and the cosine of the yaw.
void CameraDirection(Ptr<Vec4> direction, F32 pitch, F32 yaw);

// From the previous frame's point toward the new one by the factor, in x, then y, then z.
void SmoothToward(Ptr<Vec4> point, Ptr<Vec4> last, F32 factor);

}  // namespace lifted
