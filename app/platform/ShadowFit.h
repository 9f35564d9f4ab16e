#pragma once
// Fitting the sun's shadow cascades to the camera: plain math on FrameCamera, no GL.
//
// Each cascade's box is the bounding sphere of its slice of the view frustum, so the box keeps
// its size as the camera turns, and its middle is moved onto whole shadow texels, so a world
// point lands on the same spot inside a texel as the camera moves: edges do not crawl.
#include <array>

#include "app/platform/RenderFrame.h"

namespace sc::app {

struct ShadowSettings {
  int cascades = 2;     // 0: no shadows; at most kMaxShadowCascades
  int mapSize = 2048;   // texels per side of each cascade's square
  float distance = 80;  // metres in front of the camera that receive shadows
  // Where the cascades split: 0 at even steps, 1 at even ratios (finer texels near the eye).
  float splitBlend = 0.8f;
};

// Camera view depths where each cascade ends (the last at `distance`, or the far clip when
// that is nearer); entries past the cascade count are 0.
std::array<float, kMaxShadowCascades> CascadeSplits(const FrameCamera& camera,
                                                    const ShadowSettings& settings);

// The eight corners of the camera's view between view depths `nearDepth` and `farDepth`:
// near plane first (bottom left, bottom right, top right, top left), then the far plane.
std::array<Vector3, 8> FrustumSliceCorners(const FrameCamera& camera, float nearDepth,
                                           float farDepth);

// World -> light space: a rotation taking `direction` (the way the light travels) to +Z.
Matrix4x4 LightView(Vector3 direction);

// The cascade that shades view depths [nearDepth, farDepth] in square `index` of `count`,
// with a depth range that just holds the slice (see SetCascadeDepth to reach further towards
// the light).
ShadowCascade FitCascade(const FrameCamera& camera, Vector3 lightDirection, float nearDepth,
                         float farDepth, int mapSize, int index, int count);

// Sets the light-space depth range and recomputes the cascade's matrices.
void SetCascadeDepth(ShadowCascade& cascade, float zNear, float zFar, int index, int count);

}  // namespace sc::app
