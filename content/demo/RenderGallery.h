#pragma once
// "RenderGallery": a scaffolding scene (reached with --scene RenderGallery) that shows what
// the renderer does on one screen: textured ground, road, plaza and facades, surfaces from
// matte to glossy, glass, glowing lamps and a screen, a pillar casting a shadow across the
// plaza, and fire, smoke, sparks and dust.
namespace sc::content {

inline constexpr const char* kRenderGalleryScene = "RenderGallery";

// On its first frame the scene logs two ground spots in screen pixels (origin top left), one
// inside the pillar's shadow and one in the open at the same distance on the sun's side:
//   render gallery probes: shadow X Y open X Y
// Screenshot tests compare the two.
inline constexpr const char* kRenderGalleryProbeLine = "render gallery probes:";

void RegisterRenderGallery();

}  // namespace sc::content
