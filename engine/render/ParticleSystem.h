#pragma once
// A simple emitter the app can draw: particles in world space with position, velocity,
// colour and size, simulated after LateUpdate each frame while the component is enabled.
//
// Play starts a cycle of `duration` seconds (after startDelay) that emits `rateOverTime`
// particles per second plus `burstCount` at its start, repeating with `loop`. The system is
// playing from Play until Stop, or until a non-looping cycle has ended and its last particle
// died. IsAlive is true while it plays or particles remain. Every Play restarts the
// system's own random stream from randomInitState, so a run repeats exactly.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"

namespace sc {

struct Particle {
  Vector3 position;
  Vector3 velocity;
  Color color;
  float size = 1.0f;
  float age = 0.0f;
  float lifetime = 1.0f;
};

enum class ParticleSystemShape { Cone, Sphere, Point };
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };
// The picture each particle shows: a plain soft disc, a puff of smoke, a spark (stretched
// along its motion), a tongue of flame or a faint grain of dust.
enum class ParticleSprite { Round, Smoke, Spark, Fire, Dust };
// How particles mix with what is behind them: Auto adds light for sparks and fire and blends
// by alpha for the rest.
enum class ParticleBlend { Auto, Alpha, Additive };

template <>
struct EnumNames<ParticleSystemShape> {
  static constexpr std::pair<ParticleSystemShape, const char*> values[] = {
      {ParticleSystemShape::Cone, "Cone"},
      {ParticleSystemShape::Sphere, "Sphere"},
      {ParticleSystemShape::Point, "Point"}};
};
template <>
struct EnumNames<ParticleSprite> {
  static constexpr std::pair<ParticleSprite, const char*> values[] = {
      {ParticleSprite::Round, "Round"},
      {ParticleSprite::Smoke, "Smoke"},
      {ParticleSprite::Spark, "Spark"},
      {ParticleSprite::Fire, "Fire"},
      {ParticleSprite::Dust, "Dust"}};
};
template <>
struct EnumNames<ParticleBlend> {
  static constexpr std::pair<ParticleBlend, const char*> values[] = {
      {ParticleBlend::Auto, "Auto"},
      {ParticleBlend::Alpha, "Alpha"},
      {ParticleBlend::Additive, "Additive"}};
};

class ParticleSystem : public Behaviour {
  SC_OBJECT(ParticleSystem, Behaviour)

  float duration = 5.0f;
  bool loop = true;
  bool playOnAwake = true;
  float startDelay = 0.0f;
  float startLifetime = 5.0f;
  float startSpeed = 5.0f;
  float startSize = 1.0f;
  Color startColor = Color::white();
  float gravityModifier = 0.0f;
  float simulationSpeed = 1.0f;
  bool useUnscaledTime = false;
  float rateOverTime = 10.0f;
  int burstCount = 0;
  int maxParticles = 1000;
  // Cone: along the transform's forward within shapeAngle degrees, from a disc of
  // shapeRadius. Sphere: outwards from inside a ball of shapeRadius. Point: from the origin
  // in any direction.
  ParticleSystemShape shape = ParticleSystemShape::Cone;
  float shapeAngle = 25.0f;
  float shapeRadius = 1.0f;
  // Colour and size over each particle's life: from the start values to these.
  bool colorOverLifetime = false;
  Color endColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
  float endSizeMultiplier = 1.0f;
  uint32_t randomInitState = 1;
  ParticleSprite sprite = ParticleSprite::Round;
  ParticleBlend blend = ParticleBlend::Auto;

  static void Reflect(Reflector<ParticleSystem>& r);

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Emits count particles now, whether playing or not.
  void Emit(int count);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isEmitting() const { return emitting_ && !paused_; }
  bool isStopped() const { return !playing_ && particles_.empty(); }
  bool IsAlive(bool withChildren = true) const;
  // Whether the particles add light (blend, with Auto resolved by the sprite).
  bool additive() const;
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Seconds into the current cycle (after the start delay).
  float time() const { return time_; }

  // Advances by deltaTime seconds (the render pass calls it each frame).
  void Simulate(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  template <class F>
  void ForTree(bool withChildren, F&& f);
  void EmitOne();
  void ReserveForPeak();

  std::vector<Particle> particles_;
  RandomStream random_;
  float time_ = 0.0f;
  float delayLeft_ = 0.0f;
  float emitCarry_ = 0.0f;
  bool playing_ = false;
  bool emitting_ = false;
  bool paused_ = false;
  bool burstDue_ = false;
  int registryIndex_ = -1;
};

}  // namespace sc
