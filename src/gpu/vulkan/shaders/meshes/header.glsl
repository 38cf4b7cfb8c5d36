// A mesh draw's parameter block, as quadwords. It is read as integers so that no bit is lost.

layout(set = 3, binding = 1) readonly buffer Header { uvec4 header[]; };

vec4 H(uint quadword) { return uintBitsToFloat(header[quadword]); }
mat4 HeaderMatrix(uint at) { return mat4(H(at), H(at + 1u), H(at + 2u), H(at + 3u)); }

// Three lights' positions are stored side by side, one in each lane of three quadwords.
vec3 HeaderColumn(uint first, int lane) {
  return vec3(H(first)[lane], H(first + 1u)[lane], H(first + 2u)[lane]);
}

// Room meshes.
const uint kRoomAmbient = 0u;
const uint kRoomColourScale = 1u;
const uint kRoomProjection = 3u;
const uint kRoomGuard = 7u;
const uint kRoomTexture = 15u;
const uint kRoomFog = 24u;  // x the base, y the scale
const uint kRoomLightRange = 25u;
const uint kRoomLightColour = 26u;
const uint kRoomMaterial = 27u;
const uint kRoomLightPosition = 28u;
const uint kRoomOffset = 31u;  // xy the screen offset, z whether there are kept vertices
const uint kRoomKept = 32u;
const uint kRoomExtension = 38u;

// Character meshes. Light 0 is directional, lights 1 and 2 are points.
const uint kCharsProjection = 1u;
const uint kCharsColourScale = 9u;
const uint kCharsFog = 10u;
const uint kCharsLightPositions = 11u;
const uint kCharsLightRanges = 14u;
const uint kCharsLightColours = 15u;
const uint kCharsLightAmbients = 18u;
const uint kCharsAmbient = 21u;
const uint kCharsTexture = 22u;
const uint kCharsMisc = 25u;  // xy the screen offset, z the first row's address and a flag, w alpha
const uint kCharsKept = 26u;
const uint kCharsExtension = 32u;
const uint kCharsRows = 44u;
