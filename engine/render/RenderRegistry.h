#pragma once
// What the app's renderer walks each frame: the enabled renderers, lights, cameras, particle
// systems and line and trail renderers on active objects. Components add themselves in
// OnEnable and remove themselves in OnDisable, so the lists never hold a dead object. The
// order of renderers, lights, particle systems, lines and trails is arbitrary (removal
// swaps the last item into the hole); cameras keep the order they were enabled in.
#include <vector>

namespace sc {

class Camera;
class Light;
class LineRenderer;
class ParticleSystem;
class Renderer;
class TrailRenderer;

class RenderRegistry {
 public:
  static const std::vector<Renderer*>& renderers();
  static const std::vector<Light*>& lights();
  static const std::vector<Camera*>& cameras();
  static const std::vector<ParticleSystem*>& particleSystems();
  static const std::vector<LineRenderer*>& lineRenderers();
  static const std::vector<TrailRenderer*>& trailRenderers();

 private:
  friend class Renderer;
  friend class Light;
  friend class Camera;
  friend class ParticleSystem;
  friend class LineRenderer;
  friend class TrailRenderer;
  static void Add(Renderer& r);
  static void Remove(Renderer& r);
  static void Add(Light& l);
  static void Remove(Light& l);
  static void Add(Camera& c);
  static void Remove(Camera& c);
  static void Add(ParticleSystem& p);
  static void Remove(ParticleSystem& p);
  static void Add(LineRenderer& l);
  static void Remove(LineRenderer& l);
  static void Add(TrailRenderer& t);
  static void Remove(TrailRenderer& t);
};

}  // namespace sc
